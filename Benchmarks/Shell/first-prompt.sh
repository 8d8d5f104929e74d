#!/usr/bin/env bash
# Times the launch to the first prompt on screen, Lumvane beside the bare VTE window
# (Benchmarks/Reference/BareTerminal), in interleaved rounds on one display and one session bus of
# their own. The login shell's prompt draws a block of one colour that nothing else on the screen
# has; FirstFrameProbe starts the program and watches the screen until that colour shows, then
# reads the program's resident memory. Lumvane starts with an empty state folder, with one restored
# session and with 100 stored sessions (the current one's prompt); every launch gets a fresh home.
#
#   Benchmarks/Shell/first-prompt.sh [rounds]    (default 5; uses the build in build/, or in
#                                                $LUMVANE_BUILD)
#
# Targets, each the median of the rounds: the empty and the one-session start within 1.1 × the
# bare window's, resident memory at the first prompt within 1.1 × the bare window's, and 100
# stored sessions within 1.2 × the empty start. The script exits with status 1 when a figure misses.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/Benchmarks/Shell/preamble.sh"
own_display_and_bus "$@"
probe="$build/Benchmarks/FirstFrameProbe"
rounds=${1:-5}
needs_built "$lumvane" "$bare" "$probe"

work_folder
export SHELL=/bin/bash
marker=ff00ff

# A fresh home whose login shell draws the marker, with N stored sessions (0: an empty state).
home() { # stored
    fresh_home
    mkdir -p "$HOME/project"
    printf '%s\n' "PS1='\[\e[48;2;255;0;255m\]    \[\e[0m\] \$ '" > "$HOME/.bashrc"
    printf '%s\n' '. ~/.bashrc' > "$HOME/.bash_profile"
    [ "$1" -gt 0 ] || return 0
    "$root/Benchmarks/Shell/stored-sessions.py" "$state" "$HOME/project" "$1"
}

# One launch: appends "<ms> <KiB>" to the case's file.
launch() { # case stored program...
    local name=$1 stored=$2
    shift 2
    home "$stored"
    (cd "$HOME" && "$probe" "$marker" "$@") >> "$work/$name" || { echo "$name: no prompt showed" >&2; exit 1; }
}

for _ in $(seq "$rounds"); do
    launch bare 0 "$bare"
    launch empty 0 "$lumvane"
    launch one 1 "$lumvane"
    launch hundred 100 "$lumvane"
done

python3 - "$work" "$rounds" "$(cut -d' ' -f1-3 /proc/loadavg)" <<'PY'
import statistics, sys
work, rounds, load = sys.argv[1], sys.argv[2], sys.argv[3]
def median(name, column):
    return statistics.median(float(line.split()[column]) for line in open(f"{work}/{name}"))
ms = {name: median(name, 0) for name in ("bare", "empty", "one", "hundred")}
mib = {name: median(name, 1) / 1024 for name in ("bare", "empty")}
missed = []
def line(name, figure, target, ok):
    print(f"{name:<44} {figure:<34} target {target:<8} {'met' if ok else 'MISSED'}")
    if not ok:
        missed.append(name)
print(f"launch to the first prompt on screen, median of {rounds} rounds, load {load}")
for name, against, label, goal in (("empty", "bare", "empty state / bare VTE window", 1.1),
                                   ("one", "bare", "one restored session / bare VTE window", 1.1),
                                   ("hundred", "empty", "100 stored sessions / empty state", 1.2)):
    ratio = ms[name] / ms[against]
    line(label, f"{ms[name]:.0f} ms / {ms[against]:.0f} ms = {ratio:.2f}", f"<= {goal}", ratio <= goal)
ratio = mib["empty"] / mib["bare"]
line("resident memory at the prompt / bare", f"{mib['empty']:.0f} MiB / {mib['bare']:.0f} MiB = {ratio:.2f}",
     "<= 1.1", ratio <= 1.1)
sys.exit(1 if missed else 0)
PY
