#!/usr/bin/env bash
# Installs what is missing, builds Tavlen (Release) and starts it from build/dist/.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
# Only what the editor needs; ./test.sh builds the tests and benchmarks as well.
./scripts/build.sh Release tavlen_dist

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Tavlen needs a graphical display. Without one, run it as: xvfb-run -a ./tavlen.sh" >&2
  exit 1
fi
exec ./build/dist/tavlen "$@"
