# shellcheck shell=bash
# Sourced first by the benchmark scripts, after they have found the checkout:
#
#   root=$(cd "$(dirname "$0")/../.." && pwd)
#   . "$root/Benchmarks/Shell/preamble.sh"
#
# It names the programs the build made, runs the script again on a display (and a session bus) of
# its own, ends it early when a program or a tool it needs is missing, gives it a work folder that
# goes when it ends, and makes the fresh homes the measured programs start in.

# The build measured: build/ in the checkout, or the folder of the checkout $LUMVANE_BUILD names.
build="$root/${LUMVANE_BUILD:-build}"
lumvane="$build/Sources/Lumvane/Lumvane"
bare="$build/Benchmarks/BareTerminal"
# The programs draw with cairo unless the caller names another renderer.
export GSK_RENDERER=${GSK_RENDERER:-cairo}

# Ends the script unless every program named has been built.
needs_built() { # program...
    local program
    for program in "$@"; do
        [ -x "$program" ] || { echo "build first: $program is missing" >&2; exit 1; }
    done
}

# Ends the script unless every tool named is installed.
needs_tools() { # tool...
    local tool
    for tool in "$@"; do
        command -v "$tool" > /dev/null || { echo "needs $tool" >&2; exit 1; }
    done
}

xvfb_screen="-screen 0 1280x800x24"

# Runs the script again inside a display and a session bus of its own, unless it already runs in
# the ones made for it: the programs it starts meet neither the desktop's nor another run's. Call
# it before anything is made that its end would remove.
own_display_and_bus() { # the script's arguments
    [ "${LUMVANE_BENCHMARK_OWN:-}" = "$0" ] && return 0
    needs_tools dbus-run-session xvfb-run
    exec env LUMVANE_BENCHMARK_OWN="$0" dbus-run-session -- xvfb-run -a -s "$xvfb_screen" "$0" "$@"
}

# Without a display, runs the script again on one of its own.
own_display() { # the script's arguments
    [ -n "${DISPLAY:-}" ] && return 0
    needs_tools xvfb-run
    exec xvfb-run -a -s "$xvfb_screen" "$0" "$@"
}

# Runs a command on the display there is, or, without one, on a display of its own for that run.
on_a_display() { # command...
    if [ -n "${DISPLAY:-}" ]; then
        "$@"
    else
        xvfb-run -a -s "$xvfb_screen" "$@"
    fi
}

# Makes the script's work folder, $work, removed when the script ends, after the functions handed
# to at_exit (the last handed first). The script's exit status stays its own: a step that fails on
# the way out (a program already gone) neither changes it nor keeps the folder.
work_folder() {
    work=$(mktemp -d)
    exit_steps=()
    trap leave EXIT
}
at_exit() { # function
    exit_steps=("$1" "${exit_steps[@]}")
}
leave() {
    local status=$? step
    for step in "${exit_steps[@]}"; do "$step" || true; done
    rm -rf "$work"
    exit "$status"
}

# Runs the build's Google Benchmark program NAME (work_folder first): its figures into
# $work/figures.json, what it writes on the way into $work/log.
google_benchmark() { # name
    local program="$build/Benchmarks/$1"
    needs_built "$program"
    "$program" --benchmark_format=json --benchmark_out="$work/figures.json" > /dev/null 2> "$work/log"
}

# A fresh home in the work folder (work_folder first) for the next run of a program, with its state
# folder, $state; the caches stay in the work folder from one home to the next.
fresh_home() {
    rm -rf "${work:?}/home"
    export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_STATE_HOME="$work/home/.state" \
        XDG_DATA_HOME="$work/home/.data" XDG_CACHE_HOME="$work/cache"
    state="$XDG_DATA_HOME/Lumvane"
    mkdir -p "$state"
}

# Writes the state that shows the session list.
list_showing() {
    echo '{"showing": true}' > "$state/sidebar.json"
}

# A fresh home whose state holds one project over it with COUNT stored terminal sessions, the list
# showing: the current session in ~/flood, the others in ~/quiet.
flood_home() { # count
    fresh_home
    mkdir -p "$HOME/flood" "$HOME/quiet"
    list_showing
    "$root/Benchmarks/Shell/stored-sessions.py" "$state" "$HOME" "$1" --current "$HOME/flood" --others "$HOME/quiet"
}
