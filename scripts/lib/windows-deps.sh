# Qt and QCoro cross-built for Windows (MinGW-w64), once per machine, into a
# cache outside the repository. Sourced by scripts/windows.
#
# The sources are Debian's source packages of the very versions the Linux
# build uses (qt6-base, qcoro), fetched with apt through a private apt
# configuration that holds only a deb-src entry, so the system's own apt
# configuration is never changed.
#
# Each prefix in the cache is named by its version and a key of everything
# below that changes the result (configure options, toolchain file, compiler).
# A prefix is complete once its stamp file (.complete) exists; the stamp is
# written last, so an interrupted build is resumed by the next run.

windows_qt_options=(
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=ON
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DQT_BUILD_BENCHMARKS=OFF
    -DQT_HOST_PATH=/usr
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    # Only the modules Solvane uses: Core, Gui, Widgets, Network, Test.
    -DFEATURE_sql=OFF
    -DFEATURE_dbus=OFF
    -DFEATURE_opengl=OFF
    -DFEATURE_dynamicgl=OFF
    -DFEATURE_vulkan=OFF
    -DFEATURE_printsupport=OFF
    -DFEATURE_concurrent=OFF
    -DFEATURE_xml=OFF
    -DFEATURE_direct2d=OFF
    # Debian's tarball has no src/3rdparty/wintab.
    -DFEATURE_tabletevent=OFF
    # TLS through Windows' own Schannel, no OpenSSL.
    -DFEATURE_openssl=OFF
    -DFEATURE_schannel=ON
    # Third-party libraries from Qt's own tree.
    -DFEATURE_system_zlib=OFF
    -DFEATURE_system_png=OFF
    -DFEATURE_system_jpeg=OFF
    -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_system_freetype=OFF
    -DFEATURE_system_doubleconversion=OFF
    # The offscreen platform (the tests) draws text with FreeType.
    -DFEATURE_freetype=ON
    -DFEATURE_zstd=OFF
    -DFEATURE_icu=OFF
    -DFEATURE_gssapi=OFF
)

# QCoro static: its shared Windows build does not export every class that its
# inline code uses (QCoroTimer's wait operation), so linking against the DLL fails.
windows_qcoro_options=(
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=OFF
    -DUSE_QT_VERSION=6
    -DBUILD_TESTING=OFF
    -DQCORO_BUILD_EXAMPLES=OFF
    -DQCORO_WITH_QTDBUS=OFF
    -DQCORO_WITH_QML=OFF
    -DQCORO_WITH_QTQUICK=OFF
    -DQCORO_WITH_QTWEBSOCKETS=OFF
    -DQCORO_WITH_QTTEST=OFF
)

windows_toolchain="$PWD/cmake/toolchains/windows-mingw-x86_64.cmake"

# Changes to Qt's source, applied once after unpacking. With direct2d off,
# Gui leaves out its DirectWrite font database, which the Windows platform
# plugin of Qt 6.4.2 still refers to whenever directwrite3 is on.
windows_qt_patches=("$PWD/scripts/lib/windows-qt-direct2d.patch")

# Where the caches live: a fixed directory of the machine, so that every
# clone and every CI run on it shares one build of Qt.
windows_cache_root() {
    if [ -n "${SOLVANE_WINDOWS_CACHE:-}" ]; then
        echo "$SOLVANE_WINDOWS_CACHE"
    elif [ "$(id -u)" -eq 0 ]; then
        echo /var/cache/solvane-windows
    else
        echo "${XDG_CACHE_HOME:-$HOME/.cache}/solvane-windows"
    fi
}

# The source package versions match the host's Qt and QCoro: Qt's
# cross build runs the host's moc, rcc and uic, which must be the same version.
windows_host_version() {
    dpkg-query -W -f='${Version}' "$1"
}

windows_qt_key() {
    {
        printf '%s\n' "${windows_qt_options[@]}"
        echo --
        grep -v '^[[:space:]]*#' "$windows_toolchain"
        echo --
        cat "${windows_qt_patches[@]}"
        echo --
        x86_64-w64-mingw32-g++-posix --version | head -n 1
    } | sha256sum | cut -c1-12
}

# Applies the patches to an unpacked Qt source once; a source patched with
# other patches is unpacked again first.
windows_patch_qt() {
    local root="$1" version="$2"
    local stamp
    stamp=$(cat "${windows_qt_patches[@]}" | sha256sum | cut -c1-12)
    if [ -e "$windows_source_dir/.patched" ] && [ "$(cat "$windows_source_dir/.patched")" != "$stamp" ]; then
        rm -rf "$windows_source_dir"
        windows_fetch_source "$root" qt6-base "$version"
    fi
    if [ ! -e "$windows_source_dir/.patched" ]; then
        local patch
        for patch in "${windows_qt_patches[@]}"; do
            patch -d "$windows_source_dir" -p1 --forward --quiet < "$patch"
        done
        echo "$stamp" > "$windows_source_dir/.patched"
    fi
}

windows_qcoro_key() {
    {
        echo "$1"
        printf '%s\n' "${windows_qcoro_options[@]}"
    } | sha256sum | cut -c1-12
}

# A private apt configuration with deb-src entries only: this release first,
# then the next one, whose QCoro is used when this release's source archive
# cannot be fetched (apt checks every file against the signed index either way).
windows_apt_source() {
    local root="$1"
    local dir="$root/apt"
    local codename
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    mkdir -p "$dir/sources" "$dir/lists/partial"
    cat > "$dir/sources/debian-src.sources" <<SOURCES
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $codename
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
    if [ "$codename" = bookworm ]; then
        cat > "$dir/sources/debian-next-src.sources" <<SOURCES
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: trixie
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
    fi
    windows_apt_args=(
        -o Dir::Etc::SourceList=/dev/null
        -o "Dir::Etc::SourceParts=$dir/sources"
        -o "Dir::State::Lists=$dir/lists"
    )
    if [ ! -e "$dir/lists/.updated" ] || [ -n "$(find "$dir/lists/.updated" -mtime +1)" ] \
        || [ "$dir/sources" -nt "$dir/lists/.updated" ]; then
        apt-get "${windows_apt_args[@]}" update -qq
        touch "$dir/lists/.updated"
    fi
}

# Fetches the upstream tarball of a source package into <root>/src (once)
# and unpacks it. Tries <package>=<version> first, then the newest version the
# private apt sources know. Sets windows_source_dir and windows_source_version.
windows_fetch_source() {
    local root="$1" package="$2" version="$3"
    local srcdir="$root/src"
    mkdir -p "$srcdir"
    local candidate tarball=""
    for candidate in "$version" ""; do
        if [ -z "$candidate" ]; then
            candidate=$(apt-cache "${windows_apt_args[@]}" showsrc "$package" \
                | sed -n 's/^Version: //p' | sort -V | tail -n 1)
            [ "$candidate" != "$version" ] || break
            echo "== windows: ${package} ${version}: its source archive could not be fetched; using ${candidate}" >&2
        fi
        local upstream="${candidate#*:}"
        upstream="${upstream%-*}"
        tarball=$(ls "$srcdir/${package}_${upstream}.orig.tar."* 2>/dev/null | head -n 1 || true)
        if [ -z "$tarball" ]; then
            (cd "$srcdir" && apt-get "${windows_apt_args[@]}" source --download-only --tar-only -qq \
                "$package=$candidate") >&2 || true
            tarball=$(ls "$srcdir/${package}_${upstream}.orig.tar."* 2>/dev/null | head -n 1 || true)
        fi
        if [ -n "$tarball" ]; then
            windows_source_version="$upstream"
            break
        fi
    done
    if [ -z "$tarball" ]; then
        echo "windows: could not fetch the source package ${package}" >&2
        return 1
    fi
    windows_source_dir="$root/work/$package-$windows_source_version"
    if [ ! -e "$windows_source_dir/.unpacked" ]; then
        rm -rf "$windows_source_dir"
        mkdir -p "$windows_source_dir"
        tar -xf "$tarball" -C "$windows_source_dir" --strip-components=1
        touch "$windows_source_dir/.unpacked"
    fi
}

# Configures the unpacked source in $windows_source_dir for Windows, builds it
# and installs it into a prefix, which is marked complete last. The logs are
# <log>-configure.log and <log>-build.log; their ends are shown on failure.
# Usage: windows_build_dependency <log> <build dir> <prefix> <jobs> [cmake options...]
windows_build_dependency() {
    local log="$1" build="$2" prefix="$3" jobs="$4"
    shift 4
    cmake -S "$windows_source_dir" -B "$build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$windows_toolchain" \
        -DCMAKE_INSTALL_PREFIX="$prefix" \
        "$@" > "$log-configure.log" 2>&1 \
        || { tail -n 40 "$log-configure.log"; return 1; }
    cmake --build "$build" --parallel "$jobs" > "$log-build.log" 2>&1 \
        || { tail -n 60 "$log-build.log"; return 1; }
    cmake --install "$build" --prefix "$prefix" > /dev/null
    touch "$prefix/.complete"
}

# Sets windows_qt_prefix and windows_qcoro_prefix to complete prefixes,
# building what is missing:
#   <cache>/qt-<version>-<key>/             Qt (key: its options, toolchain, compiler)
#   <cache>/qcoro-<version>-<key>/          QCoro (key: the Qt key and its options)
windows_ensure_dependencies() {
    local root
    root=$(windows_cache_root)
    mkdir -p "$root"
    local qt_version qt_key
    qt_version=$(windows_host_version qt6-base-dev)
    qt_version="${qt_version%%+*}"
    qt_key=$(windows_qt_key)
    windows_qt_prefix="$root/qt-$qt_version-$qt_key"
    local qcoro_key
    qcoro_key=$(windows_qcoro_key "$qt_key")
    windows_qcoro_prefix=$(ls -d "$root"/qcoro-*-"$qcoro_key" 2>/dev/null | head -n 1 || true)
    if [ -e "$windows_qt_prefix/.complete" ] && [ -n "$windows_qcoro_prefix" ] \
        && [ -e "$windows_qcoro_prefix/.complete" ]; then
        echo "== windows: Qt and QCoro for Windows from the cache: $windows_qt_prefix, $windows_qcoro_prefix"
        return 0
    fi

    # One build at a time per machine (a developer's run and CI's).
    exec 9> "$root/.lock"
    flock 9
    windows_apt_source "$root"
    local jobs="${SOLVANE_WINDOWS_JOBS:-$(nproc)}"

    if [ ! -e "$windows_qt_prefix/.complete" ]; then
        echo "== windows: building Qt $qt_version for Windows into $windows_qt_prefix"
        echo "   (once per machine; about an hour on two cores)"
        windows_fetch_source "$root" qt6-base "$(windows_host_version qt6-base-dev)"
        windows_patch_qt "$root" "$(windows_host_version qt6-base-dev)"
        local qtbuild="$root/build/qtbase-$qt_key"
        local started=$SECONDS
        windows_build_dependency "$root/qtbase-$qt_key" "$qtbuild" "$windows_qt_prefix" "$jobs" \
            "${windows_qt_options[@]}" || return 1
        echo "== windows: Qt built in $(( (SECONDS - started) / 60 )) min"
    fi

    if [ -z "$windows_qcoro_prefix" ] || [ ! -e "$windows_qcoro_prefix/.complete" ]; then
        windows_fetch_source "$root" qcoro "$(windows_host_version qcoro-qt6-dev)"
        windows_qcoro_prefix="$root/qcoro-$windows_source_version-$qcoro_key"
        echo "== windows: building QCoro $windows_source_version for Windows into $windows_qcoro_prefix"
        local qcorobuild="$root/build/qcoro-$windows_source_version-$qcoro_key"
        windows_build_dependency "$root/qcoro-$qcoro_key" "$qcorobuild" "$windows_qcoro_prefix" "$jobs" \
            -DCMAKE_FIND_ROOT_PATH="$windows_qt_prefix" \
            -DCMAKE_PREFIX_PATH="$windows_qt_prefix" \
            -DQT_HOST_PATH=/usr \
            -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
            "${windows_qcoro_options[@]}" || return 1
    fi
    exec 9>&-
}
