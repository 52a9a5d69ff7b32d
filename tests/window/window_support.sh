# What the window tests share, sourced first (begin_window_test), then used
# after start_xvfb: the headless
# presenter's snapshots of a key script, the program in the window, the
# picture's place in it, and waits for the states the headless run saw. It
# needs $prog, $frame_tool, $samples, $work and the test's fail; it sets
# $prog_pid and $wid.

# The headless snapshots of keys $2 on adapter $1, in $work/headless-$1,
# each with NAME.expected.png: the snapshot's PNG, or its cells drawn by the
# window's frame build.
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

# The scratch directory, the ending that stops the program and Xvfb and
# removes it, and fail, which names the test $1 and shows the runs' errors.
begin_window_test() {
  test_name=$1
  work=$(mktemp -d)
  xvfb_pid=""
  prog_pid=""
  trap window_test_cleanup EXIT
  trap 'exit 1' INT TERM HUP
}
window_test_cleanup() {
  [[ -n $prog_pid ]] && kill "$prog_pid" 2>/dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
fail() {
  echo "$test_name: FAIL: $*" >&2
  for f in "$work"/*/err.txt; do
    [[ -s $f ]] && { echo "--- $f ---" >&2; cat "$f" >&2; }
  done
  exit 1
}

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

# The window's size as X has it: "w h".
window_size() {
  xwininfo -id "$wid" | awk '/^  Width:/ { w = $2 } /^  Height:/ { h = $2 } END { print w, h }'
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
