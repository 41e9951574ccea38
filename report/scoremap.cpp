// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/scoremap.h"

#include "report/statuses.h"

namespace qrb::report {

const std::vector<MapKind>& score_marks() {
    // The colours of the check's statuses: where a mark means what a
    // status means (it scores, a dupe, an ERROR record), that one's.
    // A QSO with the file's dupe flag scores: it is not drawn as lost.
    static const std::vector<MapKind> marks = [] {
        std::vector<MapKind> all = {
        map_kind(look_of(crosscheck::QsoStatus::confirmed), "scores"),
        map_kind(look_of(crosscheck::QsoStatus::unique), "4-character locator"),
        map_kind(look_of(crosscheck::QsoStatus::wrong_report), "dupe flag"),
        map_kind(look_of(crosscheck::QsoStatus::not_in_log), "not scored"),
        map_kind(look_of(crosscheck::QsoStatus::dupe), "dupe"),
        map_kind(look_of(crosscheck::QsoStatus::error), "ERROR record"),
        };
        all[static_cast<std::size_t>(ScoreMark::dupe_flag)].lost = false;
        return all;
    }();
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
