# SPDX-FileCopyrightText: Velmora and the Solvane contributors
#
# SPDX-License-Identifier: MIT

# Qt and QCoro for Windows (MinGW-w64), built once per machine into a cache
# outside the repository. Sourced by scripts/windows; docs/windows.md explains
# the versions, the patches and the cache.
#
# The sources are Debian source packages of the next Debian release (Qt 6.8,
# its long-term line, with Debian's patches and stable updates; QCoro 0.12;
# mingw-w64 12), fetched with apt through a private configuration made from
# this machine's own apt sources, so the system's apt configuration is never
# changed and whatever mirror it uses is used.
#
# Four prefixes, each named by its Debian version and a key of everything
# that changes the result:
#   <cache>/mingw-w64-<version>-<key> mingw-w64's headers and runtime of the next
#                                     release, with the toolchain file that
#                                     makes Debian 12's GCC use them
#   <cache>/qt-host-<version>-<key>   moc, rcc, uic and the other host tools,
#                                     built for Linux from Qt's source
#   <cache>/qt-<version>-<key>        Qt for Windows (with Qt's own es, fr and
#                                     pt_BR translations of the same version)
#   <cache>/qcoro-<version>-<key>     QCoro for Windows
# A prefix is complete once its stamp file (.complete) exists; the stamp is
# written last, so an interrupted build is resumed by the next run.

# The host tools: QtCore and the tools only, no GUI.
windows_qt_host_options=(
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=ON
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DQT_BUILD_BENCHMARKS=OFF
    -DFEATURE_gui=OFF
    -DFEATURE_network=OFF
    -DFEATURE_sql=OFF
    -DFEATURE_dbus=OFF
    -DFEATURE_testlib=OFF
    -DFEATURE_concurrent=OFF
    -DFEATURE_xml=OFF
    -DFEATURE_printsupport=OFF
    -DFEATURE_androiddeployqt=OFF
    -DFEATURE_icu=OFF
    -DFEATURE_glib=OFF
    -DFEATURE_zstd=OFF
    -DFEATURE_openssl=OFF
    -DFEATURE_libudev=OFF
    -DFEATURE_journald=OFF
    -DFEATURE_backtrace=OFF
    # Qt's own copies, so that no -dev package of the host is needed.
    -DFEATURE_system_zlib=OFF
    -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_doubleconversion=OFF
)

windows_qt_options=(
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=ON
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DQT_BUILD_BENCHMARKS=OFF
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
    # Debian 12's MinGW GCC 12 stops with an internal compiler error
    # (i386_pe_seh_unwind_emit, winnt.cc:1274) on -fstack-clash-protection
    # (pcre2, already the first files). Windows probes every large stack
    # frame page by page anyway (___chkstk_ms), which is what the flag adds.
    -DFEATURE_stack_clash_protection=OFF
    # Windows' own semaphores, not winpthreads' POSIX ones (which the
    # configure test finds, and which would need a librt Windows lacks).
    -DFEATURE_posix_sem=OFF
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

# mingw-w64's headers and runtime (the C runtime's static parts and the
# import libraries), for 64-bit Windows with msvcrt.dll, as Debian 12's
# compiler and its libstdc++ were built for. Its winpthreads stays Debian
# 12's, which libstdc++ uses.
windows_mingw_options=(
    --host=x86_64-w64-mingw32
    --with-default-msvcrt=msvcrt
    --disable-lib32
    --enable-lib64
)

# Qt's own translations that the installer ships (beside Solvane's own).
windows_qt_translation_languages=(es fr pt_BR)

windows_toolchain="$PWD/cmake/toolchains/windows-mingw-x86_64.cmake"

# The Debian versions built, one line per package: the only place they are
# written down.
windows_pin_file="$PWD/packaging/windows/dependency-versions.txt"

# Our changes to Qt's source, applied on top of Debian's patch series. With
# direct2d off, Gui leaves out its DirectWrite font database and font file
# loader, which the Windows platform plugin and Gui's font database base still
# refer to whenever directwrite (3) is on.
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

# The Debian release whose sources are built: the one after Debian 12.
windows_source_release() {
    local codename
    codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    case "$codename" in
        bookworm) echo trixie ;;
        *) echo "$codename" ;;
    esac
}

# The private apt configuration: deb and deb-src entries of the source
# release, made from the machine's own sources
# (scripts/lib/windows-apt-sources.py), with an empty list of installed
# packages. The index is fetched again once a day; without a network an older
# index serves.
#
# With a release as second argument (the machine's own, for the sources of
# the compiler runtime it ships), the configuration is <root>/apt-<release>.
windows_apt_source() {
    local root="$1"
    local release="${2:-$(windows_source_release)}"
    local dir="$root/apt"
    local codename
    codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    [ "$release" = "$(windows_source_release)" ] || dir="$root/apt-$release"
    mkdir -p "$dir/sources" "$dir/lists/partial"
    rm -f "$dir/sources"/*.sources.new
    python3 "$PWD/scripts/lib/windows-apt-sources.py" "$codename" "$release" "$dir/sources/source-release.sources.new"
    if ! cmp -s "$dir/sources/source-release.sources.new" "$dir/sources/source-release.sources"; then
        mv "$dir/sources/source-release.sources.new" "$dir/sources/source-release.sources"
        rm -f "$dir/lists/.updated"
    else
        rm -f "$dir/sources/source-release.sources.new"
    fi
    # Anything else in the folder (an older layout) is not ours any more.
    find "$dir/sources" -type f ! -name source-release.sources -delete
    windows_apt_args=(
        -o Dir::Etc::SourceList=/dev/null
        -o "Dir::Etc::SourceParts=$dir/sources"
        -o "Dir::State::Lists=$dir/lists"
        -o "Dir::Cache=$dir/cache"
        -o Dir::State::status=/dev/null
    )
    if [ ! -e "$dir/lists/.updated" ] || [ -n "$(find "$dir/lists/.updated" -mmin +1440)" ]; then
        if apt-get "${windows_apt_args[@]}" update -qq; then
            touch "$dir/lists/.updated"
        elif [ -e "$dir/lists/.updated" ]; then
            echo "== windows: the $release source index could not be refreshed; using the one from $(date -r "$dir/lists/.updated" +%F)" >&2
        else
            echo "windows: the $release source index could not be fetched" >&2
            return 1
        fi
    fi
}

# The newest of the Debian versions on standard input, of those whose
# upstream version is <upstream> when one is given; nothing when none is.
windows_newest_listed() {
    local upstream="${1:-}" newest="" version
    while read -r version; do
        [ -z "$upstream" ] || [ "$(windows_upstream_of "$version")" = "$upstream" ] || continue
        if [ -z "$newest" ] || dpkg --compare-versions "$version" gt "$newest"; then
            newest="$version"
        fi
    done
    [ -n "$newest" ] && echo "$newest"
}

# The newest version of a source package that the private index lists.
windows_newest_version() {
    local package="$1"
    apt-cache "${windows_apt_args[@]}" showsrc "$package" 2>/dev/null | sed -n 's/^Version: //p' \
        | windows_newest_listed \
        || { echo "windows: the $(windows_source_release) source index lists no $package" >&2; return 1; }
}

# The newest version of a binary package whose upstream version is the
# given one (Qt's own translations of the same Qt release).
windows_newest_binary_of_upstream() {
    local package="$1" upstream="$2"
    apt-cache "${windows_apt_args[@]}" show "$package" 2>/dev/null | sed -n 's/^Version: //p' \
        | windows_newest_listed "$upstream" \
        || { echo "windows: the $(windows_source_release) index lists no $package of version $upstream" >&2
             return 1; }
}

# Whether the private index lists <version> of a source package (kind
# "source") or a binary package ("binary").
windows_version_listed() {
    local kind="$1" package="$2" version="$3" command=show
    [ "$kind" = binary ] || command=showsrc
    apt-cache "${windows_apt_args[@]}" "$command" "$package" 2>/dev/null | sed -n 's/^Version: //p' \
        | grep -cxF "$version" > /dev/null
}

# Stops when a pinned version that must be fetched is no longer listed:
# Debian keeps only the newest version of a package in each suite, so once a
# security update replaces the pinned one, its sources are gone and nothing
# can be built from them. Arguments: kind:package:version ...
windows_require_listed() {
    local entry kind package version missing=()
    for entry in "$@"; do
        IFS=: read -r kind package version <<< "$entry"
        windows_version_listed "$kind" "$package" "$version" || missing+=("$package $version")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    {
        echo "windows: the pinned versions of the Windows dependencies are no longer served:"
        printf '   %s\n' "${missing[@]}"
        echo "   This machine has neither their cache ($(windows_cache_root)) nor an archive of it"
        echo "   (scripts/windows --import-dependencies), so they cannot be built. Move the pin to what"
        echo "   Debian serves now: scripts/windows --check-updates names the versions and the steps"
        echo "   (docs/windows.md, \"Taking in a security update\")."
    } >&2
    return 1
}

# Fetches a source package (.dsc, upstream tarball, Debian's changes) into
# <root>/src once and unpacks it with dpkg-source, which checks the files
# against the .dsc and applies Debian's whole patch series. Sets
# windows_source_dir.
#
# With "tarball-allowed" as the fourth argument, a package whose .dsc and
# Debian changes the mirror does not serve is built from its upstream tarball
# alone (apt has checked it against the signed index), and the script says so.
windows_fetch_source() {
    local root="$1" package="$2" version="$3" fallback="${4:-}"
    local srcdir="$root/src"
    local dsc="$srcdir/${package}_${version#*:}.dsc"
    local upstream="${version#*:}"
    upstream="${upstream%-*}"
    mkdir -p "$srcdir"
    windows_source_dir="$root/work/$package-$version"
    if [ -e "$windows_source_dir/.unpacked" ]; then
        return 0
    fi
    if [ ! -e "$dsc" ]; then
        echo "== windows: fetching the source package $package $version"
        (cd "$srcdir" && apt-get "${windows_apt_args[@]}" source --download-only -qq "$package=$version") \
            2> >(grep -v "Download is performed unsandboxed" >&2) || true
    fi
    rm -rf "$windows_source_dir"
    mkdir -p "$root/work"
    local tarball debian_tarball
    tarball=$(ls "$srcdir/${package}_${upstream}.orig.tar."* 2>/dev/null | grep -v '\.asc$' | head -n 1 || true)
    debian_tarball=$(ls "$srcdir/${package}_${version#*:}.debian.tar."* 2>/dev/null | head -n 1 || true)
    if [ -e "$dsc" ]; then
        dpkg-source --no-copy -x "$dsc" "$windows_source_dir" > "$root/work/$package-$version.unpack.log" 2>&1 \
            || { cat "$root/work/$package-$version.unpack.log"; return 1; }
    elif [ -n "$tarball" ] && [ -n "$debian_tarball" ]; then
        # What dpkg-source does with a "3.0 (quilt)" package, from the two
        # archives apt fetched (each checked against the signed index).
        echo "== windows: the mirror serves no .dsc of $package $version; unpacking its upstream tarball" \
            "and Debian's changes, and applying Debian's patch series"
        mkdir -p "$windows_source_dir"
        tar -xf "$tarball" -C "$windows_source_dir" --strip-components=1
        tar -xf "$debian_tarball" -C "$windows_source_dir"
        [ "$(cat "$windows_source_dir/debian/source/format" 2>/dev/null)" = "3.0 (quilt)" ] \
            || { echo "windows: $package $version is not a 3.0 (quilt) source package" >&2; return 1; }
        local patch
        if [ -e "$windows_source_dir/debian/patches/series" ]; then
            while read -r patch; do
                patch -d "$windows_source_dir" -p1 --forward --quiet \
                    < "$windows_source_dir/debian/patches/$patch" || return 1
            done < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$windows_source_dir/debian/patches/series" \
                | awk '{print $1}')
        fi
    else
        if [ "$fallback" != tarball-allowed ] || [ -z "$tarball" ]; then
            echo "windows: could not fetch the source package $package $version" >&2
            return 1
        fi
        echo "== windows: the mirror serves no .dsc or Debian changes of $package $version; building" \
            "its upstream tarball, checked by apt against the signed index"
        mkdir -p "$windows_source_dir"
        tar -xf "$tarball" -C "$windows_source_dir" --strip-components=1
    fi
    touch "$windows_source_dir/.unpacked"
}

# Applies our own patches to the unpacked Qt source once; a source patched
# with other patches is unpacked again first.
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

# The pinned version of one package in packaging/windows/dependency-versions.txt.
windows_pinned_version() {
    local package="$1" version
    version=$(awk -v package="$package" '$1 == package { print $2 }' "$windows_pin_file")
    if [ -z "$version" ] || [ "$(wc -w <<< "$version")" -ne 1 ]; then
        echo "windows: $windows_pin_file must name exactly one version of $package" >&2
        return 1
    fi
    echo "$version"
}

# The upstream part of a Debian version: 1:6.8.2+dfsg-9+deb13u2 -> 6.8.2.
windows_upstream_of() {
    local version="${1#*:}"
    version="${version%-*}"
    echo "${version%%+*}"
}

# Sets the versions, keys and prefix names (nothing is built, nothing is
# fetched):
#   windows_qt_version, windows_qt_translations_version, windows_qcoro_version,
#   windows_mingw_version (from the pin file)
#   windows_qt_host_prefix, windows_qt_prefix, windows_qcoro_prefix
#   windows_dependency_archive (the file name of the cache's archive)
#   windows_licence_texts, windows_licence_archive (the licence texts of the
#   same versions, their folder in the cache and the name of their archive)
windows_resolve_dependencies() {
    local root
    root=$(windows_cache_root)
    mkdir -p "$root"
    windows_qt_version=$(windows_pinned_version qt6-base) || return 1
    windows_qt_translations_version=$(windows_pinned_version qt6-translations-l10n) || return 1
    windows_qcoro_version=$(windows_pinned_version qcoro) || return 1
    windows_mingw_version=$(windows_pinned_version mingw-w64) || return 1
    windows_qt_upstream_version=$(windows_upstream_of "$windows_qt_version")
    if [ "$(windows_upstream_of "$windows_qt_translations_version")" != "$windows_qt_upstream_version" ]; then
        echo "windows: $windows_pin_file pins qt6-translations-l10n $windows_qt_translations_version," \
            "which is not of Qt $windows_qt_upstream_version" >&2
        return 1
    fi

    local own_patches mingw_key host_key qt_key qcoro_key
    mingw_key=$(
        {
            echo "mingw-w64 $windows_mingw_version"
            printf '%s\n' "${windows_mingw_options[@]}"
            grep -v '^[[:space:]]*#' "$windows_toolchain"
            declare -f windows_build_mingw windows_write_toolchain
            x86_64-w64-mingw32-gcc-posix --version | head -n 1
        } | sha256sum | cut -c1-12
    )
    own_patches=$(cat "${windows_qt_patches[@]}")
    host_key=$(
        {
            echo "qt6-base $windows_qt_version"
            printf '%s\n' "${windows_qt_host_options[@]}"
            echo "$own_patches"
            c++ --version | head -n 1
        } | sha256sum | cut -c1-12
    )
    qt_key=$(
        {
            echo "qt6-base $windows_qt_version qt6-translations $windows_qt_translations_version"
            echo "host $host_key"
            echo "mingw-w64 $mingw_key"
            printf '%s\n' "${windows_qt_options[@]}"
            printf '%s\n' "${windows_qt_translation_languages[@]}"
            echo "$own_patches"
        } | sha256sum | cut -c1-12
    )
    qcoro_key=$(
        {
            echo "qcoro $windows_qcoro_version"
            echo "qt $qt_key"
            printf '%s\n' "${windows_qcoro_options[@]}"
        } | sha256sum | cut -c1-12
    )
    windows_mingw_prefix="$root/mingw-w64-${windows_mingw_version#*:}-$mingw_key"
    windows_qt_host_prefix="$root/qt-host-${windows_qt_version#*:}-$host_key"
    windows_qt_prefix="$root/qt-${windows_qt_version#*:}-$qt_key"
    windows_qcoro_prefix="$root/qcoro-${windows_qcoro_version#*:}-$qcoro_key"
    # What Qt, QCoro and Solvane are configured with for Windows.
    windows_toolchain_file="$windows_mingw_prefix/toolchain.cmake"
    windows_dependency_archive="solvane-windows-dependencies-$mingw_key-$host_key-$qt_key-$qcoro_key.tar.zst"
    # The licence texts of the same versions, taken from their source packages.
    local licence_key
    licence_key=$(
        {
            echo "$windows_qt_version $windows_qt_translations_version $windows_qcoro_version $windows_mingw_version"
            grep -v '^[[:space:]]*#' "$PWD/scripts/lib/windows-licence-texts.py"
        } | sha256sum | cut -c1-12
    )
    windows_licence_texts="$root/licence-texts-$licence_key"
    windows_licence_archive="solvane-windows-licence-texts-$licence_key.tar.zst"
}

# Names the newest versions that Debian serves of the pinned packages and,
# when one is newer than its pin (a security or stable update), the steps to
# take it in. Status: 0 when the pins are the newest, 3 when a newer version
# is served, 1 when the index cannot be read.
windows_check_updates() {
    local root
    root=$(windows_cache_root)
    windows_apt_source "$root" || return 1
    local newest_qt newest_translations newest_qcoro newest_mingw
    newest_qt=$(windows_newest_version qt6-base) || return 1
    newest_translations=$(windows_newest_binary_of_upstream qt6-translations-l10n "$(windows_upstream_of "$newest_qt")") \
        || return 1
    newest_qcoro=$(windows_newest_version qcoro) || return 1
    newest_mingw=$(windows_newest_version mingw-w64) || return 1
    local release package pinned newest newer=() line
    release=$(windows_source_release)
    echo "== windows: the pinned Windows dependencies and what Debian's $release serves now"
    for line in "qt6-base $windows_qt_version $newest_qt" \
                "qt6-translations-l10n $windows_qt_translations_version $newest_translations" \
                "qcoro $windows_qcoro_version $newest_qcoro" \
                "mingw-w64 $windows_mingw_version $newest_mingw"; do
        read -r package pinned newest <<< "$line"
        if [ "$pinned" = "$newest" ]; then
            printf '   %-22s %s (pinned), the newest\n' "$package" "$pinned"
        elif dpkg --compare-versions "$newest" gt "$pinned"; then
            printf '   %-22s %s (pinned); NEWER: %s\n' "$package" "$pinned" "$newest"
            newer+=("$package $newest")
        else
            printf '   %-22s %s (pinned); served: %s\n' "$package" "$pinned" "$newest"
        fi
    done
    [ ${#newer[@]} -gt 0 ] || return 0
    cat <<STEPS
   To take the newer version in (docs/windows.md, "Taking in a security update"):
   1. in packaging/windows/dependency-versions.txt set
$(printf '        %s\n' "${newer[@]}")
   2. build the cache: scripts/windows --dependencies-only (Qt: about an hour on two cores)
   3. check everything against it: scripts/windows
   4. write the CI archive: scripts/windows --export-dependencies <CI cache>/windows
   5. commit the pin alone, naming the update (Debian's changelog of the package says what it fixes)
STEPS
    return 3
}

windows_dependency_prefixes() {
    printf '%s\n' "$windows_mingw_prefix" "$windows_qt_host_prefix" "$windows_qt_prefix" "$windows_qcoro_prefix"
}

windows_dependencies_complete() {
    local prefix
    for prefix in $(windows_dependency_prefixes); do
        [ -e "$prefix/.complete" ] || return 1
    done
}

# The toolchain file of the prefix: cmake/toolchains/windows-mingw-x86_64.cmake
# followed by the flags that put mingw-w64's headers and runtime of this
# folder in place of Debian 12's, at the same place in the search order
# (after GCC's own headers; before the system's libraries, where Debian 12's
# winpthreads stays). The folder is found from the file's own place, so a
# restored cache may live anywhere.
windows_write_toolchain() {
    local prefix="$1"
    local gcc_dir
    gcc_dir=$(dirname "$(x86_64-w64-mingw32-gcc-posix -print-libgcc-file-name)")
    {
        echo "# Written by scripts/lib/windows-deps.sh: Debian 12's MinGW-w64 GCC with the"
        echo "# headers and runtime of mingw-w64 $windows_mingw_version from this folder."
        cat "$windows_toolchain"
        cat <<TOOLCHAIN

set(_mingw_w64 "\${CMAKE_CURRENT_LIST_DIR}")
set(_gcc "$gcc_dir")
set(_c_headers "-isystem \${_gcc}/include -isystem \${_gcc}/include-fixed -isystem \${_mingw_w64}/include")
set(CMAKE_C_FLAGS_INIT "-nostdinc \${_c_headers}")
set(CMAKE_CXX_FLAGS_INIT "-nostdinc -isystem \${_gcc}/include/c++ -isystem \${_gcc}/include/c++/x86_64-w64-mingw32 -isystem \${_gcc}/include/c++/backward \${_c_headers}")
set(CMAKE_RC_FLAGS_INIT "-I\${_mingw_w64}/include")
foreach(_kind EXE SHARED MODULE)
    set(CMAKE_\${_kind}_LINKER_FLAGS_INIT "-B\${_mingw_w64}/lib/ -L\${_mingw_w64}/lib")
endforeach()
TOOLCHAIN
    } > "$prefix/toolchain.cmake"
}

# Builds mingw-w64's headers and runtime into their prefix, with Debian 12's
# compiler reading the new headers.
windows_build_mingw() {
    local root="$1" jobs="$2"
    windows_fetch_source "$root" mingw-w64 "$windows_mingw_version" tarball-allowed
    local prefix="$windows_mingw_prefix" name build gcc_dir
    name=$(basename "$prefix")
    build="$root/build/$name"
    gcc_dir=$(dirname "$(x86_64-w64-mingw32-gcc-posix -print-libgcc-file-name)")
    rm -rf "$build" "$prefix"
    mkdir -p "$build/headers" "$build/crt"
    (
        cd "$build/headers" \
            && "$windows_source_dir/mingw-w64-headers/configure" --prefix="$prefix" "${windows_mingw_options[@]}" \
            && make install
    ) > "$root/$name-headers.log" 2>&1 || { tail -n 40 "$root/$name-headers.log"; return 1; }
    # winpthreads stays Debian 12's: libstdc++ was built with it and its DLL
    # ships beside the program. Its headers replace the placeholders that
    # mingw-w64's headers put in their stead.
    local system_headers header
    system_headers=$(realpath "$gcc_dir/../../../../x86_64-w64-mingw32/include")
    for header in pthread.h pthread_compat.h pthread_signal.h pthread_time.h pthread_unistd.h sched.h semaphore.h; do
        cp -L "$system_headers/$header" "$prefix/include/$header" || return 1
    done
    (
        cd "$build/crt" \
            && "$windows_source_dir/mingw-w64-crt/configure" --prefix="$prefix" "${windows_mingw_options[@]}" \
                CC=x86_64-w64-mingw32-gcc-posix CXX=x86_64-w64-mingw32-g++-posix \
                AR=x86_64-w64-mingw32-ar RANLIB=x86_64-w64-mingw32-ranlib DLLTOOL=x86_64-w64-mingw32-dlltool \
                CFLAGS="-O2 -g" \
                CPPFLAGS="-nostdinc -isystem $gcc_dir/include -isystem $gcc_dir/include-fixed -isystem $prefix/include" \
            && make -j"$jobs" \
            && make install
    ) > "$root/$name-crt.log" 2>&1 || { grep -m 20 -B2 -A6 'error' "$root/$name-crt.log" | head -n 80; return 1; }
    windows_write_toolchain "$prefix"
}

# Configures a source, builds it and installs it into a prefix, which is
# marked complete last. The logs are <log>-configure.log and <log>-build.log;
# their ends are shown on failure.
# Usage: windows_build_dependency <log> <source> <build dir> <prefix> <jobs> [cmake options...]
windows_build_dependency() {
    local log="$1" source="$2" build="$3" prefix="$4" jobs="$5"
    shift 5
    cmake -S "$source" -B "$build" -G Ninja \
        -DCMAKE_INSTALL_PREFIX="$prefix" \
        "$@" > "$log-configure.log" 2>&1 \
        || { tail -n 40 "$log-configure.log"; return 1; }
    cmake --build "$build" --parallel "$jobs" > "$log-build.log" 2>&1 \
        || { grep -B2 -A12 -m 20 -E 'error:|FAILED:' "$log-build.log" | head -n 120; tail -n 20 "$log-build.log"; return 1; }
    cmake --install "$build" --prefix "$prefix" > /dev/null
}

# Qt's own translations of the Qt release in use: the .qm files of Debian's
# qt6-translations-l10n of the same upstream version (architecture-
# independent, built by Debian from its qt6-translations source), checked by
# apt against the signed index, into the Windows prefix's translations folder.
windows_build_qt_translations() {
    local root="$1"
    local download="$root/src/translations"
    mkdir -p "$download" "$windows_qt_prefix/translations"
    local deb
    deb=$(ls "$download"/qt6-translations-l10n_"${windows_qt_translations_version#*:}"_all.deb 2>/dev/null || true)
    if [ -z "$deb" ]; then
        (cd "$download" && apt-get "${windows_apt_args[@]}" download -qq \
            "qt6-translations-l10n=$windows_qt_translations_version") 2> >(grep -v "Download is performed unsandboxed" >&2) \
            || return 1
        deb=$(ls "$download"/qt6-translations-l10n_*_all.deb | head -n 1)
    fi
    local unpacked="$root/work/qt6-translations-l10n-$windows_qt_translations_version"
    rm -rf "$unpacked"
    mkdir -p "$unpacked"
    dpkg-deb -x "$deb" "$unpacked" || return 1
    local language
    for language in "${windows_qt_translation_languages[@]}"; do
        local qm="$unpacked/usr/share/qt6/translations/qtbase_$language.qm"
        [ -s "$qm" ] || { echo "windows: $deb holds no qtbase_$language.qm" >&2; return 1; }
        cp "$qm" "$windows_qt_prefix/translations/"
    done
}

# Builds what is missing of the four prefixes (windows_resolve_dependencies
# first).
windows_ensure_dependencies() {
    local root
    root=$(windows_cache_root)
    if windows_dependencies_complete; then
        echo "== windows: mingw-w64 $windows_mingw_version, Qt $windows_qt_version and QCoro $windows_qcoro_version from the cache:"
        windows_dependency_prefixes | sed 's/^/   /'
        return 0
    fi

    # One build at a time per machine (a developer's run and CI's).
    exec 9> "$root/.lock"
    flock 9
    local jobs="${SOLVANE_WINDOWS_JOBS:-$(nproc)}"
    local started

    # What is missing is fetched: every pinned version it needs must still be
    # served, which is checked before anything is built.
    windows_apt_source "$root" || return 1
    local needed=()
    [ -e "$windows_mingw_prefix/.complete" ] || needed+=("source:mingw-w64:$windows_mingw_version")
    if [ ! -e "$windows_qt_host_prefix/.complete" ] || [ ! -e "$windows_qt_prefix/.complete" ]; then
        needed+=("source:qt6-base:$windows_qt_version")
    fi
    [ -e "$windows_qt_prefix/.complete" ] || needed+=("binary:qt6-translations-l10n:$windows_qt_translations_version")
    [ -e "$windows_qcoro_prefix/.complete" ] || needed+=("source:qcoro:$windows_qcoro_version")
    windows_require_listed "${needed[@]}" || return 1

    if [ ! -e "$windows_mingw_prefix/.complete" ]; then
        echo "== windows: building mingw-w64 $windows_mingw_version's headers and runtime into $windows_mingw_prefix"
        started=$SECONDS
        windows_build_mingw "$root" "$jobs" || return 1
        touch "$windows_mingw_prefix/.complete"
        echo "== windows: mingw-w64 built in $(( SECONDS - started )) s"
    fi

    if [ ! -e "$windows_qt_host_prefix/.complete" ] || [ ! -e "$windows_qt_prefix/.complete" ]; then
        windows_fetch_source "$root" qt6-base "$windows_qt_version"
        windows_patch_qt "$root" "$windows_qt_version"
    fi

    if [ ! -e "$windows_qt_host_prefix/.complete" ]; then
        echo "== windows: building Qt $windows_qt_version's host tools for Linux into $windows_qt_host_prefix"
        started=$SECONDS
        local name
        name=$(basename "$windows_qt_host_prefix")
        windows_build_dependency "$root/$name" "$windows_source_dir" "$root/build/$name" "$windows_qt_host_prefix" \
            "$jobs" "${windows_qt_host_options[@]}" || return 1
        touch "$windows_qt_host_prefix/.complete"
        echo "== windows: host tools built in $(( SECONDS - started )) s"
    fi

    if [ ! -e "$windows_qt_prefix/.complete" ]; then
        echo "== windows: building Qt $windows_qt_version for Windows into $windows_qt_prefix"
        echo "   (once per machine; more than an hour on two cores)"
        started=$SECONDS
        local name
        name=$(basename "$windows_qt_prefix")
        windows_build_dependency "$root/$name" "$windows_source_dir" "$root/build/$name" "$windows_qt_prefix" "$jobs" \
            -DCMAKE_TOOLCHAIN_FILE="$windows_toolchain_file" \
            -DQT_HOST_PATH="$windows_qt_host_prefix" \
            -DQT_HOST_PATH_CMAKE_DIR="$windows_qt_host_prefix/lib/cmake" \
            "${windows_qt_options[@]}" || return 1
        windows_build_qt_translations "$root" || return 1
        touch "$windows_qt_prefix/.complete"
        echo "== windows: Qt built in $(( (SECONDS - started) / 60 )) min"
    fi

    if [ ! -e "$windows_qcoro_prefix/.complete" ]; then
        windows_fetch_source "$root" qcoro "$windows_qcoro_version"
        echo "== windows: building QCoro $windows_qcoro_version for Windows into $windows_qcoro_prefix"
        started=$SECONDS
        local name
        name=$(basename "$windows_qcoro_prefix")
        windows_build_dependency "$root/$name" "$windows_source_dir" "$root/build/$name" "$windows_qcoro_prefix" "$jobs" \
            -DCMAKE_TOOLCHAIN_FILE="$windows_toolchain_file" \
            -DCMAKE_FIND_ROOT_PATH="$windows_qt_prefix" \
            -DCMAKE_PREFIX_PATH="$windows_qt_prefix" \
            -DQT_HOST_PATH="$windows_qt_host_prefix" \
            -DQT_HOST_PATH_CMAKE_DIR="$windows_qt_host_prefix/lib/cmake" \
            "${windows_qcoro_options[@]}" || return 1
        touch "$windows_qcoro_prefix/.complete"
        echo "== windows: QCoro built in $(( SECONDS - started )) s"
    fi
    exec 9>&-
}

# The files of a pinned package as apt fetched them, in <cache>/src (where the
# build fetches them too): for a source package its .dsc, upstream tarball and
# Debian tarball, as far as the mirror serves them, for the translations the
# binary package. Fetches what is missing; prints the paths, upstream tarball
# first. Usage: windows_package_files <source|binary> <package> <version>
windows_package_files() {
    local kind="$1" package="$2" version="$3"
    local root srcdir plain upstream
    root=$(windows_cache_root)
    srcdir="$root/src"
    plain="${version#*:}"
    upstream="${plain%-*}"
    if [ "$kind" = binary ]; then
        srcdir="$root/src/translations"
        mkdir -p "$srcdir"
        if ! ls "$srcdir/${package}_${plain}"_*.deb > /dev/null 2>&1; then
            windows_apt_source "$root" && windows_require_listed "binary:$package:$version" || return 1
            (cd "$srcdir" && apt-get "${windows_apt_args[@]}" download -qq "$package=$version") \
                2> >(grep -v "Download is performed unsandboxed" >&2) || return 1
        fi
        ls "$srcdir/${package}_${plain}"_*.deb
        return 0
    fi
    mkdir -p "$srcdir"
    if ! ls "$srcdir/${package}_${upstream}.orig.tar."* > /dev/null 2>&1; then
        windows_apt_source "$root" && windows_require_listed "source:$package:$version" || return 1
        # The mirror may lack the .dsc or Debian's changes (docs/windows.md);
        # what it serves is kept, the upstream tarball is required.
        (cd "$srcdir" && apt-get "${windows_apt_args[@]}" source --download-only -qq "$package=$version") \
            > /dev/null 2>&1 || true
    fi
    local files=()
    mapfile -t files < <(ls "$srcdir/${package}_${upstream}.orig.tar."* 2>/dev/null | grep -v '\.asc$')
    [ ${#files[@]} -gt 0 ] || { echo "windows: could not fetch the source of $package $version" >&2; return 1; }
    mapfile -t -O ${#files[@]} files < <(ls "$srcdir/${package}_${plain}.dsc" \
        "$srcdir/${package}_${plain}.debian.tar."* 2>/dev/null)
    printf '%s\n' "${files[@]}"
}

# The licence texts of the pinned dependencies, taken from their source
# packages once per pin into $windows_licence_texts. The install step writes the Windows tree's
# notices and licences folder from it (packaging/windows/third-party-notices.py).
windows_ensure_licence_texts() {
    [ ! -e "$windows_licence_texts/.complete" ] || return 0
    echo "== windows: taking the licence texts out of the pinned source packages into $windows_licence_texts"
    local qt qcoro mingw translations
    qt=$(windows_package_files source qt6-base "$windows_qt_version" | grep -v '\.dsc$' | paste -sd,) || return 1
    qcoro=$(windows_package_files source qcoro "$windows_qcoro_version" | grep -v '\.dsc$' | paste -sd,) || return 1
    mingw=$(windows_package_files source mingw-w64 "$windows_mingw_version" | grep -v '\.dsc$' | paste -sd,) || return 1
    translations=$(windows_package_files binary qt6-translations-l10n "$windows_qt_translations_version") || return 1
    rm -rf "$windows_licence_texts"
    python3 "$PWD/scripts/lib/windows-licence-texts.py" "$windows_licence_texts" \
        "qt6-base=$windows_qt_version:$qt" "qcoro=$windows_qcoro_version:$qcoro" \
        "mingw-w64=$windows_mingw_version:$mingw" \
        "qt6-translations-l10n=$windows_qt_translations_version:$translations" || return 1
    touch "$windows_licence_texts/.complete"
}

# The source of what the Windows installers ship besides Solvane itself, for
# a release to publish beside them: <folder>/solvane-<version>-windows-sources
# with the source packages as apt fetched them (kept in <cache>/src), our
# patch to Qt, the options each was configured with, and a README that says
# how they were built. Usage: windows_export_sources <folder> <Solvane version>
windows_export_sources() {
    local folder="$1" version="$2"
    local out="${folder%/}/solvane-$version-windows-sources"
    local root
    root=$(windows_cache_root)
    windows_dependencies_complete \
        || { echo "windows: the cache is not complete; build or restore it first (the toolchain file is in it)" >&2
             return 1; }
    echo "== windows: writing the corresponding source into $out"
    rm -rf "$out"
    mkdir -p "$out"/{qt6-base,qcoro,mingw-w64,qt6-translations-l10n,compiler-runtime}

    windows_copy_package_files "$out/qt6-base" source qt6-base "$windows_qt_version" || return 1
    cp "${windows_qt_patches[@]}" "$out/qt6-base/"
    {
        echo "# Qt's host tools (Linux), configured with:"
        printf '%s\n' "${windows_qt_host_options[@]}"
        echo
        echo "# Qt for Windows, configured with the toolchain file of ../mingw-w64 and:"
        printf '%s\n' "${windows_qt_options[@]}"
        echo
        echo "# Qt's translations shipped: ${windows_qt_translation_languages[*]}"
    } > "$out/qt6-base/configure-options.txt"
    windows_copy_package_files "$out/qcoro" source qcoro "$windows_qcoro_version" || return 1
    printf '%s\n' "# QCoro for Windows, configured with the toolchain file of ../mingw-w64 and:" \
        "${windows_qcoro_options[@]}" > "$out/qcoro/configure-options.txt"
    windows_copy_package_files "$out/mingw-w64" source mingw-w64 "$windows_mingw_version" || return 1
    printf '%s\n' "# mingw-w64's headers and C runtime, configured with:" "${windows_mingw_options[@]}" \
        > "$out/mingw-w64/configure-options.txt"
    cp "$windows_toolchain_file" "$out/mingw-w64/toolchain.cmake"
    windows_copy_package_files "$out/qt6-translations-l10n" binary qt6-translations-l10n \
        "$windows_qt_translations_version" || return 1
    # And the source package Debian built it from, as far as it is served.
    local translations_source
    translations_source=$(dpkg-deb -f "$out"/qt6-translations-l10n/*.deb Source)
    translations_source="${translations_source%% *}=${windows_qt_translations_version}"
    (cd "$root/src" && apt-get "${windows_apt_args[@]}" source --download-only -qq "$translations_source") \
        > /dev/null 2>&1 || true
    find "$root/src" -maxdepth 1 -type f -name "${translations_source%%=*}_*" -exec cp -t "$out/qt6-translations-l10n/" {} +

    # The compiler's runtime DLLs come from this machine's Debian packages:
    # their source packages, and those they were built using (Built-Using).
    local runtime=() dll package sources=()
    runtime=("$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)"
             "$(x86_64-w64-mingw32-g++-posix -print-file-name=libwinpthread-1.dll)")
    for dll in "${runtime[@]}"; do
        package=$(dpkg-query -S "$(readlink -f "$dll")" | cut -d: -f1)
        sources+=("$(dpkg-query -W -f='${source:Package}=${source:Version}' "$package")")
        sources+=($(dpkg-query -W -f='${Built-Using}' "$package" | tr -d ' ()' | tr ',' ' '))
    done
    local release
    release=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    windows_apt_source "$root" "$release" || return 1
    mkdir -p "$root/src/$release"
    local entry
    for entry in $(printf '%s\n' "${sources[@]}" | sort -u); do
        entry="${entry/==/=}"
        echo "   $release source package ${entry%%=*} ${entry#*=}"
        (cd "$root/src/$release" && apt-get "${windows_apt_args[@]}" source --download-only -qq "$entry") \
            > /dev/null 2>&1 || true
        local plain="${entry#*=}" upstream
        plain="${plain#*:}"
        upstream="${plain%-*}"
        local fetched
        fetched=$(find "$root/src/$release" -maxdepth 1 -type f \
            \( -name "${entry%%=*}_${upstream}.orig.tar.*" -o -name "${entry%%=*}_${plain}.*" \))
        [ -n "$fetched" ] || { echo "windows: could not fetch the source package $entry" >&2; return 1; }
        xargs -d '\n' cp -t "$out/compiler-runtime/" <<< "$fetched"
    done
    windows_apt_source "$root" || return 1

    # What a .dsc names but the archive did not serve.
    local dsc name missing=()
    find "$out/qt6-translations-l10n" -name "${translations_source%%=*}_*" | grep -c . > /dev/null \
        || missing+=("qt6-translations-l10n/: the source package ${translations_source/=/ }")
    while read -r dsc; do
        while read -r name; do
            [ -e "$(dirname "$dsc")/$name" ] || missing+=("$(basename "$(dirname "$dsc")")/$name")
        done < <(sed -n '/^Checksums-Sha256:/,/^[^ ]/s/^ [0-9a-f]\{64\} [0-9]* //p' "$dsc")
    done < <(find "$out" -name '*.dsc')
    if [ ${#missing[@]} -gt 0 ]; then
        echo "   not served by the archive, so not in the folder:"
        printf '     %s\n' "${missing[@]}"
    fi
    windows_write_sources_readme "$out" "$version" "$(IFS=';'; echo "${missing[*]}")" "${sources[@]}"
    (cd "$out" && find . -type f ! -name SHA256SUMS -printf '%P\n' | sort | xargs sha256sum > SHA256SUMS)
    echo "   $(du -sh "$out" | cut -f1) in $(find "$out" -type f | wc -l) files"
}

# Usage: windows_copy_package_files <folder> <source|binary> <package> <version>
windows_copy_package_files() {
    local folder="$1" files
    shift
    files=$(windows_package_files "$@") || return 1
    local file
    while read -r file; do
        cp "$file" "$folder/" || return 1
    done <<< "$files"
}

windows_write_sources_readme() {
    local out="$1" version="$2" missing="$3"
    shift 3
    cat > "$out/README.txt" <<README
The corresponding source of Solvane $version for Windows
=====================================================

Solvane's Windows installers ship Qt, Qt's translations, QCoro (linked into
Solvane's program), parts of mingw-w64's runtime (linked into every program
and DLL) and the compiler's runtime DLLs. This folder holds what they were
built from, as the build fetched it with apt from Debian's archive (each file
checked by apt against Debian's signed index). SHA256SUMS lists every file.

qt6-base/     Debian 13's source package qt6-base $windows_qt_version:
              the upstream tarball, Debian's changes (debian.tar: the patch
              series in debian/patches) and, where served, the .dsc;
              windows-qt-direct2d.patch, Solvane's own patch, applied after
              Debian's series; configure-options.txt, the CMake options of the
              host tools and of Qt for Windows.
qcoro/        Debian 13's source package qcoro $windows_qcoro_version and its
              configure options (linked statically into Solvane).
mingw-w64/    the upstream tarball of Debian 13's mingw-w64 $windows_mingw_version
              (the archive served neither its .dsc nor Debian's changes, which
              only concern Debian's packaging); its configure options and the
              CMake toolchain file Qt, QCoro and Solvane were built with.
qt6-translations-l10n/
              Debian's binary package qt6-translations-l10n
              $windows_qt_translations_version, whose .qm files are shipped as
              they are, and what the archive served of the source package
              Debian built it from (qt6-translations, the same version).
compiler-runtime/
              the Debian 12 source packages of the compiler's runtime DLLs
              (libstdc++-6.dll, libgcc_s_seh-1.dll, libwinpthread-1.dll),
              as installed on the build machine:
$(printf '                %s
' "$@" | sort -u)

How they were built: for each source package, dpkg-source -x on its .dsc (or
the upstream tarball unpacked and Debian's patch series applied in order),
then for Qt windows-qt-direct2d.patch with patch -p1; then mingw-w64's
headers and C runtime with its configure script and the options listed;
Qt's host tools for Linux, then Qt for Windows, then QCoro with CMake and
Ninja, each with the options listed and the toolchain file. Solvane's
repository holds the script that does all of it: scripts/windows
(scripts/lib/windows-deps.sh).
README
    if [ -n "$missing" ]; then
        cat >> "$out/README.txt" <<README

Named by a .dsc above but not served by the archive the build used, so not
here (Debian's archive and its snapshots keep them under the same names):
$(printf '%s\n' "$missing" | tr ';' '\n' | sed 's/^/    /')
README
    fi
}

# Writes folders of the cache as one archive, with its checksum beside it
# (<archive>.sha256). Usage: windows_write_archive <archive> <folder name>...
windows_write_archive() {
    local archive="$1" root
    shift
    root=$(windows_cache_root)
    echo "== windows: writing $archive"
    tar -C "$root" -cf - "$@" | zstd -q -T0 -12 -o "$archive.partial"
    (cd "$(dirname "$archive")" && sha256sum "$(basename "$archive.partial")" \
        | sed 's/\.partial$//' > "$(basename "$archive").sha256")
    mv "$archive.partial" "$archive"
    echo "   $(du -h "$archive" | cut -f1), sha256 $(cut -c1-16 "$archive.sha256")…"
}

# Restores the folders of the cache that lack their .complete stamp from an
# archive windows_write_archive wrote, when it is there and matches its
# checksum; otherwise says why and restores nothing (the caller builds or
# fetches as usual). Usage: windows_restore_archive <archive> <folder name>...
windows_restore_archive() {
    local archive="$1" root
    shift
    root=$(windows_cache_root)
    if [ ! -f "$archive" ]; then
        echo "== windows: no archive $(basename "$archive") at $(dirname "$archive")"
        return 0
    fi
    local expected actual
    expected=$(cut -d' ' -f1 "$archive.sha256" 2>/dev/null || true)
    actual=$(sha256sum "$archive" | cut -d' ' -f1)
    if [ -z "$expected" ] || [ "$expected" != "$actual" ]; then
        echo "== windows: $archive does not match its checksum ($archive.sha256)" >&2
        return 0
    fi
    exec 9> "$root/.lock"
    flock 9
    local unpack="$root/import.partial"
    rm -rf "$unpack"
    mkdir -p "$unpack"
    echo "== windows: restoring from $archive"
    zstd -q -d -c "$archive" | tar -C "$unpack" -xf -
    local name
    for name in "$@"; do
        [ ! -e "$root/$name/.complete" ] || continue
        [ -e "$unpack/$name/.complete" ] || { echo "windows: $archive holds no complete $name" >&2; rm -rf "$unpack"; return 1; }
        rm -rf "${root:?}/$name"
        mv "$unpack/$name" "$root/$name"
        echo "   $root/$name"
    done
    rm -rf "$unpack"
    exec 9>&-
}

# Writes the four complete prefixes as one archive, and the licence texts as
# another, each with its checksum. The argument is a folder, which gets the
# archives under their own names, or a file path ending in the prefixes'
# archive's name.
windows_export_dependencies() {
    local target="$1"
    windows_dependencies_complete || { echo "windows: the cache is not complete; build it first" >&2; return 1; }
    local archive
    if [ -d "$target" ]; then
        archive="${target%/}/$windows_dependency_archive"
    elif [ "$(basename "$target")" = "$windows_dependency_archive" ]; then
        archive="$target"
    else
        echo "windows: the archive must be named $windows_dependency_archive (or give a folder)" >&2
        return 1
    fi
    local names=() prefix
    for prefix in $(windows_dependency_prefixes); do
        names+=("$(basename "$prefix")")
    done
    windows_write_archive "$archive" "${names[@]}"
    windows_ensure_licence_texts || return 1
    windows_write_archive "$(dirname "$archive")/$windows_licence_archive" "$(basename "$windows_licence_texts")"
}

# Restores the prefixes and the licence texts from the archives that
# windows_export_dependencies wrote, where the cache lacks them. The argument
# is the folder that holds archives (those of this configuration are looked
# up by their names) or the prefixes' archive. A missing archive or one whose
# checksum does not match restores nothing and is not an error: the prefixes
# are then built, the licence texts fetched, as usual.
windows_import_dependencies() {
    local source="$1" folder="$1"
    [ -d "$source" ] || folder=$(dirname "$source")
    if windows_dependencies_complete; then
        echo "== windows: the cache's prefixes are complete; nothing to restore"
    else
        local names=() prefix
        for prefix in $(windows_dependency_prefixes); do
            names+=("$(basename "$prefix")")
        done
        windows_restore_archive "$folder/$windows_dependency_archive" "${names[@]}" || return 1
        windows_dependencies_complete || echo "   the cache will be built"
    fi
    if [ ! -e "$windows_licence_texts/.complete" ]; then
        windows_restore_archive "$folder/$windows_licence_archive" "$(basename "$windows_licence_texts")" || return 1
    fi
}
