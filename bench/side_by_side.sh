#!/usr/bin/env bash
# Side-by-side benchmark of the two figures the project is held to, on the benchmarks' 10 MB engine
# project and an SDK of 300 frameworks and 5,000 headers, each as a ratio of two commands timed in
# turn within each round (A B A B ...), so that a change in the machine's load between rounds
# touches both sides alike; each ratio is the median of the rounds' ratios:
#   1. a run less the copy (an empty SDK folder) against the same run of an earlier build, and
#      against its physical floor (bench/io_floor.cpp: the file read, written beside itself with
#      fsync and rename, read back; once, as a run saves it, and twice, as a run saved it before);
#   2. a whole first run (on a tree with no staging folder yet) against `cp -r` of the same SDK
#      folder into a folder that does not exist yet.
# The tree is put back before each run, and the copy of `cp -r` removed after it, outside the time
# taken. Minor page faults of one run less the copy of each build come from /usr/bin/time.
#
# Usage: bench/side_by_side.sh <earlier sdkwire binary> [build folder]   (default: build-bench)
#        (an earlier build: a clone at that commit built with -DSDKWIRE_TESTS=OFF, say)
# Environment: ROUNDS (rounds, default 7).
set -euo pipefail
export LC_ALL=C

[ $# -ge 1 ] || { echo "usage: bench/side_by_side.sh <earlier sdkwire binary> [build folder]" >&2; exit 2; }
earlier=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
root=$(cd "$(dirname "$0")/.." && pwd)
build=${2:-$root/build-bench}
rounds=${ROUNDS:-7}
[ -x "$earlier" ] || { echo "side_by_side: $earlier is no binary that can be run" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "side_by_side: /usr/bin/time is needed (apt-get install time)" >&2; exit 1; }

echo "building in $build ..." >&2
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSDKWIRE_SANITIZE=OFF -DSDKWIRE_BENCH=ON >/dev/null
cmake --build "$build" -j2 --target sdkwire sdkwire_generate sdkwire_io_floor >/dev/null
sdkwire=$build/sdkwire
io_floor=$build/bench/sdkwire_io_floor

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "generating the SDK folder and the 10 MB engine tree ..." >&2
"$build/bench/sdkwire_generate" sdk "$work/sdk" 300 5000 >/dev/null
"$build/bench/sdkwire_generate" engine "$work/template" game 10 >/dev/null
mkdir -p "$work/empty-sdk"
results=$work/results
: >"$results"

# Times one command in seconds, after the tree at $work/run is put back.
timed_on_fresh_tree() {
    rm -rf "$work/run"
    cp -r "$work/template" "$work/run"
    local start=$EPOCHREALTIME
    "$@" >/dev/null 2>"$work/stderr" || { echo "side_by_side: $1 failed:" >&2; cat "$work/stderr" >&2; exit 1; }
    awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.4f", b - a }'
}
project=$work/run/build/ios/proj/game.xcodeproj

for round in $(seq "$rounds"); do
    echo "round $round of $rounds ..." >&2
    now=$(timed_on_fresh_tree "$sdkwire" game "$project" "$work/empty-sdk" 0)
    before=$(timed_on_fresh_tree "$earlier" game "$project" "$work/empty-sdk" 0)
    floor_once=$(timed_on_fresh_tree "$io_floor" "$project/project.pbxproj" 1)
    floor_twice=$(timed_on_fresh_tree "$io_floor" "$project/project.pbxproj" 2)
    whole=$(timed_on_fresh_tree "$sdkwire" game "$project" "$work/sdk" 0)
    start=$EPOCHREALTIME
    cp -r "$work/sdk" "$work/cp-copy"
    cp_r=$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.4f", b - a }')
    rm -rf "$work/cp-copy"
    echo "$now $before $floor_once $floor_twice $whole $cp_r" >>"$results"
done

faults() {
    rm -rf "$work/run"
    cp -r "$work/template" "$work/run"
    /usr/bin/time -f "%R" -o "$work/faults" "$1" game "$project" "$work/empty-sdk" 0 >/dev/null 2>&1
    cat "$work/faults"
}
faults_now=$(faults "$sdkwire")
faults_before=$(faults "$earlier")

awk -v faults_now="$faults_now" -v faults_before="$faults_before" '
    function median(values, n,    i, j, t) {
        for (i = 2; i <= n; i++) for (j = i; j > 1 && values[j - 1] > values[j]; j--) {
            t = values[j]; values[j] = values[j - 1]; values[j - 1] = t
        }
        return n % 2 ? values[(n + 1) / 2] : (values[n / 2] + values[n / 2 + 1]) / 2
    }
    function verdict(ratio, aim) { return ratio <= aim ? "met" : "MISSED" }
    {
        n++
        now[n] = $1; before[n] = $2; once[n] = $3; twice[n] = $4; whole[n] = $5; cp[n] = $6
        r_before[n] = $1 / $2; r_once[n] = $1 / $3; r_twice[n] = $1 / $4; r_cp[n] = $5 / $6
    }
    END {
        printf "\nmedians of %d rounds, each side put back before each run\n", n
        printf "  run less the copy, this build:    %.3f s (%s minor page faults)\n", median(now, n), faults_now
        printf "  run less the copy, earlier build: %.3f s (%s minor page faults)\n", median(before, n), faults_before
        printf "  physical floor, saved once:       %.3f s\n", median(once, n)
        printf "  physical floor, saved twice:      %.3f s\n", median(twice, n)
        printf "  whole first run, 300-framework SDK: %.3f s\n", median(whole, n)
        printf "  cp -r of that SDK:                %.3f s\n", median(cp, n)
        to_before = median(r_before, n); to_twice = median(r_twice, n); to_once = median(r_once, n)
        to_cp = median(r_cp, n)
        printf "\nratios (median of the rounds)                         aim\n"
        printf "  run less the copy / earlier build      %6.2f   <= 1.05  %s\n", to_before, verdict(to_before, 1.05)
        printf "  run less the copy / floor saved twice  %6.2f   <= 2.00  %s\n", to_twice, verdict(to_twice, 2.0)
        printf "  run less the copy / floor saved once   %6.2f   (the floor of one save)\n", to_once
        printf "  whole first run / cp -r                %6.2f   <= 2.00  %s (the goal is 1.5)\n", to_cp, verdict(to_cp, 2.0)
    }' "$results"
