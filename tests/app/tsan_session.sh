#!/usr/bin/env bash
# Drives a ThreadSanitizer build of the program through its window, on a
# PulseAudio server of its own that it kills during a playback and during a
# recording, with the desktop's settings back end (dconf) in use, and prints
# how many reports the race detector wrote: 0 when the desktop libraries'
# suppressions leave only what is ours, and nothing of ours races.
#   tests/support/run_test --display tests/app/tsan_session.sh build/tsan/app/koevra samples/sample-speech.wav
set -u
exe=$1
sample=$(realpath "$2")
work=$(mktemp -d)
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
out=$work/stderr
pid= pulse=
trap 'kill $pid $pulse 2>/dev/null; rm -rf "$work"' EXIT

start_pulse() {
  pulseaudio -n --daemonize=no --exit-idle-time=-1 -L module-native-protocol-unix \
    -L "module-null-sink sink_name=speaker rate=44100 format=s16le channels=2" \
    -L "module-null-sink sink_name=line rate=44100 format=s16le channels=2" >/dev/null 2>&1 &
  pulse=$!
  for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
  pactl set-default-sink speaker
  pactl set-default-source line.monitor
}
kill_pulse() { kill -9 "$pulse"; wait "$pulse" 2>/dev/null; }
wait_line() { # wait_line TEXT SECONDS
  for _ in $(seq $(($2 * 10))); do grep -q -F -- "$1" "$out" && return 0; sleep 0.1; done
  echo "no log line '$1'"; exit 1
}

start_pulse
# As on a desktop: the settings daemon's back end, not the tests' memory one.
unset GSETTINGS_BACKEND
SDL_AUDIODRIVER=pulseaudio TSAN_OPTIONS="halt_on_error=0" "$exe" 2>"$out" &
pid=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Koevra$' | head -n 1)
[[ -n "$window" ]] || { echo "no Koevra window"; exit 1; }
sleep 2
click() { xdotool mousemove --window "$window" "$1" "$2" click "${3:-1}"; }
record=(60 40); voiceprint=(60 140); read_button=(60 251); play=(60 284); quit=(60 406)
voiceprint_middle=(460 260); wave=(300 60)

click "${read_button[@]}"
dialog=$(timeout 20 xdotool search --sync --onlyvisible --name 'Choose a sound file' | head -n 1)
xdotool windowfocus --sync "$dialog"
sleep 1
xdotool type --delay 30 "$sample"
sleep 1
xdotool key Return
wait_line "$sample read." 30

click "${voiceprint[@]}"
wait_line "finish voiceprint calculation." 120
sleep 1
click "${voiceprint_middle[@]}" 3; sleep 1; xdotool key Down Down Down Return; sleep 2
click "${voiceprint_middle[@]}" 3; sleep 1; xdotool key Escape; sleep 1
click "${wave[@]}" 3; sleep 1; xdotool key Escape; sleep 1

click "${play[@]}"; sleep 0.7
kill_pulse
wait_line "sound output lost, playback stopped." 10
click "${play[@]}"; sleep 2
start_pulse
click "${record[@]}"; sleep 2
kill_pulse
wait_line "sound input lost, recording stopped early." 20
# What was recorded is shown and played; the window takes clicks again after.
sleep 6
start_pulse
click "${record[@]}"
wait_line "finish recording." 30
wait_line "finish voiceprint calculation." 60
sleep 1
click "${quit[@]}"
for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
grep "SUMMARY: ThreadSanitizer" "$out" | sort | uniq -c
echo "reports: $(grep -c "WARNING: ThreadSanitizer" "$out")"
