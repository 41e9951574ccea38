// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/printertarget.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <system_error>
#include <thread>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/faults.h"
#include "platform/signals.h"

namespace qrb::platform {

namespace {

namespace fs = std::filesystem;

// The bytes the printed log sends: CR LF line ends, a form feed line and
// code page 437 characters above 127.
const std::string header = "      header\r\n";
const std::string contact = "   1  \x8E\x99" "1A   JO01AB\r\n";
const std::string form_feed = "\f\r\n";

class PrinterTargetTest : public testing::Test {
protected:
    PrinterTargetTest() {
        std::string pattern = testing::TempDir() + "qrbprinterXXXXXX";
        dir = mkdtemp(pattern.data());
    }
    // A command left running may still hold a file here.
    ~PrinterTargetTest() override {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    std::string path(const std::string& name) const { return (dir / name).string(); }
    static std::string contents(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    static bool sigpipe_default() {
        struct sigaction now {};
        sigaction(SIGPIPE, nullptr, &now);
        return now.sa_handler == SIG_DFL;
    }
    static bool sigpipe_pending() {
        sigset_t pending;
        sigpending(&pending);
        return sigismember(&pending, SIGPIPE) == 1;
    }

    fs::path dir;
};

TEST_F(PrinterTargetTest, FileIsAppendedToAcrossOpens) {
    const std::string file = path("printer.txt");
    {
        std::ofstream before(file, std::ios::binary);
        before << "earlier log\r\n";
    }
    PrinterTarget printer(file);
    printer.print(header);
    printer.print(contact);
    printer.close();
    printer.print(form_feed);  // opens it again
    {
        PrinterTarget again(file);
        again.print(contact);
    }  // the destructor closes it
    EXPECT_EQ(contents(file), "earlier log\r\n" + header + contact + form_feed + contact);
}

TEST_F(PrinterTargetTest, MissingFileIsCreatedReadableByAll) {
    const std::string file = path("new.txt");
    const mode_t mask = umask(022);
    PrinterTarget printer(file);
    printer.print(header);
    umask(mask);
    struct stat status {};
    ASSERT_EQ(stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0644u);
    EXPECT_EQ(contents(file), header);
}

TEST_F(PrinterTargetTest, PipedCommandReceivesTheBytesAndIsWaitedFor) {
    const std::string file = path("spooled.txt");
    {
        PrinterTarget printer("|cat >> '" + file + "'");
        printer.print(header);
        printer.print(contact);
        printer.close();  // waits for cat, so the file is complete here
        EXPECT_EQ(contents(file), header + contact);
        printer.print(form_feed);  // a second job
    }  // the destructor waits too
    EXPECT_EQ(contents(file), header + contact + form_feed);
}

TEST_F(PrinterTargetTest, WriteThatFailsIsAFault) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    PrinterTarget printer("/dev/full");
    EXPECT_THROW(printer.print(header), PrinterFault);
    EXPECT_THROW(printer.print(header), PrinterFault) << "opened again and still full";
}

TEST_F(PrinterTargetTest, NextPrintAfterAFaultOpensTheTargetAgain) {
    const std::string file = path("later/printer.txt");
    PrinterTarget printer(file);
    EXPECT_THROW(printer.print(header), PrinterFault);  // no such directory yet
    fs::create_directory(dir / "later");
    printer.print(contact);
    printer.close();
    EXPECT_EQ(contents(file), contact);
}

TEST_F(PrinterTargetTest, MissingDeviceIsAFaultAndNeverCreated) {
    const std::string device = "/dev/qrbtally-no-such-printer";
    PrinterTarget printer(device);
    EXPECT_THROW(printer.print(header), PrinterFault);
    EXPECT_FALSE(fs::exists(device));
    fs::remove(device);  // in case it was made after all
}

TEST_F(PrinterTargetTest, CommandThatHasEndedIsAFaultAndSigpipeDoesNotKill) {
    ASSERT_TRUE(sigpipe_default());
    // More than a pipe holds: either the ended command is noticed before the
    // write, or the write fails with EPIPE once the pipe is full.
    const std::string lots(1 << 20, 'x');
    for (const char* target : {"|true", "|exit 3", "|no-such-spooler-command"}) {
        PrinterTarget printer(target);
        EXPECT_THROW(printer.print(lots), PrinterFault) << target;
        // The stream is closed after the fault: the next print starts the
        // command again, which ends again.
        EXPECT_THROW(printer.print(lots), PrinterFault) << target;
    }
    EXPECT_TRUE(sigpipe_default()) << "the process's SIGPIPE disposition is untouched";
    EXPECT_FALSE(sigpipe_pending());
}

TEST_F(PrinterTargetTest, ASpoolerThatEndsAtOnceFaultsOnItsFirstLine) {
    // One short line fits in the pipe, so only noticing the command's end
    // tells that it was never printed.
    for (const char* target : {"|exit 1", "|no-such-spooler-command"}) {
        PrinterTarget printer(target);
        EXPECT_THROW(printer.print("   1  G4ABC\r\n"), PrinterFault) << target;
    }
}

TEST_F(PrinterTargetTest, ACommandThatEndsLeavingLinesUnreadFaults) {
    // It reads one line and ends; the second line stays in the pipe.
    const std::string file = path("one.txt");
    PrinterTarget printer("|head -n 1 > '" + file + "'");
    printer.print("first\r\n");
    bool faulted = false;
    for (int attempt = 0; attempt < 50 && !faulted; ++attempt) {
        try {
            printer.print("next\r\n");
        } catch (const PrinterFault&) {
            faulted = true;
        }
        usleep(20000);
    }
    EXPECT_TRUE(faulted);
    EXPECT_EQ(contents(file), "first\r\n");
}

TEST_F(PrinterTargetTest, CommandThatStopsReadingPartWayIsAFault) {
    const std::string file = path("head.txt");
    PrinterTarget printer("|head -c 5 > '" + file + "'");
    const std::string lots(1 << 20, 'y');
    EXPECT_THROW(printer.print(lots), PrinterFault);
    EXPECT_EQ(contents(file), "yyyyy");
}

TEST_F(PrinterTargetTest, CloseWithoutPrintingIsHarmless) {
    const std::string file = path("untouched.txt");
    PrinterTarget printer(file);
    printer.close();
    printer.close();
    EXPECT_FALSE(fs::exists(file)) << "opened only on first use";
    PrinterTarget command("|cat > '" + path("never.txt") + "'");
    command.close();
    EXPECT_FALSE(fs::exists(path("never.txt"))) << "the command runs only on first use";
}

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// However the printer stops answering, the print that waits on it is a
// printer fault once the time limit has passed, never a program that hangs;
// on the way it says, once, that it is waiting.
TEST_F(PrinterTargetTest, APrinterThatStopsAnsweringFaultsWithinTheLimit) {
    const std::string nobody = path("nobody");    // a FIFO nobody opens
    const std::string stalled = path("stalled");  // a FIFO whose reader reads nothing
    ASSERT_EQ(mkfifo(nobody.c_str(), 0644), 0);
    ASSERT_EQ(mkfifo(stalled.c_str(), 0644), 0);
    const int reader = ::open(stalled.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const std::string line(200, 'x');
    for (const std::string& target : {nobody, stalled, std::string("|exec sleep 2")}) {
        PrinterTarget printer(target, wait_note_after + milliseconds(300));
        int notes = 0;
        printer.when_waiting([&] { ++notes; });
        const auto start = steady_clock::now();
        bool faulted = false;
        // A few KB go into the pipe; then it is full and nothing more is taken.
        for (int n = 0; n < 2000 && !faulted; ++n) {
            try {
                printer.print(line);
            } catch (const PrinterFault&) {
                faulted = true;
            }
        }
        EXPECT_TRUE(faulted) << target;
        EXPECT_LT(steady_clock::now() - start, std::chrono::seconds(3)) << target;
        EXPECT_EQ(notes, 1) << target;
    }
    ::close(reader);
}

TEST_F(PrinterTargetTest, AFifoThatIsReadLaterGetsTheLine) {
    const std::string fifo = path("later");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    std::string received;
    std::thread reader([&] {
        std::this_thread::sleep_for(milliseconds(150));
        const int fd = ::open(fifo.c_str(), O_RDONLY);
        char buffer[64];
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) received.append(buffer, static_cast<size_t>(n));
        ::close(fd);
    });
    int notes = 0;
    {
        PrinterTarget printer(fifo, milliseconds(5000));
        printer.when_waiting([&] { ++notes; });
        printer.print(header);
    }
    reader.join();
    EXPECT_EQ(received, header);
    EXPECT_EQ(notes, 0) << "a wait shorter than the note's gives none";
}

// A stop signal (the terminal closed, SIGTERM) ends a wait on the printer at
// once, wherever it waits, so that the contest can be rescued.
TEST_F(PrinterTargetTest, AStopSignalEndsAWaitOnThePrinter) {
    const std::string fifo = path("nobody");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    for (const std::string& target : {fifo, std::string("|exec sleep 5")}) {
        catch_stop_signals();
        PrinterTarget printer(target, milliseconds(20'000));
        std::thread stopper([] {
            std::this_thread::sleep_for(milliseconds(100));
            ::kill(::getpid(), SIGTERM);
        });
        const auto start = steady_clock::now();
        int signo = 0;
        try {
            for (int n = 0; n < 2000; ++n) printer.print(std::string(200, 'x'));
        } catch (const Interrupted& stop) {
            signo = stop.signo;
        }
        stopper.join();
        EXPECT_EQ(signo, SIGTERM) << target;
        EXPECT_LT(steady_clock::now() - start, std::chrono::seconds(2)) << target;
        printer.close();  // does not wait for the command once a stop is asked
        EXPECT_LT(steady_clock::now() - start, std::chrono::seconds(2)) << target;
        release_stop_signals();
    }
    // The noted signal outlives the handlers (the program still must not
    // wait on its way out); installing them again forgets it, so that the
    // tests after this one in the same process are not stopped.
    catch_stop_signals();
    release_stop_signals();
}

// A print command that does not end is waited for a bounded time only, and
// then left to go on alone.
TEST_F(PrinterTargetTest, ACommandThatDoesNotEndIsLeftToGoOn) {
    const std::string file = path("slow.txt");
    PrinterTarget printer("|cat > '" + file + "'; exec sleep 3", milliseconds(300));
    printer.print(header);
    const auto start = steady_clock::now();
    printer.close();
    EXPECT_LT(steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(printer.left_running(), 1);
    // The command writes what it took on its own time; on a busy machine
    // that can be after close() has returned.
    const auto written = steady_clock::now() + std::chrono::seconds(5);
    while (contents(file) != header && steady_clock::now() < written) std::this_thread::sleep_for(milliseconds(10));
    EXPECT_EQ(contents(file), header) << "it had taken the whole job";
}

}  // namespace

}  // namespace qrb::platform
