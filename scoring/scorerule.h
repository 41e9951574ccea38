// SPDX-License-Identifier: GPL-3.0-or-later
// The points of one contact under a chosen rule, for the commands that
// score whole logs: the screen's RSGB distance bands or one point per km
// (its 32-bit arithmetic, six-character locators), or the EDI loggers' rule
// (double precision, whole km plus 1, four-character locators allowed).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qrb::scoring {

enum class Rule { rsgb, km, iaru };

std::optional<Rule> rule_named(std::string_view name);  // "rsgb", "km", "iaru"
const char* rule_name(Rule rule);

struct Measured {
    std::string problem;  // why the locator cannot be measured; "" when it was
    long km = 0;          // whole km
    long points = 0;
    bool square = false;  // four characters, measured from the square's centre
};

// home is a good six-character locator in upper case; band one of the
// screen's bands when the rule is rsgb.
Measured measure(Rule rule, int band, const std::string& home, std::string_view locator);

// Why the screen's locator field would refuse the locator, or "" when it
// takes it ("NIL" included).
std::string screen_locator_problem(std::string_view typed);

}  // namespace qrb::scoring
