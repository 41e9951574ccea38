// SPDX-License-Identifier: GPL-3.0-or-later
// x * x + z in a file of its own, built once with the project's flags and
// once with contraction forced on, both for a CPU with fused multiply-add.
#include "tests/probes/squareplus.h"

double square_plus(double x, double z) { return x * x + z; }
