#!/usr/bin/env bash
# Times a typed key to its echo on the screen in the built program, while hidden sessions flood
# and while none does, and what each further shown shell costs in memory. The program runs on a
# display and a session bus of its own with a fresh home holding one project of 50 stored terminal
# sessions; every session's login shell is started by walking the list from the keyboard, as a
# person shows each one, and the walk ends on the last, a real shell. Ten of the shells, once the
# file ~/flood exists, print a file over and over in their sessions, which are not shown
# then. The shown shell's prompt leaves a marker colour on (an underline colour nothing else on the
# screen has), so its echo of a key draws it; KeyEchoProbe types the key and watches the screen for
# that colour. Rounds with and without the flood alternate in one run, one program; then the bare
# VTE window (Benchmarks/Reference/BareTerminal) with one such shell is measured for reference.
# The shown shell (and the bare window's, for reference) then runs a program that blinks a block of a second colour every 20 ms while
# ~/blink exists, and FrameGapProbe times each change of the block on the screen, with the flood
# and without: the gaps are the pace plus whatever held the shown terminal's frames.
#
#   Benchmarks/Shell/typing-beside-floods.sh [rounds]    (default 3; KEYS keys a round and case,
#                                                        default 60; uses the build in build/, or
#                                                        in $LUMVANE_BUILD)
#
# Targets: the median echo with the flood within 1.2 × the median without, its 99th percentile at
# most 50 ms; the hidden sessions' output still taken meanwhile (at least 0.5 MiB a second between
# them while the shown one is typed into, so that a flood is not simply left waiting); at most 10 MiB of resident memory (the program's and the
# shells') for each shown shell past the first; the 99th percentile of the blinking block's gaps
# with the flood at most one frame (17 ms) longer than without it, so that the hidden terminals'
# work holds none of the shown one's frames. The script exits with status 1 when a figure misses.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/Benchmarks/Shell/preamble.sh"
own_display_and_bus "$@"
probe="$build/Benchmarks/KeyEchoProbe"
frames="$build/Benchmarks/FrameGapProbe"
rounds=${1:-3}
keys=${KEYS:-60}
sessions=50
floods=10
needs_built "$lumvane" "$probe" "$frames" "$bare"
needs_tools xdotool python3

work_folder
. "$root/Benchmarks/Shell/running-program.sh"
fresh_home
export SHELL=/bin/bash
mkdir -p "$HOME/work" "$HOME/.slots"
"$root/Benchmarks/Shell/stored-sessions.py" "$state" "$HOME/work" "$sessions"
list_showing
# Each time a flooding shell has printed the file it notes it in ~/printed.
seq -f 'a line of a file printed over and over by a busy session %g' 2000 > "$HOME/large"
marker=ff00ff
# Interactive shells take the slots in the order they start (the program's own look-ups through
# the login shell, with a command to run, take none): the walk starts them one after another, and the ones in slots 2 to
# 11 are the flood's.
cat > "$HOME/.bashrc" << SHELL
[ -z "\${BASH_EXECUTION_STRING:-}" ] || return
slot=1
while ! mkdir "\$HOME/.slots/\$slot" 2> /dev/null; do slot=\$((slot + 1)); done
if [ "\$slot" -ge 2 ] && [ "\$slot" -le $((floods + 1)) ]; then
    while :; do
        if [ -e "\$HOME/flood" ]; then cat "\$HOME/large"; echo >> "\$HOME/printed"; else sleep 0.2; fi
    done
fi
PS1='\\\$ \\[\\e[4;58:2::255:0:255m\\]'
SHELL
echo '. ~/.bashrc' > "$HOME/.bash_profile"

launch_program "$work/log"
# The pointer rests away from the window.
xdotool mousemove 1270 790
# The program's resident memory and its shells', in KiB.
resident() {
    local pid total=0
    for pid in "$program" $(pgrep -P "$program"); do
        total=$((total + $(awk '/^VmRSS:/ { print $2 }' /proc/"$pid"/status 2> /dev/null || echo 0)))
    done
    echo "$total"
}
for _ in $(seq 50); do [ "$(shells)" -ge 1 ] && break; sleep 0.1; done
sleep 2
one_shell=$(resident)
start_every_shell "$sessions"
sleep 3
all_shells=$(resident)

# What the flooding shells have printed so far, in bytes.
printed() { echo $(($(cat "$HOME/printed" 2> /dev/null | wc -l) * $(stat -c %s "$HOME/large"))); }
: > "$work/quiet"
: > "$work/flood"
flood_printed=0
flood_seconds=0
# Waits until the program has been all but idle (under 4 % of a core) for half a second: what the
# hidden sessions had read ahead has been worked through.
settle() {
    local before after
    for _ in $(seq 40); do
        before=$(awk '{ print $14 + $15 }' /proc/"$program"/stat)
        sleep 0.5
        after=$(awk '{ print $14 + $15 }' /proc/"$program"/stat)
        [ $((after - before)) -le 2 ] && return 0
    done
    echo "the program never settled" >&2
    return 1
}
for _ in $(seq "$rounds"); do
    rm -f "$HOME/flood"
    settle
    "$probe" "$marker" "$keys" >> "$work/quiet" || { echo "no echo showed (quiet)" >&2; exit 1; }
    touch "$HOME/flood"
    sleep 2
    bytes0=$(printed); t0=$(date +%s%N)
    "$probe" "$marker" "$keys" >> "$work/flood" || { echo "no echo showed (flood)" >&2; exit 1; }
    bytes1=$(printed); t1=$(date +%s%N)
    flood_printed=$((flood_printed + bytes1 - bytes0))
    flood_seconds=$(awk -v a="$flood_seconds" -v t=$((t1 - t0)) 'BEGIN { print a + t / 1e9 }')
done
rm -f "$HOME/flood"

# The shown shell's blinker: a block of the frame colour on and off every 20 ms while ~/blink exists.
frame_colour=00ffff
cat > "$HOME/blink.py" << 'PY'
import os, sys, time
trigger = os.path.expanduser("~/blink")
on, off = "\x1b[0m\x1b[48;2;0;255;255m    \x1b[0m\r", "\x1b[0m    \r"
shown = False
while True:
    if os.path.exists(trigger) or shown:
        shown = not shown
        sys.stdout.write(on if shown else off)
        sys.stdout.flush()
    time.sleep(0.02)
PY
# Runs it in the shell in front, blinking at once.
start_blinker() {
    xdotool type --delay 20 'python3 ~/blink.py'
    xdotool key Return
    touch "$HOME/blink"
}
start_blinker
: > "$work/frames-quiet"
: > "$work/frames-flood"
for _ in $(seq "$rounds"); do
    rm -f "$HOME/flood" "$HOME/blink"
    settle
    touch "$HOME/blink"
    "$frames" "$frame_colour" 4 >> "$work/frames-quiet" || { echo "no block showed (quiet)" >&2; exit 1; }
    touch "$HOME/flood"
    sleep 2
    "$frames" "$frame_colour" 4 >> "$work/frames-flood" || { echo "no block showed (flood)" >&2; exit 1; }
done
rm -f "$HOME/flood" "$HOME/blink"

# For reference, the bare VTE window with one such shell.
kill -TERM "$program"
wait "$program" 2> /dev/null || true
launch_program "$work/bare-log" "$bare"
sleep 2
"$probe" "$marker" $((rounds * keys)) > "$work/bare" || { echo "no echo showed (bare window)" >&2; exit 1; }
start_blinker
"$frames" "$frame_colour" $((rounds * 4)) > "$work/frames-bare" || { echo "no block showed (bare window)" >&2; exit 1; }

python3 - "$work" "$rounds" "$keys" "$(cut -d' ' -f1-3 /proc/loadavg)" "$flood_printed" "$flood_seconds" \
    "$one_shell" "$all_shells" "$sessions" << 'PY'
import statistics, sys
work, rounds, keys, load = sys.argv[1:5]
flood_printed, flood_seconds, one, every, sessions = int(sys.argv[5]), float(sys.argv[6]), *map(int, sys.argv[7:10])
def echoes(name):
    return sorted(float(line) for line in open(f"{work}/{name}"))
def percentile(values, p):
    return values[min(len(values) - 1, int(p * len(values)))]
quiet, flood = echoes("quiet"), echoes("flood")
missed = []
def line(name, figure, target, ok):
    print(f"{name:<46} {figure:<30} target {target:<10} {'met' if ok else 'MISSED'}")
    if not ok:
        missed.append(name)
print(f"key to echo on screen, {sessions} shells, {rounds} rounds of {keys} keys a case, load {load}")
bare = echoes("bare")
print(f"{'bare VTE window, one shell (for reference)':<46} p50 {percentile(bare, 0.5):.1f} ms, p99 {percentile(bare, 0.99):.1f} ms")
print(f"{'no session flooding':<46} p50 {percentile(quiet, 0.5):.1f} ms, p99 {percentile(quiet, 0.99):.1f} ms")
ratio = percentile(flood, 0.5) / percentile(quiet, 0.5)
line("10 hidden flooding, p50 / none flooding", f"{percentile(flood, 0.5):.1f} / {percentile(quiet, 0.5):.1f} ms = {ratio:.2f}",
     "<= 1.2", ratio <= 1.2)
line("10 hidden flooding, p99", f"{percentile(flood, 0.99):.1f} ms", "<= 50 ms", percentile(flood, 0.99) <= 50)
rate = flood_printed / flood_seconds / 2**20
line("output the hidden shells printed meanwhile", f"{rate:.2f} MiB/s", ">= 0.5 MiB/s", rate >= 0.5)
per_shell = (every - one) / (sessions - 1) / 1024
line("resident memory per further shown shell", f"{per_shell:.2f} MiB", "<= 10 MiB", per_shell <= 10)
gaps_quiet, gaps_flood, gaps_bare = echoes("frames-quiet"), echoes("frames-flood"), echoes("frames-bare")
print(f"{'bare VTE window, block every 20 ms (reference)':<46} p50 {percentile(gaps_bare, 0.5):.1f} ms, p99 {percentile(gaps_bare, 0.99):.1f} ms")
print(f"{'shown block every 20 ms, none flooding':<46} p50 {percentile(gaps_quiet, 0.5):.1f} ms, p99 {percentile(gaps_quiet, 0.99):.1f} ms, {len(gaps_quiet)} gaps")
held = percentile(gaps_flood, 0.99) - percentile(gaps_quiet, 0.99)
line("its gaps with 10 hidden flooding, p50 / p99", f"{percentile(gaps_flood, 0.5):.1f} / {percentile(gaps_flood, 0.99):.1f} ms ({held:+.1f})",
     "p99 +17 ms", held <= 17)
sys.exit(1 if missed else 0)
PY
