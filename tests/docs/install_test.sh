#!/usr/bin/env bash
# make install into a prefix of its own, laid out as Debian lays a program
# out: the program in bin, its presenter modules in lib/glymorph, its help
# library and the sample sets (which --help then names) in share/glymorph,
# each found by the installed program; the manual page (man renders it
# without a warning), the desktop entry (desktop-file-validate passes) and
# its icon (an SVG that rsvg-convert draws), the README with the pages it
# links, and the licence.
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
  if [[ -e $build/$module && ! -s $prefix/lib/glymorph/$module ]]; then
    fail "the presenter module $module is not installed in lib/glymorph"
  fi
done
for file in bin/glymorph share/glymorph/GLYMORPH.HLB share/glymorph/samples/DEMO.SYM \
  share/man/man1/glymorph.1 share/applications/glymorph.desktop \
  share/icons/hicolor/scalable/apps/glymorph.svg share/doc/glymorph/README.md \
  share/doc/glymorph/FONT-LICENSE; do
  [[ -s $prefix/$file ]] || fail "$file is not installed"
done
[[ -z $(find "$prefix/bin" -type f ! -name glymorph) ]] || fail "bin holds more than the program"
for page in $(grep -o 'docs/[A-Za-z0-9_.-]*\.\(md\|png\)' "$prefix/share/doc/glymorph/README.md" | sort -u); do
  [[ -s $prefix/share/doc/glymorph/$page ]] || fail "the README links $page, which is not installed"
done

# The installed program finds its help library: F1 on the banner's main
# menu shows the first help screen, not "Missing help file".
keys=$prefix/keys.txt
printf '<F1><Snap:help><Esc><Esc><Enter>' >"$keys"
(cd "$prefix" && "$prefix/bin/glymorph" --screen=none --keys="$keys" >/dev/null 2>&1)
[[ -s $prefix/help.txt ]] || fail "no snapshot of the help screen"
! grep -q "Missing help file" "$prefix/help.txt" || fail "the installed program has no help library"
grep -q "GLYMORPH" "$prefix/help.txt" || fail "the help screen shows no help"

# ...and its window presenter's module: without a display the module is
# loaded and says it cannot open a window.
if [[ -e $build/glymorph-window.so ]]; then
  said=$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/glymorph" --screen=window 2>&1 </dev/null)
  [[ $said == *"cannot open a window"* ]] ||
    fail "the installed program does not load its window module: $said"
fi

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
