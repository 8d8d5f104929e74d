#!/usr/bin/env bash
# Times how long a resize of the main window takes to reach the session's program while that
# program floods its terminal, on a display and a session bus of its own. Lumvane runs its main
# window with the session list showing and one stored session, whose "shell" writes without pause
# (plain text, or status and device-attribute queries it never reads the answers to) and notes
# each SIGWINCH. Meanwhile the window is resized again and again; the delay of each resize is the
# time from the request to the first SIGWINCH after it, and a resize whose SIGWINCH has not come
# when the next resize is asked (0.4 to 0.6 s later) counts as not seen. A quiet session is measured
# the same way.
#
#   Benchmarks/Engine/resize-flood.sh [resizes]    (default 20 per flood; uses the build in build/,
#                                                  or in $LUMVANE_BUILD; FLOODS="plain queries"
#                                                  runs only those)
#
# Target: the 90th percentile of the delays, under every flood, at most 150 ms. The script exits
# with status 1 when a flood misses it (a resize not seen counts as later than any).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/Benchmarks/Shell/preamble.sh"
own_display_and_bus "$@"
resizes=${1:-20}
needs_built "$lumvane"
needs_tools xdotool

work_folder

(yes 'plain text flooding the terminal while its window is resized, seventy-nine characters' || true) |
    head -c 4000000 > "$work/plain"
awk 'BEGIN { for (i = 0; i < 100000; i++) printf "\033]7501;?\033\\\033[c" }' > "$work/queries"
: > "$work/quiet"

# The session's shell: writes its payload over and over until told to stop, noting the wall-clock
# time in milliseconds of every SIGWINCH, then asks the program to quit.
cat > "$work/shell" <<'EOF'
#!/usr/bin/env python3
import os, signal, termios, time
seen = []
signal.signal(signal.SIGWINCH, lambda *_: seen.append(time.time()))
fd = os.open("/dev/tty", os.O_RDWR)
mode = termios.tcgetattr(fd)
mode[3] &= ~termios.ECHO
termios.tcsetattr(fd, termios.TCSANOW, mode)
payload = open(os.environ["RESIZE_PAYLOAD"], "rb").read()
chunks = [payload[i:i + (1 << 16)] for i in range(0, len(payload), 1 << 16)]
open(os.environ["RESIZE_READY"], "w").close()
while not os.path.exists(os.environ["RESIZE_STOP"]):
    for chunk in chunks:
        os.write(fd, chunk)
    if not chunks:
        time.sleep(0.01)
with open(os.environ["RESIZE_SEEN"], "w") as out:
    out.writelines(f"{int(t * 1000)}\n" for t in seen)
os.kill(os.getppid(), signal.SIGTERM)
EOF
chmod +x "$work/shell"

# One run: the delays in milliseconds, one a line ("none" for a resize never seen), in $work/<flood>.
run() { # flood
    local flood=$1
    flood_home 1
    rm -f "$work/ready" "$work/stop" "$work/seen" "$work/asked"
    (cd "$HOME/flood" && SHELL="$work/shell" RESIZE_PAYLOAD="$work/$flood" RESIZE_READY="$work/ready" \
        RESIZE_STOP="$work/stop" RESIZE_SEEN="$work/seen" timeout 300 "$lumvane" > /dev/null 2>&1) &
    local runner=$!
    for _ in $(seq 200); do [ -e "$work/ready" ] && break; sleep 0.05; done
    local window
    window=$(xdotool search --sync --onlyvisible --name . 2>/dev/null | tail -1)
    sleep 1.5 # the flood is under way and the start has settled
    for step in $(seq "$resizes"); do
        date +%s%3N >> "$work/asked"
        xdotool windowsize "$window" $((900 + (step % 2) * 200)) $((600 + (step % 2) * 100))
        sleep 0.$((4 + RANDOM % 3))
    done
    touch "$work/stop"
    wait "$runner" || true
    [ -e "$work/seen" ] || { echo "$flood: the shell noted nothing" >&2; exit 1; }
    python3 - "$work/asked" "$work/seen" > "$work/$flood.delays" <<'PY'
import sys
asked = [int(line) for line in open(sys.argv[1])]
seen = [int(line) for line in open(sys.argv[2])]
for i, at in enumerate(asked):
    until = asked[i + 1] if i + 1 < len(asked) else float("inf")
    after = [s for s in seen if at <= s < until]
    print(after[0] - at if after else "none")
PY
}

floods=${FLOODS:-quiet plain queries}
for flood in $floods; do run "$flood"; done

python3 - "$work" "$resizes" "$(cut -d' ' -f1-3 /proc/loadavg)" "$floods" <<'PY'
import sys
work, resizes, load, floods = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4].split()
print(f"a resize of the main window to the program's SIGWINCH, {resizes} resizes a flood, load at the end {load}")
missed = False
for flood in floods:
    delays = [line.strip() for line in open(f"{work}/{flood}.delays")]
    never = delays.count("none")
    values = sorted(int(d) for d in delays if d != "none")
    def at(q):
        return values[min(len(values) - 1, int(q * len(values)))] if values else float("inf")
    p90 = float("inf") if never else at(0.9)
    ok = p90 <= 150
    missed |= not ok
    print(f"{flood:<8} median {at(0.5):>5} ms  p90 {p90:>5} ms  worst {values[-1] if values else 'none':>5} ms  "
          f"not seen {never}  target p90 <= 150 ms  {'met' if ok else 'MISSED'}")
sys.exit(1 if missed else 0)
PY
