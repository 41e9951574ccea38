# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the fault tests: made_up_log CALL LOCATOR FIRST-MINUTE COUNT
# LOGGED-CALL LOGGED-LOCATOR writes on standard output an EDI log of CALL
# at LOCATOR on 144 MHz that works LOGGED-CALL at LOGGED-LOCATOR COUNT
# times, a minute apart from FIRST-MINUTE of 1 May 2026 (the days wrapping
# after the 28th), serials 001 up both ways.
made_up_log() {
    awk -v call="$1" -v home="$2" -v first="$3" -v count="$4" -v other="$5" -v there="$6" 'BEGIN {
        printf "[REG1TEST;1]\r\nTName=Made-up\r\nPCall=%s\r\nPWWLo=%s\r\nPBand=144 MHz\r\n", call, home
        printf "[QSORecords;%d]\r\n", count
        for (i = 0; i < count; i++) {
            at = first + i; day = 1 + int(at / 1440) % 28; minute = at % 1440
            printf "2605%02d;%02d%02d;%s;1;59;%03d;59;%03d;;%s;;;;;\r\n", day, int(minute / 60), minute % 60, other, i + 1, i + 1, there
        }
        printf "[END;]\r\n"
    }'
}
