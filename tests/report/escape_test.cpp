// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/escape.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "report/resultscsv.h"
#include "report/site.h"

namespace qrb::report {

namespace {

TEST(Escaped, MarkupQuotesAndControlBytesShowAsText) {
    const struct {
        std::string text, shown;
    } cases[] = {
        {"G4ABC", "G4ABC"},
        {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
        {"a&b", "a&amp;b"},
        {"\" onload=\"x", "&quot; onload=&quot;x"},
        {"' onclick='y", "&#39; onclick=&#39;y"},
        {"&amp;", "&amp;amp;"},
        {"]]><!--", "]]&gt;&lt;!--"},
        {"tab\there\x1b[2J", "tab\\x09here\\x1B[2J"},
        {std::string("nul\0", 4), "nul\\x00"},
    };
    for (const auto& c : cases) EXPECT_EQ(escaped(c.text), c.shown) << c.text;
}

TEST(ShownText, WellFormedCharactersStayAndEveryOtherByteIsWrittenHex) {
    const struct {
        std::string text, shown;
    } cases[] = {
        {"Z\xc3\xbcrich", "Z\xc3\xbcrich"},                // UTF-8 u with diaeresis
        {"\xe2\x82\xac 5", "\xe2\x82\xac 5"},               // the euro sign
        {"\xf0\x9f\x93\xbb", "\xf0\x9f\x93\xbb"},           // four bytes
        {"Z\xfcrich", "Z\\xFCrich"},                       // Latin-1: no UTF-8 character
        {"\xc3", "\\xC3"},                                 // cut short
        {"\xc3(", "\\xC3("},
        {"\xc0\xaf", "\\xC0\\xAF"},                       // an overlong '/'
        {"\xe0\x9f\xbf", "\\xE0\\x9F\\xBF"},              // U+07FF in three bytes: overlong
        {"\xed\xa0\x80", "\\xED\\xA0\\x80"},              // a surrogate
        {"\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},     // above U+10FFFF
        {"\xc2\x85", "\\xC2\\x85"},                       // a C1 control
        {"G4\xe2\x80\xae" "CBA", "G4\\xE2\\x80\\xAECBA"},  // right-to-left override
        {"G4\xe2\x80\x8f" "CBA", "G4\\xE2\\x80\\x8FCBA"},  // right-to-left mark
        // The other marks, embeddings and isolates of the reading direction:
        // U+061C, U+200E, U+202A (to U+202E above), U+2066 and U+2069.
        {"\xd8\x9c\xe2\x80\x8e\xe2\x80\xaa\xe2\x81\xa6\xe2\x81\xa9",
         "\\xD8\\x9C\\xE2\\x80\\x8E\\xE2\\x80\\xAA\\xE2\\x81\\xA6\\xE2\\x81\\xA9"},
        {"\xef\xbf\xbe", "\\xEF\\xBF\\xBE"},              // not a character in XML
        {"\x7f\x1b", "\\x7F\\x1B"},
    };
    for (const auto& c : cases) EXPECT_EQ(shown_text(c.text), c.shown) << c.text;
}

TEST(FileNameOfCall, EveryByteOutsideCapitalsAndDigitsIsEscaped) {
    const struct {
        std::string call, name;
    } cases[] = {
        {"G4ABC", "G4ABC"},
        {"LZ3BD/2", "LZ3BD_2F2"},
        {"LZ3BD_2", "LZ3BD_5F2"},
        {"LZ3BD_2F2", "LZ3BD_5F2F2"},
        {"g4abc", "_674_61_62_63"},
        {"../../X", "_2E_2E_2F_2E_2E_2FX"},
        {"/etc/passwd", "_2F_65_74_63_2F_70_61_73_73_77_64"},
        {"<B>", "_3CB_3E"},
        {"A B", "A_20B"},
        {"..", "_2E_2E"},
        {"", "_"},
    };
    for (const auto& c : cases) {
        const std::string name = file_name_of_call(c.call);
        EXPECT_EQ(name, c.name) << c.call;
        // A single part the site writer takes, never a path of its own.
        EXPECT_TRUE(own_name(name)) << name;
        EXPECT_EQ(name.find('/'), std::string::npos);
        EXPECT_EQ(name.find('.'), std::string::npos);
    }
}

TEST(FileNameOfCall, NoTwoCallsShareAName) {
    // Every call of up to two bytes from a set that holds the escape byte,
    // the hex digits it writes, and the bytes a path is made of.
    const std::string bytes = "_2F5A/.aZ9";
    std::vector<std::string> calls = {""};
    for (const char a : bytes) {
        calls.emplace_back(1, a);
        for (const char b : bytes) calls.push_back(std::string{a, b});
    }
    std::set<std::string> names;
    for (const std::string& call : calls) names.insert(file_name_of_call(call));
    EXPECT_EQ(names.size(), calls.size());
}

TEST(OwnName, OnlyRelativeNamesOfOurOwnBytes) {
    for (const char* good : {"index.html", "144/G4ABC.html", "144/LZ3BD_2F2.svg", ".qrbtally-site"})
        EXPECT_TRUE(own_name(good)) << good;
    for (const char* bad : {"", "/etc/passwd", "../x", "144/../../x", "a//b", "a/", ".", "144/./x", "a b", "a\\b",
                            "\xe9", "x\n"})
        EXPECT_FALSE(own_name(bad)) << bad;
}

TEST(CsvField, FormulasAreDisarmedAndSpecialsQuoted) {
    const struct {
        std::string text, field;
    } cases[] = {
        {"G4ABC", "G4ABC"},
        {"=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""},
        {"+1", "'+1"},
        {"-2+3", "'-2+3"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"a=b", "a=b"},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {" lead", "\" lead\""},
        {"trail ", "\"trail \""},
        {"\tx", "\\x09x"},
        {"line\r\nbreak", "line\\x0D\\x0Abreak"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(csv_field(c.text), c.field) << c.text;
}

}  // namespace

}  // namespace qrb::report
