# SPDX-License-Identifier: GPL-3.0-or-later
# In a locale that cannot show the glyphs of the screen (the C locale) the
# program draws ASCII stand-ins: the logo in '#', '"' and '_', the field's
# cursor mark as a blank in reverse video, and never a '?' for a glyph.
source "$(dirname "$0")/tmuxrig.sh"

RIG_ENV="LC_ALL=C"
rig_start
rig_wait_for "$TITLE_TEXT" 23
rig_matches '^ +"{65}$' 3 || fail "the logo's top bar"
rig_matches '##"""## ##"""## ##"""## ""###"" ##"""##' 5 || fail "the logo's letters"
rig_shows_no '\?' || fail "a glyph shown as '?'"
rig_keys Space Space n 1 3 1 n
rig_wait_for '^ Home Locator:  _____ ' 3
rig_tmux capture-pane -p -e | sed -n 3p | grep -q $'\e\\[[0-9;]*7m' || fail "the cursor mark is not in reverse video"
rig_keys io9
rig_wait_for '^ Home Locator: io9 __ ' 3
rig_shows_no '\?' || fail "a glyph shown as '?'"
rig_keys Escape Escape
rig_wait_for '^Quit Qrbtally\? Y/N' 25
rig_keys y
rig_expect_exit 0
echo "ok"
