#!/usr/bin/env bash
# Makes the README's pictures from headless runs of the program: the banner
# of a start without a set, and on samples/DEMO.SYM the main screen and the
# exit question (their cells drawn by the window's frame build,
# window_snapshot_frame) and the Alter screen of symbol 65 (the snapshot's
# own PNG of the graphics screen).
#
# Usage: docs/make-screenshots.sh [BUILD_DIR]   (default: build)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cp "$root/samples/DEMO.SYM" "$work/"
printf '%s' '<Snap:banner><Esc><Enter>' >"$work/banner.keys"
(cd "$work" && "$build/glymorph" --screen=none --keys=banner.keys >/dev/null)
printf '%s' '<Snap:main><Esc><Snap:exit><Esc>A65<Enter><Snap:alter><Esc><Esc><Enter>' >"$work/k.keys"
(cd "$work" && "$build/glymorph" --screen=none --keys=k.keys DEMO.SYM >/dev/null)
for name in banner main exit; do
  "$build/tests/window_snapshot_frame" "$work/$name.txt" "$root/docs/$name-screen.png"
done
cp "$work/alter.png" "$root/docs/alter-screen.png"
echo "docs/banner-screen.png docs/main-screen.png docs/exit-screen.png docs/alter-screen.png"
