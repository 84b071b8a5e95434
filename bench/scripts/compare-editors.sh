#!/usr/bin/env bash
# Tavlen beside Geany and KWrite on one generated C++ file of about 100 MB (1.8 million lines), in
# turns on one headless X display (Xvfb with openbox): start to main window (no file), open to
# shown (start with the file until the window is mapped and the process is idle), peak memory
# while opening (VmHWM), and CPU per key typed at the end of the file. Prints one table; the ratios
# Tavlen / other are in the last columns.
# Geany and KWrite are installed here (from Debian) and nowhere else: nothing of Tavlen needs them.
# Usage: bench/scripts/compare-editors.sh [RUNS]   (environment: TAVLEN=program, KEYS=keys typed,
# EDITORS="tavlen kwrite" to leave one out: Geany spends minutes of CPU parsing symbols in a
# 100 MB C++ file)
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
runs="${1:-3}"
keys="${KEYS:-40}"
tavlen="${TAVLEN:-$root/build/dist/tavlen}"
work="${WORK:-/tmp/tavlen-compare}"
mkdir -p "$work"

missing=()
for p in geany kwrite xvfb xdotool x11-utils openbox python3; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
[ -x "$tavlen" ] || { echo "build Tavlen first (./scripts/build.sh Release tavlen_dist)" >&2; exit 1; }

file="$work/large.cpp"
if [ ! -f "$file" ]; then
  python3 - "$file" <<'PY'
import sys
with open(sys.argv[1], "w") as f:
    block = "".join(f"    int value{i} = compute(value, {i * 7}); // note\n" for i in range(20000))
    size = 0
    while size < 100 * 1024 * 1024:
        f.write(block)
        size += len(block)
PY
fi

# A display of our own, with a window manager so that windows take the keyboard focus.
display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1280x860x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 1
export DISPLAY="$display"
openbox >/dev/null 2>&1 &
wm=$!
cleanup() { kill "$wm" "$xvfb" 2>/dev/null || true; }
trap cleanup EXIT

# Tavlen in a program folder of its own, without the first-start questions.
home="$work/tavlen-home"
mkdir -p "$home/Settings"
printf '[System]\nAskForProjReg=0\n[News]\nFirstTime=0\n' > "$home/Settings/Tavlen.ini"

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
# Waits until the process used no CPU for a second; prints the time (ms) of its last CPU use, so
# the second of waiting is not counted as work.
wait_idle() {
  local pid=$1 last now changed quiet=0
  last=$(ticks "$pid"); changed=$(now_ms)
  while [ "$quiet" -lt 10 ]; do
    sleep 0.1
    now=$(ticks "$pid")
    if [ "$now" = "$last" ]; then quiet=$((quiet + 1)); else quiet=0; last=$now; changed=$(now_ms); fi
  done
  echo "$changed"
}
# The first visible window of a process, polled every 10 ms (xdotool's own --sync polls only every
# half second, too coarse for a start-up that should take 150 ms).
window_of() {
  local wid=""
  while [ -z "$wid" ]; do
    wid=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -1)
    [ -n "$wid" ] || sleep 0.01
  done
  echo "$wid"
}

# run NAME WITH_FILE COMMAND...: prints "window_ms shown_ms peak_kib cpu_ms_per_key"
run() {
  local with_file=$1; shift
  local t0 pid wid t1 t2 peak c0 c1 per_key=""
  rm -rf "$home/Internal"
  t0=$(now_ms)
  if [ "$with_file" = 1 ]; then "$@" "$file" >/dev/null 2>&1 & else "$@" >/dev/null 2>&1 & fi
  pid=$!
  wid=$(window_of "$pid")
  t1=$(now_ms)
  t2=$(wait_idle "$pid")
  peak=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
  if [ "$with_file" = 1 ]; then
    xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || true
    xdotool key --clearmodifiers ctrl+End
    wait_idle "$pid" >/dev/null
    c0=$(ticks "$pid")
    for ((k = 0; k < keys; k++)); do xdotool type --delay 0 x; done
    wait_idle "$pid" >/dev/null
    c1=$(ticks "$pid")
    per_key=$(awk -v a="$c0" -v b="$c1" -v k="$keys" -v hz="$(getconf CLK_TCK)" 'BEGIN {printf "%.2f", (b - a) * 1000 / hz / k}')
  fi
  kill "$pid" 2>/dev/null; sleep 0.5; kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo "$((t1 - t0)) $((t2 - t0)) $peak $per_key"
}

declare -A cmd=(
  [tavlen]="env TAVLEN_HOME=$home $tavlen"
  [geany]="geany -i -s -p"
  [kwrite]="kwrite"
)
declare -A start shown peak key
editors=(${EDITORS:-tavlen geany kwrite})
for ((r = 1; r <= runs; r++)); do
  for ed in "${editors[@]}"; do          # interleaved: the machine's load hits all alike
    read -r w _ _ _ < <(run 0 ${cmd[$ed]})
    read -r _ s p k < <(run 1 ${cmd[$ed]})
    start[$ed]+="$w "; shown[$ed]+="$s "; peak[$ed]+="$p "; key[$ed]+="$k "
    echo "run $r $ed: start ${w} ms, open to shown ${s} ms, peak $((p / 1024)) MiB, ${k} ms CPU/key" >&2
  done
done

median() { tr ' ' '\n' | grep -v '^$' | sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
printf '%-8s %14s %14s %12s %12s\n' editor "start->window" "open->shown" "peak MiB" "CPU ms/key"
for ed in "${editors[@]}"; do
  printf '%-8s %11s ms %11s ms %12s %12s\n' "$ed" "$(median <<<"${start[$ed]}")" "$(median <<<"${shown[$ed]}")" \
    "$(( $(median <<<"${peak[$ed]}" | cut -d. -f1) / 1024 ))" "$(median <<<"${key[$ed]}")"
done
for other in "${editors[@]:1}"; do
  awk -v a="$(median <<<"${start[tavlen]}")" -v b="$(median <<<"${start[$other]}")" \
      -v c="$(median <<<"${shown[tavlen]}")" -v d="$(median <<<"${shown[$other]}")" \
      -v e="$(median <<<"${peak[tavlen]}")" -v f="$(median <<<"${peak[$other]}")" \
      -v g="$(median <<<"${key[tavlen]}")" -v h="$(median <<<"${key[$other]}")" -v o="$other" \
      'BEGIN {printf "tavlen/%s: start %.2fx, open->shown %.2fx, peak %.2fx, CPU/key %.2fx\n", o, a/b, c/d, e/f, (h > 0 ? g/h : 0)}'
done
