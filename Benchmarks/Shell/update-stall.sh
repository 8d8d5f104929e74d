#!/usr/bin/env bash
# One update session of a 100 MiB archive through the real updater, served over https on
# 127.0.0.1 by the tests' own server with a certificate authority made for this run, and prints
# how long the download, the signature check and the unpacking took and the longest time the main
# loop was kept from turning meanwhile.
#
#   Benchmarks/Shell/update-stall.sh    (uses the build in build/, or in $LUMVANE_BUILD; starts a
#                                        virtual display when there is none)
#
# Target: no gap of the main loop over 50 ms.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/Benchmarks/Shell/preamble.sh"
helper="$build/Sources/Lumvane/UpdateStall"
needs_built "$helper"

work_folder
server=""
stop_server() { [ -z "$server" ] || kill "$server" 2> /dev/null; }
at_exit stop_server
cd "$work"
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout ca.key -out ca.pem \
    -days 1 -subj /CN=LumvaneBenchmarkAuthority >/dev/null 2>&1
openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout server.key -out server.csr \
    -subj /CN=127.0.0.1 >/dev/null 2>&1
printf 'subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n' > server.ext
openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out server.pem -days 1 \
    -extfile server.ext >/dev/null 2>&1
mkdir served
echo '{}' > served/routes.json
python3 "$root/Tests/Support/update-server.py" served port server.pem server.key &
server=$!
for _ in $(seq 100); do [ -f port ] && break; sleep 0.1; done

on_a_display "$helper" "$work/served" "$(cat port)" "$work/ca.pem"
