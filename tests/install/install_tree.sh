#!/usr/bin/env bash
# Installs the player's build in BUILD into a scratch root with DESTDIR, checks the layout
# and the menu entry, and runs the installed game.
# Usage: install_tree.sh BUILD VERSION
set -euo pipefail
build=$1
version=$2
here=$(dirname "$(realpath "$0")")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

DESTDIR=$scratch/root cmake --install "$build" --prefix /usr >"$scratch/install.log"
for file in usr/bin/poprush usr/share/poprush/img/all.plist usr/share/poprush/music \
  usr/share/applications/poprush.desktop usr/share/icons/hicolor/128x128/apps/poprush.png; do
  if [ ! -e "$scratch/root/$file" ]; then
    echo "cmake --install did not put /$file in place"
    exit 1
  fi
done
desktop-file-validate "$scratch/root/usr/share/applications/poprush.desktop"
"$here/run_installed.sh" "$scratch/root" "$version"
