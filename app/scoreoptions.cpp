/*
 * Holds the help text of the score command and turns its words into ScoreSettings. parsewords
 * splits the words by the table of known options; parsescoreoptions then checks each value, stores
 * it and last tests which options go together. The first problem found is returned as the message,
 * by which time some settings may already be changed, so they are to be used only when the result
 * is empty.
 */
#include "app/scoreoptions.h"

#include <vector>

#include "app/options.h"
#include "app/printable.h"

// The limits and defaults in this text are written out by hand. The page sizes, the multiplier
// range and the rule names are tested in parsescoreoptions, and the default rule and band are
// chosen in planlog, so a change there needs one here too.
void scoreusage(std::FILE* out) {
    std::fputs(
        "Usage: qrbtally score [--home LOCATOR] [--band MHZ] [--rule rsgb|km] [--per-page N] [FILE|-]\n"
        "       qrbtally score --check [--summary] [--rule rsgb|km|iaru] [--multiplier N]\n"
        "                      [--home LOCATOR] [--band MHZ] [FILE|-]\n"
        "\n"
        "Reads a contest log and writes its printed log to standard output: the\n"
        "header, one line per contact with duplicates marked, page totals and the\n"
        "total score, exactly as the interactive program prints them.\n"
        "\n"
        "The log is one contact per line, \"CALLSIGN LOCATOR\" (the locator may be\n"
        "NIL; blank lines and lines starting with # are skipped), or an EDI\n"
        "(REG1TEST) file, whose PWWLo= and PBand= give the home locator and the\n"
        "band unless --home and --band are given. An EDI file may hold several\n"
        "logs (one per band): each is scored on its own, one after the other.\n"
        "\n"
        "  --home LOCATOR  the home station's six-character locator\n"
        "  --band MHZ      50, 70, 144 (the default), 432 or 1296\n"
        "  --rule RULE     rsgb: the screen's RSGB distance bands (the default)\n"
        "                  km:   one point per whole km, as the screen scores it\n"
        "                  iaru: the EDI loggers' rule: the distance between the\n"
        "                        centres of the locators in double precision at\n"
        "                        111.2 km per degree, cut to whole km, plus 1;\n"
        "                        four-character locators are measured from the\n"
        "                        centre of the square. Only with --check.\n"
        "  --per-km        the same as --rule km\n"
        "  --per-page N    page totals every N contacts: 25, 30, 35 or 40\n"
        "  --check         instead of the printed log, one tab-separated row per\n"
        "                  QSO: line, call, locator, km, points (ours, under the\n"
        "                  rule), claimed (the file's QSO points), note; then a\n"
        "                  summary of the header's claims (CQSOs, CQSOP, CToSc,\n"
        "                  CODXC) beside ours. The rule is iaru for an EDI file\n"
        "                  and rsgb for a list unless --rule is given.\n"
        "  --summary       with --check: the summary alone\n"
        "  --multiplier N  with --check: every QSO's points times N (1 to 1000)\n"
        "\n"
        "A band above 1296 MHz is scored under the km and iaru rules (the printed\n"
        "log holds bands up to 24 GHz); the rsgb rule knows the screen's bands only.\n"
        "Messages go to standard error as FILE:LINE: what, bytes that are not\n"
        "printable shown as \\xHH.\n"
        "\n"
        "Exit status: 0 everything scored; 1 scored, but lines were skipped or\n"
        "flagged (or the output could not be written); 2 a usage error, an\n"
        "unreadable input (a directory, a file that is not text, one larger than\n"
        "any log) or nothing to score.\n",
        out);
}

std::string parsescoreoptions(int argc, char** argv, ScoreSettings& settings, bool& help) {
    // --per-km, --check and --summary are read below by presence alone, the others by their value.
    // A new option needs an entry here as well as the code that reads it.
    static const std::vector<KnownOption> known = {
        {"--home", "a locator"},
        {"--band", "a value in MHz (50, 70, 144, 432 or 1296)"},
        {"--rule", "rsgb, km or iaru"},
        {"--per-km", ""},
        {"--per-page", "25, 30, 35 or 40"},
        {"--check", ""},
        {"--summary", ""},
        {"--multiplier", "a whole number from 1 to 1000"},
    };
    ParsedWords parsed;
    if (std::string problem = parsewords(argc, argv, known, parsed); !problem.empty()) return problem;
    // Asking for help does not end the reading: the checks below still run, and scorecommand
    // reports a problem before it looks at help.
    help = parsed.help;
    if (parsed.words.size() > 1) return "give one log: FILE, or - for standard input";
    if (!parsed.words.empty()) settings.name = parsed.words[0];
    if (const auto home = parsed.value("--home")) settings.home = *home;
    // Left at 0 when the option is not given, which planlog takes as a sign to use the log's own
    // band.
    if (const auto band = parsed.value("--band")) {
        const std::optional<int> mhz = bandnumber(*band);
        if (!mhz) return "--band takes " + std::string(bandchoices) + ", not '" + printable(*band) + "'";
        settings.band = *mhz;
    }
    if (const auto rule = parsed.value("--rule")) {
        // An unknown name leaves the rule empty, and the next line turns that into a message.
        // Without --rule it stays empty too, so that planlog can choose by the kind of log.
        settings.rule = rulenamed(*rule);
        if (!settings.rule) return "--rule takes rsgb, km or iaru, not '" + printable(*rule) + "'";
    }
    // Has to follow the reading of --rule, since it compares with it: --per-km beside --rule km is
    // accepted, beside rsgb or iaru it is refused.
    if (parsed.has("--per-km")) {
        if (settings.rule && settings.rule != Rule::km)
            return std::string("--per-km and --rule ") + rulename(*settings.rule) + " disagree";
        settings.rule = Rule::km;
    }
    if (const auto perpage = parsed.value("--per-page")) {
        // The range and the remainder together leave just the four page sizes: 32 is in range but
        // 32 % 5 is 2, so it is refused, as is 45 by the range.
        const std::optional<int> n = wholenumber(*perpage, 25, 40);
        if (!n || *n % 5 != 0) return "--per-page takes 25, 30, 35 or 40, not '" + printable(*perpage) + "'";
        settings.perpage = *n;
    }
    if (const auto multiplier = parsed.value("--multiplier")) {
        const std::optional<int> n = wholenumber(*multiplier, 1, 1000);
        if (!n) return "--multiplier takes a whole number from 1 to 1000, not '" + printable(*multiplier) + "'";
        settings.multiplier = *n;
    }
    settings.summaryonly = parsed.has("--summary");
    // --summary turns on check by itself, so this has to be settled before the tests below, which
    // refuse options that need check.
    settings.check = parsed.has("--check") || settings.summaryonly;
    if (!settings.check) {
        // An empty rule does not equal iaru, so leaving out --rule passes. The printed log has no
        // iaru scoring, and scoreone would print anything but km as rsgb.
        if (settings.rule == Rule::iaru) return "--rule iaru goes with --check: the printed log scores by rsgb or km";
        // Compares the value, not the presence of the option, so --multiplier 1 passes without
        // --check.
        if (settings.multiplier != 1) return "--multiplier goes with --check";
    }
    return {};
}
