// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/publish.h"

#include "report/entrantpage.h"
#include "report/indexpage.h"
#include "report/map.h"
#include "report/resultscsv.h"
#include "report/site.h"
#include "text/printable.h"

namespace qrb::report {

Published publish(const std::string& dir, const crosscheck::ContestRules& rules,
                  const std::vector<crosscheck::ContestLog>& logs,
                  const std::vector<std::vector<crosscheck::Verdict>>& verdicts, std::FILE* err) {
    SiteWriter site(dir);
    const Standings results = standings(rules, logs, verdicts);
    for (const Entry& entry : results.entries) {
        const EntrantView view{results, entry, logs, verdicts};
        const std::vector<UbnRow> ubn = ubn_rows(view);
        site.write(page_path(entry), entrant_page(view, ubn));
        site.write(map_path(entry), draw_map(entrant_map(view)));
        site.write(text_path(entry), ubn_text(view, ubn));
    }
    site.write("results.csv", results_csv(results, logs));
    // The front page last: its links lead to pages already there.
    site.write("index.html", index_page(results, logs));
    const bool done = site.finish();
    for (const std::string& problem : site.problems()) std::fprintf(err, "%s\n", text::printable(problem).c_str());
    if (!site.usable()) return Published::nothing;
    return done ? Published::whole : Published::partly;
}

}  // namespace qrb::report
