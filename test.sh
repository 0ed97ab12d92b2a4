#!/usr/bin/env bash
# Installs what is missing, checks the layout of the lines changed against
# main (tools/check-format.sh), builds, compiles the game with the build
# options that no other build here turns on, and runs the whole test suite:
# every label (unit, gl, audio, net, e2e), then the unit and audio tests
# again under AddressSanitizer and UndefinedBehaviorSanitizer, a few under
# ThreadSanitizer, and the loaders' fuzz harnesses (built with clang): their
# seeds and corpus replayed, then about two minutes of fuzzing, which runs
# beside the tests (it takes one core) and is reported at the end.
#
# Every build option that adds code is compiled here:
#   QUOBE_BUILD_TESTS, QUOBE_BUILD_BENCH   on in build/ (tests, benchmarks);
#                                          tests off and benchmarks on in
#                                          build-marks/; both off in
#                                          build-e2e/ and build-fuzz/
#   QUOBE_STRICT_SEAMS                     on in build/ and the sanitizer and
#                                          journey builds, off in build-marks/
#   QUOBE_BENCH_MARKS                      on in build-marks/ (the game and
#                                          the benchmarks, compiled and
#                                          linked, not run)
#   QUOBE_SANITIZE, QUOBE_TSAN, QUOBE_FUZZ build-asan/, build-tsan/,
#                                          build-fuzz/
set -euo pipefail
cd "$(dirname "$0")"

tools/install-deps.sh

echo "== layout of the changed lines (.clang-format) =="
tools/check-format.sh

JOBS=$(nproc)
# The compiler cache is told the source root, and not the build folder, so
# that the build folders share what they compile alike (build-e2e/ takes
# every object of build/ but the few that hold the online addresses, and
# build-marks/ the engine's and the shared modules').
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUOBE_STRICT_SEAMS=ON
cmake --build build -j "$JOBS"

. tools/xvfb.sh
start_xvfb

echo "== the loaders' fuzz harnesses (libFuzzer, clang): fuzzed while the tests run =="
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DQUOBE_FUZZ=ON -DQUOBE_BUILD_TESTS=OFF -DQUOBE_BUILD_BENCH=OFF
cmake --build build-fuzz -j "$JOBS" --target quobe_fuzzers
# In a process group of its own, stopped whole (with the display) if a step
# below fails.
setsid tests/fuzz/run-fuzzers.sh build-fuzz 120 >build-fuzz/run-fuzzers.log 2>&1 &
FUZZ_PID=$!
trap '{ kill -- -"$FUZZ_PID"; kill "$XVFB_PID"; } 2>/dev/null || true' EXIT

# The whole-game journey's own build of the game, with its online addresses
# at a port of the test server; the journey builds it again for the port it
# gets, which recompiles only the few files holding the addresses.
tests/e2e/e2e_build.sh . build-e2e 1 "$JOBS"
# The rest of what a build with neither the tests nor the benchmarks makes.
cmake --build build-e2e -j "$JOBS"

# Everything a build without the tests makes: the game and the benchmarks.
echo "== the game and the benchmarks, without the tests, with the benchmark build's time stamps (compiled, not run) =="
cmake -S . -B build-marks -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUOBE_BENCH_MARKS=ON \
  -DQUOBE_STRICT_SEAMS=OFF -DQUOBE_BUILD_TESTS=OFF -DQUOBE_BUILD_BENCH=ON >/dev/null
cmake --build build-marks -j "$JOBS"

echo "== tests that keep the processors busy (unit, gl) =="
ctest --test-dir build --output-on-failure -j "$JOBS" -LE '^(net|audio|e2e)$'
# The end-to-end tests drive the real program at a player's pace, the audio
# tests mix in real time, the online tests wait out their time-outs: they
# run side by side, on processors that the tests above no longer load.
echo "== tests that wait on the clock (net, audio, e2e) =="
ctest --test-dir build --output-on-failure -j "$JOBS" -L '^(net|audio|e2e)$'

echo "== unit and audio tests under AddressSanitizer + UndefinedBehaviorSanitizer =="
# -O1: the sanitizers' own advice, and the long unit tests run twice as
# fast as unoptimised (the tests' own code stays at -O0).
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS_DEBUG="-g -O1" \
  -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DQUOBE_SANITIZE=ON -DQUOBE_STRICT_SEAMS=ON
cmake --build build-asan -j "$JOBS" --target quobe_tests_unit quobe_tests_audio
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The tests that took longest in build/ start first.
mkdir -p build-asan/Testing/Temporary
cp build/Testing/Temporary/CTestCostData.txt build-asan/Testing/Temporary/
ctest --test-dir build-asan -L '^(unit|audio)$' --output-on-failure -j "$JOBS"

echo "== threads, mutexes, the log, the background reader and the music worker under ThreadSanitizer =="
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUOBE_TSAN=ON -DQUOBE_STRICT_SEAMS=ON
cmake --build build-tsan -j "$JOBS" --target test_eng_debug test_eng_thread test_eng_internet_thread test_eng_bgmusic
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
ctest --test-dir build-tsan -R '^(test_eng_debug|test_eng_thread|test_eng_internet_thread|test_eng_bgmusic)$' \
  --output-on-failure -j "$JOBS"

echo "== the loaders' fuzz harnesses: seeds replayed and fuzzed =="
fuzz_status=0
wait "$FUZZ_PID" || fuzz_status=$?
cat build-fuzz/run-fuzzers.log
[ "$fuzz_status" -eq 0 ] || exit "$fuzz_status"

echo "test.sh: all tests passed"
