#!/usr/bin/env bash
# The terminal presenter in a real terminal emulator: glymorph runs in a tmux
# pane (100 x 30, TERM=xterm-256color) under an interactive shell and shows
# the machine's self-test screen (--self-test). Keys sent with tmux must
# reach it with their PC key codes, CP437 glyphs must show as their Unicode
# characters, in colour, centred; a too small pane gets a notice; Ctrl-Z and
# fg give the terminal back and take it again; Esc Esc, SIGTERM and a crash
# leave the terminal as it was found. The self-test's graphics mode ("G")
# shows as block symbols with its text below, and the text screen comes back
# whole after it.
#
# Usage: terminal_test.sh PATH_TO_GLYMORPH
set -u

test_name=terminal_test
source "$(dirname "$0")/tmux_setup.sh"

title="GLYMORPH PC self-test"

# Starts glymorph from the shell as a job of its own (a wrapper in the same
# job would stop at Ctrl-Z before glymorph has given the terminal back),
# with the terminal modes recorded before. Arguments go to glymorph.
start_program() {
  rm -f "$work/before" "$work/after" "$work/pid"
  type_line "clear; stty -g >$work/before"
  wait_file "$work/before"
  type_line "bash -c 'echo \$\$ >$work/pid; exec \"\$@\" --self-test' - $(printf %q "$prog") $*"
  wait_for "$title" "the self-test screen did not appear"
}

# After glymorph ended: the screen given back, its status, the modes as found.
expect_ended() {
  local status=$1
  wait_gone "$title" "the self-test screen stayed after the end"
  type_line "echo GLY_EXIT=\$?; stty -g >$work/after"
  wait_for "^GLY_EXIT=$status\$" "glymorph did not end with status $status"
  wait_file "$work/after"
  [[ $(cat "$work/before") == $(cat "$work/after") ]] ||
    fail "terminal modes not restored: $(cat "$work/before") became $(cat "$work/after")"
}

tm new-session -d -s gly -x 100 -y 30 \
  "env -i PATH=/usr/bin:/bin HOME=$work TERM=xterm-256color LC_ALL=C.UTF-8 PS1='gly> ' bash --norc --noprofile -i" ||
  fail "tmux did not start"
wait_for "^gly>" "the shell in the pane did not start"
type_line "ulimit -c 0"
start_program

# 80 x 25 centred in 100 x 30: the title (column 29 of row 0) is at column 39
# of pane row 2.
row=$(screen | sed -n 3p)
[[ ${row:39:${#title}} == "$title" ]] || fail "the screen is not centred: row 2 is '$row'"

# CP437 glyphs of the frame and of the code page chart.
for glyph in "╔═" "═╗" "║" "░ ▒ ▓" "█" "╚═" "é"; do
  screen | grep -qF -- "$glyph" || fail "glyph $glyph is not shown"
done

# The title's attribute 1Fh: bright white on blue.
tm capture-pane -e -p -t gly | sed -n 3p | grep -qE $'\e\\[([0-9]+;)*44(;[0-9]+)*m' ||
  fail "the title row has no blue background"

# Keys: tmux key name, key code, BIOS word.
keys=(
  "Up -72 4800" "Down -80 5000" "F1 -59 3B00" "F10 -68 4400" "Home -71 4700"
  "NPage -81 5100" "DC -83 5300" "q 113 1071" "Enter 13 1C0D" "C-c 3 2E03"
  "S-F4 -87 5700" "Left -75 4B00" "End -79 4F00" "PPage -73 4900" "IC -82 5200"
)
for entry in "${keys[@]}"; do
  read -r name code word <<<"$entry"
  tm send-keys -t gly "$name"
  wait_for "Last key: code $code +BIOS ${word}h" "key $name did not give code $code (BIOS ${word}h)"
done

# A lone Esc is taken at once: the next key shows after it.
tm send-keys -t gly Escape
wait_for "Last key: code 27 +BIOS 011Bh" "Esc did not arrive on its own"
tm send-keys -t gly x
wait_for "Last key: code 120 +BIOS 2D78h" "the key after Esc did not arrive"

# Too small a pane: a notice, and the screen back when it grows again.
tm resize-window -t gly -x 70 -y 20
wait_for "needs a terminal of 80 x 24 \\(this one is 70 x 20\\)" "no notice in a 70 x 20 pane"
tm resize-window -t gly -x 100 -y 30
wait_for "$title" "the screen did not come back after the resize"
wait_for "Last key: code 120 " "the screen was not redrawn after the resize"

# Ctrl-Z: the shell gets the terminal; fg brings the screen back whole.
tm send-keys -t gly C-z
wait_for "Stopped" "Ctrl-Z did not stop glymorph"
wait_gone "$title" "the screen stayed while glymorph was stopped"
type_line "fg"
wait_for "$title" "the screen did not come back after fg"
wait_for "Last key: code 120 " "the screen was not redrawn after fg"
tm send-keys -t gly y
wait_for "Last key: code 121 " "keys did not arrive after fg"

tm send-keys -t gly Escape
tm send-keys -t gly Escape
expect_ended 0

# The graphics mode as symbols: block characters where the picture is, the
# text of the graphics screen as text below it, the text screen gone; any
# key brings the text screen back with nothing of the picture left.
start_program --graphics=symbols
tm send-keys -t gly z
wait_for "Last key: code 122 " "the key before G did not arrive"
screen | grep -v -e "Last key" -e "Keys:" >"$work/text_screen"
tm send-keys -t gly G
wait_for "graphics mode 12h" "the graphics screen's text is not shown"
wait_for "Press any key to go back to the text screen\\." "the bottom text row is not shown"
wait_gone "Adapter: vga" "the text screen stayed under the graphics screen"
# The picture follows the text; a slow build takes a moment for it.
for ((i = 0; i < 100; ++i)); do
  blocks=$(screen | grep -o '[▀▁▂▃▄▅▆▇█▉▊▋▌▍▎▏▐▖▗▘▙▚▛▜▝▞▟]' | wc -l)
  ((blocks > 800)) && break
  sleep 0.1
done
((blocks > 800)) || fail "the picture shows only $blocks block characters"
tm capture-pane -e -p -t gly | grep -qE $'\e\\[([0-9]+;)*(38|48);(2|5);' ||
  fail "the picture has no colours"
# The two rows that hold text come below the picture, in their order, the
# last at the bottom of the 30-row pane.
first=$(screen | grep -n "graphics mode 12h" | cut -d: -f1)
last=$(screen | grep -n "Press any key to go back" | cut -d: -f1)
[[ $first == 29 && $last == 30 ]] ||
  fail "the text rows are at pane rows $first and $last, not 29 and 30 below the picture"
tm send-keys -t gly x
wait_for "Adapter: vga" "the text screen did not come back after the graphics mode"
wait_for "Last key: code 71 " "the self-test did not go on after the graphics mode"
screen | grep -v -e "Last key" -e "Keys:" >"$work/text_again"
diff "$work/text_screen" "$work/text_again" >"$work/diff" ||
  fail "the text screen is not as before the graphics mode: $(cat "$work/diff")"
tm send-keys -t gly Escape
tm send-keys -t gly Escape
expect_ended 0

# Ended by signals: the terminal is given back all the same.
for signal in TERM SEGV; do
  start_program
  kill "-$signal" "$(cat "$work/pid")" || fail "cannot send SIG$signal"
  case $signal in
    TERM) expect_ended 143 ;;
    # 139 for the default action; 1 when a sanitizer's handler reports it.
    SEGV) expect_ended "(139|1)" ;;
  esac
done

echo "terminal_test: OK"
exit 0
