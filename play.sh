#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it.
#
# After ./test.sh nothing is compiled twice: the game is built in the build
# folder ./test.sh made ("build"), and only the game's own target. Run
# first, the script makes a build folder of its own ("build-play").
set -euo pipefail
cd "$(dirname "$0")"

tools/install-deps.sh

if [ -f build/CMakeCache.txt ] && [ -f build/build.ninja ]; then
  dir=build
  # The game played is the shipped one: an unconnected seam is logged, not
  # fatal (./test.sh turns the strict check on again; one file depends on it).
  cmake -S . -B "$dir" -DQUOBE_STRICT_SEAMS=OFF >/dev/null
else
  dir=build-play
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUOBE_BUILD_TESTS=OFF -DQUOBE_BUILD_BENCH=OFF \
    -DQUOBE_STRICT_SEAMS=OFF
fi

# Whether the build folder has the game's target (both scripts build with
# Ninja; its list of targets is read without building anything).
has_game_target() {
  # The whole list is read first: grep -q would stop at the first match and
  # leave ninja writing into a closed pipe, which pipefail counts as failure.
  local targets
  targets=$(ninja -C "$dir" -t targets all 2>/dev/null) || return 1
  grep -q '^Quobe: ' <<<"$targets"
}

if has_game_target; then
  cmake --build "$dir" -j "$(nproc)" --target Quobe
  GAME="$dir/Game/Quobe"
  if [ -x "$GAME" ]; then
    exec "$GAME"
  fi
  echo "play.sh: the game's target was built, but $GAME is not there." >&2
  exit 1
fi

echo "play.sh: the build folder $dir has no target for the game (Quobe); remove it and run again." >&2
exit 1
