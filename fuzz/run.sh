#!/usr/bin/env sh
# run.sh TARGET WORK SECONDS SEED...: fuzzes TARGET for SECONDS (ISLANDS_FUZZ_SECONDS when
# set) on a working corpus WORK made afresh from the seeds. Fails on a crash, a leak, a hang
# (10 s an input) or an allocation beyond 1 GB; what it found is left in WORK and as
# crash-*, leak-*, timeout-* or oom-* beside it.
set -eu
target=$1 work=$2 seconds=${ISLANDS_FUZZ_SECONDS:-$3}
shift 3
rm -rf "$work"
mkdir -p "$work"
for seed in "$@"; do cp -r "$seed" "$work/"; done
cd "$(dirname "$work")"
exec "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=1024 \
  -print_final_stats=1 "$work"
