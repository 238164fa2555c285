# SPDX-FileCopyrightText: Velmora and the Solvane contributors
#
# SPDX-License-Identifier: MIT

# Installs the Debian packages a script needs when some are missing: through
# apt-get as root or with sudo on Debian/Ubuntu; elsewhere it prints the exact
# list and stops. Sourced by the scripts in this folder.

solvane_build_packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-translations-l10n qcoro-qt6-dev
    qt6-tools-dev qt6-l10n-tools
    libgl-dev fonts-dejavu-core
)

# The static analysers of scripts/lint, on top of the build's packages.
solvane_lint_packages=(clang-tidy-14 clazy python3)

# The fuzz targets' compiler with its libFuzzer and sanitizer runtimes
# (scripts/fuzz), on top of the build's packages.
solvane_fuzz_packages=(clang-14 libclang-rt-14-dev)

ensure_packages() {
    local missing=()
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi
    if ! command -v apt-get >/dev/null 2>&1; then
        echo "These Debian packages are needed: ${missing[*]}" >&2
        echo "This machine has no apt-get; install their equivalents and run again." >&2
        exit 1
    fi
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1; then
            sudo=(sudo)
        else
            echo "These Debian packages are needed: ${missing[*]}" >&2
            echo "Run as root, or install them with: apt-get install ${missing[*]}" >&2
            exit 1
        fi
    fi
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
