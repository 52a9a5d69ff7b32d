#!/usr/bin/env bash
# The window presenter on a real X server: glymorph runs with --screen=window
# on an Xvfb of its own (a free display number that Xvfb picks itself), keys
# are typed with xdotool, and each state is compared with what the headless
# presenter shows for the same keys:
#   - the picture the window presenter says it shows (--window-dump) must
#     equal the headless snapshot's: its PNG on graphics screens, and on text
#     screens the snapshot's cells drawn by the same frame build
#     (window_snapshot_frame);
#   - the window's real contents (a screenshot with ImageMagick's import)
#     must be that picture in the monitor's 4:3 shape: pixel for pixel where
#     the scale is whole (640 x 480 graphics at 1:1), else within a small
#     error of the picture enlarged the same way (whole numbers, then linear).
# States: the main screen with DEMO.SYM, the exit question (a form), the
# Input form with a name typed as text, the View page on VGA (640 x 480) and
# on EGA (640 x 350). The EGA run starts without --screen, as from a
# desktop's launcher, and must open the window too. The VGA run ends with Esc
# and Yes, the EGA run by closing the window as a window manager would; both
# must print "Normal Termination" and end with exit code 0. A third run
# deletes a symbol and closes the window: a dialog asks first, and Esc there
# keeps the program going. On this 1280 x 1024 screen the window opens at
# 720 x 540 (window_mouse_test.sh has a larger one). The helpers are in
# window_support.sh.
#
# Usage: window_test.sh GLYMORPH WINDOW_SNAPSHOT_FRAME WINDOW_CLOSE SAMPLES_DIR
set -u

prog=${1:-}
frame_tool=${2:-}
close_tool=${3:-}
samples=${4:-}
if [[ ! -x $prog || ! -x $frame_tool || ! -x $close_tool || ! -e $samples/DEMO.SYM ]]; then
  echo "window_test: usage: window_test.sh GLYMORPH SNAPSHOT_FRAME WINDOW_CLOSE SAMPLES_DIR" >&2
  exit 2
fi

source "$(dirname "$0")/window_support.sh"
begin_window_test window_test

source "$(dirname "$0")/../support/xvfb.sh"
start_xvfb 1280x1024
# No sound card here: SDL's silent driver still takes the beeps.
export SDL_AUDIODRIVER=dummy


# --- what the headless presenter shows ------------------------------------

vga_keys='<Snap:main><Esc><Snap:exit><Esc><Enter>join<Snap:input><Esc><Esc><F2><Snap:view><Esc><Snap:back><Esc><Enter>'
ega_keys='<Snap:main><F2><Snap:view><Esc><Snap:back>'

headless vga "$vga_keys"
grep -q "^Normal Termination" "$work/headless-vga/out.txt" || fail "the headless run did not end normally"
headless ega "$ega_keys"
for state in vga/main vga/exit vga/input vga/view vga/back ega/view ega/back; do
  [[ -e $work/headless-${state%/*}/${state#*/}.expected.png ]] || fail "no headless snapshot $state"
done
grep -q "Exit GLYMORPH?" "$work/headless-vga/exit.txt" || fail "the headless exit question is missing"
grep -q "join" "$work/headless-vga/input.txt" || fail "the headless Input form has no typed name"

# --- the window -------------------------------------------------------------

start_window vga --screen=window
# A 1280 x 1024 screen has no room for twice 640 x 480 with a margin for the
# decorations: the text screen's size.
[[ $(window_size) == "720 540" ]] || fail "on 1280 x 1024 the window opened at $(window_size), not 720 x 540"
expect_state vga main
xdotool key Escape
expect_state vga exit
xdotool key Escape Return
xdotool type --delay 30 join
expect_state vga input
xdotool key Escape Escape F2
expect_state vga view
xdotool key Escape
expect_state vga back
xdotool key Escape Return
expect_normal_end window-vga

# Without --screen: no terminal on either stream, a display: the window.
start_window ega ""
expect_state ega main
xdotool key F2
expect_state ega view
xdotool key Escape
expect_state ega back
"$close_tool" "$wid" || fail "cannot ask the window to close"
expect_normal_end window-ega

# A set with changes that are not saved: closing the window asks first with
# a dialog, and Esc there (Keep working) keeps the program going. The
# unchanged sets above closed without a question.
wait_dump() {
  local dir=$1 i
  for ((i = 0; i < 100; ++i)); do
    [[ -e $dir/dump.png ]] && return 0
    sleep 0.1
  done
  fail "$dir: the window shows nothing"
}
start_window cga --screen=window
wait_dump "$work/window-cga"
xdotool type --delay 30 D65
xdotool key Return
sleep 0.5
"$close_tool" "$wid" || fail "cannot ask the window to close"
# SDL's dialog is a window of a process of its own, named but without the
# name property xdotool searches: xwininfo finds it.
dialog_window() { xwininfo -root -tree 2>/dev/null | grep '"GLYMORPH: close?"' | awk '{print $1}' | head -1; }
dialog=""
for ((i = 0; i < 100; ++i)); do
  dialog=$(dialog_window)
  [[ -n $dialog ]] && break
  kill -0 "$prog_pid" 2>/dev/null || fail "closing a changed set ended the program without asking"
  sleep 0.1
done
[[ -n $dialog ]] || fail "closing a changed set asked nothing"
xdotool windowfocus "$dialog"
xdotool key Escape
for ((i = 0; i < 100; ++i)); do
  [[ -z $(dialog_window) ]] && break
  sleep 0.1
done
[[ -z $(dialog_window) ]] || fail "Esc did not answer the dialog"
sleep 0.5
kill -0 "$prog_pid" 2>/dev/null || fail "Keep working ended the program"
xdotool windowfocus --sync "$wid" >/dev/null 2>&1 || xdotool windowfocus "$wid"
xdotool key Escape Return
expect_normal_end window-cga

echo "window_test: ok"
