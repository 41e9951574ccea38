// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/keydecode.h"

#include <gtest/gtest.h>

#include "terminal/cursesinc.h"

namespace qrb::terminal {

namespace {

std::string ext(int scan) { return std::string{'\0', static_cast<char>(scan)}; }
TermKey fn(int code) { return {true, static_cast<unsigned>(code)}; }
TermKey ch(unsigned cp) { return {false, cp}; }

TEST(KeyDecode, EditingKeysBecomeThePcControlCodes) {
    const struct {
        TermKey in;
        std::string out;
    } cases[] = {
        {ch(127), "\x08"}, {ch(8), "\x08"}, {fn(KEY_BACKSPACE), "\x08"},
        {ch('\r'), "\r"},  {ch('\n'), "\r"}, {fn(KEY_ENTER), "\r"},
        {ch(27), "\x1b"},  {ch('\t'), "\t"},
        // Control characters other than these are keys of their own: Ctrl-C
        // and Ctrl-Z reach the program instead of stopping it.
        {ch(3), "\x03"},   {ch(26), "\x1a"},
        {ch(0), ext(3)},
    };
    for (const auto& c : cases) EXPECT_EQ(pc_key(c.in), c.out) << c.in.function << " " << c.in.value;
}

TEST(KeyDecode, FunctionAndCursorKeysBecomeNulAndTheirScanCode) {
    const struct {
        int code;
        int scan;
    } cases[] = {
        {KEY_F(1), 59},      {KEY_F(2), 60},    {KEY_F(10), 68},   {KEY_F(11), 133}, {KEY_F(12), 134},
        {KEY_F(13), 84},     {KEY_F(24), 136},  {KEY_F(25), 94},   {KEY_F(49), 104},
        {KEY_UP, 72},        {KEY_LEFT, 75},    {KEY_RIGHT, 77},   {KEY_DOWN, 80},
        {KEY_HOME, 71},      {KEY_END, 79},     {KEY_PPAGE, 73},   {KEY_NPAGE, 81},
        {KEY_IC, 82},        {KEY_DC, 83},      {KEY_SLEFT, 75},   {KEY_B2, 76},     {KEY_BTAB, 15},
    };
    for (const auto& c : cases) EXPECT_EQ(pc_key(fn(c.code)), ext(c.scan)) << c.code;
    // F2 is the quick-save key: exactly NUL and 60, which no answer equals.
    EXPECT_EQ(pc_key(fn(KEY_F(2))), std::string("\0<", 2));
}

TEST(KeyDecode, KeysThePcKeyboardLacksGiveNothing) {
    for (int code : {KEY_RESIZE, KEY_MOUSE, KEY_F(0), KEY_F(40), KEY_F(63), KEY_PRINT})
        EXPECT_EQ(pc_key(fn(code)), "") << code;
}

TEST(KeyDecode, UnicodeInputBecomesCodePage437) {
    EXPECT_EQ(pc_key(ch('a')), "a");
    EXPECT_EQ(pc_key(ch('<')), "<");
    EXPECT_EQ(pc_key(ch(U'é')), "\x82");
    EXPECT_EQ(pc_key(ch(U'ü')), "\x81");
    EXPECT_EQ(pc_key(ch(U'£')), "\x9c");
    EXPECT_EQ(pc_key(ch(U'█')), "\xdb");
    // Characters code page 437 has no place for are ignored.
    EXPECT_EQ(pc_key(ch(U'€')), "");
    EXPECT_EQ(pc_key(ch(U'漢')), "");
    // Nor does a symbol the PC shows for a control byte act as that key.
    for (const char32_t glyph : {U'♪', U'←', U'◘', U'○', U'⌂', U'☺'})
        EXPECT_EQ(pc_key(ch(glyph)), "") << static_cast<unsigned>(glyph);
}

}  // namespace

}  // namespace qrb::terminal
