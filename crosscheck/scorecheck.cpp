#include "crosscheck/scorecheck.h"

#include <string>
#include <vector>

#include "edi/dupes.h"
#include "text/ascii.h"
#include "text/printable.h"

namespace {

struct Row {
    std::string km;  // "" when not measured
    long wholekm = 0;
    long points = 0;
    std::vector<std::string> notes;
    bool flagged = false;
    bool counts = false;
};

void note(Row& row, std::string text, bool flag = true) {
    row.notes.push_back(std::move(text));
    row.flagged = row.flagged || flag;
}

std::string joined(const std::vector<std::string>& notes) {
    std::string text;
    for (const std::string& n : notes) text += (text.empty() ? "" : "; ") + n;
    return text;
}

// The first field of a header value such as CQSOs=140;1, or the second.
std::string headerpart(const std::string& value, int part) {
    std::size_t at = 0;
    for (int n = 0; n < part && at != std::string::npos; ++n) {
        at = value.find(';', at);
        if (at != std::string::npos) ++at;
    }
    if (at == std::string::npos) return "";
    return value.substr(at, value.find(';', at) - at);
}

void summaryrow(std::FILE* out, const char* item, const std::string& claimed, const std::string& ours) {
    std::fprintf(out, "%s\t%s\t%s\n", item, printable(claimed).c_str(), printable(ours).c_str());
}

}  // namespace

CheckCounts writecheck(const CheckSettings& settings, const EdiLog& log, std::FILE* out) {
    CheckCounts counts;
    DupeRule dupes;
    long total = 0;
    long bestkm = -1;
    std::string bestdx;
    if (settings.rows) std::fprintf(out, "%s\n", checkcolumns);
    for (const EdiQso& qso : log.qsos) {
        Row row;
        const RecordStanding standing = dupes.next(qso.call, qso.error, qso.line);
        const std::string locator = uppercase(qso.locator);
        bool measured = false;
        if (standing.kind == RecordKind::error) note(row, "ERROR record");
        if (locator.empty() || locator == "NIL") {
            note(row, "no locator");
        } else {
            const Measured m = measure(settings.rule, settings.band, settings.home, qso.locator);
            if (!m.problem.empty()) {
                note(row, "bad locator: " + m.problem);
            } else {
                measured = true;
                row.km = std::to_string(m.km);
                row.points = m.points * settings.multiplier;
                row.wholekm = m.km;
                if (m.square) note(row, "4-character locator");
            }
        }
        if (standing.kind == RecordKind::dupe) note(row, "dupe");
        if (qso.dupe) note(row, "dupe flag");
        row.counts = measured && standing.kind == RecordKind::qso;
        if (!row.counts) row.points = 0;
        if (row.points > 0 && settings.multiplier != 1)
            note(row, "multiplier " + std::to_string(settings.multiplier), false);
        if (row.counts && row.wholekm > bestkm) {
            bestkm = row.wholekm;
            bestdx = qso.call + ";" + locator + ";" + row.km;
        }
        counts.qsos += row.counts;
        counts.flagged += row.flagged;
        total += row.points;
        if (settings.rows)
            std::fprintf(out, "%ld\t%s\t%s\t%s\t%ld\t%s\t%s\n", qso.line, printable(qso.call).c_str(),
                         printable(qso.locator).c_str(), row.km.c_str(), row.points,
                         printable(qso.claimedtext).c_str(), printable(joined(row.notes)).c_str());
    }
    if (settings.summary) {
        if (settings.rows) std::fputc('\n', out);
        const EdiHeader& h = log.header;
        std::fputs("item\tclaimed\tcomputed\n", out);
        summaryrow(out, "call", h.value("PCall"), "");
        summaryrow(out, "band", h.value("PBand"), std::to_string(settings.band));
        summaryrow(out, "rule", "", rulename(settings.rule));
        summaryrow(out, "multiplier", headerpart(h.value("CQSOs"), 1), std::to_string(settings.multiplier));
        summaryrow(out, "qsos", headerpart(h.value("CQSOs"), 0), std::to_string(counts.qsos));
        summaryrow(out, "points", h.value("CQSOP"), std::to_string(total));
        summaryrow(out, "score", h.value("CToSc"), std::to_string(total));
        summaryrow(out, "odx", h.value("CODXC"), bestdx);
    }
    return counts;
}
