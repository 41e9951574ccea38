// SPDX-License-Identifier: GPL-3.0-or-later
#include "edi/callidentity.h"

#include "text/ascii.h"

namespace qrb::edi {

// Converts the identity rule to and from its name, and reduces a call to the key by which two
// calls are compared.
const char* identity_name(CallIdentity identity) { return identity == CallIdentity::iaru ? "iaru" : "distinct"; }

std::optional<CallIdentity> identity_named(std::string_view name) {
    if (name == "iaru") return CallIdentity::iaru;
    if (name == "distinct") return CallIdentity::distinct;
    // The match is exact, so "IARU" in capitals gives nullopt too.
    return std::nullopt;
}

std::string_view base_call(std::string_view call) {
    std::string_view best;
    std::size_t at = 0;
    for (;;) {
        const std::size_t slash = call.find('/', at);
        const std::string_view part = call.substr(at, slash == std::string_view::npos ? slash : slash - at);
        // Strictly longer keeps the first of equal parts: DL/S50AAA yields DL, then S50AAA. The
        // result views the caller's text.
        if (part.size() > best.size()) best = part;
        if (slash == std::string_view::npos) return best.empty() ? call : best;
        at = slash + 1;
    }
}

std::string station_of(std::string_view call, CallIdentity identity) {
    return text::uppercase(identity == CallIdentity::iaru ? base_call(call) : call);
}

}  // namespace qrb::edi
