#!/bin/bash
# Start to main window of Tavlen, phase by phase: runs the program RUNS times (default 5) on a
# headless X display (Xvfb with openbox) in a program folder of its own, with
# TAVLEN_STARTUP_TIMING set, so each run prints its phases and ends once the main window has first
# been painted and the start sequence has run. Prints every run's phases, then the median time to the first paint (since main()
# and since the process started) and the median CPU time (user + system) of a whole run (to the
# end of the start sequence).
# Usage: bench/scripts/startup-time.sh [RUNS]   (environment: TAVLEN=program)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
runs="${1:-5}"
tavlen="${TAVLEN:-$root/build/dist/tavlen}"
[ -x "$tavlen" ] || { echo "build Tavlen first (ninja -C build tavlen_dist)" >&2; exit 1; }
work="$(mktemp -d)"
display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1280x860x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY="$display"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
wm=$!
cleanup() { kill "$wm" "$xvfb" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
mkdir -p "$work/home/Settings"
printf '[System]\nAskForProjReg=0\n[News]\nFirstTime=0\n' > "$work/home/Settings/Tavlen.ini"

median() { tr ' ' '\n' | grep -v '^$' | sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
painted="" process="" cpu=""
echo "load: $(uptime)"
for ((r = 1; r <= runs; r++)); do
  rm -rf "$work/home/Internal"
  out="$(TAVLEN_HOME="$work/home" TAVLEN_STARTUP_TIMING=1 /usr/bin/time -f 'cpu %U %S' "$tavlen" 2>&1 >/dev/null | grep -E '^(tavlen-startup|cpu )')"
  echo "run $r:"; echo "$out" | grep '^tavlen-startup' | sed 's/^tavlen-startup: /  /'
  line="$(echo "$out" | grep 'main window painted')"
  painted+="$(echo "$line" | awk '{print $5}') "
  process+="$(echo "$line" | sed 's/.*(\([0-9.]*\) ms since.*/\1/') "
  cpu+="$(echo "$out" | awk '/^cpu / {printf "%.0f", ($2 + $3) * 1000}') "
done
echo "median: main window painted $(median <<<"$painted") ms after main(), $(median <<<"$process") ms after the process started; CPU of a whole run $(median <<<"$cpu") ms"
