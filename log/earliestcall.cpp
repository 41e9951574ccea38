// The scan runs once for every contact over every earlier one, so it is
// the quadratic part of scoring a full log. Callsigns are a few bytes long
// and most earlier ones differ in length or in an early byte: comparing the
// bytes here, without a library call per equal length, keeps each step of
// the scan to a few instructions.
#include "log/earliestcall.h"

namespace {

bool samebytes(const char* a, const char* b, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

}  // namespace

int16_t earliestcall(const std::string* calls, int16_t count, std::string_view call) {
    for (int16_t n = 1; n < count; ++n) {
        const std::string& seen = calls[n];
        if (seen.size() == call.size() && samebytes(seen.data(), call.data(), call.size())) return n;
    }
    return 0;
}
