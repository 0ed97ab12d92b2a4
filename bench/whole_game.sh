#!/usr/bin/env bash
# The whole program's figures: start-up, memory and CPU in play, and the
# play tick's own time, measured on the real game under Xvfb with Mesa's
# software OpenGL. A benchmark, not a test: it prints figures and checks
# nothing.
#
#   bench/whole_game.sh [runs]        (default 5; medians over the runs)
#
# It builds the Release program in build-bench/ with QUOBE_BENCH_MARKS=ON
# (the time stamps the program writes on its standard error stream, see
# Game/Source/BenchMarks.h) and the rules benchmarks beside it, then:
#  1. warm starts: a data folder prepared as a returning player leaves it
#     (settings that need no dialog, a player loaded without a choice) and
#     warmed by one start (the rolling-ball frames made); each run from the
#     program's exec to its first presented frame, its first menu frame
#     (after the splash) and the title menu;
#  2. first starts: an empty data folder each run; the agreement and the
#     settings dialog are answered by xdotool, and the time they wait for
#     the player is taken out;
#  3. play: ARCADE, START, then 30 s of play (the pointer moved and a click
#     every 0.4 s); the process's CPU per presented frame over those 30 s,
#     VmRSS and RssAnon at their end with the share of the GL driver's
#     mappings (/proc/<pid>/smaps), and the play tick's time (mean, worst);
#     then balls launched straight up until the game ends (at most 4 min),
#     and the worst play tick again, the game-over tick included;
#  4. the rules benchmarks of the play tick (bench_game_rules,
#     bench_game_worst_tick) for comparison.
# Environment: QUOBE_BENCH_BUILD (build folder, default build-bench),
# QUOBE_BENCH_KEEP=1 keeps the work folder with every run's marks.
set -euo pipefail

RUNS=${1:-5}
PLAY_SECONDS=30
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${QUOBE_BENCH_BUILD:-$ROOT/build-bench}

for tool in xdotool Xvfb awk; do
  command -v "$tool" >/dev/null || { echo "whole_game.sh: $tool is not installed" >&2; exit 1; }
done

echo "== Building the Release program with the time stamps in $BUILD"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUOBE_BENCH_MARKS=ON >/dev/null
cmake --build "$BUILD" -j4 --target Quobe whole_game_data bench_game_rules bench_game_worst_tick >/dev/null

GAME_DIR=$BUILD/Game
HELPER=$BUILD/bench/whole_game_data
WORK=$(mktemp -d)
GAME_PID=

# shellcheck source=../tools/xvfb.sh
. "$ROOT/tools/xvfb.sh"
start_xvfb
cleanup() {
  if [ -n "$GAME_PID" ]; then kill -KILL "$GAME_PID" 2>/dev/null || true; fi
  if [ "${QUOBE_BENCH_KEEP:-0}" = 1 ]; then echo "Work folder kept: $WORK"; else rm -rf "$WORK"; fi
  kill "$XVFB_PID" 2>/dev/null || true
}
trap cleanup EXIT
export ALSOFT_DRIVERS=null

load() { cut -d' ' -f1-3 /proc/loadavg; }
echo "Machine: $(nproc) cores, load average $(load) (1, 5, 15 min) at the start"
echo "Display $DISPLAY, LIBGL_ALWAYS_SOFTWARE=$LIBGL_ALWAYS_SOFTWARE, LP_NUM_THREADS=$LP_NUM_THREADS"

# ---- Running the program --------------------------------------------------------

# start <data home> <marks file>: the program from its own folder, the
# helper stamping the exec; sets GAME_PID.
start() {
  (cd "$GAME_DIR" && XDG_DATA_HOME="$1" exec "$HELPER" launch ./Quobe) 2>"$2" >/dev/null &
  GAME_PID=$!
}

# stop: SIGTERM (an orderly exit) and the wait.
stop() {
  kill -TERM "$GAME_PID" 2>/dev/null || true
  local i
  for i in $(seq 1 100); do
    kill -0 "$GAME_PID" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$GAME_PID" 2>/dev/null || true
  wait "$GAME_PID" 2>/dev/null || true
  GAME_PID=
}

# wait_mark <marks file> <extended regular expression> <seconds> [count]:
# until that many lines match (default 1).
wait_mark() {
  local i
  for i in $(seq 1 $(($3 * 20))); do
    [ "$(grep -Ec "$2" "$1")" -ge "${4:-1}" ] && return 0
    kill -0 "$GAME_PID" 2>/dev/null || break
    sleep 0.05
  done
  echo "whole_game.sh: no \"$2\" in $1:" >&2
  cat "$1" >&2
  return 1
}

# stamp <marks file> <mark name>: its first time.
stamp() { awk -v m="$2" '$1 == "MARK" && $2 == m { print $3; exit }' "$1"; }

# window_of <title pattern>: the program's visible window of that title.
window_of() { timeout 60 xdotool search --sync --onlyvisible --pid "$GAME_PID" --name "$1" | head -n 1; }

# click <window> <x> <y>: a bare warp is no motion to the program, so the
# pointer is moved there, nudged, then pressed.
click() {
  xdotool mousemove --window "$1" "$2" "$3"
  sleep 0.2
  xdotool mousemove --window "$1" $(($2 + 1)) "$3" mousedown 1
  sleep 0.1
  xdotool mouseup 1
}

# ms <from> <to>: milliseconds between two stamps.
ms() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.0f", (b - a) * 1000 }'; }

# first_frame_cpu <marks file>: the process's CPU time (every thread, from
# the exec) at its first presented frame, in milliseconds.
first_frame_cpu() { awk '$2 == "first_frame" { sub("cpu=", "", $4); printf "%.0f", $4 * 1000; exit }' "$1"; }

# median <numbers...>
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# ---- 1. Warm starts ---------------------------------------------------------------

WARM=$WORK/warm
mkdir -p "$WARM"
"$HELPER" prepare "$WARM"
echo
echo "== Warm starts ($RUNS runs; one start before them makes the rolling-ball frames)"
start "$WARM" "$WORK/warmup.txt"
wait_mark "$WORK/warmup.txt" "screen .* id=SLCT" 60
stop
w_frame=() w_menu=() w_title=() w_main=() w_menu_nosplash=() w_cpu=()
for run in $(seq 1 "$RUNS"); do
  marks=$WORK/warm-$run.txt
  start "$WARM" "$marks"
  wait_mark "$marks" "screen .* id=SLCT" 60
  stop
  launch=$(stamp "$marks" launch)
  w_main+=("$(ms "$launch" "$(stamp "$marks" main)")")
  w_frame+=("$(ms "$launch" "$(stamp "$marks" first_frame)")")
  w_cpu+=("$(first_frame_cpu "$marks")")
  w_menu+=("$(ms "$launch" "$(stamp "$marks" first_menu_frame)")")
  w_title+=("$(ms "$launch" "$(awk '$2 == "screen" && $4 == "id=SLCT" { print $3; exit }' "$marks")")")
  # The splash's own run (first frame to its end) taken out.
  w_menu_nosplash+=("$(awk -v l="$launch" -v f="$(stamp "$marks" first_frame)" -v s="$(stamp "$marks" splash_done)" \
    -v m="$(stamp "$marks" first_menu_frame)" 'BEGIN { printf "%.0f", ((f - l) + (m - s)) * 1000 }')")
  echo "run $run: exec->main ${w_main[-1]} ms, first frame ${w_frame[-1]} ms (process CPU ${w_cpu[-1]} ms)," \
    "first menu frame ${w_menu[-1]} ms" \
    "(${w_menu_nosplash[-1]} ms without the splash), title menu ${w_title[-1]} ms; load $(load)"
done

# ---- 2. First starts with an empty data folder -------------------------------------

echo
echo "== First starts, empty data folder ($RUNS runs; the dialogs' wait for the player taken out)"
f_frame=() f_menu=() f_menu_nosplash=() f_dialog=() f_cpu=()
for run in $(seq 1 "$RUNS"); do
  home=$WORK/first-$run
  mkdir -p "$home"
  marks=$WORK/first-$run.txt
  start "$home" "$marks"
  agreement=$(window_of '^None$')
  xdotool windowfocus --sync "$agreement" key Return
  dialog=$(window_of 'Quobe! - Settings')
  sleep 0.3
  xdotool windowfocus --sync "$dialog" key alt+s
  wait_mark "$marks" "MARK first_menu_frame" 90
  stop
  launch=$(stamp "$marks" launch)
  shown=$(stamp "$marks" dialog_shown)
  closed=$(stamp "$marks" dialog_closed)
  first=$(stamp "$marks" first_frame)
  menu=$(stamp "$marks" first_menu_frame)
  splash=$(stamp "$marks" splash_done)
  f_dialog+=("$(ms "$launch" "$shown")")
  f_cpu+=("$(first_frame_cpu "$marks")")
  f_frame+=("$(awk -v l="$launch" -v a="$shown" -v b="$closed" -v f="$first" 'BEGIN { printf "%.0f", (f - l - (b - a)) * 1000 }')")
  f_menu+=("$(awk -v l="$launch" -v a="$shown" -v b="$closed" -v m="$menu" 'BEGIN { printf "%.0f", (m - l - (b - a)) * 1000 }')")
  f_menu_nosplash+=("$(awk -v l="$launch" -v a="$shown" -v b="$closed" -v f="$first" -v s="$splash" -v m="$menu" \
    'BEGIN { printf "%.0f", ((f - l - (b - a)) + (m - s)) * 1000 }')")
  echo "run $run: dialog shown ${f_dialog[-1]} ms, first frame ${f_frame[-1]} ms (process CPU ${f_cpu[-1]} ms)," \
    "first menu frame ${f_menu[-1]} ms" \
    "(${f_menu_nosplash[-1]} ms without the splash); load $(load)"
done

# ---- 3. Play ------------------------------------------------------------------------

# smaps_driver <pid>: "rss_kb anon_kb" of the GL driver's mappings.
smaps_driver() {
  awk '
    /^[0-9a-f]+-[0-9a-f]+ / { driver = ($6 ~ /libLLVM|swrast|libgallium|mesa|libGLX_mesa|libglapi|_dri\.so|libdrm/) }
    driver && $1 == "Rss:" { rss += $2 }
    driver && $1 == "Anonymous:" { anon += $2 }
    END { printf "%d %d\n", rss, anon }' "/proc/$1/smaps"
}
status_kb() { awk -v k="$2:" '$1 == k { print $2 }' "/proc/$1/status"; }

# second_line <marks file> <after time>: the first "second" line at or after it.
second_line() { awk -v t="$2" '$2 == "second" && $3 >= t { print; exit }' "$1"; }
field() { tr ' ' '\n' <<<"$1" | awk -F= -v k="$2" '$1 == k { print $2 }'; }

echo
echo "== Play: ARCADE, START, ${PLAY_SECONDS} s of an Arcade game ($RUNS runs)"
p_rss=() p_anon=() p_drss=() p_danon=() p_cpu=() p_fps=() p_tmean=() p_tworst=() p_tcmean=() p_tcworst=()
p_over=() p_oworst=() p_ocworst=() p_otick=() p_octick=()
for run in $(seq 1 "$RUNS"); do
  marks=$WORK/play-$run.txt
  # A game ended by the stop is kept for later, and ARCADE would then ask
  # about it: each run plays from a copy of the warm folder.
  home=$WORK/play-$run
  cp -a "$WARM" "$home"
  start "$home" "$marks"
  wait_mark "$marks" "screen .* id=SLCT" 60
  window=$(window_of '^Quobe!$')
  xdotool windowfocus --sync "$window"
  sleep 1.5  # the menus' fade-in
  click "$window" 319 220  # ARCADE
  wait_mark "$marks" "screen .* id=MAIN" 20
  sleep 1.5
  # START (the splash was the first "play"); on a loaded machine a click
  # now and then is lost: up to three.
  for attempt in 1 2 3; do
    click "$window" 570 164
    if wait_mark "$marks" "screen .* id=play" 10 2 2>/dev/null; then break; fi
    [ "$attempt" -lt 3 ] || wait_mark "$marks" "screen .* id=play" 1 2
  done
  sleep 2  # the fade into play
  began=$(awk '{ print $1 }' /proc/uptime)
  t0=$(awk '$2 == "second" { t = $3 } END { print t }' "$marks")
  end=$(awk -v b="$began" -v s="$PLAY_SECONDS" 'BEGIN { print b + s }')
  while awk -v e="$end" '{ exit !($1 < e) }' /proc/uptime; do
    xdotool mousemove --window "$window" $((120 + RANDOM % 400)) 300
    sleep 0.2
    xdotool mousemove --window "$window" $((121 + RANDOM % 400)) 300 click 1
    sleep 0.2
  done
  p_rss+=("$(status_kb "$GAME_PID" VmRSS)")
  p_anon+=("$(status_kb "$GAME_PID" RssAnon)")
  read -r drss danon < <(smaps_driver "$GAME_PID")
  p_drss+=("$drss")
  p_danon+=("$danon")
  sleep 1.1  # the next "second" line
  # On to the game's end, whose tick starts the game-over song: balls
  # launched straight up pile under the grid and end it sooner.
  limit=$(awk -v s=240 '{ print $1 + s }' /proc/uptime)
  while ! grep -q '^MARK game_over' "$marks" && awk -v e="$limit" '{ exit !($1 < e) }' /proc/uptime; do
    xdotool mousemove --window "$window" 320 150
    sleep 0.1
    xdotool mousemove --window "$window" 321 150 click 1
    sleep 0.15
  done
  sleep 1.5  # a few frames of the game-over screen
  stop
  # The CPU per frame of play itself: up to the game's end when it ends
  # within the 30 s (the game-over screen is drawn differently).
  first_line=$(second_line "$marks" "$t0")
  over=$(stamp "$marks" game_over)
  last_line=$(awk -v t="$t0" -v s="$PLAY_SECONDS" -v o="${over:-0}" '
    BEGIN { end = (o > t && o < t + s) ? o : t + s + 1.5 }
    $2 == "second" && $3 > t && $3 <= end { l = $0 }
    END { print l }' "$marks")
  frames=$(($(field "$last_line" frames) - $(field "$first_line" frames)))
  cpu=$(awk -v a="$(field "$first_line" cpu)" -v b="$(field "$last_line" cpu)" 'BEGIN { print b - a }')
  wall=$(awk -v a="$(awk '{ print $3 }' <<<"$first_line")" -v b="$(awk '{ print $3 }' <<<"$last_line")" 'BEGIN { print b - a }')
  p_cpu+=("$(awk -v c="$cpu" -v f="$frames" 'BEGIN { printf "%.2f", c / f * 1000 }')")
  p_fps+=("$(awk -v w="$wall" -v f="$frames" 'BEGIN { printf "%.1f", f / w }')")
  # The tick over the measured time, and to the end (the game over).
  p_tmean+=("$(field "$last_line" tick_mean_us)")
  p_tworst+=("$(field "$last_line" tick_worst_us)")
  p_tcmean+=("$(field "$last_line" tick_cpu_mean_us)")
  p_tcworst+=("$(field "$last_line" tick_cpu_worst_us)")
  exit_line=$(awk '$2 == "exit"' "$marks")
  echo "run $run: VmRSS ${p_rss[-1]} kB, RssAnon ${p_anon[-1]} kB (driver mappings: Rss ${drss} kB, anonymous ${danon} kB);" \
    "CPU ${p_cpu[-1]} ms/frame at ${p_fps[-1]} frames/s over ${wall} s;" \
    "tick $(field "$last_line" ticks) ticks, mean ${p_tmean[-1]} us, worst ${p_tworst[-1]} us" \
    "(thread CPU: ${p_tcmean[-1]} us, ${p_tcworst[-1]} us); load $(load)"
  if [ -n "$over" ]; then
    p_over+=(1)
    p_oworst+=("$(field "$exit_line" tick_worst_us)")
    p_ocworst+=("$(field "$exit_line" tick_cpu_worst_us)")
    over_tick=$(awk '$2 == "game_over_tick" { print; exit }' "$marks")
    p_otick+=("$(field "$over_tick" us)")
    p_octick+=("$(field "$over_tick" cpu_us)")
    echo "  to the game's end: $(field "$exit_line" ticks) ticks, worst ${p_oworst[-1]} us" \
      "(thread CPU ${p_ocworst[-1]} us), the game-over tick included;" \
      "the game-over tick ${p_otick[-1]} us (thread CPU ${p_octick[-1]} us)"
  else
    echo "  the game did not end within 4 minutes: no game-over tick measured"
  fi
  awk '$2 == "slow_tick" { print "  play tick over 1 ms:", $4, $5, $6 }' "$marks"
  if [ -n "$over" ] && awk -v a="$t0" -v b="$over" -v s="$PLAY_SECONDS" 'BEGIN { exit !(b - a < s) }'; then
    echo "  the game ended $(awk -v a="$t0" -v b="$over" 'BEGIN { printf "%.1f", b - a }') s into the measured time;" \
      "the CPU per frame is taken up to then"
  fi
done

# ---- 4. The rules benchmarks ----------------------------------------------------------

echo
echo "== The rules benchmarks of the play tick, for comparison"
"$BUILD/bench/bench_game_rules" 2>&1 | tail -n 20 || true
"$BUILD/bench/bench_game_worst_tick" 2>&1 | tail -n 20 || true

# ---- Figures --------------------------------------------------------------------------

echo
echo "== Figures (medians of $RUNS runs; load average $(load) at the end)"
printf '%-58s %12s  %s\n' "figure" "median" "goal"
row() { printf '%-58s %12s  %s\n' "$1" "$2" "$3"; }
row "warm: exec to main (dynamic loading)" "$(median "${w_main[@]}") ms" "-"
row "warm: exec to first presented frame" "$(median "${w_frame[@]}") ms" "<= 500 ms"
row "warm: process CPU at the first presented frame" "$(median "${w_cpu[@]}") ms" "-"
row "warm: exec to first menu frame (after the splash)" "$(median "${w_menu[@]}") ms" "<= 1000 ms"
row "warm: the same without the splash's own run" "$(median "${w_menu_nosplash[@]}") ms" "<= 1000 ms"
row "warm: exec to the title menu's first frame" "$(median "${w_title[@]}") ms" "-"
row "first start: exec to the settings dialog" "$(median "${f_dialog[@]}") ms" "-"
row "first start: exec to first presented frame (no dialog wait)" "$(median "${f_frame[@]}") ms" "<= 500 ms"
row "first start: process CPU at the first presented frame" "$(median "${f_cpu[@]}") ms" "-"
row "first start: exec to first menu frame (no dialog wait)" "$(median "${f_menu[@]}") ms" "<= 1000 ms"
row "first start: the same without the splash's own run" "$(median "${f_menu_nosplash[@]}") ms" "<= 1000 ms"
row "play ${PLAY_SECONDS} s: VmRSS" "$(median "${p_rss[@]}") kB" "-"
row "play ${PLAY_SECONDS} s: RssAnon" "$(median "${p_anon[@]}") kB" "<= 40960 kB"
row "play ${PLAY_SECONDS} s: GL driver mappings' Rss" "$(median "${p_drss[@]}") kB" "-"
row "play ${PLAY_SECONDS} s: GL driver mappings' anonymous" "$(median "${p_danon[@]}") kB" "-"
row "play: process CPU per presented frame (before game over)" "$(median "${p_cpu[@]}") ms" "-"
row "play: frames presented per second" "$(median "${p_fps[@]}")" "-"
row "play tick: mean (wall)" "$(median "${p_tmean[@]}") us" "<= 20 us"
row "play tick: worst (wall)" "$(median "${p_tworst[@]}") us" "<= 1000 us"
row "play tick: mean (thread CPU)" "$(median "${p_tcmean[@]}") us" "<= 20 us"
row "play tick: worst (thread CPU)" "$(median "${p_tcworst[@]}") us" "<= 1000 us"
if [ "${#p_over[@]}" -gt 0 ]; then
  row "play tick: worst (wall), to game over (${#p_over[@]} of $RUNS runs)" "$(median "${p_oworst[@]}") us" "<= 1000 us"
  row "play tick: worst (thread CPU), to game over" "$(median "${p_ocworst[@]}") us" "<= 1000 us"
  row "the game-over tick (wall)" "$(median "${p_otick[@]}") us" "<= 1000 us"
  row "the game-over tick (thread CPU)" "$(median "${p_octick[@]}") us" "<= 1000 us"
fi
