#!/bin/sh
# Checks the DXF-to-G-code conversion against LinuxCNC's standalone rs274
# (Debian package linuxcnc-uspace): every drawing of the corpus that
# converts is run by rs274, which must accept it, and the length of the
# tool path rs274 computes (rapid and feed moves, arcs as arcs) is compared
# with ours (--toolpath-stats). rs274 wants a program end, so the conversion
# runs with "M2" as the text put at the end of the program, as a LinuxCNC
# user would set it on the conversion page. Prints one row per drawing and
# exits non-zero when a program is refused or a length differs by 0.5 % or
# more.
#
#   bench/cnc/compare_dxf_gcode_rs274.sh [path/to/lettrax] [corpus folder]
set -eu

LETTRAX=${1:-build/release/app/lettrax}
CORPUS=${2:-../shared/corpus/dxf}
if ! command -v rs274 >/dev/null 2>&1; then
    echo "rs274 not found: apt-get install linuxcnc-uspace" >&2
    exit 2
fi
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/data/Veltrop/Lettrax"
printf '[TCNCForm]\nInsertEndEd.Text=M2\n' > "$WORK/data/Veltrop/Lettrax/settings.ini"
printf 'T1 P1 D0.125 Z+0.0\n' > "$WORK/tool.tbl"

# The length of the canonical moves rs274 prints: straight moves, and arcs
# with their full turns.
cat > "$WORK/length.py" <<'PY'
import math, re, sys
x = y = z = 0.0
total = 0.0
for line in sys.stdin:
    m = re.search(r'(STRAIGHT_TRAVERSE|STRAIGHT_FEED|ARC_FEED)\(([^)]*)\)', line)
    if not m:
        continue
    v = [float(t) for t in m.group(2).split(',')]
    if m.group(1) == 'ARC_FEED':
        ex, ey, cx, cy, rot, ez = v[0], v[1], v[2], v[3], int(v[4]), v[5]
        a0 = math.atan2(y - cy, x - cx)
        a1 = math.atan2(ey - cy, ex - cx)
        r = math.hypot(x - cx, y - cy)
        if rot > 0:
            sweep = (a1 - a0) % (2 * math.pi)
            if sweep == 0:
                sweep = 2 * math.pi
            sweep += 2 * math.pi * (rot - 1)
        else:
            sweep = (a0 - a1) % (2 * math.pi)
            if sweep == 0:
                sweep = 2 * math.pi
            sweep += 2 * math.pi * (-rot - 1)
        total += math.hypot(r * sweep, ez - z)
        x, y, z = ex, ey, ez
    else:
        nx, ny, nz = v[0], v[1], v[2]
        total += math.sqrt((nx - x) ** 2 + (ny - y) ** 2 + (nz - z) ** 2)
        x, y, z = nx, ny, nz
print("%.6f" % total)
PY

status=0
printf '%-40s %14s %14s %9s\n' drawing lettrax rs274 diff
for f in "$CORPUS"/*.dxf "$CORPUS"/*.DXF; do
    [ -f "$f" ] || continue
    name=$(basename "$f")
    if ! XDG_DATA_HOME="$WORK/data" "$LETTRAX" --dxf-gcode "$f" "$WORK/out.ngc" 2>"$WORK/err"; then
        printf '%-40s not converted: %s\n' "$name" "$(tail -1 "$WORK/err" | sed 's/.*: //')"
        continue
    fi
    ours=$(XDG_DATA_HOME="$WORK/data" "$LETTRAX" --toolpath-stats "$WORK/out.ngc" | awk '$1 == "drawn_length" { print $2 }')
    if ! (cd "$WORK" && rs274 -g -t tool.tbl out.ngc > canon.txt 2> rs274.err); then
        printf '%-40s %14s %14s  REFUSED: %s\n' "$name" "$ours" "-" "$(grep -v '^ *[0-9]' "$WORK/rs274.err" | head -1)"
        status=1
        continue
    fi
    theirs=$(python3 "$WORK/length.py" < "$WORK/canon.txt")
    diff=$(awk -v a="$ours" -v b="$theirs" 'BEGIN { d = (b == 0 ? (a == 0 ? 0 : 1) : (a - b) / b); if (d < 0) d = -d; printf "%.4f%%", 100 * d }')
    bad=$(awk -v a="$ours" -v b="$theirs" 'BEGIN { d = (b == 0 ? (a == 0 ? 0 : 1) : (a - b) / b); if (d < 0) d = -d; print (d >= 0.005) }')
    flag=""
    if [ "$bad" = 1 ]; then flag="  DIFFERS"; status=1; fi
    printf '%-40s %14s %14s %9s%s\n' "$name" "$ours" "$theirs" "$diff" "$flag"
done
exit $status
