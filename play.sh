#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it.
set -euo pipefail
cd "$(dirname "$0")"

tools/install-deps.sh

cmake -S . -B build-play -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUOBE_BUILD_TESTS=OFF -DQUOBE_BUILD_BENCH=OFF
cmake --build build-play -j "$(nproc)"

GAME=build-play/Game/Quobe
if [ -x "$GAME" ]; then
  exec "$GAME"
fi
echo "play.sh: the engine is built, but the game itself does not exist yet, so there is nothing to start."
exit 0
