// Where a callsign was logged first.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The lowest n in 1 .. count-1 with calls[n] equal to call, or 0. The table
// is scanned in order, so the answer is the earliest contact by construction.
int16_t earliestcall(const std::string* calls, int16_t count, std::string_view call);
