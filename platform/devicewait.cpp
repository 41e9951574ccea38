#include "platform/devicewait.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "platform/signals.h"

namespace {

constexpr int retryms = 20;       // a device that says it has room and takes nothing is asked again this late

}  // namespace

int wait_ms(DeviceClock::duration left, int atmost) {
    if (left <= DeviceClock::duration::zero()) return 0;
    return static_cast<int>(std::min<long long>(std::chrono::ceil<std::chrono::milliseconds>(left).count(), atmost));
}

WriteEnd writebefore(int fd, std::string_view bytes, const Deadline& deadline, const WriteCall& write) {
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
        if (deadline.passed()) return WriteEnd::timedout;
        stopifasked();
        // Some devices (a parallel port) say they are ready when they are
        // not: a second refusal in a row waits a moment instead of spinning.
        if (stalled) {
            pauseorstop(deadline.slice(retryms));
        } else {
            pollfd out{fd, POLLOUT, 0};
            ::poll(&out, 1, deadline.slice(stopcheckms));
        }
        stalled = !stalled;
    }
    return WriteEnd::done;
}

WriteEnd writebefore(int fd, std::string_view bytes, const Deadline& deadline) {
    return writebefore(fd, bytes, deadline, [](int to, const char* data, size_t size) { return ::write(to, data, size); });
}

bool pauseunlessstopped(int ms) {
    const auto end = DeviceClock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        if (stopsignal() != 0) return true;
        const long step = wait_ms(end - DeviceClock::now(), stopcheckms);
        if (step == 0) return false;
        const timespec pause{step / 1000, (step % 1000) * 1'000'000};
        nanosleep(&pause, nullptr);  // a signal cuts it short
    }
}

void pauseorstop(int ms) {
    if (pauseunlessstopped(ms)) stopifasked();
}

void setnonblocking(int fd, bool on) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, on ? flags | O_NONBLOCK : flags & ~O_NONBLOCK);
}
