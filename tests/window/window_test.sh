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
# keeps the program going.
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

work=$(mktemp -d)
xvfb_pid=""
prog_pid=""
cleanup() {
  [[ -n $prog_pid ]] && kill "$prog_pid" 2>/dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

fail() {
  echo "window_test: FAIL: $*" >&2
  for f in "$work"/*/err.txt; do
    [[ -s $f ]] && { echo "--- $f ---" >&2; cat "$f" >&2; }
  done
  exit 1
}

source "$(dirname "$0")/../support/xvfb.sh"
start_xvfb 1280x1024
# No sound card here: SDL's silent driver still takes the beeps.
export SDL_AUDIODRIVER=dummy

# --- what the headless presenter shows ------------------------------------

vga_keys='<Snap:main><Esc><Snap:exit><Esc><Enter>join<Snap:input><Esc><Esc><F2><Snap:view><Esc><Snap:back><Esc><Enter>'
ega_keys='<Snap:main><F2><Snap:view><Esc><Snap:back>'

headless() {
  local adapter=$1 keys=$2 dir=$work/headless-$1
  mkdir -p "$dir"
  cp "$samples/DEMO.SYM" "$dir/"
  printf '%s' "$keys" >"$dir/k.keys"
  (cd "$dir" && "$prog" --screen=none --adapter="$adapter" --keys=k.keys DEMO.SYM >out.txt 2>err.txt)
  # The expected pictures: the snapshot's PNG, or its cells drawn.
  local txt name
  for txt in "$dir"/*.txt; do
    name=$(basename "$txt" .txt)
    [[ $name == out || $name == err ]] && continue
    if [[ -e $dir/$name.png ]]; then
      cp "$dir/$name.png" "$dir/$name.expected.png"
    else
      "$frame_tool" --adapter="$adapter" "$txt" "$dir/$name.expected.png" ||
        fail "cannot draw the snapshot $txt"
    fi
  done
}

headless vga "$vga_keys"
grep -q "^Normal Termination" "$work/headless-vga/out.txt" || fail "the headless run did not end normally"
headless ega "$ega_keys"
for state in vga/main vga/exit vga/input vga/view vga/back ega/view ega/back; do
  [[ -e $work/headless-${state%/*}/${state#*/}.expected.png ]] || fail "no headless snapshot $state"
done
grep -q "Exit GLYMORPH?" "$work/headless-vga/exit.txt" || fail "the headless exit question is missing"
grep -q "join" "$work/headless-vga/input.txt" || fail "the headless Input form has no typed name"

# --- the window -------------------------------------------------------------

wid=""
start_window() {
  local adapter=$1 screen=$2 dir=$work/window-$1
  mkdir -p "$dir"
  cp "$samples/DEMO.SYM" "$dir/"
  # The libraries under SDL (X11, D-Bus, the GL drivers it loads and
  # unloads) keep memory to the end; a sanitizer build would count it.
  (cd "$dir" && ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 exec "$prog" \
    $screen --adapter="$adapter" --window-dump="$dir/dump.png" DEMO.SYM \
    >out.txt 2>err.txt </dev/null) &
  prog_pid=$!
  wid=""
  for ((i = 0; i < 100; ++i)); do
    wid=$(xdotool search --name '^GLYMORPH$' 2>/dev/null | head -1)
    [[ -n $wid ]] && break
    kill -0 "$prog_pid" 2>/dev/null || fail "the program ended before its window opened"
    sleep 0.1
  done
  [[ -n $wid ]] || fail "no window appeared"
  xdotool windowfocus --sync "$wid" >/dev/null 2>&1 || xdotool windowfocus "$wid"
}

# The place of a picture of $1 x $2 in a window of $3 x $4, as the presenter
# puts it: "x y w h".
monitor_rect() {
  local fw=$1 fh=$2 ww=$3 wh=$4 unit bw bh times w h
  unit=$(((fw + 3) / 4))
  (((fh + 2) / 3 > unit)) && unit=$(((fh + 2) / 3))
  bw=$((4 * unit))
  bh=$((3 * unit))
  times=$((ww / bw))
  ((wh / bh < times)) && times=$((wh / bh))
  if ((times >= 1)); then
    w=$((bw * times))
    h=$((bh * times))
  else
    times=$((ww / 4))
    ((wh / 3 < times)) && times=$((wh / 3))
    w=$((4 * times))
    h=$((3 * times))
  fi
  echo "$(((ww - w) / 2)) $(((wh - h) / 2)) $w $h"
}

# 0 when the window's contents show the picture $1 (within $2 RMSE).
screen_shows() {
  local expected=$1 dir=$2 fw fh ww wh x y w h kx ky
  import -window "$wid" "$dir/shot.png" 2>/dev/null || return 1
  read -r fw fh < <(identify -format '%w %h' "$expected")
  read -r ww wh < <(identify -format '%w %h' "$dir/shot.png")
  read -r x y w h < <(monitor_rect "$fw" "$fh" "$ww" "$wh")
  convert "$dir/shot.png" -crop "${w}x${h}+${x}+${y}" +repage "$dir/crop.png"
  if ((w % fw == 0 && h % fh == 0)); then
    convert "$expected" -filter point -resize "${w}x${h}!" "$dir/want.png"
    [[ $(compare -metric AE "$dir/crop.png" "$dir/want.png" null: 2>&1) == 0 ]]
    return
  fi
  kx=$(((w + fw - 1) / fw))
  ky=$(((h + fh - 1) / fh))
  convert "$expected" -filter point -resize "$((fw * kx))x$((fh * ky))!" \
    -filter point -interpolate bilinear -distort resize "${w}x${h}!" "$dir/want.png"
  local rmse
  rmse=$(compare -metric RMSE "$dir/crop.png" "$dir/want.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/')
  awk -v e="$rmse" 'BEGIN { exit !(e < 0.03) }'
}

# Waits until the window presenter's picture is the headless one of state
# $2 ("vga/main"), then until the window shows it.
expect_state() {
  local adapter=$1 name=$2 dir=$work/window-$1 expected=$work/headless-$1/$2.expected.png i
  for ((i = 0; i < 100; ++i)); do
    if [[ -e $dir/dump.png && $(compare -metric AE "$dir/dump.png" "$expected" null: 2>&1) == 0 ]]; then
      break
    fi
    sleep 0.1
  done
  ((i < 100)) || fail "$adapter/$name: the window's picture differs from the headless one in $(compare -metric AE "$dir/dump.png" "$expected" null: 2>&1) pixels"
  for ((i = 0; i < 50; ++i)); do
    screen_shows "$expected" "$dir" && return 0
    sleep 0.1
  done
  fail "$adapter/$name: the window does not show the picture"
}

# The program's end: "Normal Termination" and exit code 0.
expect_normal_end() {
  local dir=$1 rc i
  for ((i = 0; i < 100; ++i)); do
    kill -0 "$prog_pid" 2>/dev/null || break
    sleep 0.1
  done
  wait "$prog_pid"
  rc=$?
  prog_pid=""
  ((rc == 0)) || fail "$dir: exit code $rc"
  grep -q "^Normal Termination" "$work/$dir/out.txt" || fail "$dir: no Normal Termination: $(cat "$work/$dir/out.txt")"
}

start_window vga --screen=window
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
