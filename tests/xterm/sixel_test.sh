#!/usr/bin/env bash
# The terminal presenter in a real sixel terminal: xterm as a VT340, with a
# light (ivory) background, on an Xvfb of its own, looked at with
# ImageMagick. The window is 200 x 70 cells, more than the 1000 x 1000
# pixels of the largest sixel image this xterm shows: the View page must
# still show its picture (in the adapter's blue), and no cell of the main
# screen, the View page or the main screen after it may show the terminal's
# own background, before and after a resize.
#
# Usage: sixel_test.sh PATH_TO_GLYMORPH SAMPLES_DIR
set -u

prog=${1:-}
samples=${2:-}
if [[ ! -x $prog || ! -e $samples/DEMO.SYM ]]; then
  echo "sixel_test: usage: sixel_test.sh GLYMORPH SAMPLES_DIR" >&2
  exit 2
fi
prog=$(cd "$(dirname "$prog")" && pwd)/$(basename "$prog")

work=$(mktemp -d)
xvfb_pid=""
xterm_pid=""
cleanup() {
  [[ -n $xterm_pid ]] && kill "$xterm_pid" 2>/dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

fail() {
  echo "sixel_test: FAIL: $*" >&2
  [[ -s $work/err.txt ]] && { echo "--- glymorph's standard error ---" >&2; cat "$work/err.txt" >&2; }
  exit 1
}

source "$(dirname "$0")/../support/xvfb.sh"
start_xvfb 1400x1000

cols=200
rows=70
ivory='#FFFFF0'
cp "$samples/DEMO.SYM" "$work/"
cat >"$work/run.sh" <<EOF
cd "$work"
TERM=xterm LC_ALL=C.UTF-8 "$prog" DEMO.SYM 2>err.txt
echo \$? >status
sleep 60
EOF
# An xterm that could not open its window is started again, twice at most.
window=""
for attempt in 1 2 3; do
  [[ -n $window ]] && break
  xterm -ti vt340 -xrm 'XTerm*decTerminalID: vt340' -xrm 'XTerm*numColorRegisters: 256' \
    -bg "$ivory" -fg black -geometry ${cols}x${rows}+0+0 -e bash "$work/run.sh" \
    2>"$work/xterm.log" &
  xterm_pid=$!
  for ((i = 0; i < 100; ++i)); do
    window=$(xdotool search --pid "$xterm_pid" 2>/dev/null | head -1)
    [[ -n $window ]] && break
    kill -0 "$xterm_pid" 2>/dev/null || break
    sleep 0.1
  done
done
[[ -n $window ]] ||
  fail "no xterm window: $(cat "$work/xterm.log"); the X server said: $(cat "$work/xvfb.log")"

# The cells of the window in $work/cells.png: the window's picture without
# xterm's own border of 2 pixels, cut to whole cells.
take_cells() {
  import -window "$window" "$work/window.png" 2>/dev/null || return 1
  local size width height
  size=$(identify -format '%w %h' "$work/window.png") || return 1
  read -r width height <<<"$size"
  cell_width=$(((width - 4) / cols))
  cell_height=$(((height - 4) / rows))
  convert "$work/window.png" -crop $((cell_width * cols))x$((cell_height * rows))+2+2 +repage \
    "$work/cells.png"
}

# How many pixels of the cells have the colour.
count_colour() {
  convert "$work/cells.png" -fill black +opaque "$1" -fill white -opaque "$1" \
    -format '%[fx:round(mean*w*h)]' info:
}

# Waits up to 10 s for at least $2 pixels of colour $1.
wait_colour() {
  local colour=$1 least=$2 what=$3 i n=0
  for ((i = 0; i < 50; ++i)); do
    if take_cells; then
      n=$(count_colour "$colour")
      ((n >= least)) && return 0
    fi
    sleep 0.2
  done
  cp "$work/window.png" "${TMPDIR:-/tmp}/sixel_test-failed.png" 2>/dev/null
  fail "$what ($n pixels of $colour, wanted $least; the window is in ${TMPDIR:-/tmp}/sixel_test-failed.png)"
}

# The terminal's background may show while the program redraws (after a
# resize xterm fills the new cells with it): only what stays for 5 s fails.
expect_no_ivory() {
  local i n=0
  for ((i = 0; i < 25; ++i)); do
    sleep 0.2
    take_cells || continue
    n=$(count_colour "$ivory")
    ((n == 0)) && return 0
  done
  cp "$work/window.png" "${TMPDIR:-/tmp}/sixel_test-failed.png" 2>/dev/null
  fail "$1: $n pixels show the terminal's background (${TMPDIR:-/tmp}/sixel_test-failed.png)"
}

key() { xdotool windowfocus --sync "$window" key "$@" 2>/dev/null || xdotool key --window "$window" "$@"; }

# The main screen's bright green text, drawn as text in xterm's palette.
wait_colour '#00FF00' 2000 "the main screen did not appear"
expect_no_ivory "the main screen"

# The View page: the adapter's light blue (55h, 55h, FFh as a sixel colour
# of 33 %) of the grid.
key F2
wait_colour '#5454FF' 1000 "the View page's picture is not shown"
expect_no_ivory "the View page"

# Fewer cells: the picture is drawn again in its new box.
cols=150
rows=50
xdotool windowsize "$window" $((cols * cell_width + 4)) $((rows * cell_height + 4)) 2>/dev/null
sleep 1
wait_colour '#5454FF' 1000 "the View page's picture is not shown after a resize"
expect_no_ivory "the View page after a resize"

key x
wait_colour '#00FF00' 2000 "the main screen did not come back after View"
expect_no_ivory "the main screen after View"

key Escape
sleep 0.5
key Return
for ((i = 0; i < 100; ++i)); do
  [[ -s $work/status ]] && break
  sleep 0.1
done
[[ $(cat "$work/status" 2>/dev/null) == 0 ]] || fail "the program did not end with status 0"
echo "sixel_test: ok"
