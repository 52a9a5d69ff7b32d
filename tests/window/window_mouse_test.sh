#!/usr/bin/env bash
# The window's size and the mouse, on an Xvfb of 1920 x 1080: the window
# opens larger than 720 x 540 and within the screen, and presses of the left
# button (xdotool) reach the program at the display's pixel or cell under
# them, through the picture's scale and letterbox. Each state after a press
# is compared with the headless run of the same session whose key script
# has <Click:X,Y> at that pixel or cell (window_support.sh's expect_state):
#   - the Alter screen of symbol 65 (640 x 480 graphics, twice in a window
#     of 1280 x 960): a press at the grid point (10, 10) moves the cross
#     there, and the headless run must show "X=10 Y=10" on the bottom row;
#   - the window widened to 1600 x 960 (the picture pillarboxed at x 160): a
#     press on the black border is ignored, one at the grid point (4, 18)
#     moves the cross there;
#   - the main screen (text, 720 x 540 in the middle of the window): a press
#     on the border is ignored, one on the menu bar's "Alter" reaches the
#     program at its cell (the headless run must show a change: the Alter
#     form).
#
# Usage: window_mouse_test.sh GLYMORPH WINDOW_SNAPSHOT_FRAME SAMPLES_DIR
set -u

prog=${1:-}
frame_tool=${2:-}
samples=${3:-}
if [[ ! -x $prog || ! -x $frame_tool || ! -e $samples/DEMO.SYM ]]; then
  echo "window_mouse_test: usage: window_mouse_test.sh GLYMORPH SNAPSHOT_FRAME SAMPLES_DIR" >&2
  exit 2
fi

source "$(dirname "$0")/window_support.sh"
begin_window_test window_mouse_test

source "$(dirname "$0")/../support/xvfb.sh"
start_xvfb 1920x1080
export SDL_AUDIODRIVER=dummy

# The Alter grid's points in the display's pixels (mode 12h): x 0 at 45 and
# y 0 at 444, 14.5 pixels a unit.
grid_a="190,299" # (10, 10)
grid_b="103,183" # (4, 18)
# The menu bar's "Alter" ("[GLYMORPH]  Input Alter ...").
menu_alter="19,0"

# --- what the headless presenter shows ------------------------------------

keys="a65<Enter><Snap:alter><Click:$grid_a><Snap:moved><Click:$grid_b><Snap:moved2>"
keys+="<Esc><Snap:back><Click:$menu_alter><Snap:menu>"
headless vga "$keys"
for state in alter moved moved2 back menu; do
  [[ -e $work/headless-vga/$state.expected.png ]] || fail "no headless snapshot $state"
done
dir=$work/headless-vga
grep -q "^ *65 X= 0 Y= 0 " "$dir/alter.txt" || fail "the headless run shows no Alter screen of 65"
grep -q "X=10 Y=10" "$dir/moved.txt" ||
  fail "the headless Alter screen did not move its cross to the press at $grid_a: $(grep 'X=' "$dir/moved.txt")"
grep -q "X= 4 Y=18" "$dir/moved2.txt" ||
  fail "the headless Alter screen did not move its cross to the press at $grid_b: $(grep 'X=' "$dir/moved2.txt")"
cmp -s "$dir/back.expected.png" "$dir/menu.expected.png" &&
  fail "the headless press on the menu bar's Alter changed nothing"

# --- the window -------------------------------------------------------------

# The window's point "x y" at the middle of the display's pixel or cell
# "X,Y" of a picture of $2 x $3 pixels that is $4 x $5 pixels or cells.
window_point() {
  local spot=$1 fw=$2 fh=$3 across=$4 down=$5 ww wh x y w h
  read -r ww wh < <(window_size)
  read -r x y w h < <(monitor_rect "$fw" "$fh" "$ww" "$wh")
  echo "$((x + (2 * ${spot%,*} + 1) * w / (2 * across))) $((y + (2 * ${spot#*,} + 1) * h / (2 * down)))"
}

press() {
  xdotool mousemove --window "$wid" "$1" "$2" click 1
}

start_window vga --screen=window
read -r ww wh < <(window_size)
((ww > 720 && wh > 540 && ww <= 1920 && wh <= 1080 && ww * 3 == wh * 4)) ||
  fail "on 1920 x 1080 the window opened at $ww x $wh: not a 4:3 larger than 720 x 540 within the screen"

xdotool type --delay 30 a65
xdotool key Return
expect_state vga alter
press $(window_point "$grid_a" 640 480 640 480)
expect_state vga moved

xdotool windowsize --sync "$wid" 1600 960 2>/dev/null || xdotool windowsize "$wid" 1600 960
for ((i = 0; i < 50; ++i)); do
  [[ $(window_size) == "1600 960" ]] && break
  sleep 0.1
done
[[ $(window_size) == "1600 960" ]] || fail "the window could not be widened: $(window_size)"
expect_state vga moved
press 80 480
press $(window_point "$grid_b" 640 480 640 480)
expect_state vga moved2

xdotool key Escape
expect_state vga back
press 100 100
press $(window_point "$menu_alter" 720 400 80 25)
expect_state vga menu

echo "window_mouse_test: ok"
