#!/usr/bin/env bash
# Export of a 10 MB C++ file as HTML and RTF against source-highlight and pygmentize.
# Installs the two tools from Debian (they are not test dependencies), builds and runs
# bench_printing, and prints each tool's time as a multiple of ours.
#   bench/scripts/export-bench.sh [build-dir]
set -euo pipefail
build=${1:-build}
here=$(cd "$(dirname "$0")/../.." && pwd)
if ! command -v /usr/bin/source-highlight >/dev/null || ! command -v /usr/bin/pygmentize >/dev/null; then
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends source-highlight python3-pygments
fi
ninja -C "$here/$build" bench_printing
out=$(mktemp)
"$here/$build/bench/bench_printing" --benchmark_format=json >"$out"
python3 - "$out" <<'PY'
import json, sys
runs = {b["name"].split("/")[0]: b for b in json.load(open(sys.argv[1]))["benchmarks"]}
def ms(name):
    b = runs.get(name)
    return None if b is None or b.get("error_occurred") else b["real_time"]
print(f'{"benchmark":28} {"ms":>10} {"x ours":>8}')
for ours, others in (("BM_TavlenExportHtml", ("BM_SourceHighlightHtml", "BM_PygmentizeHtml")),
                     ("BM_TavlenExportRtf", ("BM_PygmentizeRtf",))):
    base = ms(ours)
    print(f'{ours:28} {base:10.0f} {1:8.2f}')
    for o in others:
        t = ms(o)
        print(f'{o:28} {"skipped":>10}' if t is None else f'{o:28} {t:10.0f} {t / base:8.2f}')
PY
rm -f "$out"
