#!/usr/bin/env bash
# Starts the built program on a display and a session bus of its own, with a fresh home holding one
# project of N stored terminal sessions, starts every session's shell by walking the list from the
# keyboard, and measures what the running program costs while nothing happens: its share of one
# core (every thread's time on the processor, from the scheduler's own count) and how often its
# main thread wakes, first in the minute after the shells last wrote (the list's ages count
# seconds), then once every age counts minutes, and once more with many more processes on the
# machine, since an idle program must not pay for processes that are not its own.
#
#   Benchmarks/Shell/idle-cost.sh [sessions]    (default 50; uses the build in build/, or in
#                                               $LUMVANE_BUILD; IDLE_SECONDS sets each
#                                               measurement's length, default 20; CROWD the
#                                               number of processes added, default 1000)
#
# Targets, in each measurement: at most 1 % of one core. The main thread wakes for the list's own
# beats (the ages every second, the states every two, the state file every five: 1.7 a second)
# and, while an age changes every second, for that age's frame (the timer, the frame, the
# display's answers): at most 2 wake-ups a second when quiet, 5 in the minute after output. The
# added processes cost the quiet program at most 0.1 % of one core more. The script exits with
# status 1 when a figure misses its target.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/Benchmarks/Shell/preamble.sh"
own_display_and_bus "$@"
sessions=${1:-50}
seconds=${IDLE_SECONDS:-20}
crowd=${CROWD:-1000}
needs_built "$lumvane"
needs_tools xdotool python3

work_folder
crowding=()
# The added processes end with the script; waited for, so that the shell does not tell of each one.
stop_crowd() {
    [ "${#crowding[@]}" -gt 0 ] || return 0
    kill -KILL "${crowding[@]}" 2> /dev/null
    wait "${crowding[@]}" 2> /dev/null
}
at_exit stop_crowd
. "$root/Benchmarks/Shell/running-program.sh"
fresh_home
export SHELL=/bin/bash
mkdir -p "$HOME/idle"
"$root/Benchmarks/Shell/stored-sessions.py" "$state" "$HOME/idle" "$sessions"
list_showing

launch_program "$work/log"
start_every_shell "$sessions"
last_output=$(date +%s)

# On-processor nanoseconds of every thread, from the scheduler's own count.
busy() { cat /proc/"$program"/task/*/schedstat | awk '{ sum += $1 } END { printf "%.0f\n", sum }'; }
wakes() { awk '/^voluntary_ctxt_switches/ { print $2 }' /proc/"$program"/task/"$program"/status; }
measure() { # label -> "percent wakes-per-second"
    local cpu0 wake0 t0 cpu1 wake1 t1
    cpu0=$(busy); wake0=$(wakes); t0=$(date +%s%N)
    sleep "$seconds"
    cpu1=$(busy); wake1=$(wakes); t1=$(date +%s%N)
    awk -v c=$((cpu1 - cpu0)) -v w=$((wake1 - wake0)) -v t=$((t1 - t0)) 'BEGIN { printf "%.3f %.2f\n", 100 * c / t, w * 1e9 / t }'
}

# The focused terminal's cursor blinks for the toolkit's 10 s after the walk's last key, as in any
# terminal; the minute after output is measured once it has stopped, so that its figures are the
# ages' and the beats'.
sleep 12
read -r fresh_cpu fresh_wakes < <(measure)
# Every age counts minutes once the last output is a minute old.
wait_until=$((last_output + 65))
now=$(date +%s)
[ "$now" -lt "$wait_until" ] && sleep $((wait_until - now))
read -r quiet_cpu quiet_wakes < <(measure)
# Counted from the folder names alone: a process that ends meanwhile must not end the script.
pids=(/proc/[0-9]*)
processes=${#pids[@]}
# Idle processes that are none of the program's own.
for _ in $(seq "$crowd"); do
    sleep 100000 &
    crowding+=($!)
done
sleep 3
read -r crowded_cpu _ < <(measure)
growth=$(awk -v a="$crowded_cpu" -v b="$quiet_cpu" 'BEGIN { printf "%.3f\n", a - b }')

missed=0
line() { # name figure unit target ok
    local verdict=met
    [ "$5" = 1 ] || { verdict=MISSED; missed=1; }
    printf '%-52s %8s %-18s target %-10s %s\n' "$1" "$2" "$3" "$4" "$verdict"
}
within() { awk -v a="$1" -v b="$2" 'BEGIN { print (a <= b) ? 1 : 0 }'; }
echo "$sessions idle shells, ${seconds} s each, load $(cut -d' ' -f1-3 /proc/loadavg), $processes processes on the machine"
line "program, the minute after output (ages in seconds)" "$fresh_cpu" "% of one core" "<= 1" "$(within "$fresh_cpu" 1)"
line "main thread wake-ups, the minute after output" "$fresh_wakes" "a second" "<= 5" "$(within "$fresh_wakes" 5)"
line "program, quiet (ages in minutes)" "$quiet_cpu" "% of one core" "<= 1" "$(within "$quiet_cpu" 1)"
line "main thread wake-ups, quiet" "$quiet_wakes" "a second" "<= 2" "$(within "$quiet_wakes" 2)"
line "program, quiet with $crowd more processes" "$crowded_cpu" "% of one core" "<= 1" "$(within "$crowded_cpu" 1)"
line "  more than quiet alone" "$growth" "% of one core" "<= 0.1" "$(within "$growth" 0.1)"
exit "$missed"
