#!/usr/bin/env bash
# Drives the real program in the current display the way a user does: reads
# the sample sound through the file dialog, computes its voiceprint, extracts
# the pitch from the voiceprint's context menu and quits, checking the log
# lines the program copies to standard error. With a picture to make, it
# also saves the voiceprint with its pitch through Ctrl+E and the name the
# save dialog offers.
#   e2e_test.sh KOEVRA SAMPLE.wav [SCREENSHOT.png [PICTURE.png]]
set -u
exe=$1
screenshot=${3:-}
picture=${4:-}
work=$(mktemp -d)
# The sample is read from a folder of this run's, where the picture is saved.
cp "$2" "$work/"
sample=$work/$(basename "$2")
pid=
trap '[[ -n "$pid" ]] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
err=$work/stderr

fail() { echo "FAIL: $*"; echo "--- program output:"; cat "$err"; exit 1; }
wait_line() { # wait_line TEXT SECONDS: a log line containing TEXT appears
  for _ in $(seq $(($2 * 10))); do
    grep -q -F -- "$1" "$err" && return 0
    sleep 0.1
  done
  fail "no log line '$1'"
}

# No sound card here: SDL writes what is played into a file.
GSETTINGS_BACKEND=memory SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$work/played.raw "$exe" 2>"$err" &
pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Koevra$' | head -n 1)
[[ -n "$window" ]] || fail "no Koevra window"
sleep 0.5

# Positions in the window: the left column's buttons, the voiceprint panel.
click() { xdotool mousemove --window "$window" "$1" "$2" click "${3:-1}"; }
read_button=(60 251); voiceprint_button=(60 140); quit_button=(60 406)
voiceprint_middle=(460 260)

click "${read_button[@]}"
dialog=$(timeout 10 xdotool search --sync --onlyvisible --name 'Choose a sound file' | head -n 1)
[[ -n "$dialog" ]] || fail "no file dialog"
xdotool windowfocus --sync "$dialog"
sleep 0.3
xdotool type --delay 10 "$sample"
sleep 0.3
xdotool key Return
wait_line "$sample read." 10

click "${voiceprint_button[@]}"
wait_line "start voiceprint calculation." 10
wait_line "finish voiceprint calculation." 30
sleep 0.5

# The voiceprint's middle region: play, stop, pitch, then the variant switch.
click "${voiceprint_middle[@]}" 3
sleep 0.5
xdotool key Down Down Down Return
sleep 1

shot=$work/shot.png
import -window root "$shot"
coral=$(convert "$shot" -fill black +opaque "rgb(255,127,0)" -fill white -opaque "rgb(255,127,0)" \
        -format "%[fx:round(mean*w*h)]" info:)
[[ "$coral" -gt 50 ]] || fail "no pitch curve on the voiceprint ($coral coral pixels)"
if [[ -n "$screenshot" ]]; then
  eval "$(xdotool getwindowgeometry --shell "$window")"
  convert "$shot" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$screenshot"
fi

if [[ -n "$picture" ]]; then
  xdotool windowfocus --sync "$window" key ctrl+e
  dialog=$(timeout 10 xdotool search --sync --onlyvisible --name 'Save the voiceprint' | head -n 1)
  [[ -n "$dialog" ]] || fail "no save dialog"
  xdotool windowfocus --sync "$dialog"
  sleep 0.5
  xdotool key Return
  saved=$work/$(basename "$sample" .wav)-voiceprint.png
  wait_line "voiceprint saved as $saved" 10
  cp "$saved" "$picture"
fi

click "${quit_button[@]}"
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "Koevra did not quit"
wait "$pid" || fail "Koevra exited with $?"
pid=
echo "e2e: read, voiceprint, pitch and quit passed"
