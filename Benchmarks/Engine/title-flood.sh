#!/usr/bin/env bash
# Runs the real Lumvane window, its session list showing, with a "shell" that floods it with
# window titles (two million different ones, then one million repeats of one title), then with
# 200,000 queries it never reads the answers to (our status query and the device attributes), and
# with plain text of the same byte count, and prints, for each flood, the ratio of its time and of
# its peak memory to the plain run's. A longer run of each flood (the payload eight times over) has
# its window resized 2 s in; the child polls its terminal size, and the delay until it saw the new
# size is printed too.
#
#   Benchmarks/Engine/title-flood.sh [rounds]    (default 3; uses the build in build/, or in
#                                              $LUMVANE_BUILD; FLOOD_LIST=hidden runs with the
#                                              list hidden; FLOODS="titles repeats" runs only
#                                              those floods)
#
# Targets: time ratio <= 3, peak memory ratio <= 1.2, every resize seen within 200 ms. The script
# exits with status 1 when a figure misses its target.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/Benchmarks/Shell/preamble.sh"
rounds=${1:-3}
needs_built "$lumvane"
needs_tools xdotool xvfb-run /usr/bin/time

work_folder
fresh_home
mkdir -p "$HOME/flood"
showing=true
[ "${FLOOD_LIST:-shown}" = hidden ] && showing=false
# Each run starts from one stored terminal session in one project, its list showing or not.
cat > "$work/state" <<EOF
#!/bin/sh
state="$work/home/.data/Lumvane"
rm -rf "\$state"; mkdir -p "\$state"
echo '{"showing": $showing}' > "\$state/sidebar.json"
echo '[{"colour": "graphite", "directory": "$work/home/flood", "icon": "folder", "id": "CE676597-9FD3-4515-8B2B-CBC4BEB8BCC1", "name": "flood"}]' > "\$state/projects.json"
echo '{"current": "5DF5AC08-24FE-403C-AD6D-EA96912144B9", "sessions": [{"directory": "$work/home/flood", "id": "5DF5AC08-24FE-403C-AD6D-EA96912144B9", "kind": "terminal", "title": "Terminal"}]}' > "\$state/sessions.json"
EOF
chmod +x "$work/state"

awk 'BEGIN { for (i = 0; i < 2000000; i++) printf "\033]%d;title %d\007", (i % 2) ? 2 : 0, i }' > "$work/titles"
awk 'BEGIN { for (i = 0; i < 1000000; i++) printf "\033]2;the same title\007" }' > "$work/repeats"
awk 'BEGIN { for (i = 0; i < 200000; i++) printf "\033]7501;?\033\\\033[c" }' > "$work/queries"
plain_like() { # payload -> plain text of the same byte count, in lines of 79 characters
    size=$(stat -c %s "$1")
    (yes 'plain text of the same byte count as the flood, seventy-nine characters a line' || true) | head -c "$size"
}
plain_like "$work/titles" > "$work/titles.plain"
plain_like "$work/repeats" > "$work/repeats.plain"
plain_like "$work/queries" > "$work/queries.plain"

# The session's shell: writes the payload and, meanwhile, notes its terminal's size at the start
# and whenever the terminal tells of a new one (SIGWINCH), with the time in milliseconds. Nothing is
# echoed, so answers it leaves unread add no output of their own.
cat > "$work/flood-shell" <<'EOF'
#!/bin/sh
stty -echo
note() { echo "$(date +%s%3N) $(stty size < /dev/tty 2>/dev/null)" >> "$FLOOD_SIZES"; }
( trap note WINCH; note; while :; do sleep 1 & wait $!; done ) &
watcher=$!
for round in $(seq "$FLOOD_REPEAT"); do cat "$FLOOD_PAYLOAD"; done
kill "$watcher"
# The window stays when its last session ends; the program is asked to quit instead.
kill -TERM "$PPID"
EOF
chmod +x "$work/flood-shell"

# One run inside a display of its own: "seconds peak_kib resize_ms".
cat > "$work/run-one" <<'EOF'
#!/bin/sh
set -eu
: > "$FLOOD_SIZES"
"$FLOOD_WORK/state"
/usr/bin/time -f "%e %M" -o "$FLOOD_WORK/usage" env SHELL="$FLOOD_WORK/flood-shell" "$LUMVANE" &
runner=$!
asked=0
if [ "$FLOOD_REPEAT" -gt 1 ]; then
    window=$(xdotool search --sync --onlyvisible --pid "$(pgrep -n -P $runner)" 2>/dev/null | head -1 || true)
    sleep 2
    asked=$(date +%s%3N)
    [ -n "$window" ] && xdotool windowsize "$window" 700 420 2>/dev/null || true
fi
wait $runner
seen=$(awk -v asked="$asked" 'NR > 1 && $1 >= asked { print $1 - asked; exit }' "$FLOOD_SIZES")
echo "$(cat "$FLOOD_WORK/usage") ${seen:-none}"
EOF
chmod +x "$work/run-one"

measure() { # payload repeat -> "seconds peak_kib resize_ms"
    FLOOD_PAYLOAD="$1" FLOOD_REPEAT="$2" FLOOD_SIZES="$work/sizes" FLOOD_WORK="$work" LUMVANE="$lumvane" \
        xvfb-run -a -s "$xvfb_screen" "$work/run-one" | tail -1
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

missed=0
for flood in ${FLOODS:-titles repeats queries}; do
    for kind in flood plain; do : > "$work/$kind.t"; : > "$work/$kind.m"; : > "$work/$kind.r"; done
    for round in $(seq 1 "$rounds"); do
        for kind in flood plain; do
            payload="$work/$flood"
            [ "$kind" = plain ] && payload="$work/$flood.plain"
            read -r seconds peak _ < <(measure "$payload" 1)
            echo "$seconds" >> "$work/$kind.t"
            echo "$peak" >> "$work/$kind.m"
            read -r _ _ resize < <(measure "$payload" 8)
            echo "$resize" >> "$work/$kind.r"
        done
    done
    flood_t=$(median < "$work/flood.t"); plain_t=$(median < "$work/plain.t")
    flood_m=$(sort -g "$work/flood.m" | tail -1); plain_m=$(sort -g "$work/plain.m" | tail -1)
    resizes="flood $(paste -sd, "$work/flood.r"), plain $(paste -sd, "$work/plain.r")"
    size=$(stat -c %s "$work/$flood")
    worst=$(cat "$work/flood.r" "$work/plain.r" | awk '$1 == "none" { never = 1 } $1 > w { w = $1 } END { print never ? "none" : w + 0 }')
    awk -v f="$flood" -v size="$size" -v ft="$flood_t" -v pt="$plain_t" -v fm="$flood_m" -v pm="$plain_m" \
        -v r="$rounds" -v resizes="$resizes" -v worst="$worst" 'BEGIN {
        printf "%-7s %5.1f MB, %d rounds: flood %.2f s, plain %.2f s, time ratio %.2f (target <= 3%s); ", f, size / 1e6, r, ft, pt, ft / pt, ft / pt <= 3 ? "" : ", MISSED";
        printf "peak memory flood %.1f MiB, plain %.1f MiB, ratio %.2f (target <= 1.2%s); ", fm / 1024, pm / 1024, fm / pm, fm / pm <= 1.2 ? "" : ", MISSED";
        late = worst == "none" || worst > 200;
        printf "resize seen after ms: %s (target <= 200%s)\n", resizes, late ? ", MISSED" : "";
        exit (ft / pt <= 3 && fm / pm <= 1.2 && !late) ? 0 : 1;
    }' || missed=1
done
exit "$missed"
