// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/signals.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <iterator>
#include <string>

namespace qrb::platform {

namespace {

struct sigaction disposition(int signo) {
    struct sigaction now {};
    sigaction(signo, nullptr, &now);
    return now;
}

// Every signal from outside that would end the program is only noted: the
// process goes on, and the key wait finds the signal's number.
TEST(StopSignals, AreNotedAndTheProcessGoesOn) {
    const int stops[] = {SIGTERM, SIGHUP,    SIGINT,  SIGQUIT, SIGUSR1,   SIGUSR2,  SIGALRM,      SIGPWR,
                         SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,   SIGSTKFLT, SIGRTMIN, SIGRTMIN + 1, SIGRTMAX,
                         SIGTRAP, SIGSYS};
    for (const int signo : stops) {
        catch_stop_signals();
        EXPECT_EQ(stop_signal(), 0);
        std::raise(signo);
        EXPECT_EQ(stop_signal(), signo) << signo;
        EXPECT_TRUE(is_stop_signal(signo)) << signo;
        release_stop_signals();
    }
}

// A fault of the program itself is not caught: nothing is rescued from a
// state that may be corrupt. (A sanitizer's own handlers stay as they were.)
TEST(StopSignals, FaultsAndJobControlAreLeftAlone) {
    const int others[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTSTP, SIGCONT, SIGWINCH, SIGCHLD};
    struct sigaction before[std::size(others)];
    for (std::size_t i = 0; i < std::size(others); ++i) before[i] = disposition(others[i]);
    catch_stop_signals();
    for (std::size_t i = 0; i < std::size(others); ++i) {
        EXPECT_FALSE(is_stop_signal(others[i])) << others[i];
        EXPECT_EQ(disposition(others[i]).sa_handler, before[i].sa_handler) << others[i];
    }
    release_stop_signals();
}

#if defined(__x86_64__) || defined(__i386__)
// SIGTRAP of the program's own (a breakpoint instruction) is a fault: it
// ends the program as it would have, though a sent one is only noted.
TEST(StopSignals, ABreakpointOfTheProgramsOwnStillEndsIt) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        catch_stop_signals();
        asm volatile("int3");
        _exit(stop_signal() == SIGTRAP ? 3 : 4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exited with " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGTRAP);
}
#endif

TEST(StopSignals, ReleaseBringsBackTheEarlierDispositions) {
    for (const int signo : {SIGHUP, SIGPIPE, SIGUSR1}) {
        struct sigaction mine {};
        mine.sa_handler = signo == SIGPIPE ? SIG_DFL : SIG_IGN;
        struct sigaction before {};
        sigaction(signo, &mine, &before);
        catch_stop_signals();
        EXPECT_NE(disposition(signo).sa_handler, mine.sa_handler) << signo;
        release_stop_signals();
        EXPECT_EQ(disposition(signo).sa_handler, mine.sa_handler) << signo;
        sigaction(signo, &before, nullptr);
    }
}

// Past the file-size limit the write fails with EFBIG, the disk's error
// code 61, instead of SIGXFSZ ending the program; a pipe with no reader
// fails with EPIPE.
TEST(StopSignals, AWriteThatMeetsALimitFailsWithItsErrorCode) {
    catch_stop_signals();
    char name[] = "/tmp/qrbsignals-XXXXXX";
    const int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string bytes(2000, 'x');
    const ssize_t first = ::write(fd, bytes.data(), bytes.size());  // cut at the limit
    errno = 0;
    const ssize_t second = ::write(fd, bytes.data(), bytes.size());
    const int error = errno;
    setrlimit(RLIMIT_FSIZE, &saved);
    ::close(fd);
    ::unlink(name);
    EXPECT_EQ(first, 1000);
    EXPECT_EQ(second, -1);
    EXPECT_EQ(error, EFBIG);

    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    ::close(ends[0]);
    errno = 0;
    EXPECT_EQ(::write(ends[1], "x", 1), -1);
    EXPECT_EQ(errno, EPIPE);
    ::close(ends[1]);
    EXPECT_EQ(stop_signal(), 0);  // neither asks the program to stop
    release_stop_signals();
}

}  // namespace

}  // namespace qrb::platform
