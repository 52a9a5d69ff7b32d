#!/usr/bin/env bash
# The program in a real terminal: glymorph runs in an 80 x 25 tmux pane under
# an interactive shell. Its main screen must show the banner's double frame,
# the rule and the hot-key bar in their colours; F2 must show the View page
# as Unicode symbols and give the text screen back; Esc and Enter on the exit
# question must give the terminal back as it was and leave "Normal
# Termination" on it, on a line of its own.
#
# Usage: program_test.sh PATH_TO_GLYMORPH
set -u

test_name=program_test
source "$(dirname "$0")/tmux_setup.sh"

tm new-session -d -s gly -x 80 -y 25 "env -i PATH=$PATH HOME=$work TERM=xterm-256color LC_ALL=C.UTF-8 bash --norc --noprofile -i" ||
  fail "tmux did not start"
tm send-keys -t gly -l "cd $work; stty -g >before; $(printf %q "$prog") --graphics=symbols; stty -g >after; echo DONE"
tm send-keys -t gly Enter

wait_for "GLYMORPH   Version 4\.05" "the banner did not appear"
wait_for "^\[GLYMORPH\]  Input Alter Copy Delete Xtract Save View Optimize Environ" "no menu bar"
wait_for "╔═{41}╗" "the banner's double frame"
wait_for "^═{80}$" "the rule on row 2"
wait_for "^F1=Help F2=View F3=Main F4=StoreAll F5=Directory Esc=Backup Arrows=Move pointer" "no hot-key bar"
# The hot-key bar is black on light grey (attribute 112): some escape must set
# a background colour on the pane.
wait_for $'\e\\[[0-9;]*4[0-7][0-9;]*mF1=Help' "the hot-key bar is not coloured" -e

# F2: the View page as Unicode symbols, its heading kept readable as text;
# any key brings the text screen back.
tm send-keys -t gly F2
wait_for "Symbols 32 to 63" "no View page heading"
wait_for "[▀▄█▌▐▖▗▘▝▚▞▙▛▜▟]" "the View page shows no picture"
tm send-keys -t gly x
wait_for "^F1=Help F2=View F3=Main F4=StoreAll F5=Directory Esc=Backup Arrows=Move pointer" "no text screen after View"
wait_for "GLYMORPH   Version 4\.05" "the banner did not come back after View"

tm send-keys -t gly Escape
wait_for "Exit GLYMORPH\? Yes" "no exit question"
tm send-keys -t gly Enter
# On a terminal the last line is ended: the shell's DONE comes on a line of
# its own.
wait_for "^Normal Termination$" "no Normal Termination on a line of its own after the terminal came back"
wait_for "^DONE$" "the shell did not go on"
cmp -s "$work/before" "$work/after" || fail "terminal modes changed: $(cat "$work/before") -> $(cat "$work/after")"
echo "program_test: ok"
