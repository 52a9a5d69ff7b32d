#!/usr/bin/env bash
# The program on a terminal of 80 x 24: the same session of keys runs in an
# 80 x 25 tmux pane ("ref") and an 80 x 24 one ("gly"), and after each key
# the two must show the same. A text screen on 24 rows is the 25 rows less
# one blank row between the menu bar and the bottom line, with the cursor
# on the same display cell; a graphics screen (View, Alter, as symbols)
# shows the same text rows below a picture, the last one on the bottom row,
# so that nothing is cut or scrolled. The session goes through the main
# screen, the Environ menu's forms, help (F1), View and Alter, with the
# Ctrl-arrows. Below 80 x 24 the program asks for a larger terminal.
#
# Usage: rows24_test.sh PATH_TO_GLYMORPH
set -u

test_name=rows24_test
source "$(dirname "$0")/tmux_setup.sh"

samples=$(cd "$(dirname "$0")/../../samples" && pwd)
cp "$samples/DEMO.SYM" "$work/"

panes=(ref gly)
capture() { tm capture-pane -p -t "$1" 2>/dev/null; }
cursor() { tm display-message -p -t "$1" '#{cursor_flag} #{cursor_y} #{cursor_x}' 2>/dev/null; }

# Sends tmux keys to both panes.
send() {
  local pane
  for pane in "${panes[@]}"; do tm send-keys -t "$pane" "$@"; done
}

# Waits up to 10 s for the pattern in both panes.
wait_both() {
  local pattern=$1 what=$2 pane i
  for pane in "${panes[@]}"; do
    for ((i = 0; i < 100; ++i)); do
      capture "$pane" | grep -qE -- "$pattern" && continue 2
      sleep 0.1
    done
    echo "--- $pane ---" >&2
    capture "$pane" >&2
    fail "$what (no /$pattern/ in the $pane pane)"
  done
}

# The row of the 25 that the 24 leave out, when the rest is the same and the
# cursor on the same cell; else nothing.
left_out_row() {
  local -a big small
  mapfile -t big < <(capture ref)
  mapfile -t small < <(capture gly)
  ((${#big[@]} == 25 && ${#small[@]} == 24)) || return 1
  local want got k
  got=$(printf '%s\n' "${small[@]}")
  read -r big_on big_y big_x <<<"$(cursor ref)"
  read -r small_on small_y small_x <<<"$(cursor gly)"
  for ((k = 0; k < 25; ++k)); do
    want=$(printf '%s\n' "${big[@]:0:k}" "${big[@]:k+1}")
    [[ $want == "$got" ]] || continue
    [[ $big_on == "$small_on" ]] || continue
    if [[ $big_on == 1 ]]; then
      ((big_y != k && small_x == big_x && small_y == big_y - (k < big_y ? 1 : 0))) || continue
    fi
    # Blank, and neither the menu bar nor the bottom line.
    [[ -z ${big[k]// /} ]] && ((k > 0 && k < 24)) || continue
    echo "$k"
    return 0
  done
  return 1
}

# A text screen: waits up to 10 s for the panes to agree.
same_text() {
  local what=$1 i
  for ((i = 0; i < 100; ++i)); do
    left_out_row >/dev/null && return 0
    sleep 0.1
  done
  echo "--- ref (80 x 25), cursor $(cursor ref) ---" >&2
  capture ref >&2
  echo "--- gly (80 x 24), cursor $(cursor gly) ---" >&2
  fail "$what: the 80 x 24 pane is not the 80 x 25 one less a blank row"
}

blocks='[▀▁▂▃▄▅▆▇█▉▊▋▌▍▎▏▐▖▗▘▙▚▛▜▝▞▟]'

# A graphics screen: the same rows of text, the last on the bottom row, and
# a picture of symbols above them.
same_graphics() {
  local what=$1 i big_text small_text pictured
  for ((i = 0; i < 100; ++i)); do
    big_text=$(capture ref | grep -v -e "$blocks" -e '^ *$')
    small_text=$(capture gly | grep -v -e "$blocks" -e '^ *$')
    pictured=$(capture gly | grep -c -e "$blocks")
    [[ -n $small_text && $big_text == "$small_text" ]] && ((pictured >= 10)) &&
      [[ $(capture gly | tail -n 1) == "$(capture ref | tail -n 1)" ]] && return 0
    sleep 0.1
  done
  echo "--- ref (80 x 25) ---" >&2
  capture ref >&2
  fail "$what: the 80 x 24 pane does not show the text of the 80 x 25 one below a picture"
}

start() {
  local pane=$1 rows=$2
  tm new-session -d -s "$pane" -x 80 -y "$rows" \
    "cd $work && env -i PATH=/usr/bin:/bin HOME=$work TERM=xterm-256color LC_ALL=C.UTF-8 $(printf %q "$prog") --graphics=symbols DEMO; echo GLY_EXIT=\$?; sleep 600" ||
    fail "tmux did not start"
}
start ref 25
start gly 24

banner="^\\[GLYMORPH\\]  Input Alter"
wait_both "$banner" "the main screen did not appear"
wait_both "^F1=Help F2=View" "no hot-key bar"
same_text "the main screen"

# Each step: tmux keys, what both panes then show, and a text or graphics
# screen.
steps=(
  "E|Specify path for input|text"
  "S|Graphic card \\(Auto|text"
  "Down|Screen plotting width|text"
  "Down|Screen plotting origin|text"
  "Escape|^Number of Current Symbols|text"
  "M|Color of topic menus|text"
  "Down|Color of menu pointer|text"
  "Escape|^Number of Current Symbols|text"
  "D|Path for input & output files|text"
  "Escape|^Number of Current Symbols|text"
  "Escape|^Specify data path, screen type|text"
  "F1|How to use the HELP system|text"
  "N|INPUT - read a symbol set|text"
  "Escape|^Number of Current Symbols|text"
  "F2|Symbols 32 to 63|graphics"
  "+|Symbols 64 to 95|graphics"
  "x|^F1=Help F2=View|text"
  "A|Number of symbol to alter|text"
  "Enter| 65 X= 0 Y= 0 |graphics"
  "Right| 65 X= 1 Y= 0 |graphics"
  "C-Right| 65 X= 6 Y= 0 |graphics"
  "Up| 65 X= 6 Y= 1 |graphics"
  "C-Left| 65 X= 1 Y= 1 |graphics"
  "Escape|^F1=Help F2=View|text"
  "Escape|Exit GLYMORPH\\? Yes|text"
)
for step in "${steps[@]}"; do
  IFS='|' read -r keys pattern kind <<<"$step"
  # shellcheck disable=SC2086 # a step may send several keys
  send $keys
  wait_both "$pattern" "after $keys"
  if [[ $kind == text ]]; then
    same_text "after $keys"
  else
    same_graphics "after $keys"
  fi
done
send Enter
wait_both "^Normal Termination$" "the program did not end"
wait_both "^GLY_EXIT=0$" "the program did not end well"

# Below 80 x 24: a notice, and the screen back when it grows again.
tm kill-session -t ref
panes=(gly)
tm respawn-pane -k -t gly \
  "cd $work && env -i PATH=/usr/bin:/bin HOME=$work TERM=xterm-256color LC_ALL=C.UTF-8 $(printf %q "$prog") --graphics=symbols DEMO; sleep 600"
wait_for "$banner" "the main screen did not appear again"
for size in "80 23" "79 24"; do
  read -r cols rows <<<"$size"
  tm resize-window -t gly -x "$cols" -y "$rows"
  wait_for "GLYMORPH needs a terminal of 80 x 24 \\(this one is $cols x $rows\\)\\." "no notice at $cols x $rows"
  tm resize-window -t gly -x 80 -y 24
  wait_for "$banner" "the main screen did not come back after $cols x $rows"
  wait_for "^F1=Help F2=View" "the bottom line did not come back after $cols x $rows"
done

echo "rows24_test: ok"
exit 0
