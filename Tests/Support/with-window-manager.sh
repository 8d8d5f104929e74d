#!/bin/sh
# Runs a command on the current display under a window manager that honours full screen (openbox),
# once the manager has taken the display; ends the manager after it and answers the command's
# status. The display must be one of the command's own: a manager changes focus and placement for
# every window on it.
set -u
openbox --sm-disable >/dev/null 2>&1 &
manager=$!
tries=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
    tries=$((tries + 1))
    if [ "$tries" -gt 200 ] || ! kill -0 "$manager" 2>/dev/null; then
        echo "with-window-manager: openbox did not take the display" >&2
        kill "$manager" 2>/dev/null
        exit 1
    fi
    sleep 0.05
done
"$@"
status=$?
kill "$manager" 2>/dev/null
wait "$manager" 2>/dev/null
exit "$status"
