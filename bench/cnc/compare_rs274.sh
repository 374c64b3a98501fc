#!/bin/sh
# Side-by-side figures of the interpreter and LinuxCNC's standalone rs274
# (Debian package linuxcnc-uspace) on the two benchmark programs:
#   (a) a plain mill program of 1,000,000 lines, 40 % of them I/J arcs, also
#       with the figures of its tool path (what --toolpath-stats prints),
#   (b) a WHILE loop of 200,000 iterations (for rs274 its o-word twin).
# Each side runs three times, alternating, and the fastest run counts: the
# machine is shared, so only the ratio within one run of this script means much.
#
#   bench/cnc/compare_rs274.sh [path/to/bench_cnc]   (a release build)
set -eu

BENCH=${1:-build/release/bench/cnc/bench_cnc}
if [ ! -x "$BENCH" ]; then
    echo "no benchmark program at $BENCH (build the target bench_cnc in a release build)" >&2
    exit 2
fi
if ! command -v rs274 >/dev/null 2>&1; then
    echo "rs274 not found: apt-get install linuxcnc-uspace" >&2
    exit 2
fi
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
"$BENCH" --write-programs "$WORK"
printf 'T1 P1 D0.125 Z+0.0\n' > "$WORK/tool.tbl"

ours() { # filter → "cpu_seconds peak_MiB"
    "$BENCH" --benchmark_filter="$1" --benchmark_format=csv 2>/dev/null |
        awk -F, '/^"BM_/ { printf "%.3f\n", $4 / 1000 }'
}
ours_mem() {
    "$BENCH" --benchmark_filter="$1" 2>/dev/null | sed -n 's/.*peak_rss_MiB=\([0-9.]*\).*/\1/p'
}
theirs() { # program → "user_seconds peak_KiB"
    ( cd "$WORK" && /usr/bin/time -f "%U %M" rs274 -g -t tool.tbl "$1" "$WORK/out.txt" 2>&1 >/dev/null | tail -1 )
}

best() { sort -n | head -1; }

for case in "PlainMill1M/ plain_mill.ngc (a) 1M-line mill program" \
    "PlainMill1MStats plain_mill.ngc (a) with its tool-path figures" "WhileLoop200k while_loop_oword.ngc (b) 200k WHILE iterations"; do
    set -- $case
    filter=$1 program=$2
    shift 2
    : > "$WORK/ours" ; : > "$WORK/theirs"
    for run in 1 2 3; do
        ours "$filter" >> "$WORK/ours"
        theirs "$program" >> "$WORK/theirs"
    done
    o=$(best < "$WORK/ours")
    t=$(awk '{print $1}' "$WORK/theirs" | best)
    tm=$(awk '{print $2}' "$WORK/theirs" | sort -n | tail -1)
    om=$(ours_mem "$filter")
    echo "$*:"
    echo "  lettrax  ${o} s cpu, peak ${om} MiB"
    echo "  rs274    ${t} s user, peak $((tm / 1024)) MiB"
    awk -v a="$o" -v b="$t" 'BEGIN { printf "  speed-up %.2fx\n", b / a }'
done
