// Float to whole-number conversions guarded against NaN and huge values, for
// which a plain cast would be undefined.
#include "scoring/shown.h"

#include <climits>
#include <cmath>

namespace {

int towhole(double whole, int limit) {
    if (std::isnan(whole)) return 0;
    if (whole > static_cast<double>(limit)) return limit;
    if (whole < -static_cast<double>(limit) - 1.0) return -limit - 1;
    return static_cast<int>(whole);
}

}  // namespace

int cutdown(float value, int limit) { return towhole(std::floor(static_cast<double>(value)), limit); }

int shownkm(float distkm) { return cutdown(distkm, INT_MAX); }

int shownbearing(float bearing) { return towhole(nearestwhole(static_cast<double>(bearing)), INT_MAX); }
