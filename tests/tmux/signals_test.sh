#!/usr/bin/env bash
# The program in a real terminal, ended or interrupted every way a user or
# the system can: SIGHUP, SIGTERM and SIGQUIT (and SIGXCPU, SIGALRM and
# SIGUSR1, which end it too), Ctrl-Z and fg, a resize to
# 40 x 10 and back, a killed pane, and SIGXFSZ (sent, and a file-size limit
# during a save), each on the main screen and on the View screen in the
# symbols form. Each time the exit status is the one the way out gives,
# the terminal modes (stty -g) are as they were before, and the alternate
# screen is off; a killed pane leaves no process behind.
#
# Usage: signals_test.sh PATH_TO_GLYMORPH
set -u

test_name=signals_test
source "$(dirname "$0")/tmux_setup.sh"

banner="^\\[GLYMORPH\\]  Input Alter"
view="Symbols 32 to 63"
samples=$(cd "$(dirname "$0")/../../samples" && pwd)
cp "$samples/DEMO.SYM" "$samples/DEFAULT.SYM" "$work/"

shell_pane() {
  tm kill-session -t gly >/dev/null 2>&1
  tm new-session -d -s gly -x 80 -y 25 \
    "env -i PATH=/usr/bin:/bin HOME=$work TERM=xterm-256color LC_ALL=C.UTF-8 PS1='gly> ' bash --norc --noprofile -i" ||
    fail "tmux did not start"
  wait_for "^gly>" "the shell in the pane did not start"
  type_line "cd $work; ulimit -c 0"
}

# Starts glymorph on `screen` (main or view) as a job of its own, the modes
# recorded before; further arguments go to glymorph, and $limit (a ulimit)
# is set for it alone.
start_program() {
  local where=$1
  shift
  rm -f "$work/before" "$work/after" "$work/pid"
  type_line "clear; stty -g >$work/before"
  wait_file "$work/before"
  type_line "bash -c 'echo \$\$ >$work/pid; ${limit:-} exec \"\$@\"' - $(printf %q "$prog") --graphics=symbols $*"
  wait_for "$banner" "the main screen did not appear"
  if [[ $where == view ]]; then
    tm send-keys -t gly F2
    wait_for "$view" "the View screen did not appear"
  fi
}

alternate_off() {
  [[ $(tm display-message -p -t gly '#{alternate_on}') == 0 ]] ||
    fail "the alternate screen is still on after the end"
}

# After glymorph ended: its status, the modes as found, no alternate screen.
expect_ended() {
  local status=$1 what=$2
  wait_gone "$banner|$view" "$what: the program's screen stayed after the end"
  type_line "echo GLY_EXIT=\$?; stty -g >$work/after"
  wait_for "^GLY_EXIT=$status\$" "$what: glymorph did not end with status $status"
  wait_file "$work/after"
  [[ $(cat "$work/before") == $(cat "$work/after") ]] ||
    fail "$what: terminal modes not restored: $(cat "$work/before") became $(cat "$work/after")"
  alternate_off
}

# Leaves the program from the screen it is on.
quit_program() {
  local where=$1
  if [[ $where == view ]]; then
    tm send-keys -t gly x
    wait_for "$banner" "the main screen did not come back after View"
  fi
  tm send-keys -t gly Escape
  wait_for "Exit GLYMORPH\\? Yes" "no exit question"
  tm send-keys -t gly Enter
}

shell_pane
for where in main view; do
  # Ending signals: the terminal given back, then the signal's own end.
  for entry in "HUP 129" "TERM 143" "QUIT 131" "XCPU 152" "ALRM 142" "USR1 138"; do
    read -r signal status <<<"$entry"
    start_program "$where" DEMO
    kill "-$signal" "$(cat "$work/pid")" || fail "cannot send SIG$signal"
    expect_ended "$status" "SIG$signal on the $where screen"
  done

  # Ctrl-Z gives the terminal to the shell; fg brings the screen back.
  start_program "$where" DEMO
  tm send-keys -t gly C-z
  wait_for "^gly>" "Ctrl-Z on the $where screen did not give the shell back"
  [[ $(tm display-message -p -t gly '#{alternate_on}') == 0 ]] ||
    fail "the alternate screen stayed on while stopped"
  type_line "fg"
  if [[ $where == view ]]; then
    wait_for "$view" "fg did not bring the View screen back"
  else
    wait_for "$banner" "fg did not bring the main screen back"
  fi
  quit_program "$where"
  expect_ended 0 "Ctrl-Z and fg on the $where screen"

  # A resize to 40 x 10 (too small: a notice) and back.
  start_program "$where" DEMO
  tm resize-window -t gly -x 40 -y 10
  sleep 0.5
  tm resize-window -t gly -x 80 -y 25
  if [[ $where == view ]]; then
    wait_for "$view" "the View screen did not come back after the resize"
  else
    wait_for "$banner" "the main screen did not come back after the resize"
  fi
  quit_program "$where"
  expect_ended 0 "a resize on the $where screen"

  # SIGXFSZ sent is ignored: the program goes on as before.
  start_program "$where" DEMO
  kill -XFSZ "$(cat "$work/pid")" || fail "cannot send SIGXFSZ"
  sleep 0.3
  kill -0 "$(cat "$work/pid")" 2>/dev/null || fail "SIGXFSZ ended the program on the $where screen"
  quit_program "$where"
  expect_ended 0 "SIGXFSZ on the $where screen"

  # A killed pane: the program gets SIGHUP with no terminal to give back to,
  # and must end rather than spin.
  start_program "$where" DEMO
  pid=$(cat "$work/pid")
  tm kill-pane -t gly
  for ((i = 0; i < 50; ++i)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && { kill -9 "$pid"; fail "the program outlived its killed pane ($where)"; }
  shell_pane
done

# A file-size limit of nothing during the saves (set for the program
# alone): Save and F4 report "Write error or disk full", keep the old files
# and leave no temporary file, and the program goes on to a normal end.
type_line "cp DEFAULT.SYM OUT.SYM; echo co1=10 >GLYMOUT.CMD; cksum OUT.SYM GLYMOUT.CMD >old.sum"
limit="ulimit -f 0;" start_program main DEFAULT OUT
tm send-keys -t gly -l "s"
tm send-keys -t gly Enter
wait_for "Write error or disk full" "Save: the refused write was not reported"
tm send-keys -t gly Enter
wait_gone "Write error or disk full" "the message did not go"
tm send-keys -t gly F4
wait_for "Command file \\[\\.CMD\\]:" "F4 did not ask for a command file"
tm send-keys -t gly Enter
tm send-keys -t gly -l "y"
tm send-keys -t gly Enter
wait_for "Write error or disk full" "F4: the refused write was not reported"
tm send-keys -t gly Enter
wait_gone "Write error or disk full" "the message did not go"
wait_gone "Command file \\[\\.CMD\\]:" "the F4 form stayed after its message"
quit_program main
expect_ended 0 "a file-size limit during the saves"
wait_for "^Normal Termination" "no Normal Termination after the failed saves"
(cd "$work" && cksum OUT.SYM GLYMOUT.CMD) | cmp -s - "$work/old.sum" ||
  fail "the old files changed: $(cd "$work" && cksum OUT.SYM GLYMOUT.CMD) after $(cat "$work/old.sum")"
leftover=$(cd "$work" && ls | grep -E '^(GLY|GL)' | grep -v '^GLYMOUT.CMD$' || true)
[[ -z $leftover ]] || fail "temporary files were left: $leftover"

echo "signals_test: ok"
exit 0
