// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as the contacts' companion file of a contest, and as its crash
// journal. Neither ever crashes or hangs; a companion file's details are
// taken only for the contest's own callsigns, and written again they read
// back the same; a journal's offer is a contest within the table's limits
// whose contacts follow on from its base one by one, and taking it and
// writing the journal again offers the same contacts.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "fuzz/fuzzcheck.h"
#include "platform/disk.h"
#include "platform/faults.h"
#include "record/contest.h"
#include "record/limits.h"
#include "store/companion.h"
#include "store/journal.h"

using qrb::fuzz::check;

namespace {

// An in-memory disk: a journal under test reads and writes this map instead of real files. The map
// is public so that a check can plant a file, copy the whole disk or lift out what was written.
class Files : public qrb::platform::Disk {
public:
    std::string read_all(const std::string& name) override {
        const auto found = files.find(name);
        // A missing name throws instead of reading as empty, so an absent file and an empty one
        // stay different cases.
        if (found == files.end()) throw qrb::platform::DiskFault{53};
        return found->second;
    }
    void replace(const std::string& name, std::string_view bytes) override { files[name] = std::string(bytes); }
    bool plain_file(const std::string& /*name*/) override { return true; }
    // Appending to a name not yet present creates it, since the map's index operator starts it
    // empty.
    void append(const std::string& name, std::string_view bytes) override { files[name].append(bytes); }
    void remove(const std::string& name) override { files.erase(name); }
    std::string set_aside(const std::string& name) override {
        // The copy comes before the erase. With no such file read_all throws first, and nothing is
        // changed.
        files[name + ".BAD"] = read_all(name);
        files.erase(name);
        return name + ".BAD";
    }
    std::map<std::string, std::string> files;
};

// A contest of three contacts saved as LOG.DAT, the third a NIL.
std::unique_ptr<qrb::record::Contest> three() {
    auto c = std::make_unique<qrb::record::Contest>();
    c->band = 144;
    c->homeloc = "IO91WB";
    c->datafile = "LOG.DAT";
    c->qsocount = 3;
    // Entry 0 is filler, because contacts count from 1. The third call carries a leading blank, a
    // comma and a quote, characters that a text format must take care over.
    const char* calls[] = {"", "G4ABC", "F6XYZ", " PA,\"0"};
    for (int n = 1; n <= 3; ++n) {
        c->calltable.set(n, calls[n]);
        qrb::record::ContactDetails& d = c->details[static_cast<size_t>(n)];
        d.known = 1;
        d.counted_at = 1798963260 + n;
        d.locator = n == 3 ? "NIL" : "JO01AA";
        d.km = n == 3 ? 0 : 160;
        d.bearing = n == 3 ? 0 : 112;
        d.points = n == 3 ? 0 : 7;
    }
    // The sum of the points above: 7 + 7 + 0.
    c->scoresum = 14;
    return c;
}

void check_companion(std::string_view bytes) {
    auto contest = three();
    const std::string why = qrb::store::take_details(bytes, *contest);
    if (!why.empty()) {
        // three() starts every contact with known at 1, so zeros here show that a refused file
        // clears the details already held, not merely that it adds none.
        for (int n = 1; n <= 3; ++n) check(contest->details[static_cast<size_t>(n)].known == 0, "details of a bad file");
        return;
    }
    // The second contest starts with its own details filled in, so a contact left unknown by the
    // first reading must come back unknown here too.
    auto again = three();
    check(qrb::store::take_details(qrb::store::companion_bytes(*contest, 3), *again).empty(), "written again, taken");
    for (int n = 1; n <= 3; ++n) {
        const auto& a = contest->details[static_cast<size_t>(n)];
        const auto& b = again->details[static_cast<size_t>(n)];
        check(a.known == b.known && a.counted_at == b.counted_at && a.locator == b.locator && a.km == b.km &&
                  a.bearing == b.bearing && a.points == b.points && a.dupe == b.dupe,
              "details read back");
    }
}

void check_journal(std::string_view bytes) {
    Files disk;
    // The input is planted under a name other than the journal's own, and is found through the
    // list given to look.
    disk.files["LOG.DAT.JNL"] = std::string(bytes);
    qrb::store::Journal journal(disk, {"QRBTALLY.JNL"}, "fuzz");
    if (!journal.look({"LOG.DAT.JNL"})) {
        check(!journal.offered(), "an offer not said");
        return;
    }
    const qrb::record::Contest& found = *journal.offered()->contest;
    // This comes before the loop because qsocount bounds the index into details. With from at 2
    // and a count of 3, contacts 2 and 3 must both have details.
    check(found.qsocount >= journal.offered()->from && found.qsocount <= qrb::record::max_contacts, "count");
    for (int n = journal.offered()->from; n <= found.qsocount; ++n)
        check(found.details[static_cast<size_t>(n)].known == 1, "a contact offered without its details");
    auto taken = std::make_unique<qrb::record::Contest>();
    journal.take_offered(*taken);
    Files after;
    // Copied only after take_offered, so that the copy holds what taking the offer wrote. The
    // second journal then works on its own disk while the first is still open.
    after.files = disk.files;
    qrb::store::Journal again(after, {"QRBTALLY.JNL"}, "fuzz2");
    check(again.look({journal.path()}), "the journal written again is offered");
    check(again.offered()->contest->qsocount == taken->qsocount, "the same contacts offered again");
    // Equal counts are established first, so one bound serves both tables. It starts at 1 and so
    // covers the contacts before the offer's base as well.
    for (int n = 1; n <= taken->qsocount; ++n)
        check(again.offered()->contest->calltable[n] == taken->calltable[n], "the same callsigns offered again");
}

}  // namespace

// libFuzzer calls this once before any input. With QRB_FUZZ_SEEDS set it leaves a well-formed
// companion file and journal in that directory, which must already exist, as ofstream creates
// none.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    const char* dir = std::getenv("QRB_FUZZ_SEEDS");
    if (!dir) return 0;
    auto c = three();
    std::ofstream(std::string(dir) + "/companion", std::ios::binary) << qrb::store::companion_bytes(*c, 3);
    Files disk;
    qrb::store::Journal journal(disk, {"QRBTALLY.JNL"}, "seed");
    auto fresh = three();
    // The contest starts empty and unnamed, though the calls and details of all three contacts
    // stay in its tables for the loop below to reveal.
    fresh->qsocount = 0;
    fresh->datafile.clear();
    journal.new_contest(*fresh);
    for (int n = 1; n <= 3; ++n) {
        // The count goes up before counted is called, once per contact, so the journal sees counts
        // of 1, 2 and 3 as in a contest being logged.
        fresh->qsocount = static_cast<int16_t>(n);
        journal.counted(*fresh);
    }
    std::ofstream(std::string(dir) + "/journal", std::ios::binary) << disk.files["QRBTALLY.JNL"];
    return 0;
}

// Both checks get the same bytes and build their own contests and disks, so nothing carries over
// from one input to the next.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    check_companion(bytes);
    check_journal(bytes);
    return 0;
}
