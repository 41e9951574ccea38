// SPDX-License-Identifier: GPL-3.0-or-later
// Whether square_plus was fused into one multiply-add. Exits 0 when what it
// sees is what was expected ("--fused" or "--unfused"), 1 when not, and 77
// (skipped) on a CPU without fused multiply-add. Built without -mfma, so the
// CPU check runs before any FMA instruction does.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "tests/probes/squareplus.h"

int main(int argc, char** argv) {
    if (argc != 2 || (std::strcmp(argv[1], "--fused") != 0 && std::strcmp(argv[1], "--unfused") != 0)) {
        std::fprintf(stderr, "usage: fmaprobe --fused|--unfused\n");
        return 2;
    }
#if defined(__x86_64__) || defined(__i386__)
    if (!__builtin_cpu_supports("fma")) {
        std::printf("skipped: this CPU has no fused multiply-add, so nothing can be fused\n");
        return 77;
    }
#endif
    // x * x is 1 + 2^-29 + 2^-60; rounded first it is 1 + 2^-29 and the sum
    // is 0, fused the 2^-60 survives.
    volatile double x = 1.0 + std::ldexp(1.0, -30);
    volatile double z = -(1.0 + std::ldexp(1.0, -29));
    const double result = square_plus(x, z);
    const bool fused = result != 0.0;
    const bool want_fused = std::strcmp(argv[1], "--fused") == 0;
    std::printf("x*x+z = %a: %s\n", result, fused ? "fused" : "a multiply, then an add");
    return fused == want_fused ? 0 : 1;
}
