# The set-up that the tmux tests share, sourced by each with its name in
# $test_name and glymorph's path as its first argument: the program's
# absolute path in $prog, a tmux server of the test's own with the helper
# tm, a scratch directory $work, both removed on every way out, and the
# helpers that look at the pane (window "gly") and fail with what it shows.

prog=${1:-}
if [[ -z $prog || ! -x $prog ]]; then
  echo "$test_name: usage: $test_name.sh PATH_TO_GLYMORPH (got '$prog')" >&2
  exit 2
fi
prog=$(cd "$(dirname "$prog")" && pwd)/$(basename "$prog")

export LC_ALL=C.UTF-8
unset TMUX
socket="glymorph-$test_name-$$-$RANDOM"
work=$(mktemp -d)
tm() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup() {
  tm kill-server >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# The pane's text; with -e, with its colour escapes.
screen() { tm capture-pane -p "$@" -t gly 2>/dev/null; }

fail() {
  echo "$test_name: FAIL: $*" >&2
  echo "--- pane ---" >&2
  screen >&2
  echo "------------" >&2
  exit 1
}

# Waits up to 10 s for an extended regular expression on the pane; a third
# argument is passed to capture-pane (-e: with the colour escapes).
wait_for() {
  local pattern=$1 what=$2 flags=${3:-} i
  for ((i = 0; i < 100; ++i)); do
    screen $flags | grep -qE -- "$pattern" && return 0
    sleep 0.1
  done
  fail "$what (no /$pattern/ on the pane)"
}

# Waits up to 10 s for the pattern to leave the pane.
wait_gone() {
  local pattern=$1 what=$2 i
  for ((i = 0; i < 100; ++i)); do
    screen | grep -qE -- "$pattern" || return 0
    sleep 0.1
  done
  fail "$what (/$pattern/ still on the pane)"
}

# Waits up to 10 s for a file to be written.
wait_file() {
  local i
  for ((i = 0; i < 100; ++i)); do
    [[ -s $1 ]] && return 0
    sleep 0.1
  done
  fail "$1 was not written"
}

type_line() {
  tm send-keys -t gly -l "$1"
  tm send-keys -t gly Enter
}
