#!/usr/bin/env bash
# Installs every Debian package that Tavlen's build and the program need; with --tests also what
# only the tests need (compilers for the analyzers, servers, document tools), so that someone who
# just wants the editor gets a light install.
# Idempotent: apt-get update and apt-get install run only when something is missing.
set -euo pipefail

WITH_TESTS=0
for arg in "$@"; do
  case "$arg" in
    --tests) WITH_TESTS=1 ;;
    *) echo "usage: $0 [--tests]" >&2; exit 2 ;;
  esac
done

PACKAGES=(
  # build tools
  build-essential cmake ninja-build pkg-config ccache
  # Qt 6: widgets, print support, network, SQL, QML (QJSEngine for the JScript engine)
  qt6-base-dev qt6-declarative-dev libgl-dev
  # SQL drivers behind the database plug-ins
  libqt6sql6-sqlite libqt6sql6-psql
  # the stop key of a running script is read from the X server
  libxcb1-dev
  # project and template files
  libxml2-dev
  # the Word and Excel copies of a database result are zip packages
  libzip-dev
  # the proxy password lives in the Secret Service; QtKeychain loads libsecret at run time
  qtkeychain-qt6-dev libsecret-1-0
  # tests: GoogleTest, a Secret Service for the keychain tests
  googletest libgtest-dev libgmock-dev dbus gnome-keyring
  # benchmarks
  libbenchmark-dev
  # registration with the desktop: desktop-file-validate, update-desktop-database, update-mime-database
  desktop-file-utils shared-mime-info
  # headless runs and screenshots of the running program
  xvfb xauth x11-utils xdotool imagemagick
  # fonts: DejaVu (the editor's default monospace font, with the Central European letters; also
  # what the offscreen platform renders with) and colour emoji for text that holds them
  fonts-dejavu-core fonts-noto-color-emoji
)

# Only the tests need these: one package per line, with what needs it.
TEST_PACKAGES=(
  # the compilers and tools whose logs the analyzer modules are tested on
  build-essential
  clang
  fp-compiler
  default-jdk-headless
  python3
  perl
  php-cli
  gfortran
  libxml2-utils
  nodejs
  clang-14        # fuzz/run.sh: libFuzzer targets (the CI smoke run)
  libclang-rt-14-dev
  poppler-utils  # pdftotext and pdfinfo check the PDFs the printing tests write
  at-spi2-core   # the accessibility bus the edit control's screen-reader tests run on
  postgresql     # the PostgreSQL plug-in's tests start a private server (initdb, pg_ctl)
  sqlite3        # bench/bench_plugins.cpp compares the result exports with sqlite3's output modes
)
if [ "$WITH_TESTS" -eq 1 ]; then
  PACKAGES+=("${TEST_PACKAGES[@]}")
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
