#!/usr/bin/env bash
# End-to-end benchmark: times the whole sdkwire binary on generated engine trees (a project of
# 10 MB and one of 50 MB, an SDK of 300 frameworks and 5,000 headers), both editions, with the
# run's phases (SDKWIRE_TIMINGS=1), and sets each figure beside its yardstick measured in the same
# session: one parse and one write of the same project in a fresh process, `cp -r` of the same SDK
# folder on the same disk, the project file's size for memory, and the npm package @bacons/xcode
# parsing the same file (installed into a temporary folder; skipped with E2E_PEER=0).
#
# Usage: bench/e2e.sh [build folder]        (default: build-bench beside this folder)
# Environment: E2E_RUNS (runs per case, default 3), E2E_SIZES (megabytes, default "10 50"),
#              E2E_PEER (1 to time the npm peer, the default; 0 to skip it),
#              E2E_YARDSTICK (an sdkwire binary to set beside this one, such as a build of an
#              earlier commit with tests off: both then run with an empty SDK folder, a run less
#              the copy, in turn with the physical floor of such a run).
# The machine may be shared and noisy: each figure is the best of the runs, and the runs of the
# tool and of its yardsticks alternate.
set -euo pipefail
export LC_ALL=C

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
runs=${E2E_RUNS:-3}
sizes=${E2E_SIZES:-"10 50"}
peer=${E2E_PEER:-1}
yardstick=${E2E_YARDSTICK:-}

echo "building in $build ..." >&2
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSDKWIRE_SANITIZE=OFF -DSDKWIRE_BENCH=ON >/dev/null
cmake --build "$build" -j2 --target sdkwire sdkwire_generate sdkwire_parse_write sdkwire_io_floor >/dev/null
sdkwire=$build/sdkwire
generate=$build/bench/sdkwire_generate
parse_write=$build/bench/sdkwire_parse_write
io_floor=$build/bench/sdkwire_io_floor
[ -x /usr/bin/time ] || { echo "e2e: /usr/bin/time is needed (apt-get install time)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
results=$work/results
: >"$results"
record() { echo "$1 $2" >>"$results"; }
seconds_since() { awk -v a="$1" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.4f", b - a }'; }

echo "generating the SDK folder and the engine trees ..." >&2
"$generate" sdk "$work/sdk" 300 5000 >/dev/null
for mb in $sizes; do
    "$generate" engine "$work/template-$mb" game "$mb" >/dev/null
    record "bytes.$mb" "$(wc -c <"$work/template-$mb/build/ios/proj/game.xcodeproj/project.pbxproj")"
done

# The Oversea edition writes service credentials into the Info.plist: fake ones serve here.
export SDKWIRE_TWITTER_CONSUMER_SECRET=bench-twitter-secret SDKWIRE_TWITTER_CONSUMER_KEY=bench-twitter-key
export SDKWIRE_NAVER_CLIENT_SECRET=bench-naver-secret SDKWIRE_FACEBOOK_CLIENT_TOKEN=bench-facebook-token
export SDKWIRE_APPSFLYER_APP_KEY=bench-appsflyer-key

# One run of the tool on the engine tree at $work/run; figures recorded under the prefix given.
run_tool() {
    local prefix=$1 edition=$2 start
    start=$EPOCHREALTIME
    SDKWIRE_TIMINGS=1 /usr/bin/time -f "%U %S %M" -o "$work/time" \
        "$sdkwire" game "$work/run/build/ios/proj/game.xcodeproj" "$work/sdk" "$edition" >/dev/null 2>"$work/stderr" ||
        { echo "e2e: the run failed:" >&2; cat "$work/stderr" >&2; exit 1; }
    local wall copy
    wall=$(seconds_since "$start")
    copy=$(sed -n 's/^sdkwire: timing: copy \([0-9.]*\) s$/\1/p' "$work/stderr")
    record "$prefix.wall" "$wall"
    record "$prefix.less_copy" "$(awk -v w="$wall" -v c="${copy:-0}" 'BEGIN { printf "%.4f", w - c }')"
    read -r user system rss <"$work/time"
    record "$prefix.cpu" "$(awk -v u="$user" -v s="$system" 'BEGIN { printf "%.2f", u + s }')"
    record "$prefix.rss_kb" "$rss"
    sed -n 's/^sdkwire: timing: \(.*\) \([0-9.]*\) s$/\1|\2/p' "$work/stderr" | while IFS='|' read -r phase time; do
        record "$prefix.phase.${phase// /_}" "$time"
    done
}

# The sizes take turns within each round, so that a change in the machine's load between rounds
# touches every size alike.
for run in $(seq "$runs"); do
    for mb in $sizes; do
        project=$work/template-$mb/build/ios/proj/game.xcodeproj/project.pbxproj
        echo "round $run of $runs, $mb MB ..." >&2
        # Yardsticks first, then the tool, so that neither always finds the caches as the other left them.
        "$parse_write" "$project" 1 >"$work/pw"
        record "read.$mb" "$(awk '$1 == "read" { print $2 }' "$work/pw")"
        record "parse.$mb" "$(awk '$1 == "parse" { print $2 }' "$work/pw")"
        record "write.$mb" "$(awk '$1 == "write" { print $2 }' "$work/pw")"
        # A run less the copy, side by side with the yardstick and the floor: the project put back
        # before each, the SDK folder empty.
        mkdir -p "$work/empty-sdk"
        for binary in "$sdkwire" ${yardstick:+"$yardstick"} floor; do
            rm -rf "$work/bare"
            cp -r "$work/template-$mb" "$work/bare"
            bare_project=$work/bare/build/ios/proj/game.xcodeproj
            start=$EPOCHREALTIME
            if [ "$binary" = floor ]; then
                "$io_floor" "$bare_project/project.pbxproj" >/dev/null
                record "floor.$mb" "$(seconds_since "$start")"
            else
                "$binary" game "$bare_project" "$work/empty-sdk" 0 >/dev/null 2>"$work/stderr" ||
                    { echo "e2e: $binary failed:" >&2; cat "$work/stderr" >&2; exit 1; }
                record "$([ "$binary" = "$sdkwire" ] && echo bare || echo yardstick).$mb" "$(seconds_since "$start")"
            fi
        done
        for edition in 0 1; do
            start=$EPOCHREALTIME
            cp -r "$work/sdk" "$work/cp-copy"
            record "cp_r" "$(seconds_since "$start")"
            start=$EPOCHREALTIME
            rm -rf "$work/cp-copy"
            record "rm_rf" "$(seconds_since "$start")"

            rm -rf "$work/run"
            cp -r "$work/template-$mb" "$work/run"
            run_tool "run.$mb.$edition" "$edition"
            # Again on the same tree: the earlier run's staging folder is removed first.
            run_tool "again.$mb.$edition" "$edition"
        done
    done
done

for mb in $sizes; do
    project=$work/template-$mb/build/ios/proj/game.xcodeproj/project.pbxproj
    "$parse_write" "$project" 10 >"$work/pw"
    record "parse_best.$mb" "$(awk '$1 == "parse" { print $2 }' "$work/pw" | sort -n | head -1)"
    record "write_best.$mb" "$(awk '$1 == "write" { print $2 }' "$work/pw" | sort -n | head -1)"
    record "open_best.$mb" "$(awk '$1 == "read" { read = $2 } $1 == "parse" { print read + $2 }' "$work/pw" | sort -n | head -1)"
    if [ "$peer" = 1 ] && [ "$mb" = "$(echo "$sizes" | awk '{ print $1 }')" ]; then
        echo "timing the npm peer on the $mb MB project ..." >&2
        if "$root/bench/peer-parse.sh" "$project" 10 >"$work/peer" 2>"$work/peer-error"; then
            record "peer_first.$mb" "$(awk '$2 == "parse" { print $3; exit }' "$work/peer")"
            record "peer_best.$mb" "$(awk '$2 == "parse" { print $3 }' "$work/peer" | sort -n | head -1)"
            record "peer_open_best.$mb" "$(awk '$2 == "open" { print $3 }' "$work/peer" | sort -n | head -1)"
            record "ours_first.$mb" "$(awk '$1 == "parse" { print $2; exit }' "$work/pw")"
        else
            echo "e2e: the npm peer could not be timed:" >&2
            cat "$work/peer-error" >&2
        fi
    fi
done

awk -v sizes="$sizes" '
    function best(key) { return (key in low) ? low[key] : -1 }
    function fmt(x) { return x < 0 ? "n/a" : sprintf("%.3f s", x) }
    function verdict(ok) { return ok ? "met" : "MISSED" }
    {
        if (!($1 in low) || $2 < low[$1]) low[$1] = $2
        if (!($1 in high) || $2 > high[$1]) high[$1] = $2
    }
    END {
        n = split(sizes, mb, " ")
        printf "\n%-34s %12s %12s %12s\n", "project", "read", "parse", "write"
        for (i = 1; i <= n; ++i)
            printf "%-34s %12s %12s %12s\n", mb[i] " MB (" sprintf("%.1f", best("bytes." mb[i]) / 1048576) " MiB), first pass, fresh process", fmt(best("read." mb[i])), fmt(best("parse." mb[i])), fmt(best("write." mb[i]))
        for (i = 1; i <= n; ++i)
            printf "%-34s %12s %12s %12s\n", mb[i] " MB, best of 10 in one process", "", fmt(best("parse_best." mb[i])), fmt(best("write_best." mb[i]))
        split("removal open cleaning save copy registration configuration property_list patches", phases, " ")
        for (e = 0; e <= 1; ++e) {
            printf "\n%s edition (best of the runs)\n", e == 0 ? "China" : "Oversea"
            printf "%-14s", "phase"
            for (i = 1; i <= n; ++i) printf " %12s %12s", mb[i] " MB first", mb[i] " MB again"
            printf "\n"
            for (p = 1; p <= 9; ++p) {
                printf "%-14s", phases[p]
                for (i = 1; i <= n; ++i) printf " %12s %12s", fmt(best("run." mb[i] "." e ".phase." phases[p])), fmt(best("again." mb[i] "." e ".phase." phases[p]))
                printf "\n"
            }
            printf "%-14s", "whole run"
            for (i = 1; i <= n; ++i) printf " %12s %12s", fmt(best("run." mb[i] "." e ".wall")), fmt(best("again." mb[i] "." e ".wall"))
            printf "\n%-14s", "processor"
            for (i = 1; i <= n; ++i) printf " %12s %12s", fmt(best("run." mb[i] "." e ".cpu")), fmt(best("again." mb[i] "." e ".cpu"))
            printf "\n%-14s", "peak memory"
            for (i = 1; i <= n; ++i) printf " %9.1f MB %9.1f MB", high["run." mb[i] "." e ".rss_kb"] / 1024, high["again." mb[i] "." e ".rss_kb"] / 1024
            printf "\n"
        }

        printf "\nRun less the copy (empty SDK folder, China edition), best of the runs\n"
        printf "%-14s %12s %12s %12s %16s %16s\n", "project", "sdkwire", "yardstick", "floor", "/ yardstick", "/ floor"
        for (i = 1; i <= n; ++i) {
            y = best("yardstick." mb[i])
            printf "%-14s %12s %12s %12s %16s %16s\n", mb[i] " MB", fmt(best("bare." mb[i])), fmt(y), fmt(best("floor." mb[i])), y < 0 ? "n/a" : sprintf("%.2f", best("bare." mb[i]) / y), sprintf("%.2f", best("bare." mb[i]) / best("floor." mb[i]))
        }

        printf "\nTargets (each a ratio of figures measured above in this session)\n"
        first = mb[1]
        if (("peer_best." first) in low) {
            r = best("peer_best." first) / best("parse_best." first)
            printf "  parse %s MB vs @bacons/xcode parse, best of 10 each: %.4f s vs %.4f s = %.1fx faster (>= 10x: %s)\n", first, best("parse_best." first), best("peer_best." first), r, verdict(r >= 10)
            printf "  the same, first pass of each fresh process: %.4f s vs %.4f s = %.1fx faster\n", best("ours_first." first), best("peer_first." first), best("peer_first." first) / best("ours_first." first)
            printf "  open %s MB (read, parse, editable model) vs XcodeProject.open, best of 10 each: %.4f s vs %.4f s = %.1fx faster\n", first, best("open_best." first), best("peer_open_best." first), best("peer_open_best." first) / best("open_best." first)
        }
        for (i = 1; i <= n; ++i) {
            r = best("write." mb[i]) / best("parse." mb[i])
            printf "  write %s MB / parse: first pass %.2f, best of 10 %.2f (<= 2: %s)\n", mb[i], r, best("write_best." mb[i]) / best("parse_best." mb[i]), verdict(r <= 2)
        }
        for (e = 0; e <= 1; ++e) for (i = 1; i <= n; ++i) {
            k = "run." mb[i] "." e
            rest[e, i] = best(k ".less_copy")
            budget = best("parse." mb[i]) + best("write." mb[i])
            printf "  %s %s MB: run less the SDK copy %.3f s = %.2f x (parse + write %.3f s) (<= 3: %s); %.2f x (read + parse + write)\n", e == 0 ? "China  " : "Oversea", mb[i], rest[e, i], rest[e, i] / budget, budget, verdict(rest[e, i] / budget <= 3), rest[e, i] / (budget + best("read." mb[i]))
        }
        if (n >= 2) for (e = 0; e <= 1; ++e) {
            r = rest[e, n] / rest[e, 1]
            printf "  %s: run less copy, %s MB / %s MB = %.2f for %.2f times the bytes (<= 5.5: %s)\n", e == 0 ? "China  " : "Oversea", mb[n], mb[1], r, best("bytes." mb[n]) / best("bytes." mb[1]), verdict(r <= 5.5)
        }
        for (i = 1; i <= n; ++i) {
            limit = 4 * best("bytes." mb[i]) / 1048576 + 32
            peak = 0
            for (e = 0; e <= 1; ++e) for (w = 1; w <= 2; ++w) {
                k = (w == 1 ? "run." : "again.") mb[i] "." e ".rss_kb"
                if (high[k] / 1024 > peak) peak = high[k] / 1024
            }
            printf "  peak memory %s MB: %.1f MB, limit 4 x file + 32 MB = %.1f MB (%s)\n", mb[i], peak, limit, verdict(peak <= limit)
        }
        copy = 1e9
        for (e = 0; e <= 1; ++e) for (i = 1; i <= n; ++i) if (best("run." mb[i] "." e ".phase.copy") < copy) copy = best("run." mb[i] "." e ".phase.copy")
        r = copy / best("cp_r")
        printf "  SDK copy (keeps modes and times) %.3f s vs cp -r %.3f s = %.2f (<= 1.10: %s)\n", copy, best("cp_r"), r, verdict(r <= 1.10)
        removal = 1e9
        for (e = 0; e <= 1; ++e) for (i = 1; i <= n; ++i) if (best("again." mb[i] "." e ".phase.removal") < removal) removal = best("again." mb[i] "." e ".phase.removal")
        printf "  (for reference) removal of the earlier staging folder %.3f s vs rm -rf %.3f s\n", removal, best("rm_rf")
    }' "$results"
