#!/usr/bin/env bash
# Prints the balance table of docs/balance.md: for every level and stage, the careful bot's win
# rate and the median and 90th percentile of its stage times, with the bonus ads watched and
# offline. Each level is played by RUNS fresh players (seeds SEED, SEED + 1, ...); a stage's rate
# counts only the runs that reached it. The last lines count the stages given up at the limit.
# Usage: scripts/balance.sh [RUNS] [SEED] [ASSETS_DIR] [BOT]   (from the project root, after a build)
set -euo pipefail

runs=${1:-200}
seed=${2:-100001}
assets=${3:-assets}
bot=${4:-careful}
bin=./build/default/islands
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Each sim plays its runs on every core (--jobs defaults to the machine's cores).
for ads in watch offline; do
  for level in 1 2 3 4 5; do
    "$bin" sim --level "$level" --runs "$runs" --seed "$seed" --bot "$bot" --ads "$ads" \
      --assets "$assets" --json >"$tmp/$ads$level.json" 2>>"$tmp/speed.txt"
  done
done

echo "| level | stage | won (ads) | median s | p90 s | won (offline) | median s | p90 s |"
echo "|---:|---:|---:|---:|---:|---:|---:|---:|"
for level in 1 2 3 4 5; do
  for stage in 1 2 3 4 5; do
    cells() {
      jq -r --argjson s "$stage" '
        [.stages[] | select(.stage == $s)] as $r
        | if ($r | length) == 0 then "–\t–\t–"
          else ([$r[].seconds] | sort) as $t
          | ($t | length) as $n
          | "\([$r[] | select(.result == "won")] | length)/\($n) (\(([$r[] | select(.result == "won")] | length) * 100 / $n | round) %)\t\(if $n % 2 == 1 then $t[($n - 1) / 2] else ($t[$n / 2 - 1] + $t[$n / 2]) / 2 end | round)\t\($t[(($n * 0.9) | ceil) - 1] | round)"
          end' "$1"
    }
    IFS=$'\t' read -r wa ma pa <<<"$(cells "$tmp/watch$level.json")"
    IFS=$'\t' read -r wo mo po <<<"$(cells "$tmp/offline$level.json")"
    echo "| $level | $stage | $wa | $ma | $pa | $wo | $mo | $po |"
  done
done
timeouts=$(jq -s '[.[].summary.stagesTimedOut] | add' "$tmp"/watch*.json "$tmp"/offline*.json)
echo
echo "stages given up at the stage limit: $timeouts"
