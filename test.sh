#!/usr/bin/env bash
# Installs what is missing, builds Tavlen and runs the whole test suite headless.
# TAVLEN_WERROR=1 makes compiler warnings errors (CI sets it).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh --tests
./scripts/build.sh Release
exec ./scripts/run-tests.sh build
