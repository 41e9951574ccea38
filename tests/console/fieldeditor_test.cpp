// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/fieldeditor.h"

#include <gtest/gtest.h>

#include "tests/support/scriptedconsole.h"

namespace qrb::console {

namespace {

// Types key scripts into a field and checks the text, the cells drawn, their colours and the keys
// left over. The script is queued before the editor starts, and the editor runs until CR, or ESC
// in an empty field, ends it. A script that runs out sooner ends in ScriptEnded, which lets a test
// look at the field in the middle of an edit. Text, position and screen stay in the Field, so each
// case makes a new one.
struct Field {
    record::Contest contest;
    test::ScriptedKeys keys;
    test::RecordingSpeaker speaker;
    Console console{keys, speaker};

    // Edits a field of the given length at row 7, column 17 on the keys.
    void edit(const std::string& script, int length = 6) {
        keys.add(script);
        editfield_at(contest, console, 7, 17, length);
    }
    // Reads the cells back from the screen, not from fieldtext, so text and drawing are checked
    // apart.
    std::string shown(int length = 6) const { return console.screen().text(7, 17, length); }
};

const char mark = static_cast<char>(254);

TEST(FieldEditor, ReturnsTextUpperCasedOnCr) {
    struct Case {
        const char* script;
        const char* text;
        const char* shown;
    } cases[] = {
        {"io91wm<CR>", "IO91WM", "IO91WM"},
        {"g4Abc/p<CR>", "G4ABC/P", "G4ABC/"},  // shown in a six-place field
        {"a-z,9<CR>", "A-Z,9", "A-Z,9 "},
        {"<CR>", "", "      "},
        {"ab<BS>c<CR>", "AC", "AC    "},
        {"x<TAB>y<CR>", "XY", "XY    "},
        {"<LEFT><RIGHT><UP><DOWN><CR>", "KMHP", "KMHP  "},  // scan codes arrive as letters
        {"<F2><CR>", "<", "<     "},
        {"\x82\x94<CR>", "\x82\x94", "\x82\x94    "},  // above 127: unchanged
    };
    for (const Case& c : cases) {
        Field f;
        // The call sign has seven characters and would lose its last in six places, so its script
        // gets 13; the check below still reads only the first six cells.
        f.edit(c.script, c.script[0] == 'g' ? 13 : 6);
        EXPECT_EQ(f.contest.fieldtext, c.text) << c.script;
        EXPECT_EQ(f.shown(6), c.shown) << c.script;
        EXPECT_FALSE(field_cancelled(f.contest)) << c.script;
        EXPECT_EQ(f.keys.left(), 0u) << c.script;
    }
}

TEST(FieldEditor, EscCancelsOnlyTheEmptyField) {
    struct Case {
        const char* script;
        size_t keys_left;  // keys the editor did not take
    } cases[] = {
        {"<ESC>", 0},
        {"ab<ESC><ESC>", 0},      // first ESC throws the text away, second cancels
        {"ab<BS><BS><ESC>", 0},   // empty again when ESC comes
        {"<ESC>more", 4},         // the editor returns at once
    };
    for (const Case& c : cases) {
        Field f;
        f.edit(c.script);
        EXPECT_TRUE(field_cancelled(f.contest)) << c.script;
        EXPECT_EQ(f.contest.fieldtext, "") << c.script;
        EXPECT_EQ(f.shown(), "      ") << c.script;  // a black bar
        EXPECT_EQ(test::colours(f.console.screen(), 7, 17, 6), "15/0") << c.script;
        EXPECT_EQ(f.keys.left(), c.keys_left) << c.script;
    }
}

TEST(FieldEditor, EscWithTextStartsTheFieldAgain) {
    Field f;
    // ESC finds two characters and only empties the field, so "cd" starts at the first place.
    f.edit("ab<ESC>cd<CR>");
    EXPECT_EQ(f.contest.fieldtext, "CD");
    EXPECT_FALSE(field_cancelled(f.contest));
}

TEST(FieldEditor, DrawsTheEmptyFieldWithItsCursorMark) {
    Field f;
    f.keys.add("");
    // The field is drawn before the first key is asked for, so the drawing is there when the
    // exception leaves the editor.
    EXPECT_THROW(f.edit(""), test::ScriptEnded);  // stopped while waiting for the first key
    EXPECT_EQ(f.shown(), std::string(1, mark) + "_____");
    EXPECT_EQ(test::colours(f.console.screen(), 7, 17, 1), "23/0");
    EXPECT_EQ(test::colours(f.console.screen(), 7, 18, 5), "1/0");
}

TEST(FieldEditor, ShowsTypedTextAsTypedWithTheMarkBehind) {
    Field f;
    EXPECT_THROW(f.edit("ab"), test::ScriptEnded);
    // Still in lower case: the change to capitals waits for CR.
    EXPECT_EQ(f.shown(), std::string("ab") + mark + "___");
    EXPECT_EQ(test::colours(f.console.screen(), 7, 17, 2), "15/0");
    EXPECT_EQ(test::colours(f.console.screen(), 7, 19, 1), "23/0");
}

TEST(FieldEditor, FullFieldIgnoresMoreAndShowsNoMark) {
    Field f;
    EXPECT_THROW(f.edit("abcdefg"), test::ScriptEnded);
    // Reads one cell past the field, to show that neither the seventh letter nor the mark spills
    // over.
    EXPECT_EQ(f.shown(7), "abcdef ");
    EXPECT_EQ(f.contest.fieldtext, "abcdef");
    // One past the last place is how a full field of six stands.
    EXPECT_EQ(f.contest.fieldpos, 7);

    Field g;
    EXPECT_THROW(g.edit("abcdefg<BS>"), test::ScriptEnded);
    // The "g" was never stored, so BS takes the "f" and the mark returns at place six.
    EXPECT_EQ(g.shown(), std::string("abcde") + mark);
    EXPECT_EQ(g.contest.fieldpos, 6);
}

TEST(FieldEditor, BackspaceInTheEmptyFieldRedrawsIt) {
    Field f;
    EXPECT_THROW(f.edit("<BS>"), test::ScriptEnded);
    EXPECT_EQ(f.shown(), std::string(1, mark) + "_____");
    EXPECT_EQ(f.contest.fieldpos, 1);
    EXPECT_EQ(f.contest.fieldtext, "");
}

TEST(FieldEditor, CrInTheEmptyFieldIsNotACancel) {
    Field f;
    f.edit("<CR>");
    EXPECT_EQ(f.contest.fieldtext, "");
    // ESC would leave the same empty text, so the key that was kept is checked as well.
    EXPECT_EQ(f.contest.fieldkeys[1], "\r");
    EXPECT_FALSE(field_cancelled(f.contest));
}

TEST(FieldEditor, MakesNoSound) {
    Field f;
    // Two letters too many, an ignored TAB, an extended key and both uses of ESC; the last one
    // ends the edit.
    f.edit("abcdefgh<BS><TAB><F2><ESC><ESC>");
    EXPECT_TRUE(f.speaker.tones.empty());
}

}  // namespace

}  // namespace qrb::console
