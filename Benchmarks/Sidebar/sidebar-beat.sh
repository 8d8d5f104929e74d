#!/usr/bin/env bash
# Runs the session list's beat-cost program (SidebarBeatCostBenchmark) on a display of its own: 100
# running shells, a minute with the main window shown and its two-second state beat running, a
# minute with the window off the screen and the beat stopped. Prints the program's share of one
# core in each and their difference (the beat with the drawing it and the ages cause), and the
# beat's own work timed, at one beat every two seconds, beside its target.
#
#   Benchmarks/Sidebar/sidebar-beat.sh    (uses the build in build/, or in $LUMVANE_BUILD;
#                                          LUMVANE_BEAT_SECONDS shortens each minute; exits with
#                                          status 1 when the beat misses its target, or runs
#                                          while the window is hidden or not while it is shown)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/Benchmarks/Shell/preamble.sh"
own_display "$@"
work_folder
google_benchmark SidebarBeatCostBenchmark

python3 - "$work/figures.json" <<'PY'
import json, sys
run = json.load(open(sys.argv[1]))["benchmarks"][0]
if run.get("error_occurred"):
    sys.exit("not measured: " + run.get("error_message", "?"))
print(f"sessions running                      {int(run['sessions'])}")
# The beat runs while the window is shown and stops while it is not: the difference below means
# nothing otherwise.
beat_as_it_should = bool(run["beatRanShown"]) and not run["beatRanHidden"]
print(f"beat running while shown / hidden     {'yes' if run['beatRanShown'] else 'NO'} / {'YES' if run['beatRanHidden'] else 'no'}"
      f"   target yes / no   {'met' if beat_as_it_should else 'MISSED'}")
print(f"program, window shown                 {run['percentShown']:.3f} % of one core")
print(f"program, window hidden (no beat)      {run['percentHidden']:.3f} % of one core")
print(f"difference (beat, drawing, ages)       {run['percentOfTheBeat']:.3f} % of one core")
beat = run["msPerBeat"] / 2000 * 100
print(f"one beat's work                       {run['msPerBeat']:.2f} ms")
print(f"the beat, one every 2 s               {beat:.3f} % of one core   target < 1 %   {'met' if beat < 1 else 'MISSED'}")
sys.exit(0 if beat < 1 and beat_as_it_should else 1)
PY
