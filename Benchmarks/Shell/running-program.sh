# Sourced by the scripts that run the built program ($lumvane) with stored sessions on a display of
# their own: the program's start with the keyboard on its window, and the start of every stored
# session's shell.

# Starts the program (or another one named), its output into LOG, and gives its window the
# keyboard; sets $program.
launch_program() { # log [executable]
    GSK_RENDERER=${GSK_RENDERER:-cairo} "${2:-$lumvane}" > "$1" 2>&1 &
    program=$!
    local window
    window=$(xdotool search --sync --onlyvisible --pid "$program" 2> /dev/null | head -1)
    xdotool windowfocus --sync "$window" 2> /dev/null || true
}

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
