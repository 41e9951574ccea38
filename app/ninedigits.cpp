// The values the calculator prints (coordinates, distances, bearings,
// points) lie between 1E-04 and 1E+09, where "%.9g" is always fixed-point.
// There the nine digits come from exact integer arithmetic on the float's
// bits, rounded half to even like the C library; everything else goes to
// std::to_chars, which is as exact but several times slower.
#include "app/ninedigits.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

constexpr uint64_t powersoften[] = {1,          10,          100,          1000,          10000,
                                    100000,     1000000,     10000000,     100000000,     1000000000,
                                    10000000000, 100000000000, 1000000000000};

// The float nearest 10^p for p from -4 to 8, good enough for a first guess.
constexpr float lowestwithpower[] = {1e-4f, 1e-3f, 1e-2f, 1e-1f, 1e0f, 1e1f, 1e2f,
                                     1e3f,  1e4f,  1e5f,  1e6f,  1e7f, 1e8f};

char* slowpath(char* out, float value) {
    return std::to_chars(out, out + 32, static_cast<double>(value), std::chars_format::general, 9).ptr;
}

// The float as m * 2^shift times 10^(8 - power): its whole part, and
// whether the dropped fraction is above, at or below one half.
struct Scaled {
    uint64_t whole = 0;
    int half = 0;  // -1 below one half, 0 exactly one half, 1 above
};

Scaled scale(uint64_t mantissa, int shift, int power) {
    const unsigned __int128 product = static_cast<unsigned __int128>(mantissa) * powersoften[8 - power];
    if (shift >= 0) return {static_cast<uint64_t>(product << shift), -1};
    const unsigned __int128 rest = product & ((static_cast<unsigned __int128>(1) << -shift) - 1);
    const unsigned __int128 half = static_cast<unsigned __int128>(1) << (-shift - 1);
    return {static_cast<uint64_t>(product >> -shift), rest > half ? 1 : (rest == half ? 0 : -1)};
}

}  // namespace

char* writeninedigits(char* out, float value) {
    const float magnitude = std::fabs(value);
    if (!(magnitude >= 1e-4f && magnitude < 1e9f)) return slowpath(out, value);
    const uint32_t bits = std::bit_cast<uint32_t>(magnitude);
    const uint64_t mantissa = (bits & 0x7FFFFF) | 0x800000;
    const int shift = static_cast<int>(bits >> 23) - 150;

    // The power of ten of the first digit: a guess in double, corrected by
    // the exact whole part when it lies on the wrong side of a boundary.
    int power = 8;
    while (power > -4 && magnitude < lowestwithpower[power + 4]) --power;
    Scaled x = scale(mantissa, shift, power);
    if (x.whole >= powersoften[9] && power < 8) {
        x = scale(mantissa, shift, ++power);
    } else if (x.whole < powersoften[8] && power > -4) {
        x = scale(mantissa, shift, --power);
    }
    if (x.whole < powersoften[8] || x.whole >= powersoften[9]) return slowpath(out, value);
    uint64_t digits = x.whole;
    if (x.half > 0 || (x.half == 0 && (digits & 1) != 0)) ++digits;  // half to even
    if (digits == powersoften[9]) {  // rounded up to the next power of ten
        digits = powersoften[8];
        if (++power > 8) return slowpath(out, value);
    }

    // Nine digits, two at a time from the top: 4 + 4 + 1 independent parts.
    char text[9];
    auto pair = [&text](int at, uint32_t twodigits) {
        text[at] = static_cast<char>('0' + twodigits / 10);
        text[at + 1] = static_cast<char>('0' + twodigits % 10);
    };
    const auto all = static_cast<uint32_t>(digits);
    const uint32_t high = all / 100000;  // first four digits
    const uint32_t low = all % 100000;   // last five digits
    pair(0, high / 100);
    pair(2, high % 100);
    pair(4, low / 1000);
    pair(6, low / 10 % 100);
    text[8] = static_cast<char>('0' + low % 10);
    int last = 8;  // trailing zeros of the fraction are not written
    while (last > power && last > 0 && text[last] == '0') --last;

    if (value < 0.0f) *out++ = '-';
    if (power >= 0) {
        for (int i = 0; i <= power; ++i) *out++ = text[i];
        if (last > power) {
            *out++ = '.';
            for (int i = power + 1; i <= last; ++i) *out++ = text[i];
        }
    } else {
        *out++ = '0';
        *out++ = '.';
        for (int i = 0; i < -power - 1; ++i) *out++ = '0';
        for (int i = 0; i <= last; ++i) *out++ = text[i];
    }
    return out;
}
