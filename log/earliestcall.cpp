// The scan runs once for every contact over every earlier one, so it is
// the quadratic part of scoring a full log. Most earlier callsigns differ
// in length or in their middle, where the digits and letters vary most: a
// sieve on the length and the middle byte passes only the few that can be
// equal to the full comparison. The length is not tested on its own: that
// jump would be mispredicted on every other earlier contact.
#include "log/earliestcall.h"

#include <algorithm>

namespace {

bool samebytes(const char* a, const char* b, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

}  // namespace

int16_t earliestcall(const std::string* calls, int16_t count, std::string_view call) {
    const std::size_t length = call.size();
    if (length == 0) {
        for (int16_t n = 1; n < count; ++n)
            if (calls[n].empty()) return n;
        return 0;
    }
    const std::size_t middle = length / 2;
    const char key = call[middle];
    for (int16_t n = 1; n < count; ++n) {
        const std::string& seen = calls[n];
        // A shorter callsign gives its terminating zero, which is always
        // there to read; one of the same length gives its middle byte.
        const char byte = seen[std::min(seen.size(), middle)];
        const bool candidate = static_cast<int>(seen.size() == length) & static_cast<int>(byte == key);
        if (candidate && samebytes(seen.data(), call.data(), length)) return n;
    }
    return 0;
}
