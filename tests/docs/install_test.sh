#!/usr/bin/env bash
# make install into a prefix of its own: the program with its help library,
# the sample sets (which --help then names), the manual page (man renders it
# without a warning), the desktop entry (desktop-file-validate passes) and
# its icon (an SVG that rsvg-convert draws), the README and the licence.
#
# Usage: install_test.sh BUILD_DIR
set -u
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() {
  echo "install_test: FAIL: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"
for module in glymorph-terminal.so glymorph-window.so; do
  if [[ -e $build/$module && ! -s $prefix/bin/$module ]]; then
    fail "the presenter module $module is not installed beside the program"
  fi
done
for file in bin/glymorph bin/GLYMORPH.HLB share/glymorph/samples/DEMO.SYM \
  share/man/man1/glymorph.1 share/applications/glymorph.desktop \
  share/icons/hicolor/scalable/apps/glymorph.svg share/doc/glymorph/README.md \
  share/doc/glymorph/FONT-LICENSE; do
  [[ -s $prefix/$file ]] || fail "$file is not installed"
done

"$prefix/bin/glymorph" --help | grep -qF "Sample sets: $prefix/share/glymorph/samples" ||
  fail "--help does not say where the sample sets are"

command -v man >/dev/null || fail "man is missing (Debian: man-db)"
warnings=$(MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/glymorph.1" 2>&1 >/dev/null)
[[ -z $warnings ]] || fail "man warns: $warnings"
MANWIDTH=80 man -l "$prefix/share/man/man1/glymorph.1" 2>/dev/null | grep -q -- "--import=FILE" ||
  fail "the manual page does not render"

command -v desktop-file-validate >/dev/null ||
  fail "desktop-file-validate is missing (Debian: desktop-file-utils)"
desktop-file-validate "$prefix/share/applications/glymorph.desktop" ||
  fail "the desktop entry does not validate"
grep -qx "Icon=glymorph" "$prefix/share/applications/glymorph.desktop" || fail "no icon named"

command -v rsvg-convert >/dev/null || fail "rsvg-convert is missing (Debian: librsvg2-bin)"
rsvg-convert -w 48 "$prefix/share/icons/hicolor/scalable/apps/glymorph.svg" -o "$prefix/icon.png" ||
  fail "the icon does not render"
echo "install_test: ok"
