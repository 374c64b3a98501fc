#!/bin/sh
# Time and peak memory of `lettrax --dxf-gcode` on the 300,000-entity
# benchmark drawing (release 2000 and release 12), side by side with
# Debian's dxf2gcode in its headless export (-q -e). Each side runs three
# times, alternating, and the run with the least CPU time counts: the
# machine may be shared, so the CPU time is the figure to compare (the load
# is printed with it). dxf2gcode gets a bound of CPU time (CPU_LIMIT
# seconds, default 600) and is reported as not finished past it.
#
#   bench/dxf/compare_dxf2gcode.sh [path/to/lettrax] [path/to/bench_dxf]
# (release builds; bench_dxf writes the drawings the first time)
set -eu

LETTRAX=${1:-build/release/app/lettrax}
BENCH=${2:-build/release/bench/dxf/bench_dxf}
CPU_LIMIT=${CPU_LIMIT:-600}
DRAWINGS=${TMPDIR:-/tmp}/lettrax-dxf-bench
if [ ! -f "$DRAWINGS/bench_r2000.dxf" ] || [ ! -f "$DRAWINGS/bench_r12.dxf" ]; then
    "$BENCH" --benchmark_filter='BM_ReadLettrax' >/dev/null
fi
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

run() { # command... → "cpu_seconds wall_seconds peak_KiB exit" (exit "killed" past the CPU bound)
    /usr/bin/time -f "%U %S %e %M %x" -o "$WORK/time" "$@" >/dev/null 2>&1 || true
    killed=$(grep -c 'terminated by signal' "$WORK/time" || true)
    tail -1 "$WORK/time" | awk -v k="$killed" '{ printf "%.2f %s %s %s\n", $1 + $2, $3, $4, (k > 0 ? "killed" : $5) }'
}

for drawing in bench_r2000.dxf bench_r12.dxf; do
    file="$DRAWINGS/$drawing"
    size=$(stat -c %s "$file")
    : > "$WORK/ours"; : > "$WORK/theirs"
    for n in 1 2 3; do
        XDG_DATA_HOME="$WORK/data" run "$LETTRAX" --dxf-gcode "$file" "$WORK/ours.nc" >> "$WORK/ours"
        if [ "$n" = 1 ] || [ "$(awk '{print $4}' "$WORK/theirs" | head -1)" = 0 ]; then
            (ulimit -t "$CPU_LIMIT"; QT_QPA_PLATFORM=offscreen HOME="$WORK" run dxf2gcode -q -e "$WORK/theirs.ngc" "$file") >> "$WORK/theirs"
        fi
    done
    o=$(sort -n "$WORK/ours" | head -1)
    t=$(sort -n "$WORK/theirs" | head -1)
    echo "$drawing ($((size / 1048576)) MiB, $(grep -c '^G' "$WORK/ours.nc") program lines), load $(cut -d' ' -f1-3 /proc/loadavg):"
    echo "$o" | awk -v s="$size" '{ printf "  lettrax   CPU %7.2f s, wall %7.2f s, peak %5d MiB (%.2f x the file size)%s\n", $1, $2, $3 / 1024, $3 * 1024 / s, ($4 == "0" ? "" : "  FAILED") }'
    echo "$t" | awk -v s="$size" -v limit="$CPU_LIMIT" '{
        if ($4 == "killed") printf "  dxf2gcode not finished within %d s of CPU (wall %.0f s, peak %d MiB by then)\n", limit, $2, $3 / 1024;
        else printf "  dxf2gcode CPU %7.2f s, wall %7.2f s, peak %5d MiB (%.2f x the file size)%s\n", $1, $2, $3 / 1024, $3 * 1024 / s, ($4 == "0" ? "" : "  exit " $4) }'
done
