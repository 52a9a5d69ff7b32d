#!/usr/bin/env bash
# A headless or batch run loads only the C runtime (and the C++ runtime when
# it is not linked in), libpng and zlib: the terminal's and the window's
# libraries (ncursesw, libsixel, libchafa, glib, SDL2 and what it brings:
# X11, Wayland, PulseAudio) come with their presenters' modules, which only
# those presenters load. The loader's own report (LD_DEBUG=libs) says what a
# run maps; the terminal module is then loaded for real, as a check that the
# report shows it.
#
# Usage: loaded_libraries_test.sh PATH_TO_GLYMORPH SAMPLES_DIR
set -u
prog=$1 samples=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "loaded_libraries_test: FAIL: $*" >&2
  exit 1
}
loaded() { grep -o 'calling init: [^ ]*' "$1" | sed 's/calling init: //' | sort -u; }
unwanted='SDL2|ncurses|tinfo|chafa|glib|sixel|X11|xcb|wayland|pulse|asound'

LD_DEBUG=libs "$prog" --version >"$work/out" 2>"$work/version.log" </dev/null ||
  fail "--version failed"
cp "$samples/JOIN.SYM" "$work/"
(cd "$work" && LD_DEBUG=libs "$prog" --screen=none JOIN OUT /action=o >out 2>batch.log </dev/null) ||
  fail "the batch run failed"
[[ -s $work/OUT.SYM ]] || fail "the batch run wrote nothing"
for run in version batch; do
  libs=$(loaded "$work/$run.log")
  [[ -n $libs ]] || fail "$run: the loader reported nothing"
  grep -q 'libpng' <<<"$libs" || fail "$run: libpng is not in the report: $libs"
  if grep -qE "$unwanted" <<<"$libs"; then
    fail "$run loads a presenter's library: $(grep -E "$unwanted" <<<"$libs" | tr '\n' ' ')"
  fi
done

# The terminal presenter, started without a terminal, loads its module (and
# so its libraries) before it refuses.
if [[ -e $(dirname "$prog")/glymorph-terminal.so ]]; then
  LD_DEBUG=libs "$prog" --screen=terminal >"$work/out" 2>"$work/terminal.log" </dev/null
  loaded "$work/terminal.log" | grep -q ncurses || fail "the terminal presenter's module did not load"
fi
echo "loaded_libraries_test: ok"
