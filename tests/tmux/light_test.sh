#!/usr/bin/env bash
# The program on a terminal with a light background: a tmux pane of 100 x 30
# whose default colours are black on white. Every cell the program shows
# must have colours of its own, the margins around the 80 x 25 screen, the
# cells around a picture and the band below it included, on text screens,
# on graphics screens shown as symbols, across a resize and after going
# back. On this small pane the first graphics screen says once how to get
# better pictures.
#
# Usage: light_test.sh PATH_TO_GLYMORPH PATH_TO_PANE_COLOURS
set -u

test_name=light_test
source "$(dirname "$0")/tmux_setup.sh"
pane_colours=${2:-}
[[ -x $pane_colours ]] || { echo "light_test: no pane_colours checker (got '$pane_colours')" >&2; exit 2; }

note="Pictures show better on a 160 x 50 terminal, or one with sixel or kitty graphics"

# Fails when a cell of the pane shows the terminal's own background for 5 s
# (a redraw may show it for a moment).
expect_own_colours() {
  local what=$1 report i
  for ((i = 0; i < 25; ++i)); do
    sleep 0.2
    report=$(screen -e -N | "$pane_colours") && return 0
  done
  fail "$what: cells in the terminal's background: $report"
}

tm new-session -d -s gly -x 100 -y 30 \
  "cd $work; env -i PATH=$PATH HOME=$work TERM=xterm-256color LC_ALL=C.UTF-8 $(printf %q "$prog") --graphics=symbols; echo DONE; sleep 60" ||
  fail "tmux did not start"
tm set -g window-style 'fg=black,bg=white'
tm resize-window -t gly -x 100 -y 30 2>/dev/null

wait_for "GLYMORPH   Version 4\.05" "the banner did not appear"
expect_own_colours "the banner"
wait_for "^ *F1=Help F2=View" "no hot-key bar"
expect_own_colours "the main screen"

tm send-keys -t gly F1
wait_gone "F1=Help F2=View F3=Main" "no help screen"
expect_own_colours "the help screen"
tm send-keys -t gly Escape
wait_for "^ *F1=Help F2=View" "the main screen did not come back after help"

# The View page: the picture as symbols, its text in the band, and the note.
tm send-keys -t gly F2
wait_for "Symbols 32 to 63" "no View page heading"
wait_for "[▀▄█▌▐▖▗▘▝▚▞▙▛▜▟]" "the View page shows no picture"
wait_for "$note" "no note on the first graphics screen of a small terminal"
expect_own_colours "the View page"
tm send-keys -t gly +
wait_for "Symbols 64 to 95" "the next View page did not come"
expect_own_colours "the next View page"

# A larger pane, then the first size again: the picture moves, the cells it
# left get the display's colours.
tm resize-window -t gly -x 130 -y 44
sleep 0.5
wait_for "Symbols 64 to 95" "the View page is gone after a resize"
expect_own_colours "the View page after growing the pane"
tm resize-window -t gly -x 100 -y 30
sleep 0.5
wait_for "Symbols 64 to 95" "the View page is gone after the second resize"
expect_own_colours "the View page after shrinking the pane"

tm send-keys -t gly x
wait_for "^ *F1=Help F2=View" "no text screen after View"
expect_own_colours "the main screen after View"

# Once: the second graphics screen has no note.
tm send-keys -t gly F2
wait_for "Symbols 32 to 63" "no View page the second time"
wait_for "[▀▄█▌▐▖▗▘▝▚▞▙▛▜▟]" "the second View page shows no picture"
screen | grep -qF "$note" && fail "the note came again on the second graphics screen"
expect_own_colours "the second View page"
tm send-keys -t gly x
wait_for "^ *F1=Help F2=View" "no text screen after the second View"

tm send-keys -t gly Escape
wait_for "Exit GLYMORPH\? Yes" "no exit question"
expect_own_colours "the exit question"
tm send-keys -t gly Enter
wait_for "^DONE$" "the program did not end"
echo "light_test: ok"
