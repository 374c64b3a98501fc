#!/bin/sh
# Takes the README's pictures of the main window and of the CNC editor under a
# virtual X server (Xvfb, 1600x1000) with a fresh home folder, so they show
# the program as a new user sees it.
#
#   scripts/screenshots.sh [LANGUAGE] [FOLDER]
#
# LANGUAGE is the id of the "Language" menu (0 German, 1 English, the default,
# 2 Italian ... 10 Czech); FOLDER defaults to docs. The program is
# build/release/app/lettrax (make build) unless LETTRAX is set. Needs xvfb,
# xdotool and imagemagick; openbox, when installed, draws the window frames
# with the program's icon. DISPLAY_NUMBER picks the X display (default 22).
set -eu

language=${1:-1}
folder=${2:-docs}
program=${LETTRAX:-build/release/app/lettrax}
display=":${DISPLAY_NUMBER:-22}"

[ -x "$program" ] || { echo "screenshots: $program is missing (make build)" >&2; exit 1; }
mkdir -p "$folder"
work=$(mktemp -d)
pids=""
cleanup() {
    for pid in $pids; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
pids="$pids $!"
export DISPLAY="$display"
tries=0
until xdotool getdisplaygeometry >/dev/null 2>&1; do
    tries=$((tries + 1))
    [ $tries -lt 50 ] || { echo "screenshots: Xvfb did not start on $display" >&2; exit 1; }
    sleep 0.2
done
if command -v openbox >/dev/null 2>&1; then
    openbox >/dev/null 2>&1 &
    pids="$pids $!"
    sleep 1
fi

# A fresh user: no stored settings but the language (options.dat: four
# little-endian 32-bit numbers, the language and three subdivision choices).
export HOME="$work/home"
unset XDG_DATA_HOME XDG_CONFIG_HOME
data="$HOME/.local/share/Veltrop/Lettrax"
mkdir -p "$data" "$HOME/Documents"
printf "\\$(printf %03o "$language")\\000\\000\\000\\003\\000\\000\\000\\003\\000\\000\\000\\003\\000\\000\\000" \
    >"$data/options.dat"

# The first visible window of a process.
window_of() { # pid
    xdotool search --sync --onlyvisible --pid "$1" 2>/dev/null | head -n 1
}

# Grabs a window with its frame once it has settled.
shoot() { # window file
    sleep 3
    import -frame -window "$1" "$2"
    echo "screenshots: wrote $2"
}

"$program" &
main=$!
pids="$pids $main"
window=$(window_of "$main")
sleep 2
# A word in the "Lettering:" box of the TrueType page, for the preview.
xdotool mousemove --window "$window" 170 240 click 1
xdotool type --delay 60 "Lettrax"
shoot "$window" "$folder/main-window.png"
kill "$main"

# The CNC editor with a program the main window's G-code job writes.
"$program" normalgc "Liberation Sans" 100 0 "$work/lettrax.nc" 20 "Lettrax" >/dev/null
"$program" --cnc "$work/lettrax.nc" &
cnc=$!
pids="$pids $cnc"
shoot "$(window_of "$cnc")" "$folder/cnc-editor.png"
kill "$cnc"
