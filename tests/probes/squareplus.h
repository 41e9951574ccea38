/*
 * Declares the multiply-and-add whose rounding depends on how its definition is compiled.
 */
#pragma once

double squareplus(double x, double z);
