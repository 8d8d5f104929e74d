#!/usr/bin/env bash
# Pushes the same payloads through Lumvane's terminal output path (our pseudo-terminal, read on a
# thread of its own and handed to the main loop up to 64 KiB per wakeup, one feed per wakeup) and
# through the emulator's own spawn path, alternating the two in one run, and prints the ratio of
# their times and of their peak memory.
#
#   Benchmarks/Engine/engine-throughput.sh [rounds]    (default 5; uses the build in build/, or in
#                                                 $LUMVANE_BUILD)
#
# Targets: our time, also with a terminal session's intake on every chunk, at most 0.9 of the
# emulator's own; our peak memory within 10 % of its. The script exits with status 1 when a figure
# misses its target.
# Also printed: the time of draining the pseudo-terminal alone, without any emulator, the floor
# that no reader of a pseudo-terminal can go below on this machine.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/Benchmarks/Shell/preamble.sh"
helper="$build/Sources/Lumvane/EngineThroughput"
rounds=${1:-5}
needs_built "$helper"

work_folder

# Plain numbered lines, and a colour-heavy stream: every character in its own 256-colour and
# true-colour cell, with bold and underline switched on and off. The helper waits for a payload's
# last line, so each ends with a line of plain text.
seq 1 3000000 > "$work/plain"
{ awk -f "$root/Benchmarks/Engine/dense-colour.awk"; echo "end of the colour stream"; } > "$work/colour"

measure() { # mode payload -> "seconds peak_kib"
    on_a_display "$helper" "$1" "$2" | sed -n 's/^seconds=\([0-9.e+-]*\) peak_kib=\([0-9]*\)$/\1 \2/p'
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

missed=0
for payload in plain colour; do
    size=$(stat -c %s "$work/$payload")
    for mode in ours session vte pty; do : > "$work/$mode.t"; : > "$work/$mode.m"; done
    for round in $(seq 1 "$rounds"); do
        for mode in ours session vte pty; do
            read -r seconds peak < <(measure "$mode" "$work/$payload")
            echo "$seconds" >> "$work/$mode.t"
            echo "$peak" >> "$work/$mode.m"
        done
    done
    ours_t=$(median < "$work/ours.t"); session_t=$(median < "$work/session.t"); vte_t=$(median < "$work/vte.t")
    pty_t=$(median < "$work/pty.t")
    ours_m=$(sort -g "$work/ours.m" | tail -1); vte_m=$(sort -g "$work/vte.m" | tail -1)
    awk -v p="$payload" -v size="$size" -v ot="$ours_t" -v st="$session_t" -v vt="$vte_t" -v pt="$pty_t" -v om="$ours_m" -v vm="$vte_m" -v r="$rounds" 'BEGIN {
        printf "%-7s %6.1f MB, %d rounds: ours %.3f s, vte %.3f s, time ratio %.3f (target <= 0.9); ", p, size / 1e6, r, ot, vt, ot / vt;
        printf "with a session'"'"'s intake %.3f s, ratio %.3f (target <= 0.9); ", st, st / vt;
        printf "peak memory ours %.1f MiB, vte %.1f MiB, ratio %.3f (target <= 1.10); ", om / 1024, vm / 1024, om / vm;
        printf "pseudo-terminal alone %.3f s\n", pt;
        exit (ot / vt <= 0.9 && st / vt <= 0.9 && om / vm <= 1.10) ? 0 : 1;
    }' || { echo "$payload: MISSED a target"; missed=1; }
done
exit "$missed"
