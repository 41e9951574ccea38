// SPDX-License-Identifier: GPL-3.0-or-later
#include "edi/dupes.h"

#include "text/ascii.h"

namespace qrb::edi {

bool is_error_mark(std::string_view call) { return text::same_ignoring_case(call, "ERROR"); }

RecordStanding DupeRule::next(std::string_view call, bool error, long line) {
    // An ERROR record is never the first of two: the QSO after it is not a dupe.
    if (error) return {RecordKind::error, 0};
    const auto [first, fresh] = first_.emplace(text::uppercase(call), line);
    if (!fresh) return {RecordKind::dupe, first->second};
    return {};
}

}  // namespace qrb::edi
