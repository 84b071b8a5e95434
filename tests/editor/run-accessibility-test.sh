#!/bin/sh
# Runs the accessibility tests of the edit control against a real accessibility bus: a private
# D-Bus session with the AT-SPI bus launcher, an X display, and Qt's AT-SPI bridge told that an
# assistive tool is present. Argument: the test program, then its arguments.
set -e
if [ -z "${TAVLEN_A11Y_INSIDE:-}" ]; then
  export TAVLEN_A11Y_INSIDE=1
  exec dbus-run-session -- "$0" "$@"
fi
# An X server of our own. With -displayfd it picks a free display and writes its number only once
# it takes connections, so the test never races its start (as xvfb-run -a can on a busy machine).
dir=$(mktemp -d)
mkfifo "$dir/display"
Xvfb -displayfd 3 -screen 0 1280x860x24 -nolisten tcp 3>"$dir/display" >/dev/null 2>&1 &
xvfb=$!
read -r display <"$dir/display" || true
rm -rf "$dir"
if [ -z "$display" ]; then
  echo "Xvfb did not start" >&2
  exit 1
fi
export DISPLAY=":$display"
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
launcher=$!
trap 'kill $launcher $xvfb 2>/dev/null; wait' EXIT
QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$@"
