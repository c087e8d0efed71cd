#!/usr/bin/env bash
# Long fuzz runs: ./scripts/fuzz.sh [SECONDS], each parser's target for SECONDS (default 600)
# under AddressSanitizer and UndefinedBehaviorSanitizer, two at a time. Prints each target's
# executions; an input that crashed, leaked, hung or allocated without bound is left in
# build/asan/fuzz-corpus/ as crash-*, leak-*, timeout-* or oom-*.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh
seconds=${1:-600}
targets=(LevelSettingsFuzz LanguageFuzz BuildSettingsFuzz InputScriptFuzz PrefsValuesFuzz)
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$(nproc 2>/dev/null || echo 2)" --target "${targets[@]}"
log=build/asan/fuzz-long.log
status=0
ISLANDS_FUZZ_SECONDS=$seconds ctest --preset asan -R '^fuzz_' -j 2 -V >"$log" 2>&1 || status=$?
grep -E "fuzz_|stat::number_of_executed_units|stat::peak_rss_mb|ERROR|Passed|Failed" "$log" || true
echo "fuzz: the whole output is in $log"
exit $status
