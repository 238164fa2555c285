#!/usr/bin/env python3
# SPDX-FileCopyrightText: Velmora and the Solvane contributors
#
# SPDX-License-Identifier: MIT
"""Takes the licence texts of the Windows build's dependencies out of their
source packages, as fetched, into one folder that the install step reads
(packaging/windows/third-party-notices.py).

    windows-licence-texts.py <output folder> <name>=<version>:<archive>[,<archive>...] ...

<name> is qt6-base, qcoro, mingw-w64 or qt6-translations-l10n; each archive is
a source package's upstream tarball, its Debian tarball or, for the
translations, the binary package. What is taken:
  - every licence or copying file (LICENSE*, LICENCE*, COPYING*, and the
    LICENSES/ folders, whose files are named by SPDX identifier);
  - Qt's qt_attribution.json files, which name the third-party code Qt
    bundles, and the licence files they refer to;
  - debian/copyright of a Debian tarball, and the copyright file of a
    binary package.
Paths keep their place in the source tree, without its top folder. A file
components.json lists each package's version and the archives it came from.
"""

import io
import json
import os
import posixpath
import re
import subprocess
import sys
import tarfile

LICENCE_NAME = re.compile(r"^(LICEN[SC]E|COPYING)([._-].*)?$", re.IGNORECASE)


def strip_top(name):
    """qtbase-everywhere-src-6.8.2/src/x -> src/x; debian/x stays."""
    name = name.lstrip("./")
    if name.startswith("debian/"):
        return name
    return name.split("/", 1)[1] if "/" in name else ""


def wanted(relative):
    parts = relative.split("/")
    base = parts[-1]
    if "LICENSES" in parts[:-1]:
        return True
    if base == "qt_attribution.json" or relative == "debian/copyright":
        return True
    return bool(LICENCE_NAME.match(base))


def referenced_licence_files(attribution_path, text):
    """The licence files a qt_attribution.json names, relative to the tree."""
    folder = posixpath.dirname(attribution_path)
    entries = json.loads(text, strict=False)
    if isinstance(entries, dict):
        entries = [entries]
    files = []
    for entry in entries:
        names = entry.get("LicenseFiles") or ([entry["LicenseFile"]] if "LicenseFile" in entry else [])
        files += [posixpath.normpath(posixpath.join(folder, name)) for name in names]
    return files


def take_from_tarball(archive, output):
    taken = set()
    attributions = {}
    with tarfile.open(archive) as tar:
        members = {}
        for member in tar:
            if not member.isfile():
                continue
            relative = strip_top(member.name)
            if not relative:
                continue
            members[relative] = member
            if wanted(relative):
                data = tar.extractfile(member).read()
                write(output, relative, data)
                taken.add(relative)
                if relative.endswith("qt_attribution.json"):
                    attributions[relative] = data.decode("utf-8")
        # The files the attributions name, where they are not called LICENSE.
        for path, text in attributions.items():
            for relative in referenced_licence_files(path, text):
                if relative in taken:
                    continue
                if relative not in members:
                    sys.exit(f"{archive}: {path} names {relative}, which the archive lacks")
                write(output, relative, tar.extractfile(members[relative]).read())
                taken.add(relative)
    return len(taken)


def take_from_deb(archive, output):
    listing = subprocess.run(["dpkg-deb", "--fsys-tarfile", archive], check=True, capture_output=True).stdout
    count = 0
    with tarfile.open(fileobj=io.BytesIO(listing)) as tar:
        for member in tar:
            if member.isfile() and member.name.endswith("/copyright"):
                write(output, member.name.lstrip("./"), tar.extractfile(member).read())
                count += 1
    return count


def write(output, relative, data):
    path = os.path.join(output, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    output = sys.argv[1]
    components = {}
    for argument in sys.argv[2:]:
        name, rest = argument.split("=", 1)
        version, archives = rest.rsplit(":", 1)
        archives = archives.split(",")
        folder = os.path.join(output, name)
        count = 0
        for archive in archives:
            if archive.endswith(".deb"):
                count += take_from_deb(archive, folder)
            else:
                count += take_from_tarball(archive, folder)
        if count == 0:
            sys.exit(f"no licence text found in {', '.join(archives)}")
        components[name] = {"version": version, "archives": [os.path.basename(a) for a in archives]}
        print(f"   {name} {version}: {count} files")
    with open(os.path.join(output, "components.json"), "w", encoding="utf-8") as f:
        json.dump(components, f, indent=2, sort_keys=True)
        f.write("\n")


if __name__ == "__main__":
    main()
