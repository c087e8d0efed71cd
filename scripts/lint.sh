#!/usr/bin/env bash
# Checks the formatting of every C++ file, the engine's include layers
# (scripts/engine_layers.py), and runs clang-tidy, warnings as errors, over the sources of the
# game and its engine. Needs a configured default build (compile_commands.json).
# Usage: scripts/lint.sh [BUILD_DIR]   (from anywhere; default build/default)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/default}
if [ ! -f "$build/compile_commands.json" ]; then
  echo "lint: $build/compile_commands.json is missing: configure the build first" >&2
  exit 2
fi

mapfile -t cxx < <(git ls-files '*.cpp' '*.h' | grep -v '^src/web/compat/')
echo "lint: clang-format over ${#cxx[@]} files"
clang-format --dry-run -Werror "${cxx[@]}"

echo "lint: engine include layers"
python3 scripts/engine_layers.py

# clang-tidy reads the compile commands, so only files the default build compiles are checked.
mapfile -t sources < <(git ls-files 'src/*.cpp' | grep -v '^src/web/' |
  while read -r f; do grep -q "\"file\": \"$PWD/$f\"" "$build/compile_commands.json" && echo "$f"; done)
echo "lint: clang-tidy over ${#sources[@]} sources"
jobs=$(nproc 2>/dev/null || echo 2)
printf '%s\n' "${sources[@]}" |
  xargs -P "$jobs" -n 4 clang-tidy -p "$build" --quiet --warnings-as-errors='*' 2>/dev/null
echo "lint: clean"
