#!/usr/bin/env bash
# Times program output in the whole application beside the bare VTE window
# (Benchmarks/Reference/BareTerminal), in interleaved rounds on one display and one session bus of
# their own. Lumvane runs its main window with the session list showing and four stored sessions
# in one project: the current one floods, the three others are listed and sit quiet. The session's
# "shell" waits until its terminal answers, lets the start settle, then writes the payload and asks
# for the cursor position: the answer comes once the emulator has worked through every byte before
# it, so the time runs from the first byte written to the last byte parsed, with the frames drawn
# meanwhile.
#
#   Benchmarks/Engine/app-output.sh [rounds]    (default 3; uses the build in build/, or in
#                                              $LUMVANE_BUILD; PAYLOADS="plain colour" runs only
#                                              those payloads; OUTPUT_PROFILE=folder records each
#                                              Lumvane run with perf into that folder)
#
# Targets, each the median of the rounds' ratios to the bare window: plain text <= 0.7, dense
# colour <= 0.85, alternate-screen random writes <= 0.9. The script exits with status 1 when a
# figure misses.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/Benchmarks/Shell/preamble.sh"
own_display_and_bus "$@"
rounds=${1:-3}
needs_built "$lumvane" "$bare"

work_folder

# About 20 MB each. Plain numbered lines; every character in its own 256-colour and true-colour
# cell with bold and underline switched on and off; and a full-screen program's random writes on
# the alternate screen, each at a new place in a new colour.
seq 1 2500000 > "$work/plain"
awk -f "$root/Benchmarks/Engine/dense-colour.awk" > "$work/colour"
awk 'BEGIN {
    srand(58);
    printf "\033[?1049h";
    for (n = 0; n < 600000; n++) {
        printf "\033[%d;%dH\033[38;5;%d;48;5;%dm", 1 + int(rand() * 40), 1 + int(rand() * 110), int(rand() * 256), int(rand() * 256);
        printf "%s", substr("abcdefghijklmnopqrstuvwxyz0123456789", 1 + int(rand() * 20), 1 + int(rand() * 16));
    }
    printf "\033[0m\033[?1049l";
}' > "$work/altscreen"

# The session's shell. Sessions in other folders than the flood's are the quiet listed ones.
cat > "$work/shell" <<'EOF'
#!/usr/bin/env python3
import os, signal, sys, termios, time
if os.path.basename(os.getcwd()) != "flood":
    signal.pause()
fd = os.open("/dev/tty", os.O_RDWR)
mode = termios.tcgetattr(fd)
mode[3] &= ~(termios.ECHO | termios.ICANON)
termios.tcsetattr(fd, termios.TCSANOW, mode)
def parsed():  # the cursor position's answer follows everything written before the question
    os.write(fd, b"\033[6n")
    answer = b""
    while not answer.endswith(b"R"):
        answer += os.read(fd, 64)
parsed()
time.sleep(float(os.environ.get("OUTPUT_SETTLE", "1.5")))
parsed()
columns, rows = os.get_terminal_size(fd)
payload = memoryview(open(os.environ["OUTPUT_PAYLOAD"], "rb").read())
began = time.monotonic()
while payload:
    payload = payload[os.write(fd, payload[:1 << 16]):]
parsed()
seconds = time.monotonic() - began
with open(os.environ["OUTPUT_RESULT"], "a") as result:
    result.write(f"{seconds:.4f} {columns} {rows}\n")
if os.environ.get("OUTPUT_QUIT") == "parent":  # the window stays when its last session ends
    os.kill(os.getppid(), signal.SIGTERM)
EOF
chmod +x "$work/shell"

# A fresh home: the flooding session current, three quiet ones listed, the window's frame stored.
home() {
    flood_home 4
    echo '{"MainWindow": {"width": 1240, "height": 760, "maximized": false}}' > "$state/window-frames.json"
}

# One run: appends "<seconds> <grid>" to the case's file.
run() { # name payload quit program...
    local name=$1 payload=$2 quit=$3
    shift 3
    home
    touch "$work/$name"
    local before
    before=$(wc -l < "$work/$name")
    (cd "$HOME/flood" && SHELL="$work/shell" OUTPUT_PAYLOAD="$work/$payload" OUTPUT_RESULT="$work/$name" \
        OUTPUT_QUIT="$quit" timeout 300 "$@" > /dev/null 2>&1) || true
    [ "$(wc -l < "$work/$name")" -gt "$before" ] || { echo "$name: the run gave no time" >&2; exit 1; }
}

lumvane_run() { # name payload
    if [ -n "${OUTPUT_PROFILE:-}" ]; then
        mkdir -p "$OUTPUT_PROFILE"
        run "$1" "$2" parent perf record -g -F 499 -o "$OUTPUT_PROFILE/$2.$(date +%s%N).data" "$lumvane"
    else
        run "$1" "$2" parent "$lumvane"
    fi
}

payloads=${PAYLOADS:-plain colour altscreen}
for _ in $(seq "$rounds"); do
    for payload in $payloads; do
        # The bare window gets the grid Lumvane's pane had, so that both draw the same cells.
        lumvane_run "ours.$payload" "$payload"
        read -r _ columns rows < <(tail -1 "$work/ours.$payload")
        run "bare.$payload" "$payload" "" "$bare" "$columns" "$rows"
    done
done

python3 - "$work" "$rounds" "$(cut -d' ' -f1-3 /proc/loadavg)" "$payloads" <<'PY'
import os, statistics, sys
work, rounds, load, payloads = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4].split()
goals = {"plain": 0.7, "colour": 0.85, "altscreen": 0.9}
labels = {"plain": "plain text", "colour": "dense colour", "altscreen": "alternate-screen random"}
def runs(name):
    return [line.split() for line in open(f"{work}/{name}")]
print(f"output in the whole application / bare VTE window, median of {rounds} interleaved rounds, "
      f"load at the end {load}")
missed = False
for payload in payloads:
    ours, bare = runs(f"ours.{payload}"), runs(f"bare.{payload}")
    ratios = [float(o[0]) / float(b[0]) for o, b in zip(ours, bare)]
    ratio = statistics.median(ratios)
    ok = ratio <= goals[payload]
    missed |= not ok
    size = os.path.getsize(f"{work}/{payload}") / 1e6
    print(f"{labels[payload]:<24} {size:5.1f} MB  ours {statistics.median(float(o[0]) for o in ours):6.3f} s "
          f"({ours[0][1]}x{ours[0][2]})  bare {statistics.median(float(b[0]) for b in bare):6.3f} s ({bare[0][1]}x{bare[0][2]})  "
          f"ratio {ratio:.3f} [{', '.join(f'{r:.2f}' for r in ratios)}]  target <= {goals[payload]}  "
          f"{'met' if ok else 'MISSED'}")
sys.exit(1 if missed else 0)
PY
