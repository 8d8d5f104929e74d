#!/usr/bin/env bash
# Times a clean build, without the compiler cache, into an empty folder, and says where the time
# went: the build's wall time and the load around it, then the compile and link time summed by
# kind of unit and the heaviest steps.
#
#   Benchmarks/Build/build-time.sh <jobs> [<target>...]   everything when no target is named;
#                                      LUMVANE_REF=<commit> builds that commit instead of the
#                                      working tree, LUMVANE_BUILD_TYPE another type than
#                                      RelWithDebInfo
#   Benchmarks/Build/build-time.sh --steps <build folder>  the same account of a finished build
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)

# steps <build folder>: each step's time from ninja's log (the last run of each output).
steps() {
    awk 'NR > 1 { time[$4] = $2 - $1 } END { for (step in time) print time[step], step }' "$1/.ninja_log" |
        sort -rn
}

account() {
    steps "$1" | awk '
        { kind = "links and the rest" }
        $2 ~ /\.o$/ && $2 ~ /^Tests\/LumvaneTests\//     { kind = "application test units" }
        $2 ~ /\.o$/ && $2 ~ /^Tests\/LumvaneCoreTests\// { kind = "core test units" }
        $2 ~ /\.o$/ && $2 ~ /^Sources\/LumvaneCore\//    { kind = "core units" }
        $2 ~ /\.o$/ && $2 ~ /^Sources\/Lumvane\//        { kind = "application units" }
        $2 ~ /\.o$/ && $2 ~ /^Benchmarks\//              { kind = "benchmark units" }
        { count[kind]++; total[kind] += $1; all += $1 }
        NR <= 15 { heaviest = heaviest sprintf("  %7.1f s  %s\n", $1 / 1000, $2) }
        END {
            for (kind in count)
                printf "  %-24s %4d steps %8.1f s\n", kind, count[kind], total[kind] / 1000
            printf "  %-24s %4d steps %8.1f s\nheaviest steps:\n%s", "all", NR, all / 1000, heaviest
        }'
}

if [ "${1:-}" = --steps ] && [ $# -eq 2 ]; then
    account "$2"
    exit 0
fi
if ! [[ "${1:-}" =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: $0 <jobs> [<target>...] | $0 --steps <build folder>" >&2
    exit 2
fi
jobs=$1; shift
targets=()
for target in "$@"; do targets+=(--target "$target"); done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source=$root
if [ -n "${LUMVANE_REF:-}" ]; then
    source=$work/source
    mkdir "$source"
    git -C "$root" archive "$LUMVANE_REF" | tar -x -C "$source"
fi
cmake -S "$source" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE="${LUMVANE_BUILD_TYPE:-RelWithDebInfo}" >/dev/null
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
start=$(date +%s.%N)
CCACHE_DISABLE=1 cmake --build "$work/build" -j "$jobs" "${targets[@]}" >"$work/build.log" ||
    { tail -n 30 "$work/build.log"; exit 1; }
end=$(date +%s.%N)
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
printf 'clean build of %s (%s, -j %s): %.0f s\n' "${*:-everything}" "${LUMVANE_REF:-working tree}" "$jobs" \
    "$(awk -v start="$start" -v end="$end" 'BEGIN { print end - start }')"
account "$work/build"
