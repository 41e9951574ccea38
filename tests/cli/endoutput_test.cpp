// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/endoutput.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace qrb::cli {

namespace {

struct Ended {
    int status = -1;
    std::string err;
};

// Writes `text` to `out` (fully buffered, so the failure can only show at
// the end), then ends it; `out` is closed afterwards.
Ended write_and_end(std::FILE* out, const std::string& text) {
    static char buffer[4096];
    std::setvbuf(out, buffer, _IOFBF, sizeof buffer);
    std::fputs(text.c_str(), out);
    char* err_text = nullptr;
    std::size_t err_size = 0;
    std::FILE* err = open_memstream(&err_text, &err_size);
    Ended ended;
    ended.status = end_output(out, err, "qrbtally qrb");
    std::fclose(err);
    std::fclose(out);
    ended.err.assign(err_text, err_size);
    std::free(err_text);
    return ended;
}

TEST(EndOutput, AFailedWriteIsStatusOneWithItsReason) {
    const struct {
        const char* device;
        const char* mode;
        std::string text;
        int status;
        std::string err;
    } cases[] = {
        {"/dev/null", "w", "Usage: qrbtally qrb\n", 0, ""},
        {"/dev/null", "w", "", 0, ""},
        // Still in the buffer until the flush, which the full device refuses.
        {"/dev/full", "w", "Usage: qrbtally qrb\n", 1,
         "qrbtally qrb: cannot write the output: No space left on device\n"},
        // Larger than the buffer: refused while writing, the flush itself
        // has nothing left, and the error flag still tells.
        {"/dev/full", "w", std::string(10000, 'x'), 1,
         "qrbtally qrb: cannot write the output: No space left on device\n"},
        // A stream that cannot be written at all.
        {"/dev/null", "r", "2.2\n", 1, "qrbtally qrb: cannot write the output: Bad file descriptor\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.device) + " " + c.mode + " " + std::to_string(c.text.size()) + " bytes");
        std::FILE* out = std::fopen(c.device, c.mode);
        ASSERT_NE(out, nullptr);
        const Ended ended = write_and_end(out, c.text);
        EXPECT_EQ(ended.status, c.status);
        EXPECT_EQ(ended.err, c.err);
    }
}

}  // namespace

}  // namespace qrb::cli
