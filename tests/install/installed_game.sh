#!/usr/bin/env bash
# Installs the player's build in BUILD the way a player gets it and runs the installed game:
#   installed_game.sh tree BUILD VERSION      cmake --install into a scratch root (DESTDIR)
#   installed_game.sh package BUILD VERSION   the Debian packages from CPack, extracted
set -euo pipefail
how=$1
build=$2
version=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Runs the game installed under ROOT (ROOT/usr/bin/poprush) from a folder outside the source
# tree: it must tell its version, play 120 frames headless with the bot and save their
# screenshot, with its assets from ROOT/usr/share/poprush and nowhere else.
run_installed() {
  local root=$1 game=$1/usr/bin/poprush work=$scratch/run
  mkdir -p "$work"
  cd "$work"
  if [ "$("$game" --version)" != "poprush $version" ]; then
    echo "poprush --version says \"$("$game" --version)\", not \"poprush $version\""
    exit 1
  fi
  "$game" --headless --bot --frames 120 --screenshot-dir "$work/shots" --data-dir "$work/data"
  if [ ! -s "$work/shots/frame-000120.png" ]; then
    echo "the installed game saved no screenshot of frame 120"
    exit 1
  fi
  # Without its data folder the program has nothing else to fall back on.
  mv "$root/usr/share/poprush" "$root/usr/share/poprush.away"
  local status=0
  "$game" --headless --frames 1 --data-dir "$work/data" >"$work/away.log" 2>&1 || status=$?
  mv "$root/usr/share/poprush.away" "$root/usr/share/poprush"
  if [ "$status" -ne 2 ] || ! grep -q "share/poprush" "$work/away.log"; then
    echo "without share/poprush the game should stop, saying where it looked; it said ($status):"
    cat "$work/away.log"
    exit 1
  fi
  echo "installed game: version $version, 120 frames headless, assets from share/poprush"
}

# The program, its assets, its menu entry (valid for freedesktop menus) and its icon.
install_tree() {
  local root=$scratch/root
  DESTDIR=$root cmake --install "$build" --prefix /usr >"$scratch/install.log"
  for file in usr/bin/poprush usr/share/poprush/img/all.plist usr/share/poprush/music \
    usr/share/applications/poprush.desktop usr/share/icons/hicolor/128x128/apps/poprush.png; do
    if [ ! -e "$root/$file" ]; then
      echo "cmake --install did not put /$file in place"
      exit 1
    fi
  done
  desktop-file-validate "$root/usr/share/applications/poprush.desktop"
  run_installed "$root"
}

# What the packages hold and depend on, then the game extracted from its package.
debian_package() {
  cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch" >"$scratch/cpack.log"
  local game netfetch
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
    echo "netfetch belongs in a package of its own"
    exit 1
  fi
  # The dependencies come from the libraries the program links.
  local depends
  depends=$(dpkg-deb -f "$game" Depends)
  for library in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libtinyxml2; do
    [[ $depends == *"$library"* ]] || { echo "the game's package does not depend on $library: $depends"; exit 1; }
  done
  dpkg-deb -x "$game" "$scratch/root"
  run_installed "$scratch/root"
}

case "$how" in
  tree) install_tree ;;
  package) debian_package ;;
  *) echo "usage: installed_game.sh tree|package BUILD VERSION" >&2; exit 2 ;;
esac
