#!/usr/bin/env bash
# What the program asks of the file system (strace): at start-up it lists
# no directory of its own path to find its default command file and help
# library, only the directory where the command file is missing (for a name
# in another case); a save looks at its target at most twice. Skips (77)
# without strace.
#
# Usage: file_lookups_test.sh GLYMORPH SAMPLES_DIR
set -u
program=$1
samples=$2
command -v strace >/dev/null || { echo "file_lookups_test: Debian's strace is not installed (scripts/install-deps test)" >&2; exit 77; }
fail() { echo "file_lookups_test: $*" >&2; exit 1; }
# A container that forbids tracing cannot run the test.
strace -o /dev/null true 2>/dev/null || { echo "file_lookups_test: strace cannot trace here" >&2; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
cp "$samples/DEMO.SYM" .
printf 'snew<Enter><Esc><Enter>' >k.keys
# A sanitizer's leak check cannot run under a tracer.
ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 \
  strace -f -o trace.txt -e trace=openat,getdents64,newfstatat,stat,lstat,statx \
  "$program" --screen=none --keys=k.keys DEMO.SYM >out.txt 2>err.txt || fail "the run failed: $(cat err.txt)"
[ -s NEW.SYM ] || fail "the set was not saved"
# Directories listed: each openat of a directory, by its name.
listed=$(grep -E 'openat\(.*O_DIRECTORY' trace.txt | grep -v ' = -1' | sed -E 's/.*openat\([^,]*, "([^"]*)".*/\1/' | sort -u)
program_dir=$(dirname "$(readlink -f "$program")")
while IFS= read -r dir; do
  [ -z "$dir" ] && continue
  case "$program_dir/" in
    "${dir%/}"/*) [ "${dir%/}" = "$program_dir" ] || fail "start-up listed $dir, a directory of the program's path" ;;
  esac
done <<<"$listed"
looks=$(grep -cE 'stat[a-z]*\([^"]*"NEW\.SYM"' trace.txt)
[ "$looks" -le 2 ] || fail "the save looked at NEW.SYM $looks times (at most 2): $(grep 'NEW.SYM' trace.txt)"
echo "file_lookups_test: listed $(echo "$listed" | grep -c .) directories; the save looked at its target $looks times"
