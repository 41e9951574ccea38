// SPDX-License-Identifier: GPL-3.0-or-later
#include "edi/dupes.h"

#include "text/ascii.h"

namespace qrb::edi {

bool is_error_mark(std::string_view call) { return text::same_ignoring_case(call, "ERROR"); }

RecordStanding standing_of(std::optional<long>& first_line, bool error, long line, bool counts) {
    // An ERROR record is never the first of two: the QSO after it is not a dupe.
    if (error) return {RecordKind::error, 0};
    if (first_line) return {RecordKind::dupe, *first_line};
    if (counts) first_line = line;
    return {};
}

RecordStanding DupeRule::next(std::string_view call, bool error, long line, bool counts) {
    if (error) return {RecordKind::error, 0};
    return standing_of(first_[station_of(call, identity_)], false, line, counts);
}

}  // namespace qrb::edi
