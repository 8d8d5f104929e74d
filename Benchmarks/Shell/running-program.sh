# shellcheck shell=bash
# Sourced, after preamble.sh has made the work folder, by the scripts that run the built program
# ($lumvane) with stored sessions on a display of their own: the program's start with the keyboard
# on its window, the start of every stored session's shell, and the program's end with the script.

# Starts the program (or another one named), its output into LOG, and gives its window the
# keyboard; sets $program.
launch_program() { # log [executable]
    "${2:-$lumvane}" > "$1" 2>&1 &
    program=$!
    local window
    window=$(xdotool search --sync --onlyvisible --pid "$program" 2> /dev/null | head -1)
    xdotool windowfocus --sync "$window" 2> /dev/null || true
}

# Ends the program last started, if it still runs.
stop_program() {
    [ -n "$program" ] && kill -TERM "$program" 2> /dev/null || return 0
    wait "$program" 2> /dev/null || true
}
program=
at_exit stop_program

# How many shells the program runs.
shells() { pgrep -c -P "$program" || true; }

# A restored session's shell starts when it is shown: the list of N sessions is walked down from
# the first to its last line from the keyboard, as a person shows each one. Fails unless all N
# shells then run.
start_every_shell() { # sessions
    local before running
    for _ in $(seq 2 "$1"); do
        before=$(shells)
        xdotool key super+alt+Down
        for _ in $(seq 50); do [ "$(shells)" -gt "$before" ] && break; sleep 0.1; done
    done
    running=$(shells)
    [ "$running" -eq "$1" ] || { echo "only $running of $1 shells started" >&2; return 1; }
}
