// The printer output. The stream is opened when the first line comes, each
// line is written whole with write(2) (nothing buffered here), and any
// failure closes the stream and throws PrinterFault, so the line printed
// after the operator has sorted the printer out opens it afresh.
#include "platform/printertarget.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>

#include "platform/faults.h"

namespace {

constexpr int startlooks = 10;             // looks at a new command ...
constexpr long startlookns = 10'000'000;   // ... 10 ms apart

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
        pendingbefore_ = sigismember(&pending, SIGPIPE) == 1;
    }
    ~SigpipeHeld() {
        sigset_t pending;
        sigpending(&pending);
        if (!pendingbefore_ && sigismember(&pending, SIGPIPE) == 1) {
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
    bool pendingbefore_ = false;
};

// Writes all the bytes, going on after partial writes and interruptions.
bool writeall(int fd, std::string_view bytes) {
    const SigpipeHeld held;
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

void closefd(int fd) {
    // After close(2) fails with EINTR the descriptor is gone on Linux, so
    // it is never retried.
    ::close(fd);
}

}  // namespace

PrinterTarget::PrinterTarget(std::string target) : target_(std::move(target)) {}

PrinterTarget::~PrinterTarget() { closestream(); }

void PrinterTarget::print(std::string_view bytes) {
    if (fd_ < 0) open();
    // A command that has ended takes nothing more, even when the pipe still
    // has room for the bytes.
    if (child_ > 0 && commandended()) fault();
    if (!writeall(fd_, bytes)) fault();
    // Written into the pipe is not yet printed: a command that has ended
    // with bytes still unread lost them, and this print failed.
    if (child_ > 0 && commandended() && unread() > 0) fault();
}

int PrinterTarget::unread() const {
    int waiting = 0;
    if (fd_ < 0 || ::ioctl(fd_, FIONREAD, &waiting) != 0) return 0;
    return waiting;
}

void PrinterTarget::close() { closestream(); }

void PrinterTarget::open() {
    if (!target_.empty() && target_.front() == '|') {
        opencommand(target_.substr(1));
    } else {
        openpath(target_);
    }
}

// The command comes from the operator's own command line or environment and
// runs as given under /bin/sh. Its standard output and error go to
// /dev/null: a spooler's "request id is ..." would otherwise land on the
// full-screen display.
void PrinterTarget::opencommand(const std::string& command) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) fault();

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);

    // The command starts with SIGPIPE at its default and nothing blocked,
    // whatever this process holds.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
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

    closefd(ends[0]);
    if (failed != 0) {
        closefd(ends[1]);
        fault();
    }
    fd_ = ends[1];
    child_ = pid;
    // A spooler that cannot take the job (a wrong queue, a missing program)
    // ends at once: give it a moment, so that the first line faults instead
    // of vanishing into the pipe.
    for (int look = 0; look < startlooks; ++look) {
        if (commandended()) fault();
        const timespec pause{0, startlookns};
        nanosleep(&pause, nullptr);
    }
}

// A file is created when missing; a device under /dev is never created, so a
// printer that is not there is a fault and not a new file in /dev.
void PrinterTarget::openpath(const std::string& path) {
    int flags = O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC;
    if (path.rfind("/dev/", 0) != 0) flags |= O_CREAT;
    int fd;
    do {
        fd = ::open(path.c_str(), flags, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) fault();
    fd_ = fd;
}

bool PrinterTarget::commandended() {
    const pid_t reaped = waitpid(child_, nullptr, WNOHANG);
    if (reaped == 0) return false;
    if (reaped < 0 && errno == EINTR) return false;
    child_ = -1;  // reaped now, or not ours to wait for any more
    return true;
}

// Closing the pipe ends the command's input; waiting lets a spooler take the
// whole job before the program goes on (a restart) or ends.
void PrinterTarget::closestream() {
    if (fd_ >= 0) {
        closefd(fd_);
        fd_ = -1;
    }
    if (child_ > 0) {
        while (waitpid(child_, nullptr, 0) < 0 && errno == EINTR) {
        }
        child_ = -1;
    }
}

void PrinterTarget::fault() {
    closestream();
    throw PrinterFault{};
}
