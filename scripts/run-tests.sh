#!/usr/bin/env bash
# Runs the tests of a build folder headless. Arguments: the build folder (build), then more
# ctest arguments (e.g. -L core).
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:-build}"
[ $# -gt 0 ] && shift
export QT_QPA_PLATFORM=offscreen
cd "$dir"
ctest_cmd=(ctest --output-on-failure -j2 --timeout 900 "$@")
# The keychain tests need a Secret Service: run the suite in its own session bus with an
# unlocked keyring when the tools are there.
if command -v dbus-run-session >/dev/null && command -v gnome-keyring-daemon >/dev/null; then
  exec dbus-run-session -- sh -c 'printf %s tavlen-test | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1; exec "$@"' sh "${ctest_cmd[@]}"
fi
exec "${ctest_cmd[@]}"
