#!/usr/bin/env bash
# Drives the real program in the current display the way a user does: reads
# the sample sound through the file dialog, computes its voiceprint (which
# plays the sound), extracts the pitch from the voiceprint's context menu,
# plays the sound again with Shift+Space and quits, checking the log lines the
# program copies to standard error and that what was played reached SDL's disk
# file whole, each time. With a picture to make, it also saves the voiceprint
# with its pitch through Ctrl+E and the name the save dialog offers, and
# checks that the file is a PNG of the size the voiceprint has.
#   e2e_test.sh KOEVRA SAMPLE.wav [SCREENSHOT.png [PICTURE.png]]
# SAMPLE.wav is 16-bit mono with a 44-byte header, so that what is played is
# its data chunk byte for byte.
set -u
exe=$1
screenshot=${3:-}
picture=${4:-}
work=$(mktemp -d)
# The sample is read from a folder of this run's, where the picture is saved.
cp "$2" "$work/"
sample=$work/$(basename "$2")
pid=
clipboard=
trap '[[ -n "$pid" ]] && kill "$pid" 2>/dev/null; [[ -n "$clipboard" ]] && kill "$clipboard" 2>/dev/null; rm -rf "$work"' EXIT
err=$work/stderr
played=$work/played.raw

fail() { echo "FAIL: $*"; echo "--- program output:"; cat "$err"; exit 1; }
# within SECONDS COMMAND...: COMMAND succeeds before SECONDS have passed. The
# waits are long: the sanitizer build on a busy machine is many times slower
# than an optimised one.
within() {
  local end=$((SECONDS + $1))
  shift
  until "$@"; do
    ((SECONDS < end)) || return 1
    sleep 0.1
  done
}
logged() { grep -q -F -- "$1" "$err"; }
wait_line() { within "$2" logged "$1" || fail "no log line '$1'"; }
# A visible window of the program's with this title.
shown() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }

for tool in xdotool xclip import convert identify; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/setup --test)"; exit 1; }
done
[[ "$(head -c 40 "$sample" | tail -c 4)" == data ]] || fail "$sample: not a canonical WAV file"
# What playing the sample must write: its data chunk as hexadecimal digits,
# searched for in what was played written the same way.
hex() { od -An -v -tx1 "$1" | tr -d ' \n'; }
tail -c +45 "$sample" >"$work/data.raw"
hex "$work/data.raw" >"$work/data.hex"
# Each sound played opens the output anew, which starts the file afresh.
played_whole() { [[ -f "$played" ]] && hex "$played" | grep -q -F -f "$work/data.hex"; }

# No sound card here: SDL writes what is played into a file.
GSETTINGS_BACKEND=memory SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$played "$exe" 2>"$err" &
pid=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Koevra$' | head -n 1)
[[ -n "$window" ]] || fail "no Koevra window"

# Positions in the window: the left column's buttons, the voiceprint panel.
click() { xdotool mousemove --window "$window" "$1" "$2" click "${3:-1}"; }
read_button=(60 251); voiceprint_button=(60 140); quit_button=(60 406)
voiceprint_middle=(460 260)
# retry SECONDS CHECK ACTION...: does ACTION until CHECK holds, each time
# waiting for it; a click or a key that arrives while the window is still
# settling may be lost, and one more while a command is under way is refused
# by the window that the command disabled.
retry() {
  local seconds=$1 check=$2
  shift 2
  for _ in 1 2 3; do
    "$@"
    within "$seconds" "$check" && return 0
  done
  return 1
}
key() { xdotool windowfocus --sync "$window" key "$1"; }
# The file dialog: its location is pasted, since typing it races with the
# dialog's completion of folder names. The paste arrives after the keys that
# follow it; selecting the whole location once more puts what the entry holds
# into the primary selection, which says when the paste has arrived.
printf %s "$sample" | xclip -quiet -selection clipboard >/dev/null 2>&1 &
clipboard=$!
holds() { [[ "$(timeout 5 xclip -o -selection "$1" 2>/dev/null)" == "$2" ]]; }
within 30 holds clipboard "$sample" || fail "the clipboard never held the path"
entry_holds_path() {
  xdotool key ctrl+a
  holds primary "$sample"
}
read_dialog_shown() { shown 'Choose a sound file'; }
retry 30 read_dialog_shown click "${read_button[@]}" || fail "no file dialog"
dialog=$(xdotool search --onlyvisible --name 'Choose a sound file' | head -n 1)
paste_path() { xdotool windowfocus --sync "$dialog" key ctrl+l ctrl+a ctrl+v; }
retry 10 entry_holds_path paste_path || fail "the path never reached the file dialog"
# The entry has the keys now: one Return is enough, and one more could land in
# the window once the dialog has gone.
xdotool key Return
wait_line "$sample read." 60

voiceprint_started() { logged "start voiceprint calculation."; }
retry 60 voiceprint_started click "${voiceprint_button[@]}" || fail "no voiceprint calculation"
wait_line "finish voiceprint calculation." 300
# A finished voiceprint plays the sound it shows.
within 60 played_whole || fail "the voiceprint's sound did not reach the output whole"

# The voiceprint's middle region: play, stop, pitch, then the variant switch.
# The menu is a window of its own, and the keys go to it once it is there.
menu_shown() { xdotool search --onlyvisible --name '^koevra$' 2>/dev/null | grep -q -v -x "$window"; }
menu_gone() { ! menu_shown; }
click "${voiceprint_middle[@]}" 3
within 30 menu_shown || fail "no context menu"
xdotool key Down Down Down Return
within 30 menu_gone || fail "the context menu stayed"

shot=$work/shot.png
coral_in() {
  convert "$1" -fill black +opaque "rgb(255,127,0)" -fill white -opaque "rgb(255,127,0)" \
    -format "%[fx:round(mean*w*h)]" info:
}
pitch_on_screen() {
  import -window root "$shot"
  [[ "$(coral_in "$shot")" -gt 50 ]]
}
within 60 pitch_on_screen || fail "no pitch curve on the voiceprint ($(coral_in "$shot") coral pixels)"
if [[ -n "$screenshot" ]]; then
  eval "$(xdotool getwindowgeometry --shell "$window")"
  convert "$shot" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$screenshot"
fi

rm "$played"
retry 30 played_whole key shift+space || fail "Shift+Space did not play the sound whole"

if [[ -n "$picture" ]]; then
  save_dialog_shown() { shown 'Save the voiceprint'; }
  retry 30 save_dialog_shown key ctrl+e || fail "no save dialog"
  dialog=$(xdotool search --onlyvisible --name 'Save the voiceprint' | head -n 1)
  saved=$work/$(basename "$sample" .wav)-voiceprint.png
  # The dialog offers the name; Return takes it once the dialog has the keys,
  # and is never pressed again once the dialog has gone.
  accept() { save_dialog_shown && xdotool windowfocus --sync "$dialog" key Return; }
  accepted() { logged "voiceprint saved as $saved" || ! save_dialog_shown; }
  retry 10 accepted accept || fail "the save dialog stayed"
  wait_line "voiceprint saved as $saved" 30
  size=$(grep -o -E "voiceprint saved as .* \([0-9]+ x [0-9]+ pixels\)" "$err" |
         sed -E 's/.*\(([0-9]+) x ([0-9]+) pixels\)/\1x\2/')
  [[ "$(identify -format '%m %wx%h' "$saved")" == "PNG $size" ]] \
    || fail "$saved is not a PNG of $size pixels: $(identify "$saved")"
  [[ "$(coral_in "$saved")" -gt 50 ]] || fail "no pitch curve in the saved picture"
  cp "$saved" "$picture"
fi

exited() { ! kill -0 "$pid" 2>/dev/null; }
retry 30 exited click "${quit_button[@]}" || fail "Koevra did not quit"
wait "$pid" || fail "Koevra exited with $?"
pid=
echo "e2e: read, voiceprint, pitch, play, save and quit passed"
