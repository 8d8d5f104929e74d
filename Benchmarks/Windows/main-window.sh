#!/usr/bin/env bash
# Runs the main window's benchmark program (MainWindowBenchmark) on a display of its own and
# prints each figure beside its target:
#   - a start with 100 restored sessions against an empty start (which makes and starts one
#     session at home, as the program does; with 100 restored only the shown session starts),
#     and how much of the difference is the model's restore;
#   - one frame of the list column's walk;
#   - the panes' settle after a resize (a row of four terminals);
#   - with 50 sessions running, 10 of them printing a large file over and over in panes not shown:
#     the main loop's longest stall (the echo of a typed key on the screen beside such a flood is
#     Benchmarks/Shell/typing-beside-floods.sh's).
#
#   Benchmarks/Windows/main-window.sh    (uses the build in build/, or in $LUMVANE_BUILD; exits
#                                         with status 1 when a figure misses its target)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/Benchmarks/Shell/preamble.sh"
own_display "$@"
work_folder
google_benchmark MainWindowBenchmark

python3 - "$work/figures.json" <<'PY'
import json, sys
runs = {run["name"].split("/iterations")[0]: run for run in json.load(open(sys.argv[1]))["benchmarks"]}
def ms(run): return run["real_time"] * {"ms": 1, "us": 1e-3, "ns": 1e-6}[run["time_unit"]]
missed = []
def line(name, figure, target, ok):
    print(f"{name:<46} {figure:<26} target {target:<16} {'met' if ok else 'MISSED'}")
    if not ok:
        missed.append(name)
empty, full = runs["startWithRestoredSessions/0"], runs["startWithRestoredSessions/100"]
ratio = ms(full) / ms(empty)
line("start, 100 restored / empty", f"{ms(full):.0f} ms / {ms(empty):.0f} ms = {ratio:.2f}", "<= 1.2", ratio <= 1.2)
restored = ms(runs["restoreOnly/100"]) - ms(runs["restoreOnly/0"])
print(f"  of which the model's restore of 100 sessions: {restored:.0f} ms more than of none")
started = int(full["sessionsStarted"])
line("sessions started with 100 restored", str(started), "1 (the shown)", started == 1)
walk = ms(runs["walkTick"])
line("walk frame", f"{walk:.3f} ms", "< 2 ms", walk < 2)
settle = ms(runs["settleAfterResize"])
line("settle after a resize (4 panes)", f"{settle:.2f} ms", "<= 8 ms", settle <= 8)
many = runs["stallBesideFloods"]
line("longest main-loop stall, 10 hidden flooding", f"{many['longestStallMs']:.1f} ms", "<= 50 ms", many["longestStallMs"] <= 50)
sys.exit(1 if missed else 0)
PY
