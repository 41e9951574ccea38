# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the fault tests: same_site A B is true when the results sites
# A and B hold the same files, alike but for the time of the run that last
# changed them (index.html and run.tsv date it, so two runs a minute apart
# differ there). Leaves its copies in $dir.
undated_site() {
    rm -rf "$2"
    cp -a "$1" "$2"
    find "$2" -type f \( -name '*.html' -o -name '*.txt' -o -name run.tsv \) -exec sed -i -E \
        -e 's/[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2} UTC/TIME UTC/g' \
        -e 's/^(changed|earlier)\t[0-9]+$/\1\tTIME/' {} +
}
same_site() {
    undated_site "$1" "$dir/undated-1"
    undated_site "$2" "$dir/undated-2"
    diff -r -q "$dir/undated-1" "$dir/undated-2" >/dev/null
}
