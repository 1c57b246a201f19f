#!/usr/bin/env bash
# Loads libgame.so into a real Java VM, switches the stored sound flag through
# the native entry and checks the settings file the engine wrote.
set -euo pipefail
lib=$(realpath "$1")
src=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
javac -d "$work/classes" "$src/com/kw/platform/Platform.java"
for value in true false; do
  data="$work/data-$value"
  mkdir -p "$data"
  POPRUSH_DATA_DIR="$data" java -cp "$work/classes" com.kw.platform.Platform "$lib" "$value"
  settings="$data/UserDefault.xml"
  if ! grep -A1 '<key>isNeedSound</key>' "$settings" | grep -q "<$value/>"; then
    echo "setMusicOn($value) did not store isNeedSound=$value:" >&2
    cat "$settings" >&2
    exit 1
  fi
  if [ "$(grep -c '<key>' "$settings")" -ne 1 ]; then
    echo "setMusicOn wrote more than the one key:" >&2
    cat "$settings" >&2
    exit 1
  fi
done
echo "libgame.so: setMusicOn stores isNeedSound from a real Java VM"
