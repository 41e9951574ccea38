// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/scoremap.h"

#include "report/statuses.h"

namespace qrb::report {

const std::vector<MapKind>& score_marks() {
    // The colours of the check's statuses: where a mark means what a
    // status means (it scores, a dupe, an ERROR record), that one's.
    static const std::vector<MapKind> marks = {
        {"scores", look_of(crosscheck::QsoStatus::confirmed).colour},
        {"4-character locator", look_of(crosscheck::QsoStatus::unique).colour},
        {"dupe flag", look_of(crosscheck::QsoStatus::wrong_report).colour},
        {"not scored", look_of(crosscheck::QsoStatus::not_in_log).colour},
        {"dupe", look_of(crosscheck::QsoStatus::dupe).colour},
        {"ERROR record", look_of(crosscheck::QsoStatus::error).colour},
    };
    return marks;
}

MapInput scored_log_map(const std::string& title, const std::string& home, scoring::Rule rule,
                        const std::vector<MarkedQso>& qsos) {
    MapInput map;
    map.title = title;
    map.locator = home;
    map.kinds = score_marks();
    map.lines.reserve(qsos.size());
    const QsoPlacer placer(rule, home);
    for (const MarkedQso& qso : qsos) add_qso_line(map, placer, qso.call, qso.locator, static_cast<int>(qso.mark));
    return map;
}

}  // namespace qrb::report
