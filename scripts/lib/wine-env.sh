# SPDX-FileCopyrightText: Velmora and the Solvane contributors
#
# SPDX-License-Identifier: MIT

# Wine for the Windows build's tests and installer check. Sourced by
# scripts/windows and scripts/windows-installer-check.

export WINEDEBUG="${WINEDEBUG:--all}"
# No Mono or Gecko installer dialogs when a prefix is made.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"

# The Windows form of a path of this machine (Wine maps / to drive Z:).
wine_path() {
    local path
    path=$(readlink -f "$1")
    echo "Z:${path//\//\\}"
}

# Several paths joined with ';' (WINEPATH).
wine_path_list() {
    local result="" path
    for path in "$@"; do
        result+="${result:+;}$(wine_path "$path")"
    done
    echo "$result"
}

# Makes a 64-bit prefix in <dir> unless it exists, and sets WINEPREFIX.
wine_prepare_prefix() {
    export WINEPREFIX="$1"
    export WINEARCH=win64
    if [ ! -e "$WINEPREFIX/.solvane-ready" ]; then
        rm -rf "$WINEPREFIX"
        mkdir -p "$WINEPREFIX"
        echo "== windows: new Wine prefix $WINEPREFIX"
        wineboot -i > "$WINEPREFIX.log" 2>&1 || { cat "$WINEPREFIX.log"; return 1; }
        wineserver -w
        touch "$WINEPREFIX/.solvane-ready"
    fi
}

# Runs a command with the CA certificate <pem> among the host's trusted roots,
# as Wine reads them (/etc/ssl/certs), inside a private mount namespace: the
# machine's own trust store is never changed. Wine's server for the prefix is
# started inside the namespace too, so that every Wine process sees the same
# store. Needs root (mount namespaces).
wine_with_test_ca() {
    local pem="$1"
    shift
    if [ "$(id -u)" -ne 0 ]; then
        echo "windows: running Wine with the tests' CA needs root (a private mount namespace)" >&2
        return 1
    fi
    wineserver -k 2>/dev/null || true
    unshare --mount --propagation private -- bash -c '
        set -u
        pem="$1"; shift
        certs=$(mktemp -d)
        cp -a /etc/ssl/certs/. "$certs/"
        cat "$pem" >> "$certs/ca-certificates.crt"
        cp "$pem" "$certs/solvane-test-ca.pem"
        mount --bind "$certs" /etc/ssl/certs
        "$@"
        status=$?
        wineserver -k 2>/dev/null
        umount /etc/ssl/certs
        rm -rf "$certs"
        exit $status
    ' wine-with-test-ca "$pem" "$@"
}

# Windows' interface fonts in the prefix <WINEPREFIX>: Segoe UI (what Windows
# 10 and 11 give Qt as the system font) and Wine's own default Tahoma and
# MS Shell Dlg, all drawn with Open Sans (Debian's fonts-open-sans), a sans
# serif of close metrics by Segoe UI's designer. Without it the prefix has no
# Segoe UI and screenshots fall back to a serif face.
wine_map_interface_fonts() {
    local face
    for face in "Segoe UI" "Segoe UI Semibold" "Segoe UI Light" "Tahoma" "MS Shell Dlg" "MS Shell Dlg 2"; do
        wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /t REG_SZ /d "Open Sans" /f \
            > /dev/null 2>&1 || return 1
    done
}
