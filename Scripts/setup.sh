#!/usr/bin/env bash
# Shared set-up for ./run and ./test: install the missing Debian packages of debian-packages.txt,
# then configure and build a CMake build folder. Sourced by them; run as
#   Scripts/setup.sh --jobs [<available MiB> [<cores>]]
# it only prints the compile and test job counts it would choose for that machine (this one by
# default) and changes nothing.

lumvane_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

lumvane_install_packages() {
    local wanted=() missing=() package
    while read -r package; do
        package=${package%%#*}
        package=${package//[[:space:]]/}
        [ -n "$package" ] && wanted+=("$package")
    done < "$lumvane_root/debian-packages.txt"
    for package in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
            || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing Debian packages: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The heaviest units (a window test's, with gtkmm, VTE and GoogleTest) take about 1.5 GB each to
# compile; a machine without swap has a compiler killed when more of them run than its memory holds.
lumvane_compile_job_kib=$((1536 * 1024))
# A window test takes about 130 MB, and more under the sanitizers, with the program it may start
# beside it.
lumvane_test_job_kib=$((768 * 1024))

# lumvane_jobs_for <cores> <available KiB> <KiB a job>: as many jobs as there are cores and the
# memory holds, at least one.
lumvane_jobs_for() {
    local cores=$1 available=$2 per_job=$3
    local jobs=$((available / per_job))
    ((jobs > cores)) && jobs=$cores
    ((jobs < 1)) && jobs=1
    echo "$jobs"
}

lumvane_available_kib() {
    awk '/^MemAvailable:/ { print $2 }' /proc/meminfo
}

# lumvane_jobs <KiB a job>: the jobs this machine holds now.
lumvane_jobs() {
    lumvane_jobs_for "$(nproc)" "$(lumvane_available_kib)" "$1"
}

# lumvane_configure <build-dir> [cmake arguments...]
lumvane_configure() {
    local dir=$1; shift
    cmake -S "$lumvane_root" -B "$lumvane_root/$dir" -G Ninja "$@" >/dev/null
}

# lumvane_build <build-dir> [targets...]: everything when no target is named. An explicit
# CMAKE_BUILD_PARALLEL_LEVEL chooses the number of jobs instead.
lumvane_build() {
    local dir=$1; shift
    local targets=() target
    for target in "$@"; do targets+=(--target "$target"); done
    if [ -n "${CMAKE_BUILD_PARALLEL_LEVEL:-}" ]; then
        echo "== building with $CMAKE_BUILD_PARALLEL_LEVEL jobs (CMAKE_BUILD_PARALLEL_LEVEL)"
        cmake --build "$lumvane_root/$dir" "${targets[@]}"
    else
        local jobs
        jobs=$(lumvane_jobs "$lumvane_compile_job_kib")
        echo "== building with $jobs jobs ($(nproc) cores, $(($(lumvane_available_kib) / 1024)) MiB of memory available)"
        cmake --build "$lumvane_root/$dir" "${targets[@]}" -j "$jobs"
    fi
}

# lumvane_print_jobs [<available MiB> [<cores>]]
lumvane_print_jobs() {
    local available_kib cores=${2:-$(nproc)}
    available_kib=$(lumvane_available_kib)
    [ $# -ge 1 ] && available_kib=$(($1 * 1024))
    echo "$cores cores, $((available_kib / 1024)) MiB available:" \
        "$(lumvane_jobs_for "$cores" "$available_kib" "$lumvane_compile_job_kib") compile jobs," \
        "$(lumvane_jobs_for "$cores" "$available_kib" "$lumvane_test_job_kib") tests at a time"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    if [ "${1:-}" != --jobs ] || [ $# -gt 3 ] || ! [[ "${2:-0}${3:-1}" =~ ^[0-9]+$ ]]; then
        echo "usage: $0 --jobs [<available MiB> [<cores>]]" >&2
        exit 2
    fi
    shift
    lumvane_print_jobs "$@"
fi
