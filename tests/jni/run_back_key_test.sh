#!/usr/bin/env bash
# Plays the game inside a real Java VM through the test's twin of libgame.so (argument 1):
# the back key reaches the app's Java part from the mode choice only, also from a thread
# that native code starts; without that part, or without its exitGame(), the app logs
# the failure and keeps running.
set -euo pipefail
lib=$(realpath "$1")
src=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
app=$src/com/kw/platform
javac -d "$work/launcher" "$src/AppLauncher.java"
javac -d "$work/app" "$app"/{Platform,GameDriver,Checks,BackKeyTest,MissingBridgeTest}.java
javac -d "$work/no-bridge" "$app"/{GameDriver,Checks,MissingBridgeTest}.java
cp -r "$work/no-bridge" "$work/no-exit"
javac -d "$work/no-exit" "$src/without_exit/com/kw/platform/Platform.java"
run() {
  java -cp "$work/launcher" AppLauncher "$@"
}
run "$work/app" com.kw.platform.BackKeyTest "$lib"
run "$work/no-bridge" com.kw.platform.MissingBridgeTest "$lib"
run "$work/no-exit" com.kw.platform.MissingBridgeTest "$lib"
