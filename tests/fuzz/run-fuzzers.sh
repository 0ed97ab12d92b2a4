#!/usr/bin/env bash
# Runs every fuzz harness built into <build folder>/fuzzers: first it
# replays the harness's seeds (the inputs that once went wrong among them)
# and the corpus it has gathered in earlier runs, then it fuzzes it for its
# share of the time left (at most 10 s each), so that the whole run keeps
# within the seconds given. Each harness is fuzzed with inputs up to the
# length of its format (the length it prints with --print-max-len). A
# crash, a sanitizer report, a hang or a huge allocation fails the run; the
# input is kept as an artifact in <build folder>/fuzz-work/<harness>/.
#
#   tests/fuzz/run-fuzzers.sh <build folder> [seconds in all, default 120]
set -euo pipefail

build=${1:?usage: run-fuzzers.sh <build folder> [seconds in all]}
total=${2:-120}
bin="$build/fuzzers"
work="$(cd "$build" && pwd)/fuzz-work"

mapfile -t harnesses < <(find "$bin" -maxdepth 1 -type f -name 'fuzz_*' -perm -u+x 2>/dev/null | sort)
if [ ${#harnesses[@]} -eq 0 ]; then
  echo "run-fuzzers: no harnesses in $bin" >&2
  exit 1
fi
start=$SECONDS

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Hangs, huge allocations and memory use count as failures.
limits=(-timeout=30 -rss_limit_mb=2560 -malloc_limit_mb=1024)

failed=()
for index in "${!harnesses[@]}"; do
  harness=${harnesses[$index]}
  name=$(basename "$harness")
  home="$work/$name/home"
  seeds="$work/$name/seeds"
  corpus="$work/$name/corpus"
  rm -rf "$seeds" "$home"
  mkdir -p "$home" "$corpus"
  run=(env QUOBE_FUZZ_WORK="$home" "$harness")
  # (A harness without seeds of its own ignores the flag and runs once.)
  mkdir -p "$seeds"
  if ! "${run[@]}" --make-seeds="$seeds" -runs=0 >"$work/$name/seeds.log" 2>&1; then
    echo "run-fuzzers: $name could not make its seeds:" >&2
    cat "$work/$name/seeds.log" >&2
    failed+=("$name")
    continue
  fi
  # The length of the harness's format (a harness that declares none: 16,384).
  max_len=$("${run[@]}" --print-max-len -runs=0 2>/dev/null | tail -n 1 || true)
  [[ "$max_len" =~ ^[0-9]+$ ]] || max_len=16384
  echo "== $name: $(ls "$seeds" | wc -l) seeds, $(ls "$corpus" | wc -l) corpus inputs, inputs up to $max_len bytes"
  if ! "${run[@]}" -runs=0 -close_fd_mask=3 "${limits[@]}" -artifact_prefix="$work/$name/" \
       "$corpus" "$seeds" >"$work/$name/replay.log" 2>&1; then
    echo "run-fuzzers: $name failed on its seeds or corpus:" >&2
    tail -n 60 "$work/$name/replay.log" >&2
    failed+=("$name")
    continue
  fi
  # This harness's share of the time left (the replays count too).
  left=$((total - (SECONDS - start)))
  # (libFuzzer takes about a second more than it is given.)
  each=$((left / (${#harnesses[@]} - index) - 1))
  [ "$each" -gt 10 ] && each=10
  [ "$each" -lt 1 ] && each=1
  if ! "${run[@]}" -max_total_time="$each" -max_len="$max_len" -close_fd_mask=3 "${limits[@]}" \
       -artifact_prefix="$work/$name/" "$corpus" "$seeds" >"$work/$name/fuzz.log" 2>&1; then
    echo "run-fuzzers: $name failed while fuzzing:" >&2
    tail -n 60 "$work/$name/fuzz.log" >&2
    failed+=("$name")
    continue
  fi
  echo "   fuzzed ${each} s: $(grep -E '^Done ' "$work/$name/fuzz.log" | tail -n 1)"
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "run-fuzzers: failed: ${failed[*]} (inputs kept in $work)" >&2
  exit 1
fi
echo "run-fuzzers: ${#harnesses[@]} harnesses replayed and fuzzed in $((SECONDS - start)) s"
