#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer) in
# build-fuzz/ and runs every one for the given number of seconds (60 by default), each with its
# own corpus under build-fuzz/corpus/<target>, seeded from the test fixtures. Stops at the first
# finding (the crashing input is left in build-fuzz/findings/). Prints the executions per target.
# Usage: fuzz/run.sh [SECONDS] [TARGET...]
# TAVLEN_FUZZ_TIMEOUT: seconds one input may take (10); libFuzzer measures wall-clock time, so a
# long run under `nice` on a busy machine needs more to keep starved inputs from counting as hangs.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
[ $# -gt 0 ] && shift
dir="${TAVLEN_FUZZ_DIR:-build-fuzz}"
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
if [ ! -f "$dir/build.ninja" ]; then
  CC=clang-14 CXX=clang++-14 cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTAVLEN_FUZZ=ON -DTAVLEN_BUILD_TESTS=OFF -DTAVLEN_BUILD_BENCH=OFF >/dev/null
fi
# Only the named targets are built when some are named.
if [ $# -gt 0 ]; then
  cmake --build "$dir" -j"${TAVLEN_FUZZ_JOBS:-2}" --target "$@"
else
  cmake --build "$dir" -j"${TAVLEN_FUZZ_JOBS:-2}" --target tavlen_fuzz
fi

# Seeds: the fixtures each reader meets in the tests.
seed() { # target, then files or folders
  local target="$1"; shift
  mkdir -p "$dir/corpus/$target"
  for src in "$@"; do
    [ -e "$src" ] || continue
    find "$src" -type f -size -256k -exec cp -n {} "$dir/corpus/$target/" \; 2>/dev/null || true
  done
}
seed fuzz_ini tests/settings dist
seed fuzz_string_lists tests/settings
seed fuzz_print_settings tests/settings
seed fuzz_mvk tests/highlighters
seed fuzz_fhh tests/highlighters
seed fuzz_tokenizers tests/highlighters/samples
seed fuzz_project_xml tests/projects
seed fuzz_file_text tests/encoding/data
seed fuzz_file_text_pieces tests/encoding/data
seed fuzz_vbscript_parser tests/scripting dist/Scripts
seed fuzz_vbscript_run tests/scripting dist/Scripts
seed fuzz_templates tests/templates dist/templates
seed fuzz_news tests/news

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  mapfile -t targets < <(find "$dir/fuzz" -maxdepth 1 -type f -name 'fuzz_*' -perm -u+x -printf '%f\n' | sort)
fi
mkdir -p "$dir/findings"
# A small quarantine: with the default 256 MB every input touches fresh pages, and on a virtual
# machine those page faults cost five times the input's own work.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=0:allocator_may_return_null=1:quarantine_size_mb=16"
# The readers that take a file name read it from memory, not from a disk that discards on truncate.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export QT_QPA_PLATFORM=offscreen
status=0
for target in "${targets[@]}"; do
  mkdir -p "$dir/corpus/$target"
  log="$dir/findings/$target.log"
  if "$dir/fuzz/$target" -max_total_time="$seconds" -timeout="${TAVLEN_FUZZ_TIMEOUT:-10}" -rss_limit_mb=2048 -max_len=65536 \
       -artifact_prefix="$dir/findings/$target-" -print_final_stats=1 "$dir/corpus/$target" >"$log" 2>&1; then
    runs=$(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
    echo "fuzz: $target: $runs executions in ${seconds} s, no finding"
  else
    echo "fuzz: $target: FINDING (see $log)"
    tail -30 "$log"
    status=1
  fi
done
exit $status
