#!/bin/sh
# Runs the accessibility tests of the edit control against a real accessibility bus: a private
# D-Bus session with the AT-SPI bus launcher, an X display, and Qt's AT-SPI bridge told that an
# assistive tool is present. Argument: the test program, then its arguments.
set -e
if [ -z "${TAVLEN_A11Y_INSIDE:-}" ]; then
  export TAVLEN_A11Y_INSIDE=1
  exec dbus-run-session -- xvfb-run -a -s "-screen 0 1280x860x24" "$0" "$@"
fi
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
launcher=$!
trap 'kill $launcher 2>/dev/null' EXIT
QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$@"
