#pragma once

double square_plus(double x, double z);
