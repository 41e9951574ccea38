// SPDX-License-Identifier: GPL-3.0-or-later
// Writes to a device that stops taking bytes: how often the device is asked
// again while the write waits tells a wait from a loop that spins, without
// timing anything.
#include "platform/devicewait.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace qrb::platform {

namespace {

using std::chrono::hours;
using std::chrono::microseconds;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;

TEST(DeviceWait, AWaitIsRoundedUpToWholeMillisecondsWithinItsBounds) {
    const struct {
        DeviceClock::duration left;
        int at_most;
        int ms;
    } cases[] = {
        {nanoseconds(1), 250, 1},  // the last part of a millisecond is waited for
        {microseconds(999), 250, 1},
        {milliseconds(1), 250, 1},
        {milliseconds(1) + nanoseconds(1), 250, 2},
        {microseconds(29'400), 250, 30},
        {milliseconds(250), 250, 250},
        {milliseconds(250) + nanoseconds(1), 250, 250},
        {hours(1000), 250, 250},
        {DeviceClock::duration::max(), 20, 20},
        {microseconds(500), 0, 0},
        {nanoseconds(0), 250, 0},  // the deadline has passed
        {milliseconds(-5), 250, 0},
        {DeviceClock::duration::min(), 250, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wait_ms(c.left, c.at_most), c.ms) << nanoseconds(c.left).count() << " ns, at most " << c.at_most;
    }
}

// A pipe whose reader never reads.
struct Pipe {
    int ends[2] = {-1, -1};
    Pipe() { EXPECT_EQ(::pipe(ends), 0); }
    ~Pipe() {
        ::close(ends[0]);
        ::close(ends[1]);
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    int writer() const { return ends[1]; }
};

// The waits alternate a poll of up to 250 ms and a pause of 20 ms, so a
// write that waits for 100 ms asks the device a handful of times; a wait
// that spins asks it thousands of times.
constexpr int few_asks = 50;

TEST(DeviceWait, AFullPipeIsWaitedOnNotAskedAgainAndAgain) {
    Pipe pipe;
    set_nonblocking(pipe.writer(), true);
    int refused = 0;
    const WriteCall counting = [&](int fd, const char* data, size_t size) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) ++refused;
        return written;
    };
    // More than the pipe holds: it fills, then takes nothing more.
    const std::string lots(1 << 20, 'x');
    EXPECT_EQ(write_before(pipe.writer(), lots, Deadline(milliseconds(100)), counting), WriteEnd::timed_out);
    EXPECT_GE(refused, 1);
    EXPECT_LT(refused, few_asks);
}

// A device that says it has room (poll returns at once) and refuses every
// write: the second refusal in a row pauses before the next attempt.
TEST(DeviceWait, ADeviceThatSaysReadyAndRefusesIsAskedAfterPauses) {
    Pipe pipe;  // empty, so poll finds room at once
    int asked = 0;
    const WriteCall refusing = [&](int, const char*, size_t) -> ssize_t {
        ++asked;
        errno = EAGAIN;
        return -1;
    };
    EXPECT_EQ(write_before(pipe.writer(), "line\r\n", Deadline(milliseconds(100)), refusing), WriteEnd::timed_out);
    EXPECT_GE(asked, 3) << "asked again after the pause";
    EXPECT_LT(asked, few_asks);
}

// A write that takes nothing and reports no error would take nothing for
// ever: it fails at once as a full device.
TEST(DeviceWait, AWriteThatTakesNothingFailsAtOnce) {
    Pipe pipe;
    int asked = 0;
    // Takes everything after many empty writes, so a retry shows as a
    // finished write instead of a test that hangs.
    const WriteCall empty = [&](int, const char*, size_t size) -> ssize_t {
        return ++asked <= 1000 ? 0 : static_cast<ssize_t>(size);
    };
    errno = 0;
    EXPECT_EQ(write_before(pipe.writer(), "line\r\n", Deadline(milliseconds(1000)), empty), WriteEnd::failed);
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_EQ(asked, 1);
}

}  // namespace

}  // namespace qrb::platform
