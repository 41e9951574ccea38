// Placeholder until the calculator lands.
#include "app/qrbcommand.h"

#include <cstdio>

int qrbcommand(int, char**) {
    std::fputs("qrbtally qrb: not built yet\n", stderr);
    return 2;
}
