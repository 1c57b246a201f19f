#!/usr/bin/env bash
# Configures and builds a player's build in BUILD: tests, benchmarks, fuzzers and the JNI
# library off. Its configure must not even look for GoogleTest, Google Benchmark or a JDK,
# which the trace of every command it ran shows.
# Usage: player_build.sh SOURCE BUILD [cmake arguments...]
set -euo pipefail
src=$1
build=$2
shift 2
mkdir -p "$build"
trace=$build/configure-trace.json
cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DPOPRUSH_BENCHMARKS=OFF -DPOPRUSH_FUZZERS=OFF -DPOPRUSH_JNI=OFF "$@" \
  --trace-format=json-v1 --trace-redirect="$trace" >"$build/configure.log"
looked=$(grep -iE '"cmd":"(find_[a-z]+|include)"' "$trace" |
  grep -iE '"(GTest|GMock|GoogleTest|benchmark|JNI|Java|javac)"' || true)
if [ -n "$looked" ]; then
  echo "the player's build looked for what only tests, benchmarks or the JNI library need:"
  echo "$looked"
  exit 1
fi
cmake --build "$build" --parallel 4
echo "player's build: configured without test tools, game built in $build"
