// SPDX-License-Identifier: GPL-3.0-or-later
#include "edi/dupes.h"

#include "text/ascii.h"

namespace qrb::edi {

bool is_error_mark(std::string_view call) { return text::same_ignoring_case(call, "ERROR"); }

RecordStanding DupeRule::next(std::string_view call, bool error, long line, bool counts) {
    // An ERROR record is never the first of two: the QSO after it is not a dupe.
    if (error) return {RecordKind::error, 0};
    std::string station = station_of(call, identity_);
    if (const auto first = first_.find(station); first != first_.end()) return {RecordKind::dupe, first->second};
    if (counts) first_.emplace(std::move(station), line);
    return {};
}

}  // namespace qrb::edi
