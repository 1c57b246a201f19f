#!/usr/bin/env bash
# Builds the Debian packages of the player's build in BUILD with CPack, checks what they
# hold and what they depend on, and runs the game from the extracted package.
# Usage: debian_package.sh BUILD VERSION
set -euo pipefail
build=$1
version=$2
here=$(dirname "$(realpath "$0")")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch" >"$scratch/cpack.log"
game=$(echo "$scratch"/poprush_"$version"_*.deb)
netfetch=$(echo "$scratch"/poprush-netfetch_"$version"_*.deb)
for deb in "$game" "$netfetch"; do
  [ -f "$deb" ] || { echo "cpack made no $(basename "$deb")"; ls "$scratch"; exit 1; }
done

dpkg-deb -c "$game" | awk '{print $NF}' >"$scratch/game.list"
for file in ./usr/bin/poprush ./usr/share/poprush/img/all.plist \
  ./usr/share/applications/poprush.desktop ./usr/share/icons/hicolor/128x128/apps/poprush.png; do
  grep -qxF "$file" "$scratch/game.list" || { echo "the game's package has no $file"; exit 1; }
done
if grep -q netfetch "$scratch/game.list" || ! dpkg-deb -c "$netfetch" | grep -q ' ./usr/bin/netfetch$'; then
  echo "netfetch belongs in its own package"
  exit 1
fi
# The dependencies come from the libraries the program links.
depends=$(dpkg-deb -f "$game" Depends)
for library in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libtinyxml2; do
  [[ $depends == *"$library"* ]] || { echo "the game's package does not depend on $library: $depends"; exit 1; }
done

dpkg-deb -x "$game" "$scratch/root"
"$here/run_installed.sh" "$scratch/root" "$version"
