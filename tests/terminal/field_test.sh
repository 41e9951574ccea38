# SPDX-License-Identifier: GPL-3.0-or-later
# Keys typed in a real terminal reach the field editor as the PC codes:
# Backspace removes a character, F2 and the left arrow lose their NUL and
# add "<" and "K", ESC empties the field and, in the empty field, asks to
# quit.
source "$(dirname "$0")/tmuxrig.sh"

# The six places of the home-locator field, row 3 from column 16.
field() {
    local row
    row=$(rig_row 3)
    printf '%s' "${row:15:6}"
}
field_is() { [ "$(field)" = "$1" ]; }
expect_field() { rig_until "home-locator field not '$1'" field_is "$1"; }

rig_start
rig_wait_for "$TITLE_TEXT"
rig_wait_for 'Press ESC to quit or any other key to continue' 23
# Title, information screen, no printer, set up a contest, 144 MHz, RSGB
# points, no page totals: the home-locator field.
rig_keys Space Space n 1 3 1 n
expect_field '■_____'
rig_keys a b
expect_field 'ab■___'
rig_keys BSpace
expect_field 'a■____'
rig_keys F2
expect_field 'a<■___'
rig_keys Left
expect_field 'a<K■__'
rig_keys Escape
expect_field '■_____'
rig_keys Escape
rig_wait_for '^Quit Qrbtally\? Y/N' 25
rig_keys y
rig_expect_exit 0
echo "ok"
