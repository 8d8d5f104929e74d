#!/usr/bin/env bash
# Shared set-up for ./run and ./test: install the missing Debian packages of debian-packages.txt,
# then configure a CMake build folder. Sourced, not run.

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

# lumvane_build <build-dir> [extra cmake arguments...]
lumvane_build() {
    local dir=$1; shift
    cmake -S "$lumvane_root" -B "$lumvane_root/$dir" -G Ninja "$@" >/dev/null
    cmake --build "$lumvane_root/$dir"
}
