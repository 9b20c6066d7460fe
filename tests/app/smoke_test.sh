#!/usr/bin/env bash
# Starts the real program in the current display, waits for its window,
# presses the quit button and expects a clean exit with nothing on stderr
# beyond the toolkit's own warnings.
set -u
exe=$1
err=$(mktemp)
trap 'rm -f "$err"' EXIT

"$exe" 2>"$err" &
pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Koevra$' | head -n 1)
if [[ -z "$window" ]]; then
  echo "no Koevra window appeared"; kill "$pid" 2>/dev/null; exit 1
fi
sleep 0.5
# The quit button is the last one of the left column.
xdotool mousemove --window "$window" 60 406 click 1

for _ in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  echo "Koevra did not quit"; kill "$pid"; exit 1
fi
wait "$pid"
rc=$?
noise='Gtk-WARNING|Gdk-WARNING|GLib-GIO|dbind-WARNING|at-spi|Fontconfig|^[0-2][0-9]:[0-5][0-9]:[0-5][0-9]: '
if grep -v -E "$noise" "$err" | grep -q .; then
  echo "unexpected output on stderr:"; cat "$err"; exit 1
fi
exit "$rc"
