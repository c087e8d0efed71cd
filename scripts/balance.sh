#!/usr/bin/env bash
# Prints the balance table of docs/balance.md: for every level and stage, the greedy bot's win
# rate with the bonus ads watched and offline, the mean seconds of its stages, and how long an
# idle player lasts on stage 1. A stage's rate counts only the runs that reached it.
# Usage: scripts/balance.sh [RUNS] [ASSETS_DIR]   (from the project root, after a build)
set -euo pipefail

runs=${1:-40}
assets=${2:-assets}
bin=./build/default/islands
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Three sims at a time for each level: the greedy bot with and without ads, and the idle one.
for level in 1 2 3 4 5; do
  "$bin" sim --level "$level" --runs "$runs" --seed 1 --bot greedy --ads watch --assets "$assets" \
    --json >"$tmp/watch$level.json" &
  "$bin" sim --level "$level" --runs "$runs" --seed 1 --bot greedy --ads offline --assets "$assets" \
    --json >"$tmp/offline$level.json" &
  "$bin" sim --level "$level" --runs "$runs" --seed 1 --bot idle --ads offline --assets "$assets" \
    --json >"$tmp/idle$level.json" &
  wait
done

echo "| level | stage | won (ads) | won (offline) | mean s (ads) | mean s (offline) | idle survives s |"
echo "|---:|---:|---:|---:|---:|---:|---:|"
for level in 1 2 3 4 5; do
  idle=$(jq -r '[.stages[] | select(.stage == 1) | .seconds] | (add / length * 10 | round / 10)' \
    "$tmp/idle$level.json")
  for stage in 1 2 3 4 5; do
    row() {
      jq -r --argjson s "$stage" '
        [.stages[] | select(.stage == $s)] as $r
        | if ($r | length) == 0 then "–\t–"
          else "\([$r[] | select(.result == "won")] | length)/\($r | length)\t\([$r[].seconds] | add / length | round)"
          end' "$1"
    }
    IFS=$'\t' read -r wa sa <<<"$(row "$tmp/watch$level.json")"
    IFS=$'\t' read -r wo so <<<"$(row "$tmp/offline$level.json")"
    idleCell=""
    [ "$stage" -eq 1 ] && idleCell=$idle
    echo "| $level | $stage | $wa | $wo | $sa | $so | $idleCell |"
  done
done
