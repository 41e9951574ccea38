// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

double square_plus(double x, double z);
