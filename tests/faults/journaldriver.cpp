// SPDX-License-Identifier: GPL-3.0-or-later
// The real flow on the real file system, typing a contest with saves among
// its contacts, for the tests that kill it (or cut its power) at random
// moments and then take back what the crash journal and the data file hold.
//
//   journaldriver type SEED     a new contest: contacts G1X, G2X, ... in the
//                               working directory, saved now and then as
//                               LOG.DAT (from the log menu, then with F2)
//   journaldriver resume SEED   takes back what the journal offers and types
//                               on from there
//   journaldriver check         what a new start would take back (the
//                               journal's offer, else LOG.DAT): its count,
//                               or "wrong ..." when a contact is not the one
//                               typed or the totals disagree with them
//
// type and resume print "counted N" once contact N is in the journal, and
// "saved N" once a save of N contacts has ended.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>

#include "console/console.h"
#include "console/queuedkeys.h"
#include "flow/flow.h"
#include "platform/faults.h"
#include "platform/filedisk.h"
#include "platform/paths.h"
#include "record/contest.h"
#include "store/companion.h"
#include "store/datafile.h"
#include "store/journal.h"

namespace {

using qrb::record::Contest;

constexpr const char* locators[] = {"JO01AA", "IO92AB", "KN05AA", "JN79AA", "IO81XX", "JO40AA", "IN88AA"};
constexpr int contacts = 400;

// The disk of the flow and the journal, telling what has reached it.
class TellingDisk : public qrb::platform::Disk {
public:
    explicit TellingDisk(const Contest& contest) : contest_(contest) {}
    std::string read_all(const std::string& name) override { return disk_.read_all(name); }
    void replace(const std::string& name, std::string_view bytes) override {
        disk_.replace(name, bytes);
        if (journal(name)) told("counted", contest_.qsocount);
        if (name == "LOG.DAT") told("saved", contest_.qsocount);
    }
    bool read_finished_save() const override { return disk_.read_finished_save(); }
    bool plain_file(const std::string& name) override { return disk_.plain_file(name); }
    void append(const std::string& name, std::string_view bytes) override {
        disk_.append(name, bytes);
        if (journal(name)) told("counted", contest_.qsocount);
    }
    void remove(const std::string& name) override { disk_.remove(name); }
    std::string set_aside(const std::string& name) override { return disk_.set_aside(name); }

private:
    static bool journal(const std::string& name) { return name.size() > 4 && name.substr(name.size() - 4) == ".JNL"; }
    static void told(const char* what, int count) {
        std::printf("%s %d\n", what, count);
        std::fflush(stdout);
    }
    const Contest& contest_;
    qrb::platform::FileDisk disk_;
};

// The printer question is answered no: nothing is printed.
class NoPrinter : public qrb::platform::Printer {
public:
    void print(std::string_view /*bytes*/) override {}
    void close() override {}
};

// Contacts from `first` on, with a save now and then.
void type_contacts(qrb::console::QueuedKeys& keys, int first, unsigned seed) {
    std::mt19937 random(seed);
    bool named = false;
    for (int n = first; n <= contacts; ++n) {
        keys.type(std::string("G").append(std::to_string(n)).append("X\r"));
        keys.type(std::string(locators[random() % std::size(locators)]) + "\r");
        const unsigned choice = random() % 10;
        if (choice == 0 || (choice == 1 && !named)) {
            keys.type("n1LOG.DAT\r2");  // the log menu's save, then continue
            named = true;
        } else if (choice == 1) {
            keys.push(qrb::console::key::f2);
            keys.type("y");
        } else {
            keys.type("y");
        }
    }
}

std::vector<std::string> journals() { return qrb::platform::files_ending_in("", ".JNL", 100); }

int run(bool resume, unsigned seed) {
    auto contest = std::make_unique<Contest>();
    TellingDisk disk(*contest);
    std::string run_id = "d";
    run_id.append(std::to_string(seed)).append(resume ? "r" : "t");
    qrb::store::Journal journal(disk, {"QRBTALLY.JNL"}, run_id);
    qrb::console::QueuedKeys keys;
    qrb::console::SilentSpeaker speaker;
    qrb::console::Console console(keys, speaker, nullptr, qrb::console::Cells::unseen);
    int first = 1;
    if (resume) {
        if (!journal.look(journals())) return 3;
        first = journal.offered()->contest->qsocount + 1;
        keys.type("yn");  // take them back, no printer
    } else {
        keys.type("  n131nIO91WM\r");  // title, information, printer, new contest on 144 MHz
    }
    type_contacts(keys, first, seed);
    NoPrinter printer;
    qrb::flow::Program program{*contest, console, printer, disk, &journal};
    try {
        qrb::flow::run_flow(program);
    } catch (const qrb::console::KeysRunOut&) {
    }
    return 0;
}

int check() {
    auto contest = std::make_unique<Contest>();
    qrb::platform::FileDisk disk;
    qrb::store::Journal journal(disk, {"QRBTALLY.JNL"}, "check");
    const char* from = "none";
    if (journal.look(journals())) {
        *contest = *journal.offered()->contest;
        from = "journal";
    } else {
        try {
            contest->datafile = "LOG.DAT";
            qrb::store::loaddata(*contest, disk);
            qrb::store::load_details(*contest, disk);
            from = "file";
        } catch (const qrb::platform::DiskFault& fault) {
            if (fault.code != 53) {
                std::printf("wrong: LOG.DAT does not load (%d)\n", fault.code);
                return 0;
            }
        }
    }
    double points = 0;
    for (int n = 1; n <= contest->qsocount; ++n) {
        const qrb::record::ContactDetails& d = contest->details[static_cast<size_t>(n)];
        if (contest->calltable[n] != std::string("G").append(std::to_string(n)).append("X") || d.known != 1) {
            std::printf("wrong: contact %d is '%s' (details %s) from the %s\n", n, contest->calltable[n].c_str(),
                        d.known ? "known" : "not known", from);
            return 0;
        }
        points += d.points;
    }
    if (points != contest->scoresum) {
        std::printf("wrong: %d contacts of %g points, total %g, from the %s\n", contest->qsocount, points,
                    static_cast<double>(contest->scoresum), from);
        return 0;
    }
    if (!journal.set_aside().empty()) {
        std::printf("wrong: a journal was set aside: %s\n", journal.set_aside().front().why.c_str());
        return 0;
    }
    std::printf("%d %s\n", contest->qsocount, from);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if ((mode == "type" || mode == "resume") && argc == 3)
        return run(mode == "resume", static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)));
    if (mode == "check" && argc == 2) return check();
    std::fputs("usage: journaldriver type SEED | journaldriver resume SEED | journaldriver check\n", stderr);
    return 2;
}
