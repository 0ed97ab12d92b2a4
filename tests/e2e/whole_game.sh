#!/usr/bin/env bash
# The whole game end to end, as a player meets it, on the test display.
#
#   tests/e2e/whole_game.sh SOURCE_DIR E2E_BUILD_DIR SERVER PROBE ARTEFACTS
#
# It starts the test HTTP server program (port of the system's choosing)
# with the replies the journey needs, builds the game in E2E_BUILD_DIR with
# every online service at that port, and drives the real program with
# xdotool in a fresh data folder and home with a Desktop:
#   1. the weekly update check, the settings dialog, the splash;
#   2. a new player: name, country, Continue; the player's file;
#   3. an arcade game to its end, the online rows, the local score, SUBMIT;
#   4. a game kept for later and taken up again;
#   5. a puzzle of one's own: created, designed, tested, listed and saved;
#   6. options and controls changed, kept over a restart; Ctrl+Q.
# Every step is checked from the window's pixels (PROBE), the files
# written, the server's recorded requests and the log. The screenshots
# stay in ARTEFACTS.
set -uo pipefail

source_dir=$(cd "$1" && pwd)
e2e_build=$2
server=$3
probe=$4
artefacts=$5
here=$(cd "$(dirname "$0")" && pwd)

started=$(date +%s)
rm -rf "$artefacts"
mkdir -p "$artefacts"
run=$(mktemp -d)
home="$run/home"
data="$run/data"
folder="$data/BrenkGames/Quobe"
log="$folder/LogFile.txt"
record="$artefacts/requests.txt"
output="$artefacts/game-output.txt"
mkdir -p "$home/Desktop" "$home/.config" "$home/.cache" "$data"
printf 'XDG_DESKTOP_DIR="$HOME/Desktop"\n' >"$home/.config/user-dirs.dirs"
export HOME="$home" XDG_DATA_HOME="$data" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache"
export ALSOFT_DRIVERS=null
unset http_proxy https_proxy all_proxy no_proxy HTTP_PROXY HTTPS_PROXY ALL_PROXY NO_PROXY

game_pid=""
server_pid=""
window=""
player="E2E PLAYER"

cleanup() {
  if [ -n "$game_pid" ] && kill -0 "$game_pid" 2>/dev/null; then kill -9 "$game_pid" 2>/dev/null; fi
  if [ -n "$server_pid" ]; then
    exec 7>&- 2>/dev/null
    kill "$server_pid" 2>/dev/null
    # A server that has not stopped 10 s after SIGTERM is killed.
    local i
    for i in $(seq 1 100); do
      kill -0 "$server_pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -9 "$server_pid" 2>/dev/null
    wait "$server_pid" 2>/dev/null
  fi
  [ -f "$log" ] && cp "$log" "$artefacts/LogFile.txt"
  rm -rf "$run"
}
trap cleanup EXIT

note() { echo "[$(($(date +%s) - started))s] $*"; }

shot() {
  [ -n "$window" ] && "$probe" shot "$window" "$artefacts/$1.ppm" 2>/dev/null
  return 0
}

fail() {
  echo "whole_game: FAILED: $*" >&2
  shot "failure"
  [ -f "$log" ] && { echo "--- log (last lines)" >&2; tail -n 40 "$log" >&2; }
  [ -f "$output" ] && { echo "--- program output (last lines)" >&2; tail -n 20 "$output" >&2; }
  exit 1
}

# ---- Driving: the fixture's lessons (a click is a move, a nudge and the
# press; Escape in play is read as held, so it is held 0.3 s).
click() {
  xdotool mousemove --window "$window" "$1" "$2" || fail "mousemove"
  sleep 0.2
  xdotool mousemove --window "$window" $(($1 + 1)) "$2" mousedown 1 || fail "mousedown"
  sleep 0.1
  xdotool mouseup 1 || fail "mouseup"
}
# Clicks the centre of "X,Y,W,H".
click_rect() {
  local x y w h
  IFS=, read -r x y w h <<<"$1"
  click $((x + w / 2)) $((y + h / 2))
}
key() { xdotool key --delay 60 --window "$window" "$@" || fail "key $*"; }
hold_key() {
  xdotool keydown --window "$window" "$1" && sleep 0.3 && xdotool keyup --window "$window" "$1" || fail "hold $1"
}
# A key held a moment: the game reads the keyboard once a frame (the editor
# its digits, play its space), and a tap whose press and release come
# within one frame, as on a busy machine, is not seen.
press() { xdotool keydown --window "$window" "$1" && sleep 0.15 && xdotool keyup --window "$window" "$1" && sleep 0.1 || fail "press $1"; }
type_text() { xdotool type --delay 80 --window "$window" "$1" || fail "type"; }

# ---- Reading the window.
# shows SECONDS TEST...: the window shows all TESTs within SECONDS.
shows() {
  local seconds=$1
  shift
  "$probe" wait "$seconds" "$window" "$@"
}
look() { "$probe" look "$window" ${1//,/ }; }
bright_width() { "$probe" bright "$window" ${1//,/ } "$2"; }
sign() { "$probe" sign "$window" ${1//,/ } "$2"; }
# go RECT SECONDS MESSAGE TEST...: clicks the button at RECT until the
# window shows every TEST; a click that comes while the screen is still
# fading in is not taken, so it is given three times at most. With FROM set
# to the tests of the screen clicked on, it is given again only while that
# screen still shows: a click that was taken, but whose screen is slow to
# come, would otherwise press the next screen's button at that place (the
# pause screen's CONTINUE GAME LATER lies where the title menu's PUZZLE
# does). FROM is emptied by every go.
FROM=()
go() {
  local rect=$1 seconds=$2 message=$3 attempt
  local from=("${FROM[@]}")
  FROM=()
  shift 3
  for attempt in 1 2 3; do
    if [ $attempt -eq 1 ] || [ ${#from[@]} -eq 0 ] || "$probe" is "$window" "${from[@]}"; then
      click_rect "$rect"
    fi
    shows "$(awk -v s="$seconds" 'BEGIN { print s / 3 }')" "$@" && return 0
  done
  fail "$message"
}
game_running() { kill -0 "$game_pid" 2>/dev/null; }

# Rectangles of the screens' controls in the 640 x 480 layout.
# Start screen, new player, country list.
R_NEW_PLAYER=15,430,120,35
R_EXIT_GAME=505,430,120,35
R_CONTINUE=215,430,210,35
R_NAME_FIELD=210,200,220,35
R_COUNTRY_FIELD=210,275,220,35
R_NEW_CONTINUE=245,430,150,35
R_BACK=535,430,90,35
R_COUNTRY_CONTINUE=250,425,140,35
R_COUNTRY_NOTE=100,385,440,20
R_OTHER_COUNTRY_ROW=200,355,240,12
# Title menu.
R_TITLE_PLAYER=210,90,221,33
R_ARCADE=209,195,221,51
R_MY_PUZZLES=209,360,221,51
R_TITLE_OPTIONS=525,430,110,45
R_TITLE_EXIT=5,430,110,45
# Set-up screen.
R_START=520,125,100,78
R_CREATE=170,185,95,25
R_MY_PUZZLE_CHOICE=280,152,80,22
R_ONLINE=540,240,85,22
R_RANGE=540,265,85,22
R_SUBMIT=540,390,85,22
R_SCORES_HEADER=20,246,500,12
R_FIRST_ROW=20,262,500,14
R_SECOND_ROW=20,282,500,14
# The online rows' platform icons and flags.
R_FIRST_ICON=205,262,18,15
R_FIRST_FLAG=240,261,23,17
R_SECOND_ICON=205,282,18,15
R_SECOND_FLAG=240,281,23,17
R_SETUP_BACK=0,430,130,45
# Play.
R_MENU=575,4,60,30
R_MENU_FRAME=576,5,58,1
R_MENU_INSIDE=580,7,50,3
R_AUTO_SUBMIT_NO=324,241,50,26
R_NOTE_OK=294,250,50,24
# The note's plain box across the score box's top.
R_NOTE_BOX=30,198,580,6
# Pause screen.
R_RESUME=262,187,115,105
R_SAVE=204,305,232,48
R_PAUSE_OPTIONS=505,430,130,45
R_QUIT_TEXT=252,378,137,30
# Puzzle properties.
R_DESIGN=216,430,208,45
R_TEST=0,430,130,45
R_QUIT=510,430,130,45
R_PUZZLE_NAME=420,72,181,22
R_FIELD_TOP=60,0,520,80
# Black on the properties, the field's border in the editor and in play.
R_PROPS_BLACK=10,100,90,20
# Options and controls.
R_GAME_SOUNDS_VOL=339,267,97,13
R_GAME_SOUNDS_VALUE=370,266,30,14
R_GAME_SOUNDS_LESS=340,267,12,12
R_CONTROLS=335,330,160,24
R_OPTIONS_BACK=505,430,130,45
R_SENSITIVITY=330,155,80,20
R_SENSITIVITY_VALUE=355,156,30,17
R_SENSITIVITY_MORE=396,158,12,14
R_CONTROLS_BACK=510,430,130,45

START_SCREEN=("drawn:$R_NEW_PLAYER" "drawn:$R_EXIT_GAME" "spread<20:$R_TITLE_PLAYER")
NEW_PLAYER=("drawn:$R_NAME_FIELD" "drawn:$R_COUNTRY_FIELD" "drawn:$R_BACK")
COUNTRY_LIST=("drawn:$R_COUNTRY_NOTE" "drawn:$R_COUNTRY_CONTINUE" "spread<20:$R_BACK")
TITLE_MENU=("drawn:$R_ARCADE" "drawn:$R_TITLE_PLAYER" "mean>50:$R_TITLE_EXIT" "drawn:$R_TITLE_EXIT")
SET_UP=("mean>80:$R_START" "spread>40:$R_START" "spread>20:$R_SCORES_HEADER" "mean<60:$R_MENU_FRAME")
PLAYING=("mean>60:$R_MENU_FRAME")
GAME_OVER=("mean>180:$R_MENU_FRAME" "spread<5:$R_MENU_INSIDE")
PAUSE=("drawn:$R_SAVE" "drawn:$R_PAUSE_OPTIONS" "spread<10:$R_TITLE_EXIT" "mean<60:$R_MENU_FRAME")
PUZZLE_PROPS=("drawn:$R_DESIGN" "drawn:$R_TEST" "drawn:$R_QUIT" "drawn:$R_PUZZLE_NAME" "mean<10:$R_PROPS_BLACK")
MY_PUZZLES_SET_UP=("spread>30:$R_START" "drawn:$R_CREATE" "drawn:$R_SETUP_BACK" "mean<60:$R_MENU_FRAME")
OPTIONS=("drawn:$R_GAME_SOUNDS_VOL" "drawn:$R_CONTROLS" "drawn:$R_OPTIONS_BACK")
CONTROLS=("drawn:$R_SENSITIVITY" "drawn:$R_CONTROLS_BACK" "spread<20:$R_CONTROLS")

# ---- The server: the update check finds nothing new, the score lists
# hold two rows, a submission is accepted and recorded decoded.
score_rows='Y \n125000 3 12 0 7 ROW_ONE GB - 2026-12-01 L\n98000 2 9 0 8 ROW_TWO DE - 2026-12-02 W\n'
coproc SERVER {
  exec "$server" --record "$record" --submission-key "${QUOBE_E2E_SUBMISSION_KEY:-QUOBE_2420}" \
    --reply /cgi-bin/common/updater/CheckVersionV2.cgi 200 'You have the latest version.\n' \
    --reply /cgi-bin/common/scores/Scores.fcgi 200 "$score_rows" \
    --reply-post /cgi-bin/common/scores/Scores.fcgi 200 ' A\n' \
    --reply /cgi-bin/quobe/puzzles/SendPuzzle.cgi 200 ' Y THANK YOU' 2>"$artefacts/server.txt"
}
server_pid=$SERVER_PID
exec 7>&"${SERVER[1]}"
port=""
read -r -t 10 word port <&"${SERVER[0]}" || true
[ "$word" = "PORT" ] && [ -n "$port" ] || fail "the test server printed no port"
note "test server on port $port"

# ---- The game, built for that port (only the few files that hold the
# addresses are compiled again).
"$here/e2e_build.sh" "$source_dir" "$e2e_build" "$port" >"$artefacts/build.txt" 2>&1 ||
  { tail -n 30 "$artefacts/build.txt" >&2; fail "building the game"; }
note "game built"
game_dir="$e2e_build/Game"
[ -x "$game_dir/Quobe" ] || fail "no game program in $game_dir"

start_game() {
  # A British player: the country list opens on the local country.
  (cd "$game_dir" && unset LC_ALL LC_MESSAGES && LANG=en_GB.UTF-8 exec ./Quobe) >>"$output" 2>&1 &
  game_pid=$!
}

# The game's window: the one of 640 x 480 named "Quobe!".
find_game_window() {
  local w end=$(($(date +%s) + 60))
  window=""
  while [ -z "$window" ]; do
    for w in $(xdotool search --onlyvisible --pid "$game_pid" --name "^Quobe!$" 2>/dev/null); do
      xdotool getwindowgeometry --shell "$w" >>"$artefacts/windows.txt" 2>/dev/null
      if xdotool getwindowgeometry --shell "$w" 2>/dev/null | grep -q "^WIDTH=640$"; then window=$w; fi
    done
    [ -n "$window" ] && break
    game_running || fail "the game ended before its window showed"
    [ "$(date +%s)" -lt "$end" ] || fail "no game window"
    sleep 0.1
  done
  xdotool windowfocus --sync "$window" || fail "focus"
}

wait_game_end() {
  local i
  for i in $(seq 1 300); do
    game_running || break
    sleep 0.1
  done
  game_running && fail "the game did not end"
  wait "$game_pid"
  local status=$?
  game_pid=""
  return $status
}

# ======== 1. The weekly check, the settings dialog, the splash.
note "1. weekly check, settings dialog, splash"
start_game
# The check's small window (400 x 90) says there is no new version: its
# text is drawn wider than "Checking for updates ..." or "Check Failed.".
checked=""
end=$(($(date +%s) + 30))
while [ -z "$checked" ] && [ "$(date +%s)" -lt "$end" ] && game_running; do
  for w in $(xdotool search --onlyvisible --pid "$game_pid" 2>/dev/null); do
    if xdotool getwindowgeometry --shell "$w" 2>/dev/null | grep -q '^WIDTH=400$'; then
      width=$("$probe" dark "$w" 0 22 400 20 100 2>/dev/null || echo 0)
      if [ "${width:-0}" -gt 200 ]; then
        checked=$w
        "$probe" shot "$w" "$artefacts/1-update-check.ppm"
      fi
    fi
  done
  sleep 0.1
done
[ -n "$checked" ] || fail "no \"No new version exists at this time.\" window"
grep -q '^GET /cgi-bin/common/updater/CheckVersionV2.cgi?platform=Linux&program=Quobe&.*version=2.420$' "$record" ||
  fail "the server saw no update check"

# A first start asks to agree to the terms of use ("I Agree" is the
# default button), headed by the game's name (no game window exists yet),
# over the settings dialog, which Alt+S leaves with Start.
agreement=$(timeout 60 xdotool search --sync --onlyvisible --name '^Quobe!$' | head -n 1)
[ -n "$agreement" ] || fail "no terms of use to agree to"
sleep 0.5
"$probe" shot "$agreement" "$artefacts/1-terms.ppm"
xdotool windowfocus --sync "$agreement" key Return || fail "agreeing"
dialog=""
end=$(($(date +%s) + 30))
while [ -z "$dialog" ] && [ "$(date +%s)" -lt "$end" ]; do
  dialog=$(xdotool search --onlyvisible --name '^Quobe! - Settings$' 2>/dev/null | head -n 1)
  xdotool search --onlyvisible --name '^Quobe!$' >/dev/null 2>&1 && dialog=""
  sleep 0.2
done
[ -n "$dialog" ] || fail "no settings dialog"
sleep 0.5
"$probe" shot "$dialog" "$artefacts/1-settings-dialog.ppm"
xdotool windowfocus --sync "$dialog" key alt+s || fail "Alt+S"
find_game_window
shot "1-splash"
shows 90 "${START_SCREEN[@]}" || fail "the start screen did not show after the splash"
sleep 1.5
shot "1-start-screen"
[ -f "$folder/Resolution.dat" ] || fail "the settings were not written"

# ======== 2. A new player.
note "2. new player"
go "$R_NEW_PLAYER" 20 "New Player did not open the new-player screen" "${NEW_PLAYER[@]}"
sleep 1
click_rect "$R_NAME_FIELD"
sleep 1
key End $(printf 'BackSpace %.0s' $(seq 1 20))
type_text "$player"
sleep 0.5
key Return
sleep 1
shot "2-named"
go "$R_COUNTRY_FIELD" 20 "Country did not open the list" "${COUNTRY_LIST[@]}"
sleep 1
click_rect "$R_OTHER_COUNTRY_ROW"
sleep 0.5
shot "2-country"
go "$R_COUNTRY_CONTINUE" 20 "Continue did not lead back to the new player" "${NEW_PLAYER[@]}"
sleep 1
go "$R_NEW_CONTINUE" 30 "Continue did not lead to the title menu" "${TITLE_MENU[@]}"
sleep 1.5
shot "2-title-menu"
# "Player: E2E PLAYER": the line is wider than "Player: " alone.
[ "$(bright_width "$R_TITLE_PLAYER" 200)" -gt 120 ] || fail "the title menu names no player"
player_file="$folder/Users/$player.usr"
[ -f "$player_file" ] || fail "no player file $player_file"

step3() {
# ======== 3. An arcade game, the score lists, SUBMIT.
note "3. arcade game and scores"
FROM=("${TITLE_MENU[@]}")
go "$R_ARCADE" 30 "ARCADE did not lead to the set-up screen" "${SET_UP[@]}"
# The box opens on the online list: the server's rows, each with a flag
# and a platform icon.
shows 20 "drawn:$R_FIRST_ROW" "drawn:$R_SECOND_ROW" || fail "the online list shows no rows"
shows 5 "drawn:$R_FIRST_ICON" "drawn:$R_FIRST_FLAG" "drawn:$R_SECOND_ICON" "drawn:$R_SECOND_FLAG" ||
  fail "the online rows have no flags or platform icons"
sleep 1
shot "3-online"
grep -q '^GET /cgi-bin/common/scores/Scores.fcgi?zz=1&gv=240&pr=50&st=5' "$record" ||
  fail "the server saw no score list request"
# A game that ends without a point enters nothing and asks nothing (the
# launches are aimed blindly, and about one game in four matches no group):
# another is played, up to five.
answered=0
asked=0
games=0
while [ $answered -eq 0 ] && [ $games -lt 5 ]; do
  games=$((games + 1))
  go "$R_START" 30 "START did not leave the menus" "${PLAYING[@]}"
  sleep 2
  shot "3-play"
  xdotool mousemove --window "$window" 320 240
  swings=(0 -40 80 -120 160 -80 -40 100 -60)
  launches=0
  over=""
  while [ -z "$over" ] && [ $launches -lt 400 ] && game_running; do
    dx=${swings[$((launches % ${#swings[@]}))]}
    for step in 1 2 3 4; do
      xdotool mousemove_relative -- $((dx / 4)) 0
      sleep 0.02
    done
    press space
    launches=$((launches + 1))
    shows 0.3 "${GAME_OVER[@]}" && over=1
  done
  [ -n "$over" ] || fail "$launches launches and the game is not over"
  note "game $games over after $launches launches"
  shot "3-game-over"
  click_rect "$R_MENU"
  # A first high score asks whether scores go online by themselves: No;
  # then the note on SUBMIT: OK. Each is told by the screen (the note's
  # wide box lies plain across the score box's top, where the question
  # leaves the screen's own lines), so that a click made while a popup
  # still fades in answers nothing wrongly. The set-up screen shows for a
  # moment before the question comes (the score is entered in its first
  # ticks): it counts once it stays free of popups for a second.
  back=""
  for tries in $(seq 1 15); do
    if shows 3 "${SET_UP[@]}" && sleep 1 && "$probe" is "$window" "${SET_UP[@]}"; then
      back=1
      break
    fi
    if "$probe" is "$window" "${GAME_OVER[@]}"; then
      click_rect "$R_MENU"
      continue
    fi
    if "$probe" is "$window" "spread<40:$R_NOTE_BOX"; then
      shot "3-note"
      click_rect "$R_NOTE_OK"
    else
      shot "3-question"
      click_rect "$R_AUTO_SUBMIT_NO"
      asked=1
    fi
    answered=$((answered + 1))
  done
  [ -n "$back" ] || fail "MENU did not lead back to the set-up screen"
done
[ $asked -eq 1 ] || fail "the auto-submit question was not asked"
sleep 1
shot "3-after-game"
shows 10 "drawn:$R_FIRST_ROW" || fail "the online list lost its rows"
range_online=$(look "$R_RANGE" | cut -d' ' -f2)
click_rect "$R_ONLINE"
# The local table: its range cannot be changed, and it lists the game's
# score alone.
shows 10 "spread<$(awk -v v="$range_online" 'BEGIN { print v - 10 }'):$R_RANGE" || fail "ONLINE did not switch to the local table"
shows 10 "drawn:$R_FIRST_ROW" "spread<5:$R_SECOND_ROW" || fail "the local table does not list the game's score alone"
sleep 0.5
shot "3-local"
posts_before=$(grep -c '^POST ' "$record")
click_rect "$R_SUBMIT"
end=$(($(date +%s) + 20))
while [ "$(grep -c '^POST ' "$record")" -le "$posts_before" ] && [ "$(date +%s)" -lt "$end" ]; do sleep 0.2; done
sleep 0.5
shot "3-submitted"
submission=$(grep '^SUBMISSION ' "$record" | tail -n 1)
echo "$submission" | grep -q '"ac":"Sub","ver":1,"prog":50,"gver":240,"set":5' ||
  fail "the server recorded no decoded submission: $submission"
echo "$submission" | grep -q "\"name\":\"$player\"" || fail "the submission names another player: $submission"
echo "$submission" | grep -q '"v1":[1-9]' || fail "the submission has no score: $submission"
echo "$submission" | grep -q '"plat":"L"' || fail "the submission names another platform: $submission"
# The popup goes after 3 s.
sleep 3.5

}

step4() {
# ======== 4. A game kept for later.
note "4. pause, continue later, resume"
go "$R_START" 30 "START did not start a game" "${PLAYING[@]}"
sleep 2
hold_key Escape
shows 30 "${PAUSE[@]}" || fail "Escape did not open the pause screen"
sleep 1.5
shot "4-pause"
quit_width=$(bright_width "$R_QUIT_TEXT" 180)
[ "$quit_width" -gt 40 ] && [ "$quit_width" -lt 110 ] || fail "the pause screen has no QUIT GAME ($quit_width)"
FROM=("${PAUSE[@]}")
go "$R_SAVE" 30 "CONTINUE GAME LATER did not lead to the title menu" "${TITLE_MENU[@]}"
sleep 1.5
ls "$folder"/Users/*SavedGame0_0.dat >/dev/null 2>&1 || find "$folder" -name '*SavedGame0_0.dat' | grep -q . ||
  fail "no saved game written"
FROM=("${TITLE_MENU[@]}")
go "$R_ARCADE" 30 "ARCADE did not take the saved game up" "${PAUSE[@]}"
sleep 1.5
shot "4-resumed-pause"
[ "$(bright_width "$R_QUIT_TEXT" 180)" -gt $((quit_width * 13 / 10)) ] || fail "the button does not read START NEW GAME"
FROM=("${PAUSE[@]}")
go "$R_RESUME" 30 "RESUME did not go back to play" "${PLAYING[@]}"
sleep 1
press space
sleep 1
shows 1 "${PLAYING[@]}" || fail "the resumed game did not play on"
shot "4-playing-on"
hold_key Escape
shows 30 "${PAUSE[@]}" || fail "Escape did not pause the resumed game"
sleep 1.5
FROM=("${PAUSE[@]}")
go "$R_SAVE" 30 "CONTINUE GAME LATER did not lead to the title menu" "${TITLE_MENU[@]}"
sleep 1.5

}

step5() {
# ======== 5. A puzzle of one's own.
note "5. my puzzle"
FROM=("${TITLE_MENU[@]}")
go "$R_MY_PUZZLES" 30 "MY PUZZLES did not lead to the set-up screen" "${MY_PUZZLES_SET_UP[@]}"
sleep 1
shot "5-my-puzzles"
click_rect "$R_CREATE"
sleep 1.5
shot "5-name-popup"
type_text "E2E"
sleep 0.3
key Return
shows 20 "${PUZZLE_PROPS[@]}" || fail "CREATE did not lead to the puzzle's properties"
sleep 1
shot "5-properties"
go "$R_DESIGN" 20 "PUZZLE DESIGN did not open the editor" "mean>60:$R_PROPS_BLACK" "mean>60:$R_MENU_FRAME"
sleep 1.5
shot "5-editor"
field_before=$(sign "$R_FIELD_TOP" 100)
# Digits put balls of their colours at the cursor (the top row hangs);
# after Tab they become the balls to launch.
for k in Up Up Up Up Up Up Up Up Up Up Up Up; do press "$k"; done
for k in 1 Right 2 Right 2 Right 3; do press "$k"; done
press Tab
press 1
press 1
press Tab
sleep 0.5
shot "5-designed"
[ "$(sign "$R_FIELD_TOP" 100)" != "$field_before" ] || fail "the digits placed no balls"
hold_key Escape
shows 20 "${PUZZLE_PROPS[@]}" || fail "Escape did not lead back to the puzzle's properties"
sleep 1
bpz=$(find "$folder" -name 'E2E.bpz' | head -n 1)
[ -n "$bpz" ] || fail "no E2E.bpz written"
grep -q . "$bpz" || fail "E2E.bpz is empty"
go "$R_TEST" 20 "TEST did not start the test" "mean>60:$R_PROPS_BLACK" "mean>60:$R_MENU_FRAME"
sleep 2
shot "5-test"
# One shot, then Escape ends the test.
field_before=$(sign "$R_FIELD_TOP" 100)
press space
sleep 2
[ "$(sign "$R_FIELD_TOP" 100)" != "$field_before" ] || fail "the test launched no ball"
shot "5-shot"
hold_key Escape
shows 20 "${PUZZLE_PROPS[@]}" || fail "Escape did not end the test at the puzzle's properties"
sleep 1
shot "5-tested"
go "$R_QUIT" 20 "QUIT did not lead back to the list of puzzles" "${MY_PUZZLES_SET_UP[@]}" "drawn:$R_MY_PUZZLE_CHOICE"
sleep 1
shot "5-listed"
# The list shows E2E, not "-".
[ "$(bright_width "$R_MY_PUZZLE_CHOICE" 120)" -gt 20 ] || fail "the list does not show E2E"
go "$R_SETUP_BACK" 20 "MAIN MENU did not lead to the title menu" "${TITLE_MENU[@]}"
sleep 1.5

}

step6() {
# ======== 6. Options and controls, kept over a restart.
note "6. options, controls, restart"
player_before=$(md5sum <"$player_file")
go "$R_TITLE_OPTIONS" 20 "OPTIONS did not open the options" "${OPTIONS[@]}"
sleep 1.5
shot "6-options"
volume_before=$(sign "$R_GAME_SOUNDS_VALUE" 140)
click_rect "$R_GAME_SOUNDS_LESS"
sleep 1
volume_after=$(sign "$R_GAME_SOUNDS_VALUE" 140)
[ "$volume_after" != "$volume_before" ] || fail "the game sounds' volume did not change"
shot "6-volume"
go "$R_CONTROLS" 20 "CONTROLS did not open the controls" "${CONTROLS[@]}"
sleep 1.5
sensitivity_before=$(sign "$R_SENSITIVITY_VALUE" 140)
click_rect "$R_SENSITIVITY_MORE"
sleep 1
sensitivity_after=$(sign "$R_SENSITIVITY_VALUE" 140)
[ "$sensitivity_after" != "$sensitivity_before" ] || fail "the mouse sensitivity did not change"
shot "6-sensitivity"
go "$R_CONTROLS_BACK" 20 "Back did not lead to the options" "${OPTIONS[@]}"
sleep 1
go "$R_OPTIONS_BACK" 20 "Back did not lead to the title menu" "${TITLE_MENU[@]}"
sleep 1.5
click_rect "$R_TITLE_EXIT"
wait_game_end || fail "EXIT ended the game with status $?"
window=""
# The options live in the player's file, the last player in the settings.
[ "$(md5sum <"$player_file")" != "$player_before" ] || fail "the player's file was not written at the end"
grep -aq "$player" "$folder/Resolution.dat" || fail "the settings do not name the last player"

start_game
find_game_window
shows 90 "${START_SCREEN[@]}" "drawn:$R_CONTINUE" || fail "the restart offers no Continue"
sleep 1.5
shot "6-restart"
go "$R_CONTINUE" 30 "Continue did not lead to the title menu" "${TITLE_MENU[@]}"
sleep 1.5
go "$R_TITLE_OPTIONS" 20 "OPTIONS did not open the options after the restart" "${OPTIONS[@]}"
sleep 1.5
shot "6-options-kept"
[ "$(sign "$R_GAME_SOUNDS_VALUE" 140)" = "$volume_after" ] || fail "the volume was not kept"
go "$R_CONTROLS" 20 "CONTROLS did not open the controls after the restart" "${CONTROLS[@]}"
sleep 1.5
shot "6-controls-kept"
[ "$(sign "$R_SENSITIVITY_VALUE" 140)" = "$sensitivity_after" ] || fail "the mouse sensitivity was not kept"
key ctrl+q
wait_game_end || fail "Ctrl+Q ended the game with status $?"

}

# QUOBE_E2E_STEPS picks steps after the first two (for a person mending
# one); the test runs them all.
steps=(${QUOBE_E2E_STEPS:-3 4 5 6})
for step in "${steps[@]}"; do
  "step$step"
done

# ======== The log: no error, no seam left unconnected.
[ -f "$log" ] || fail "no log"
if grep -n 'Seam not connected' "$log" "$output"; then fail "a seam is not connected"; fi
errors=$(grep -n '<ERROR>' "$log" | grep -v 'Could not register for sleep and wake notifications')
[ -z "$errors" ] || fail "the log holds errors: $errors"
note "the whole game played through in $(($(date +%s) - started)) s"
echo "whole_game: $((2 + ${#steps[@]})) passed, 0 failed"
exit 0
