# An X server of the test's own, sourced by the tests that need one:
# start_xvfb WIDTHxHEIGHT starts Xvfb on a free display number that it picks
# itself, keeps its pid in $xvfb_pid (for the test's cleanup to kill),
# exports DISPLAY and waits until the server answers; it needs $work, the
# test's fail and xdotool.
start_xvfb() {
  local i
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for ((i = 0; i < 100; ++i)); do
    [[ -s $work/display ]] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  [[ -s $work/display ]] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=:$(head -1 "$work/display")
  unset WAYLAND_DISPLAY
  # The server answers before any client is started.
  for ((i = 0; i < 50; ++i)); do
    xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  fail "Xvfb on $DISPLAY does not answer: $(cat "$work/xvfb.log")"
}
