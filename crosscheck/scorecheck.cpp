// SPDX-License-Identifier: GPL-3.0-or-later
#include "crosscheck/scorecheck.h"

#include <string>
#include <vector>

#include "text/ascii.h"
#include "text/printable.h"

namespace qrb::crosscheck {

namespace {

// Checks one log in two passes: score_qsos() judges each record into a ScoredQso, and
// write_check() prints those rows and sums them beside the log's claims. Rows and QSOs are paired
// by index alone, so write_check() needs the rows made from the same log, in the same order. The
// notes gathered while judging explain a row, and a note flags its row unless passed with false; a
// flag once set stays set.
void note(ScoredQso& row, std::string text, bool flag = true) {
    row.notes.push_back(std::move(text));
    row.flagged = row.flagged || flag;
}

// Two notes "no locator" and "dupe" become "no locator; dupe"; no notes give an empty text.
std::string joined(const std::vector<std::string>& notes) {
    std::string text;
    for (const std::string& n : notes) text += (text.empty() ? "" : "; ") + n;
    return text;
}

void summary_row(std::FILE* out, const char* item, const std::string& claimed, const std::string& ours) {
    std::fprintf(out, "%s\t%s\t%s\n", item, text::printable(claimed).c_str(), text::printable(ours).c_str());
}

}  // namespace

std::vector<ScoredQso> score_qsos(const CheckSettings& settings, const edi::EdiLog& log) {
    edi::DupeRule dupes(settings.identity);
    std::vector<ScoredQso> rows;
    rows.reserve(log.qsos.size());
    for (const edi::EdiQso& qso : log.qsos) {
        ScoredQso& row = rows.emplace_back();
        // The dupe rule lives across the whole loop, so every record goes through it in log order,
        // even one whose locator then can't be measured.
        const edi::RecordStanding standing = dupes.next(qso.call, qso.error, qso.line);
        row.kind = standing.kind;
        const std::string locator = text::uppercase(qso.locator);
        bool measured = false;
        if (standing.kind == edi::RecordKind::error) note(row, "ERROR record");
        if (locator.empty() || locator == "NIL") {
            note(row, "no locator");
        } else {
            const scoring::Measured m = scoring::measure(settings.rule, settings.band, settings.home, qso.locator);
            if (!m.problem.empty()) {
                note(row, "bad locator: " + m.problem);
            } else {
                measured = true;
                row.km = std::to_string(m.km);
                // Set before it is known whether the QSO counts: 250 points at multiplier 3 give
                // 750 here, but a dupe is put back to 0 below while its km stays to be shown.
                row.points = m.points * settings.multiplier;
                row.whole_km = m.km;
                row.square = m.square;
                if (m.square) note(row, "4-character locator");
            }
        }
        if (standing.kind == edi::RecordKind::dupe) note(row, "dupe");
        row.dupe_flag = qso.dupe;
        if (qso.dupe) note(row, "dupe flag");
        // The file's own dupe flag only adds a note; the standing found here decides.
        row.counts = measured && standing.kind == edi::RecordKind::qso;
        if (!row.counts) row.points = 0;
        if (row.points > 0 && settings.multiplier != 1)
            note(row, "multiplier " + std::to_string(settings.multiplier), false);
    }
    return rows;
}

CheckCounts write_check(const CheckSettings& settings, const edi::EdiLog& log, const std::vector<ScoredQso>& qsos,
                        std::FILE* out) {
    CheckCounts counts;
    long total = 0;
    // Below any distance, so that a counting QSO of 0 km can still be the best; among equal
    // distances the first in the log stays.
    long best_km = -1;
    std::string best_dx;
    if (settings.rows) std::fprintf(out, "%s\n", check_columns);
    for (std::size_t n = 0; n < qsos.size() && n < log.qsos.size(); ++n) {
        const edi::EdiQso& qso = log.qsos[n];
        const ScoredQso& row = qsos[n];
        if (row.counts && row.whole_km > best_km) {
            best_km = row.whole_km;
            best_dx = qso.call + ";" + text::uppercase(qso.locator) + ";" + row.km;
        }
        // A bool adds 0 or 1. The counts are kept even when neither rows nor summary are printed,
        // as the caller gets them back.
        counts.qsos += row.counts;
        counts.flagged += row.flagged;
        total += row.points;
        if (settings.rows)
            std::fprintf(out, "%ld\t%s\t%s\t%s\t%ld\t%s\t%s\n", qso.line, text::printable(qso.call).c_str(),
                         text::printable(qso.locator).c_str(), row.km.c_str(), row.points,
                         text::printable(qso.claimed_text).c_str(), text::printable(joined(row.notes)).c_str());
    }
    if (settings.summary) {
        // A blank line parts the two tables, needed only when the first was written.
        if (settings.rows) std::fputc('\n', out);
        const edi::EdiHeader& h = log.header;
        std::fputs("item\tclaimed\tcomputed\n", out);
        summary_row(out, "call", h.value("PCall"), "");
        summary_row(out, "band", h.value("PBand"), std::to_string(settings.band));
        summary_row(out, "rule", "", scoring::rule_name(settings.rule));
        summary_row(out, "multiplier", edi::value_part(h.value("CQSOs"), 1), std::to_string(settings.multiplier));
        summary_row(out, "qsos", edi::value_part(h.value("CQSOs"), 0), std::to_string(counts.qsos));
        summary_row(out, "points", h.value("CQSOP"), std::to_string(total));
        summary_row(out, "score", h.value("CToSc"), std::to_string(total));
        summary_row(out, "odx", h.value("CODXC"), best_dx);
    }
    return counts;
}

}  // namespace qrb::crosscheck
