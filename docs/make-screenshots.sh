#!/usr/bin/env bash
# Makes the README's pictures from a headless run of the program on
# samples/DEMO.SYM: the main screen (its cells drawn by the window's frame
# build, window_snapshot_frame) and the Alter screen of symbol 65 (the
# snapshot's own PNG of the graphics screen).
#
# Usage: docs/make-screenshots.sh [BUILD_DIR]   (default: build)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cp "$root/samples/DEMO.SYM" "$work/"
printf '%s' '<Snap:main>A65<Enter><Snap:alter><Esc><Esc><Enter>' >"$work/k.keys"
(cd "$work" && "$build/glymorph" --screen=none --keys=k.keys DEMO.SYM >/dev/null)
"$build/tests/window_snapshot_frame" "$work/main.txt" "$root/docs/main-screen.png"
cp "$work/alter.png" "$root/docs/alter-screen.png"
echo "docs/main-screen.png docs/alter-screen.png"
