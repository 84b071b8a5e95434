#!/usr/bin/env bash
# Installs what is missing, builds Tavlen and runs the whole test suite headless.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
./scripts/build.sh Release
export QT_QPA_PLATFORM=offscreen
cd build
# The keychain tests need a Secret Service: run the suite in its own session bus with an
# unlocked keyring when the tools are there.
if command -v dbus-run-session >/dev/null && command -v gnome-keyring-daemon >/dev/null; then
  exec dbus-run-session -- sh -c 'printf %s tavlen-test | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1; ctest --output-on-failure -j2 --timeout 900'
fi
exec ctest --output-on-failure -j2 --timeout 900
