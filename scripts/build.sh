#!/usr/bin/env bash
# Configures (once) and builds into build/. Argument: the build type (Release by default).
set -euo pipefail
cd "$(dirname "$0")/.."
type="${1:-Release}"
# ccache works across clones when paths are taken relative to the source folder.
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
if [ ! -f build/build.ninja ] || ! grep -q "CMAKE_BUILD_TYPE:STRING=$type" build/CMakeCache.txt 2>/dev/null; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="$type"
fi
cmake --build build -j"$(nproc)"
