#!/usr/bin/env bash
# Configures and builds the game in the journey's own build folder, with
# every online service's base address at one port of 127.0.0.1.
#
#   tests/e2e/e2e_build.sh SOURCE_DIR BUILD_DIR PORT [JOBS]
#
# The addresses sit in one generated header that few files include, and
# ccache is told the source root and not to hash the build folder, so a
# build for another port (or from a clone in another folder) recompiles only
# those files, and the first build takes the objects of the build folder
# build/ (./test.sh compiles that one in the same way).
set -euo pipefail
source_dir=$(cd "$1" && pwd)
build_dir=$2
port=$3
jobs=${4:-4}
base="http://127.0.0.1:$port"
export CCACHE_BASEDIR="$source_dir" CCACHE_NOHASHDIR=1
cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUOBE_BUILD_TESTS=OFF -DQUOBE_BUILD_BENCH=OFF -DQUOBE_STRICT_SEAMS=ON \
  -DQUOBE_SCORE_BASE="$base" -DQUOBE_PUZZLE_BASE="$base" -DQUOBE_UPDATE_BASE="$base" \
  -DQUOBE_PRODUCT_PAGE="$base/quobe/index.html" -DQUOBE_DOWNLOADS_BASE="$base/files/" \
  --no-warn-unused-cli >/dev/null
cmake --build "$build_dir" -j "$jobs" --target Quobe
