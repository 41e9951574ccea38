// SPDX-License-Identifier: GPL-3.0-or-later
// A log's claimed figures as the contest's rule makes them: the points of
// each QSO, CQSOP, CToSc, CQSOs and CODXC. One computation for every
// program that writes a log (convert, the screen's export) and for the
// check of what a log claims (accept).
#pragma once

#include <string>
#include <vector>

#include "crosscheck/rules.h"
#include "edi/callidentity.h"
#include "edi/edireader.h"
#include "scoring/scorerule.h"

namespace qrb::crosscheck {

// What makes a log's claim: the distance rule of each QSO, which calls are
// one station (for dupes), how the QSO points make the score, and the
// band's multiplier.
struct ClaimRule {
    scoring::Rule rule = scoring::Rule::iaru;
    edi::CallIdentity identity = edi::CallIdentity::iaru;
    Scoring scoring = Scoring::points;
    long square_bonus = 500;
    int multiplier = 1;
};

// The rule of a band under the contest's rules (its multiplier from the
// rules' bands, 1 when they name none).
ClaimRule claim_rule(const ContestRules& rules, int band);

struct LogClaims {
    std::vector<long> points;  // of each QSO in the log's order; 0 for one that does not score
    long qsos = 0;             // QSOs that score
    long qso_points = 0;       // CQSOP: their points added up
    long squares = 0;          // different large squares (IO91) among them
    long score = 0;            // CToSc: the points (with square bonuses, or times the squares) times the multiplier
    int multiplier = 1;
    std::string odx;           // CODXC: call;locator;km of the farthest that scores, "" when none does
    long odx_km = -1;
};

// The claims of a log, its band and home locator from its PBand= and
// PWWLo= (a log without a good six-character PWWLo scores nothing). Each
// QSO is judged as score --check judges it: a dupe, an ERROR record or a
// locator that cannot be measured scores 0.
LogClaims claim_figures(const ClaimRule& rule, const edi::EdiLog& log);

// Writes the claims into the log: each QSO's points field, and CQSOs,
// CQSOP, CToSc and CODXC in its header (added at its end when absent).
void set_claims(edi::EdiLog& log, const LogClaims& claims);

}  // namespace qrb::crosscheck
