// SPDX-License-Identifier: GPL-3.0-or-later
#include "crosscheck/claims.h"

#include <set>
#include <string>

#include "crosscheck/scorecheck.h"
#include "record/limits.h"
#include "text/ascii.h"

namespace qrb::crosscheck {

namespace {

void set_field(edi::EdiHeader& header, const char* key, const std::string& value) {
    for (edi::EdiField& field : header.fields)
        if (text::same_ignoring_case(field.key, key)) {
            field.value = value;
            return;
        }
    header.fields.push_back({0, key, value});
}

}  // namespace

// If the rules name a band twice, the last entry decides, as the loop does not stop at a match.
ClaimRule claim_rule(const ContestRules& rules, int band) {
    ClaimRule rule;
    rule.rule = rules.matching.rule;
    rule.identity = rules.matching.identity;
    rule.scoring = rules.scoring;
    rule.square_bonus = rules.square_bonus;
    for (const BandRule& b : rules.bands)
        if (b.band == band) rule.multiplier = b.multiplier;
    return rule;
}

LogClaims claim_figures(const ClaimRule& rule, const edi::EdiLog& log) {
    LogClaims claims;
    claims.multiplier = rule.multiplier;
    // Sized before the home locator is judged, so a log that cannot be scored still gets a 0 for
    // each QSO.
    claims.points.assign(log.qsos.size(), 0);
    CheckSettings settings;
    settings.rule = rule.rule;
    settings.band = edi::edi_band_mhz(log.header.value("PBand"));
    settings.home = text::uppercase(log.header.value("PWWLo"));
    settings.identity = rule.identity;
    const bool home_good = settings.home.size() == record::locator_length && settings.home != "NIL" &&
                           scoring::screen_locator_problem(settings.home).empty();
    if (home_good && settings.band != 0) {
        const std::vector<ScoredQso> rows = score_qsos(settings, log);
        std::set<std::string> squares;
        // The same n indexes rows and log.qsos, so this relies on score_qsos giving one row per
        // QSO in the log's order.
        for (std::size_t n = 0; n < rows.size(); ++n) {
            const ScoredQso& row = rows[n];
            if (!row.counts) continue;
            const edi::EdiQso& qso = log.qsos[n];
            claims.points[n] = row.points;
            ++claims.qsos;
            claims.qso_points += row.points;
            // A QSO that scores has a measured locator: four characters or more.
            if (row.points > 0) squares.insert(text::uppercase(qso.locator.substr(0, 4)));
            // Strictly greater, so the earlier of two equal distances stays; starting from -1 lets
            // a QSO of 0 km be the farthest.
            if (row.whole_km > claims.odx_km) {
                claims.odx_km = row.whole_km;
                claims.odx = qso.call + ";" + text::uppercase(qso.locator) + ";" + row.km;
            }
        }
        claims.squares = static_cast<long>(squares.size());
    }
    long score = claims.qso_points;
    // With 1200 points, 10 squares and multiplier 2, squares_times gives 1200 * 10 * 2 = 24000,
    // and a square bonus of 500 gives (1200 + 5000) * 2 = 12400.
    if (rule.scoring == Scoring::squares_times) score *= claims.squares;
    if (rule.scoring == Scoring::square_bonus) score += claims.squares * rule.square_bonus;
    claims.score = score * rule.multiplier;
    return claims;
}

void set_claims(edi::EdiLog& log, const LogClaims& claims) {
    for (std::size_t n = 0; n < log.qsos.size() && n < claims.points.size(); ++n) {
        log.qsos[n].claimed = claims.points[n];
        log.qsos[n].claimed_text = std::to_string(claims.points[n]);
    }
    set_field(log.header, "CQSOs", std::to_string(claims.qsos) + ";" + std::to_string(claims.multiplier));
    set_field(log.header, "CQSOP", std::to_string(claims.qso_points));
    set_field(log.header, "CToSc", std::to_string(claims.score));
    set_field(log.header, "CODXC", claims.odx);
}

}  // namespace qrb::crosscheck
