#!/usr/bin/env bash
# The memory-limit sweep: a whole run of the program (load a set, View,
# Alter with a few commands, Optimize All, Save, F4, exit) at every --heap
# limit where its outcome changes, found by a coarse sweep and bisection
# between limits whose outcomes differ. The outcome is the exit code, the
# last line and the files written. Every run must end with "Normal
# Termination" (0) or a clean "Fatal error - ..." (1), within its time,
# with nothing on standard error (no sanitizer report, no used-up keys).
#   memory_sweep.sh PROGRAM SET
set -uo pipefail
program=$(realpath "${1:?usage: memory_sweep.sh PROGRAM SET}")
set_file=$(realpath "${2:?usage: memory_sweep.sh PROGRAM SET}")
work=$(mktemp -d /tmp/gly-sweep-XXXXXX)
trap 'rm -rf "$work"' EXIT
# The session, then Esc and Enter enough times to leave whatever screen a
# refused allocation left the keys on: Esc backs out, Enter answers the exit
# question (and any message).
keys='<F2><Esc>a65<Enter><Right><Right><Right><Up><Up><Up>s<Up><Up><Up>d<Right><Right>i<Down>i+-<Esc>'
keys+='oa<Enter><Enter>sout<Enter><F4><Enter>y<Enter><Esc><Enter>'
for _ in $(seq 40); do keys+='<Esc><Enter>'; done
printf '%s' "$keys" >"$work/keys"
failures=0
runs=0

# Runs the program with --heap=$1 (0: none) and puts its outcome in
# $result; a run that breaks the rules is reported and counted.
outcome() {
  local heap=$1 dir="$work/run-$1"
  rm -rf "$dir"
  mkdir "$dir"
  cp "$set_file" "$dir/DEMO.SYM"
  (cd "$dir" && timeout 30 "$program" --screen=none --keys="$work/keys" --heap="$heap" DEMO \
    >out.txt 2>err.txt)
  local code=$?
  runs=$((runs + 1))
  local out err
  out=$(cat "$dir/out.txt")
  err=$(cat "$dir/err.txt")
  if ! { { [ $code -eq 0 ] && [ "$out" = "Normal Termination" ]; } ||
    { [ $code -eq 1 ] && [[ "$out" == "Fatal error - "* ]]; }; } || [ -n "$err" ]; then
    echo "memory_sweep: --heap=$heap: exit code $code, '$out'" >&2
    [ -n "$err" ] && head -20 "$dir/err.txt" >&2
    failures=$((failures + 1))
  fi
  local files=""
  for name in OUT.SYM GLYMOUT.CMD; do
    if [ -f "$dir/$name" ]; then files+=" $name:$(cksum <"$dir/$name" | cut -d' ' -f1)"; fi
  done
  rm -rf "$dir"
  result="$code $out$files"
}

outcome 0
unlimited=$result
# The smallest power of two from which the run is as without a limit.
top=1024
while outcome $top && [ "$result" != "$unlimited" ] && [ $top -lt $((1 << 26)) ]; do
  top=$((top * 2))
done
changes=()
# Bisects between limits lo < hi whose outcomes differ, down to the limit
# where the outcome changes.
bisect() {
  local lo=$1 hi=$2 out_lo=$3 out_hi=$4
  [ "$out_lo" = "$out_hi" ] && return
  if [ $((hi - lo)) -le 1 ]; then
    changes+=("$hi: $out_hi")
    return
  fi
  local mid=$(((lo + hi) / 2))
  outcome $mid
  local out_mid=$result
  bisect "$lo" "$mid" "$out_lo" "$out_mid"
  bisect "$mid" "$hi" "$out_mid" "$out_hi"
}
# A coarse sweep first, so that an outcome that comes and goes between two
# far limits is not missed.
steps=128
previous=1
outcome 1
out_previous=$result
for k in $(seq 1 $steps); do
  limit=$((1 + (top - 1) * k / steps))
  outcome $limit
  out_limit=$result
  bisect "$previous" "$limit" "$out_previous" "$out_limit"
  previous=$limit
  out_previous=$out_limit
done
echo "memory_sweep: $runs runs, limits 1..$top; the outcome changes at:"
for change in "${changes[@]}"; do echo "  --heap=$change"; done
echo "  (without a limit: $unlimited)"
[ ${#changes[@]} -gt 0 ] || { echo "memory_sweep: no limit changed the outcome" >&2; exit 1; }
[ $failures -eq 0 ] || { echo "memory_sweep: $failures runs broke the rules" >&2; exit 1; }
