// SPDX-License-Identifier: GPL-3.0-or-later
#include "flow/scoreprint.h"

#include "console/console.h"
#include "console/queuedkeys.h"
#include "flow/flow.h"
#include "platform/filedisk.h"
#include "platform/streamprinter.h"
#include "scoring/points.h"
#include "scoring/scorerule.h"
#include "record/contest.h"
#include "text/printable.h"

namespace qrb::flow {

namespace {

// The printed log on its way to a terminal: the bytes of a callsign that
// are not printable ASCII (a C1 CSI, 0x9B, to a terminal that honours it)
// are shown escaped, as in the messages; the log's own CR LF and form
// feeds pass.
class EscapingPrinter : public platform::Printer {
public:
    explicit EscapingPrinter(platform::Printer& printer) : printer_(printer) {}
    void print(std::string_view bytes) override { printer_.print(text::printable_lines(bytes)); }
    void close() override { printer_.close(); }

private:
    platform::Printer& printer_;
};

}  // namespace

std::string print_log(const PrintedContest& settings, const std::vector<TypedContact>& contacts, std::FILE* out,
                      std::vector<bool>* dupes) {
    // The contacts are typed into the flow as an operator would type them.
    console::QueuedKeys keys;
    keys.type(settings.home);
    keys.type("\r");
    for (std::size_t n = 0; n < contacts.size(); ++n) {
        if (n > 0) keys.type("y");
        keys.type(contacts[n].callsign);
        keys.type("\r");
        keys.type(contacts[n].locator);
        keys.type("\r");
    }
    // Then to the log menu, the total score, and quit. With no contact the
    // log menu cannot be reached: quit from the callsign field, leaving the
    // header alone, as a run with nothing typed in prints.
    keys.type(contacts.empty() ? "\x1by" : "n35y");

    record::Contest contest;
    contest.printeron = 1;
    contest.band = settings.band;
    contest.scoring = settings.scoring;
    contest.pagetotals.assign(1, settings.perpage ? 'Y' : 'N');
    contest.perpage = settings.perpage;

    console::SilentSpeaker speaker;
    // No one sees the screen of this run: only its printed log is kept.
    console::Console console(keys, speaker, nullptr, console::Cells::unseen);
    platform::StreamPrinter stream(out);
    EscapingPrinter escaping(stream);
    platform::Printer& printer = settings.escaped ? static_cast<platform::Printer&>(escaping) : stream;
    platform::FileDisk disk;
    // The rule's whole km stands for the distance: the line shows it, and
    // the longest distance is kept from it as the screen keeps its own.
    const log::ContactScorer iaru = [&](record::Contest& c) {
        const scoring::Measured measured = scoring::measure(scoring::Rule::iaru, c.band, c.homeloc, c.otherloc);
        c.distkm = static_cast<float>(measured.km);
        c.maxdx = scoring::score(c.distkm, scoring::scoring_per_km, c.band, c.maxdx).maxdx;
        c.points = static_cast<float>(measured.points);
    };
    Program program{contest, console, printer, disk, settings.iaru ? &iaru : nullptr};
    try {
        run_flow(program, record::Step::homeloc);
        printer.close();
    } catch (const platform::StreamWriteFailed& failure) {
        return std::string("cannot write the printed log: ") + failure.what();
    } catch (const console::KeysRunOut&) {
        return "the log could not be typed in completely";
    }
    if (dupes) {
        // The entry cycle's own test, on the callsign table it filled.
        dupes->clear();
        for (int n = 1; n <= contest.qsocount; ++n)
            dupes->push_back(contest.calltable.earliest(n, contest.calltable[n]) > 0);
    }
    return "";
}

}  // namespace qrb::flow
