// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/devicewait.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "platform/signals.h"

namespace qrb::platform {

namespace {

constexpr int retry_ms = 20;       // a device that says it has room and takes nothing is asked again this late

}  // namespace

int wait_ms(DeviceClock::duration left, int at_most) {
    if (left <= DeviceClock::duration::zero()) return 0;
    return static_cast<int>(std::min<long long>(std::chrono::ceil<std::chrono::milliseconds>(left).count(), at_most));
}

bool Deadline::passed() const {
    const DeviceClock::time_point now = DeviceClock::now();
    if (note_ && now >= note_at_) std::exchange(note_, nullptr)();
    return now >= end_;
}

int Deadline::slice(int at_most) const {
    const DeviceClock::time_point until = note_ ? std::min(end_, note_at_) : end_;
    return wait_ms(until - DeviceClock::now(), at_most);
}

WriteEnd write_before(int fd, std::string_view bytes, const Deadline& deadline, const WriteCall& write) {
    bool stalled = false;  // refused again right after a wait for room
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written > 0) {
            bytes.remove_prefix(static_cast<size_t>(written));
            stalled = false;
            continue;
        }
        if (written == 0) {
            errno = ENOSPC;
            return WriteEnd::failed;
        }
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return WriteEnd::failed;
        if (deadline.passed()) return WriteEnd::timed_out;
        stop_if_asked();
        // Some devices (a parallel port) say they are ready when they are
        // not: a second refusal in a row waits a moment instead of spinning.
        if (stalled) {
            pause_or_stop(deadline.slice(retry_ms));
        } else {
            pollfd out{fd, POLLOUT, 0};
            ::poll(&out, 1, deadline.slice(stop_check_ms));
        }
        stalled = !stalled;
    }
    return WriteEnd::done;
}

WriteEnd write_before(int fd, std::string_view bytes, const Deadline& deadline) {
    return write_before(fd, bytes, deadline,
                        [](int to, const char* data, size_t size) { return ::write(to, data, size); });
}

bool pause_unless_stopped(int ms) {
    const auto end = DeviceClock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        if (stop_signal() != 0) return true;
        const long step = wait_ms(end - DeviceClock::now(), stop_check_ms);
        if (step == 0) return false;
        const timespec pause{step / 1000, (step % 1000) * 1'000'000};
        nanosleep(&pause, nullptr);  // a signal cuts it short
    }
}

void pause_or_stop(int ms) {
    if (pause_unless_stopped(ms)) stop_if_asked();
}

void set_nonblocking(int fd, bool on) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, on ? flags | O_NONBLOCK : flags & ~O_NONBLOCK);
}

}  // namespace qrb::platform
