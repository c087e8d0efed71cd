#!/usr/bin/env bash
# Installs what is missing, builds both presets (g++ optimised; clang++ with sanitizers) and
# the browser build, and runs every test: the browser's in headless Chromium, with its figures.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh

jobs=$(nproc 2>/dev/null || echo 2)
for preset in default asan; do
  echo "== $preset: configure and build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset: tests"
  ctest --preset "$preset" -j "$jobs"
  if [ "$preset" = default ]; then
    echo "== lint"
    ./scripts/lint.sh build/default
  fi
done

echo "== web: build and browser test"
./scripts/web.sh --build-only
node tests/web/browser-test.mjs
