#!/usr/bin/env bash
# The mouse in a real terminal: glymorph runs in a tmux pane under an
# interactive shell and turns xterm's mouse reports on (press and release,
# the SGR form) while it has the terminal, and off again on every way out:
# its end, Ctrl-Z (on again after fg), SIGTERM and a crash. On the
# self-test screen (--self-test, which lists the key codes it reads) a
# press of the left button on the display is the mouse's key word (code
# -254, BIOS FE00h), and a press outside the display (the margins of a
# larger pane), a release, the other buttons, the wheel and motion are
# nothing; on its graphics screen a press on the picture ends it as a key
# does, and one beside the picture does not. In the program a press on a
# menu bar item chooses it, in a larger pane and in one of 80 x 24.
#
# Usage: mouse_test.sh PATH_TO_GLYMORPH
set -u

test_name=mouse_test
source "$(dirname "$0")/tmux_setup.sh"

title="GLYMORPH PC self-test"

mouse_modes() { tm display-message -p -t gly '#{mouse_standard_flag}#{mouse_sgr_flag}'; }
expect_mouse() {
  local want=$1 what=$2 i
  for ((i = 0; i < 100; ++i)); do
    [[ $(mouse_modes) == "$want" ]] && return 0
    sleep 0.1
  done
  fail "$what: the pane's mouse modes (standard, SGR) are $(mouse_modes), not $want"
}

# An SGR report: button, and the cell counted from 1; M a press, m a release.
report() { tm send-keys -t gly -l $'\e'"[<$1;$2;$3$4"; }

start_program() {
  rm -f "$work/pid"
  type_line "clear; bash -c 'echo \$\$ >$work/pid; exec \"\$@\"' - $(printf %q "$prog") $*"
}

expect_ended() {
  local status=$1 what=$2
  wait_gone "$title|Input Alter Copy" "$what: the program's screen stayed after the end"
  type_line "echo GLY_EXIT=\$?"
  wait_for "^GLY_EXIT=$status\$" "$what: glymorph did not end with status $status"
  expect_mouse 00 "$what"
}

tm new-session -d -s gly -x 100 -y 30 \
  "env -i PATH=/usr/bin:/bin HOME=$work TERM=xterm-256color LC_ALL=C.UTF-8 PS1='gly> ' bash --norc --noprofile -i" ||
  fail "tmux did not start"
wait_for "^gly>" "the shell in the pane did not start"
type_line "ulimit -c 0; cd $work"
expect_mouse 00 "the shell"

start_program --self-test
wait_for "$title" "the self-test screen did not appear"
expect_mouse 11 "the self-test screen"

# 80 x 25 centred in 100 x 30: the display's cell (0, 0) is the pane's
# (10, 2), (79, 24) is (89, 26); cells counted from 1 in the reports.
tm send-keys -t gly a
wait_for "Keys: 97 *$" "the first key did not arrive"
report 0 11 3 M
report 0 11 3 m
report 0 90 27 M
report 0 90 27 m
# Outside: left of, right of, above and below the display.
report 0 10 3 M
report 0 91 27 M
report 0 11 2 M
report 0 90 28 M
# Not a press of the left button.
report 2 40 10 M
report 1 40 10 M
report 64 40 10 M
report 65 40 10 M
report 32 41 10 M
report 35 42 11 M
tm send-keys -t gly b
wait_for "Keys: 98 -254 -254 97 *$" "the presses did not come as the mouse's key word between the keys"
wait_for "Last key: code 98 +BIOS 3062h" "the key after the presses did not arrive"

# The graphics screen as symbols: beside the picture nothing, on it a key.
tm send-keys -t gly Escape Escape
expect_ended 0 "Esc Esc on the self-test"
start_program --self-test --graphics=symbols
wait_for "$title" "the self-test screen did not come back"
tm send-keys -t gly G
wait_for "graphics mode 12h" "the graphics screen did not appear"
report 0 1 5 M
report 0 100 5 M
report 0 50 10 M
wait_for "Adapter: vga" "a press on the picture did not end the graphics screen"
tm send-keys -t gly c
wait_for "Keys: 99 71 *$" "a press beside the picture was taken as a key"

# Ctrl-Z gives the mouse back with the terminal; fg takes it again.
tm send-keys -t gly C-z
wait_for "Stopped" "Ctrl-Z did not stop glymorph"
expect_mouse 00 "stopped by Ctrl-Z"
type_line "fg"
wait_for "$title" "the screen did not come back after fg"
expect_mouse 11 "after fg"
report 0 12 4 M
wait_for "Last key: code -254 +BIOS FE00h" "a press after fg did not arrive"

for signal in TERM SEGV; do
  kill "-$signal" "$(cat "$work/pid")" || fail "cannot send SIG$signal"
  case $signal in
    TERM) expect_ended 143 "SIGTERM" ;;
    SEGV) expect_ended "(139|1)" "SIGSEGV" ;;
  esac
  [[ $signal == TERM ]] && start_program --self-test && wait_for "$title" "no self-test screen"
done

# The program: a press on "Environ" of the menu bar (columns 62..68 of row
# 0) opens its menu, on 100 x 30 and on 80 x 24; a press in the margin
# above it does nothing.
samples=$(cd "$(dirname "$0")/../../samples" && pwd)
cp "$samples/DEMO.SYM" "$work/"
for size in "100 30 10 2" "80 24 0 0"; do
  read -r cols rows left top <<<"$size"
  tm resize-window -t gly -x "$cols" -y "$rows"
  start_program --graphics=symbols DEMO
  wait_for "^ *\\[GLYMORPH\\]  Input Alter" "the main screen did not appear at $cols x $rows"
  wait_for "Number of Current Symbols: 24" "the status panel did not appear at $cols x $rows"
  ((top > 0)) && report 0 $((left + 66)) "$top" M
  report 0 $((left + 66)) $((top + 1)) M
  wait_for "^ *\\[Environ\\]  DataPath" "a press on Environ did not open it at $cols x $rows"
  tm send-keys -t gly Escape
  wait_for "^ *\\[GLYMORPH\\]  Input Alter" "the main menu did not come back at $cols x $rows"
  tm send-keys -t gly Escape
  wait_for "Exit GLYMORPH\\? Yes" "no exit question at $cols x $rows"
  tm send-keys -t gly Enter
  expect_ended 0 "the program at $cols x $rows"
done

echo "mouse_test: ok"
exit 0
