// SPDX-License-Identifier: GPL-3.0-or-later
// Which calls name one station. Under the IARU rule an added prefix or
// suffix (DL/S50AAA, S50AAA/P, LZ3BD/2) does not make another station: the
// station is its base call, the longest part between the slashes (the
// first of equal ones). Under the distinct rule every call as written is
// its own station, and a missing /P is an error.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qrb::edi {

enum class CallIdentity { iaru, distinct };

// "iaru", "distinct".
const char* identity_name(CallIdentity identity);
std::optional<CallIdentity> identity_named(std::string_view name);

// The longest part of the call between slashes; the call itself without one
// (or with nothing between its slashes).
std::string_view base_call(std::string_view call);

// The station a call names under the rule, in upper case: two calls name
// one station when these are equal.
std::string station_of(std::string_view call, CallIdentity identity);

}  // namespace qrb::edi
