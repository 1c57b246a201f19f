#!/usr/bin/env bash
# Runs the game installed under ROOT (ROOT/usr/bin/poprush) from a scratch folder outside
# the source tree: it must tell its version, play 120 frames headless with the bot and save
# their screenshot, with its assets from ROOT/usr/share/poprush and nowhere else.
# Usage: run_installed.sh ROOT VERSION
set -euo pipefail
root=$1
version=$2
game=$root/usr/bin/poprush
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

if [ "$("$game" --version)" != "poprush $version" ]; then
  echo "poprush --version says \"$("$game" --version)\", not \"poprush $version\""
  exit 1
fi
"$game" --headless --bot --frames 120 --screenshot-dir "$work/shots" --data-dir "$work/data"
if [ ! -s "$work/shots/frame-000120.png" ]; then
  echo "the installed game saved no screenshot of frame 120:"
  ls -l "$work/shots" || true
  exit 1
fi

# Without its data folder the program has nothing else to fall back on.
mv "$root/usr/share/poprush" "$root/usr/share/poprush.away"
status=0
"$game" --headless --frames 1 --data-dir "$work/data" >"$work/away.log" 2>&1 || status=$?
mv "$root/usr/share/poprush.away" "$root/usr/share/poprush"
if [ "$status" -ne 2 ] || ! grep -q "share/poprush" "$work/away.log"; then
  echo "without share/poprush the game should stop, saying where it looked; it said ($status):"
  cat "$work/away.log"
  exit 1
fi
echo "installed game in $root: version $version, 120 frames headless, assets from share/poprush"
