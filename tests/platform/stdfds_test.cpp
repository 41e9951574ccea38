// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/stdfds.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>

namespace qrb::platform {

namespace {

std::string target(int fd) {
    char link[PATH_MAX];
    // readlink writes no terminating zero, so its return value sets the length.
    const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), link, sizeof link);
    return n > 0 ? std::string(link, static_cast<size_t>(n)) : "";
}

// Started with standard error (or all three) closed, the program's first
// file must not become descriptor 2 and receive the messages meant for it.
TEST(StandardDescriptors, ClosedOnesAreOpenedOnDevNullAndOpenOnesKept) {
    for (const bool close_all : {false, true}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const std::string kept = target(1);
            ::close(2);
            if (close_all) {
                ::close(0);
                ::close(1);
            }
            ensure_standard_descriptors();
            const int next = ::open("/proc/self/exe", O_RDONLY);
            bool ok = next > 2 && target(2) == "/dev/null" && (::fcntl(2, F_GETFL) & O_ACCMODE) == O_RDONLY;
            // What is written there fails, as to a closed descriptor.
            ok = ok && ::write(2, "x", 1) < 0 && errno == EBADF;
            if (close_all) ok = ok && target(0) == "/dev/null" && target(1) == "/dev/null";
            if (!close_all) ok = ok && target(1) == kept;
            ::_exit(ok ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << (close_all ? "all closed" : "stderr closed");
    }
}

}  // namespace

}  // namespace qrb::platform
