#!/usr/bin/env bash
# Plays one session of Kestrovan Dash in a real window on a virtual screen, the way a player
# would: the menu, tap to play, the first-run guide, a pause, a crash, a revival with a key,
# a second crash, the first-game-over bonus, the score page and back to the menu; then, with the
# 10,000 coins the player was given, the shop (an upgrade bought), the character page (a
# character bought and chosen) and a run with the new character. Keys and
# clicks go in through xdotool (arrows for swipes, Space for the double tap, Escape for back);
# each screen is recognised by a few of its pixels before the next step.
#
#   tools/play-session.sh [BUILD_DIR]      (default: build/release)
#
# Leaves session-menu.png, session-run.png, session-pause.png, session-saveme.png,
# session-score.png, session-shop.png, session-characters.png and session-newhero.png in
# BUILD_DIR/screenshots. Exits 77 when Xvfb, xdotool or ImageMagick's
# import is missing (install them with tools/install-deps.sh), 1 when a screen never came.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/release}
game="$build/kestrovan-dash"
out="$build/screenshots"

for tool in Xvfb xdotool import; do
  if ! command -v "$tool" >/dev/null; then
    echo "play-session: skipped: $tool is not installed (tools/install-deps.sh installs it)"
    exit 77
  fi
done
[ -x "$game" ] || { echo "play-session: no game at $game (build it first)"; exit 1; }
mkdir -p "$out"
rm -f "$out"/session-*.png

work=$(mktemp -d /tmp/kd-session-XXXXXX)
xvfb_pid="" game_pid=""
# Ends the game and the screen; how they exit (a sanitizer build reports at exit) does not
# change the session's result.
cleanup() {
  local result=$?
  if [ -n "$game_pid" ]; then kill "$game_pid" 2>/dev/null || true; wait "$game_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
  exit "$result"
}
trap cleanup EXIT
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy

fail() {
  echo "play-session: $*" >&2
  import -window root "$out/session-failed.png" 2>/dev/null || true
  echo "play-session: the screen at that moment is in $out/session-failed.png" >&2
  exit 1
}

# A virtual screen the size of the game's canvas, on :99 or the next free display.
display=${KD_SESSION_DISPLAY:-99}
while [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 480x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=":$display"
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
xdotool getdisplaygeometry >/dev/null 2>&1 || fail "Xvfb did not start on :$display ($(cat "$work/xvfb.log"))"

# A fresh store, given one key through the game's own console so that a crash can be undone,
# and 10,000 coins for the shop.
data="$work/data"
mkdir -p "$data"
printf 'wait 5\nset totalKey 1\ncall SaveKey\nset totalCoin 10000\ncall SaveCoin\nquit\n' |
  "$game" --headless --console --data "$data" --seed 5 >/dev/null 2>"$work/console.log" ||
  fail "the console could not prepare the store"

"$game" --data "$data" --seed 5 >"$work/game.log" 2>&1 &
game_pid=$!
window=""
for _ in $(seq 100); do
  window=$(xdotool search --name 'Kestrovan Dash' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "the game opened no window ($(cat "$work/game.log"))"
xdotool windowfocus "$window" 2>/dev/null || true

# ---- Seeing the screen ----

grab() { import -window root -depth 8 "$work/now.ppm"; }

# "R G B" of one pixel of the last grab (a binary PPM: three header lines, then RGB rows).
pixel() {
  local header
  header=$(head -c 32 "$work/now.ppm" | head -n 3 | wc -c)
  od -An -tu1 -j $((header + ($2 * 480 + $1) * 3)) -N3 "$work/now.ppm"
}

# True when pixel X Y is within 40 of R G B on every channel.
near() {
  local p r g b
  p=$(pixel "$1" "$2")
  read -r r g b <<<"$p"
  (( ${r:-999} - $3 <= 40 && $3 - ${r:-999} <= 40 && g - $4 <= 40 && $4 - g <= 40 && b - $5 <= 40 && $5 - b <= 40 ))
}

# Each screen by a few pixels that only it has. The house banner keeps the top 50 of the screen,
# so what a page anchors to the top lies 50 lower than without it, what it centres 25 lower.
shows() {
  case $1 in
    ad) near 45 100 255 150 40 && near 435 230 255 150 40 ;;             # the house interstitial's band
    menu) near 30 720 28 122 56 && near 190 720 180 85 10 && near 450 720 30 105 200 ;;  # hero, shop, online
    run) near 331 142 255 240 150 && near 452 142 31 39 63 ;;            # the coin counter of the run, right of its digits
    pause) near 190 365 28 122 56 && near 130 541 190 40 40 ;;          # resume and home
    saveme) near 180 395 28 122 56 && near 75 325 26 36 74 && ! near 130 541 190 40 40 ;;  # the key button
    bonus) near 160 570 28 122 56 && near 320 570 28 122 56 ;;          # its wide close button
    score) near 20 200 "${score_rgb[@]}" && ! near 30 720 28 122 56 ;;
    board) near 20 390 30 105 200 && near 240 750 28 122 56 && near 240 650 250 250 252 ;;  # the board title, play and the list
    shop) near 20 186 180 85 10 && near 440 324 28 122 56 ;;           # a tab and the first buy button
    cast) near 20 186 180 85 10 && near 268 484 28 122 56 && ! near 440 324 28 122 56 ;;  # the card's button
    *) return 1 ;;
  esac
}
score_rgb=(24 36 70)

# Waits up to SECONDS for a screen; an interstitial on the way is closed like a player would.
wait_for() {
  local name=$1 seconds=$2 start=$SECONDS
  while (( SECONDS - start < seconds )); do
    grab
    if shows "$name"; then return 0; fi
    if [ "$name" != ad ] && shows ad; then
      tap 436 44
      sleep 0.5
    fi
    sleep 0.2
  done
  fail "no $name screen within $seconds s"
}

wait_gone() {
  local name=$1 seconds=$2 start=$SECONDS
  while (( SECONDS - start < seconds )); do
    grab
    shows "$name" || return 0
    sleep 0.2
  done
  fail "the $name screen stayed for $seconds s"
}

shot() { import -window root "$out/session-$1.png"; echo "play-session: $out/session-$1.png"; }
# A finger down and up again a little later, so that a slow frame sees both.
tap() { xdotool mousemove "$1" "$2" mousedown 1 sleep 0.12 mouseup 1; }
key() { xdotool key "$1"; }

# ---- The session ----

wait_for menu 60
shot menu

# Tap to play; tapped again while the menu still stands (a tap while an ad closed is lost).
for _ in 1 2 3; do
  tap 240 470
  sleep 4
  grab
  shows menu || break
done
wait_for run 15
# The guide: left, right, up, down, a double tap for the board, then the head-start button.
for k in Left Right Up Down space; do
  key "$k"
  sleep 1.3
done
tap 60 688
sleep 1
wait_for run 5
shot run

tap 38 90                        # pause
wait_for pause 5
sleep 0.5                        # let the dialog settle
shot pause
tap 240 365                      # resume: 3, 2, 1
wait_gone pause 5
sleep 3.5

wait_for saveme 90               # the first crash
sleep 0.3
shot saveme
tap 240 395                      # the one key buys a revival
wait_gone saveme 5
wait_for run 5

wait_for saveme 90               # the second crash: 2 keys needed, none left; the ring runs out
wait_for bonus 10
tap 240 570                      # take the first-game-over bonus
wait_for score 10
sleep 1.5                        # the count-up and the character running in
shot score
tap 240 400                      # tap to continue
wait_for board 10
key Escape                       # back to the menu
wait_for menu 15
echo "play-session: played through to the menu again"

tap 240 720                      # the shop
wait_for shop 10
tap 460 186                      # the upgrades tab
sleep 0.8
tap 404 264                      # one level of the jetpack
sleep 0.5
shot shop
tap 44 100                       # home
wait_for menu 10

tap 70 720                       # the characters
wait_for cast 10
sleep 0.5                        # the list fills one entry a step
tap 274 612                      # the third character
sleep 0.8
tap 359 484                      # buy and choose
sleep 1
shot characters
tap 160 750                      # play with it
wait_for run 20
sleep 1
shot newhero
echo "play-session: bought an upgrade and a character and ran with it"
