// SPDX-License-Identifier: GPL-3.0-or-later
// The printer output. The stream is opened when the first line comes, each
// line is written whole with write(2) (nothing buffered here), and any
// failure closes the stream and throws PrinterFault, so the line printed
// after the operator has sorted the printer out opens it afresh. The stream
// is non-blocking: a printer that stops taking bytes (off line, out of
// paper, a spooler that has stalled, a FIFO nobody reads) is a fault once
// the time limit has passed, never a program that hangs.
#include "platform/printertarget.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>

#include "platform/faults.h"
#include "platform/signals.h"

namespace qrb::platform {

namespace {

constexpr int start_looks = 10;    // looks at a new command ...
constexpr int start_look_ms = 10;  // ... 10 ms apart
constexpr int retry_open_ms = 50;  // a FIFO without a reader is tried again this often

// Keeps SIGPIPE from ending the program while one write runs. A pipe whose
// command has gone raises SIGPIPE on write; with the signal blocked the
// write fails with EPIPE instead, and the signal it left pending is taken
// away before the mask is put back. The process's own SIGPIPE disposition
// is left as it was, and so is what the spooler command inherits.
class SigpipeHeld {
public:
    SigpipeHeld() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe_, &saved_);
        sigset_t pending;
        sigpending(&pending);
        pending_before_ = sigismember(&pending, SIGPIPE) == 1;
    }
    ~SigpipeHeld() {
        sigset_t pending;
        sigpending(&pending);
        if (!pending_before_ && sigismember(&pending, SIGPIPE) == 1) {
            const timespec now{0, 0};
            while (sigtimedwait(&pipe_, nullptr, &now) < 0 && errno == EINTR) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
    }
    SigpipeHeld(const SigpipeHeld&) = delete;
    SigpipeHeld& operator=(const SigpipeHeld&) = delete;

private:
    sigset_t pipe_;
    sigset_t saved_;
    bool pending_before_ = false;
};

void close_fd(int fd) {
    // After close(2) fails with EINTR the descriptor is gone on Linux, so
    // it is never retried.
    ::close(fd);
}

bool is_fifo(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

}  // namespace

PrinterTarget::PrinterTarget(std::string target, std::chrono::milliseconds limit)
    : target_(std::move(target)), limit_(limit) {}

PrinterTarget::~PrinterTarget() { close_stream(true); }

void PrinterTarget::print(std::string_view bytes) {
    const Deadline deadline(limit_, wait_note_after, waiting_note_);
    if (fd_ < 0) open(deadline);
    // A command that has ended takes nothing more, even when the pipe still
    // has room for the bytes.
    if (child_ > 0 && command_ended()) fault();
    {
        const SigpipeHeld held;
        if (write_before(fd_, bytes, deadline) != WriteEnd::done) fault();
    }
    // Written into the pipe is not yet printed: a command that has ended
    // with bytes still unread lost them, and this print failed.
    if (child_ > 0 && command_ended() && unread() > 0) fault();
}

int PrinterTarget::unread() const {
    int waiting = 0;
    if (fd_ < 0 || ::ioctl(fd_, FIONREAD, &waiting) != 0) return 0;
    return waiting;
}

void PrinterTarget::close() { close_stream(true); }

void PrinterTarget::open(const Deadline& deadline) {
    reap_leftovers();
    if (!target_.empty() && target_.front() == '|') {
        open_command(target_.substr(1));
    } else {
        open_path(target_, deadline);
    }
    set_nonblocking(fd_, true);
}

// The command comes from the operator's own command line or environment and
// runs as given under /bin/sh. Its standard output and error go to
// /dev/null: a spooler's "request id is ..." would otherwise land on the
// full-screen display.
void PrinterTarget::open_command(const std::string& command) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) fault();

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);

    // The command starts with SIGPIPE and SIGXFSZ at their defaults and
    // nothing blocked, whatever this process ignores or holds.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGXFSZ);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    sigset_t nothing;
    sigemptyset(&nothing);
    posix_spawnattr_setsigmask(&attributes, &nothing);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    std::string shell = "sh", option = "-c", text = command;
    char* arguments[] = {shell.data(), option.data(), text.data(), nullptr};
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, "/bin/sh", &actions, &attributes, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);

    close_fd(ends[0]);
    if (failed != 0) {
        close_fd(ends[1]);
        fault();
    }
    fd_ = ends[1];
    child_ = pid;
    // A spooler that cannot take the job (a wrong queue, a missing program)
    // ends at once: give it a moment, so that the first line faults instead
    // of vanishing into the pipe.
    for (int look = 0; look < start_looks; ++look) {
        if (command_ended()) fault();
        pause_or_stop(start_look_ms);
    }
}

// A file is created when missing; a device under /dev is never created, so a
// printer that is not there is a fault and not a new file in /dev. Opened
// without blocking: a FIFO nobody reads yet is tried again until someone
// does or the time is up.
void PrinterTarget::open_path(const std::string& path, const Deadline& deadline) {
    int flags = O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC | O_NONBLOCK;
    if (path.rfind("/dev/", 0) != 0) flags |= O_CREAT;
    for (;;) {
        const int fd = ::open(path.c_str(), flags, 0644);
        if (fd >= 0) {
            fd_ = fd;
            return;
        }
        if (errno == EINTR) {
            stop_if_asked();
            continue;
        }
        if (errno != ENXIO || !is_fifo(path) || deadline.passed()) fault();
        pause_or_stop(deadline.slice(retry_open_ms));
    }
}

bool PrinterTarget::command_ended() {
    const pid_t reaped = waitpid(child_, nullptr, WNOHANG);
    if (reaped == 0) return false;
    if (reaped < 0 && errno == EINTR) return false;
    child_ = -1;  // reaped now, or not ours to wait for any more
    return true;
}

// Closing the pipe ends the command's input; waiting lets a spooler take the
// whole job before the program goes on (a restart) or ends. The wait is
// bounded: a command that is still running then is left to finish alone.
// A stop signal ends the wait at once.
void PrinterTarget::close_stream(bool wait_for_command) {
    if (fd_ >= 0) {
        close_fd(fd_);
        fd_ = -1;
    }
    if (child_ <= 0) return;
    const Deadline deadline(limit_);
    while (wait_for_command && !deadline.passed() && stop_signal() == 0) {
        if (command_ended()) return;
        pause_unless_stopped(deadline.slice(start_look_ms));
    }
    if (child_ > 0 && !command_ended()) left_running_.push_back(child_);
    child_ = -1;
}

// Commands left running are reaped once they have ended, so none of them
// stays behind as a zombie while the program goes on.
void PrinterTarget::reap_leftovers() {
    std::erase_if(left_running_, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

int PrinterTarget::left_running() {
    reap_leftovers();
    return static_cast<int>(left_running_.size());
}

// A command that faulted is not waited for: it has stalled or gone.
void PrinterTarget::fault() {
    close_stream(false);
    throw PrinterFault{};
}

}  // namespace qrb::platform
