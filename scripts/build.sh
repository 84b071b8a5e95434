#!/usr/bin/env bash
# Configures (when needed) and builds. Arguments: the build type (Release by default), then the
# targets to build (everything by default; tavlen_dist is what the editor needs to run: the
# program, tavlen-script, the modules and the help, without the tests and benchmarks).
# Environment: TAVLEN_BUILD_DIR the build folder (build); TAVLEN_WERROR=1 compiler warnings are
# errors; TAVLEN_SANITIZE=1 AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
type="${1:-Release}"
[ $# -gt 0 ] && shift
dir="${TAVLEN_BUILD_DIR:-build}"
onoff() {
  case "${1:-}" in
    1|ON|on|yes|true) echo ON ;;
    *) echo OFF ;;
  esac
}
werror=$(onoff "${TAVLEN_WERROR:-}")
sanitize=$(onoff "${TAVLEN_SANITIZE:-}")
# ccache works across clones when paths are taken relative to the source folder.
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
cache="$dir/CMakeCache.txt"
if [ ! -f "$dir/build.ninja" ] ||
   ! grep -qx "CMAKE_BUILD_TYPE:STRING=$type" "$cache" ||
   ! grep -qx "TAVLEN_WERROR:BOOL=$werror" "$cache" ||
   ! grep -qx "TAVLEN_SANITIZE:BOOL=$sanitize" "$cache"; then
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" -DTAVLEN_WERROR="$werror" -DTAVLEN_SANITIZE="$sanitize"
fi
targets=()
[ $# -gt 0 ] && targets=(--target "$@")
cmake --build "$dir" -j"$(nproc)" "${targets[@]}"
