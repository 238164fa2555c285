#!/usr/bin/env python3

# SPDX-FileCopyrightText: Velmora and the Solvane contributors
#
# SPDX-License-Identifier: MIT

"""Writes THIRD-PARTY-NOTICES.txt and the licenses/ folder into a staged
Windows install tree, from what that tree holds.

    third-party-notices.py --stage DIR --qt-sbom FILE --licence-texts DIR
        --own-licence FILE --version X.Y.Z [--runtime DLL ...]

Every .exe and .dll of the tree must be accounted for, or nothing is written
and the status is 1:
  - Solvane's own program and module;
  - Qt's libraries and plugins, found by file name in the software bill of
    materials that Qt's build installed (sbom/*.spdx); the third-party code
    Qt bundles into each comes from the same document, which Qt's build made
    from its qt_attribution.json files for the modules actually built;
  - the compiler's runtime DLLs (--runtime, their paths on this machine),
    described by the Debian package that installed them;
  - Qt's translations (*.qm from qt6-translations-l10n);
  - QCoro and mingw-w64's runtime, linked statically into the programs.
The licence texts come from the dependencies' source packages
(--licence-texts, made by scripts/lib/windows-licence-texts.py) and from the
Debian packages on this machine, never from elsewhere.
"""

import argparse
import json
import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

NOTICES = "THIRD-PARTY-NOTICES.txt"
LICENCES = "licenses"
SOURCES_FOLDER = "solvane-{version}-windows-sources"

# The licences of the compiler runtime's DLLs, which their Debian copyright
# files state in prose.
RUNTIME_LICENCES = {
    "libstdc++-6.dll": ("GCC's C++ runtime (libstdc++)", "GPL-3.0-or-later WITH GCC-exception-3.1"),
    "libgcc_s_seh-1.dll": ("GCC's support library (libgcc)", "GPL-3.0-or-later WITH GCC-exception-3.1"),
    "libwinpthread-1.dll": ("mingw-w64's POSIX threads (winpthreads)", "MIT AND BSD-3-Clause"),
}


class Component:
    def __init__(self, key, name, version, licence, copyright_text, source, folder):
        self.key = key
        self.name = name
        self.version = version
        self.licence = licence
        self.copyright = copyright_text
        self.source = source
        self.folder = folder  # under licenses/
        self.files = set()  # shipped files (relative paths) that contain it
        self.texts = []  # (name under the folder, source path)
        self.note = ""

    def add_text(self, path, name=None):
        path = Path(path)
        if not path.is_file():
            sys.exit(f"third-party-notices: no licence text {path}")
        entry = (name or path.name, path)
        if entry not in self.texts:
            self.texts.append(entry)


# --- Qt's software bill of materials (SPDX 2.3, tag-value) -------------------

def read_sbom(path):
    """Packages by SPDX id, files by SPDX id, and the relationships."""
    packages, files, relations = {}, {}, []
    current = None
    multiline_key, multiline = None, []
    for line in Path(path).read_text(encoding="utf-8").splitlines():
        if multiline_key:
            multiline.append(line)
            if line.endswith("</text>"):
                current[multiline_key] = "\n".join(multiline)[len("<text>"):-len("</text>")]
                multiline_key = None
            continue
        if ": " not in line:
            continue
        key, value = line.split(": ", 1)
        if key == "PackageName":
            current = {"PackageName": value}
        elif key == "FileName":
            current = {"FileName": value}
        elif key == "SPDXID" and current is not None:
            current["SPDXID"] = value
            (files if "FileName" in current else packages)[value] = current
            continue
        elif key == "Relationship":
            relations.append(value.split())
            continue
        if current is None:
            continue
        if value.startswith("<text>") and not value.endswith("</text>"):
            multiline_key, multiline = key, [value]
        elif value.startswith("<text>"):
            current[key] = value[len("<text>"):-len("</text>")]
        else:
            current[key] = value
    return packages, files, relations


def is_third_party(spdx_id):
    return "-3rdparty-sources-" in spdx_id or "-bundled-3rdparty-module-" in spdx_id


def attribution_of(package):
    """(qt_attribution.json path in the tree, entry index), from the comment."""
    comment = package.get("PackageComment", "")
    found = re.search(r"Information extracted from:\s*(\S+)\s*Entry index:\s*(\d+)", comment)
    if not found:
        return None
    path = re.sub(r"^.*?/qtbase/", "", found.group(1))
    return path, int(found.group(2))


def spdx_ids(expression):
    return sorted(set(re.findall(r"[A-Za-z0-9.+-]+", expression)) - {"AND", "OR", "WITH"})


# --- The notices ------------------------------------------------------------

def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--stage", required=True, type=Path)
    parser.add_argument("--qt-sbom", required=True, type=Path)
    parser.add_argument("--licence-texts", required=True, type=Path)
    parser.add_argument("--own-licence", required=True, type=Path)
    parser.add_argument("--version", required=True)
    parser.add_argument("--runtime", action="append", default=[], type=Path)
    args = parser.parse_args()

    texts = args.licence_texts
    versions = json.loads((texts / "components.json").read_text(encoding="utf-8"))
    qt_tree = texts / "qt6-base"
    sources_folder = SOURCES_FOLDER.format(version=args.version)
    shipped = sorted(p.relative_to(args.stage).as_posix() for p in args.stage.rglob("*")
                     if p.is_file() and not p.relative_to(args.stage).as_posix().startswith(LICENCES + "/")
                     and p.name != NOTICES)
    binaries = [f for f in shipped if f.lower().endswith((".dll", ".exe"))]
    unaccounted = set(binaries)
    components = {}

    def component(key, *fields):
        if key not in components:
            components[key] = Component(key, *fields)
        return components[key]

    # Solvane's own files.
    own = component("solvane", "Solvane", args.version, "MIT", "Copyright (c) Velmora and the Solvane contributors",
                    "this installer's own sources", "Solvane")
    own.add_text(args.own_licence, "LICENSE")
    for f in binaries:
        if Path(f).name.lower().startswith("solvane"):
            own.files.add(f)
            unaccounted.discard(f)

    qt_version = versions["qt6-base"]["version"]
    qt_source = (f"Debian 13's source package qt6-base {qt_version}, with Debian's patches and Solvane's own "
                 f"(in {sources_folder}, beside this installer)")
    packages, sbom_files, relations = read_sbom(args.qt_sbom)
    contains = {}
    depends = {}
    for subject, kind, target in (r[:3] for r in relations if len(r) >= 3):
        if kind == "CONTAINS":
            contains.setdefault(target, []).append(subject)
        elif kind == "DEPENDS_ON":
            depends.setdefault(subject, []).append(target)
    by_name = {}
    for spdx_id, entry in sbom_files.items():
        by_name[Path(entry["FileName"]).name.lower()] = spdx_id

    qt = component("qt", "Qt", packages["SPDXRef-Package-qtbase"]["PackageVersion"],
                   "LGPL-3.0-only", "Copyright (C) The Qt Company Ltd. and other contributors.", qt_source, "Qt")
    qt.note = ("Qt is offered under the LGPL-3.0, the GPL-2.0, the GPL-3.0 or a commercial licence; Solvane uses "
               "it under the LGPL-3.0, as shared libraries (the Qt6*.dll files and the plugins beside "
               "solvane.exe), which you may replace with your own build of the same Qt version.")
    qt.add_text(qt_tree / "LICENSES/LGPL-3.0-only.txt")
    qt.add_text(qt_tree / "LICENSES/GPL-3.0-only.txt")

    for f in sorted(unaccounted):
        file_id = by_name.get(Path(f).name.lower())
        if not file_id:
            continue
        unaccounted.discard(f)
        qt.files.add(f)
        # The Qt module or plugin that contains the file, and the third-party
        # code bundled into it (directly, or through bundled code it uses).
        queue = [p for p in contains.get(file_id, []) if p in packages]
        seen = set()
        while queue:
            package_id = queue.pop()
            if package_id in seen:
                continue
            seen.add(package_id)
            for target in depends.get(package_id, []):
                if target in packages and (is_third_party(target) or is_third_party(package_id)):
                    queue.append(target)
            if not is_third_party(package_id):
                continue
            add_bundled(component, packages[package_id], qt_tree, qt_source, f)

    # Qt's translations.
    translations = [f for f in shipped if re.search(r"(^|/)qtbase_[^/]*\.qm$", f)]
    if translations:
        version = versions["qt6-translations-l10n"]["version"]
        entry = component("qt-translations", "Qt's translations", version,
                          "GPL-3.0-only WITH Qt-GPL-exception-1.0", "Copyright 2017-2021 The Qt Company Ltd.",
                          f"Debian 13's qt6-translations-l10n {version}, built by Debian from its source package "
                          f"qt6-translations (named in {sources_folder})", "Qt-translations")
        entry.files.update(translations)
        entry.add_text(texts / "qt6-translations-l10n/usr/share/doc/qt6-translations-l10n/copyright",
                       "copyright")
        entry.add_text(qt_tree / "LICENSES/GPL-3.0-only.txt")
        entry.add_text(qt_tree / "LICENSES/Qt-GPL-exception-1.0.txt")

    # The compiler's runtime, from the Debian packages that installed it.
    for path in args.runtime:
        name = path.name
        staged = [f for f in binaries if Path(f).name == name]
        if not staged:
            continue
        title, licence = RUNTIME_LICENCES.get(name, (None, None))
        if title is None:
            sys.exit(f"third-party-notices: no licence is known for the runtime DLL {name}")
        package, version, source, built_using = debian_package_of(path)
        origin = f"Debian 12's package {package} {version}, built from its source package {source}"
        if built_using:
            origin += f" using {built_using}"
        entry = component(package, title, version, licence, "see Debian's copyright file",
                          origin + f" (in {sources_folder})", package)
        entry.files.update(staged)
        unaccounted.difference_update(staged)
        entry.add_text(Path("/usr/share/doc") / package / "copyright", "copyright")
        if "GPL-3.0" in licence:
            entry.add_text("/usr/share/common-licenses/GPL-3", "GPL-3.0.txt")

    # Linked statically into the programs built here.
    programs = sorted(f for f in binaries if f in own.files)
    qcoro_version = versions["qcoro"]["version"]
    qcoro = component("qcoro", "QCoro", qcoro_version, "MIT", debian_copyright(texts / "qcoro/debian/copyright"),
                      f"Debian 13's source package qcoro {qcoro_version}, with Debian's patches "
                      f"(in {sources_folder})", "QCoro")
    qcoro.files.update(programs)
    qcoro.note = "Linked statically into Solvane's program and module."
    qcoro.add_text(texts / "qcoro/LICENSES/MIT.txt")
    qcoro.add_text(texts / "qcoro/debian/copyright", "copyright")

    mingw_version = versions["mingw-w64"]["version"]
    mingw = component("mingw-w64", "mingw-w64's runtime", mingw_version, "ZPL-2.1 AND others (see the texts)",
                      "Copyright (c) 2009, 2010 by the mingw-w64 project, and others (see the texts)",
                      f"the upstream tarball of Debian 13's source package mingw-w64 {mingw_version} "
                      f"(in {sources_folder})", "mingw-w64")
    mingw.files.update(f for f in binaries if f in own.files or f in qt.files)
    mingw.note = ("Its start-up code and C runtime functions are linked statically into Solvane's files and "
                  "Qt's.")
    mingw.add_text(texts / "mingw-w64/COPYING.MinGW-w64-runtime/COPYING.MinGW-w64-runtime.txt")
    mingw.add_text(texts / "mingw-w64/COPYING")

    if unaccounted:
        sys.exit("third-party-notices: no licence is known for: " + ", ".join(sorted(unaccounted)))

    write(args.stage, components, args.version, sources_folder)


def add_bundled(component, package, qt_tree, qt_source, shipped_file):
    found = attribution_of(package)
    if found is None:
        sys.exit(f"third-party-notices: {package['PackageName']} names no qt_attribution.json")
    path, index = found
    entries = json.loads((qt_tree / path).read_text(encoding="utf-8"), strict=False)
    entries = entries if isinstance(entries, list) else [entries]
    attribution = entries[index]
    key = f"qt:{path}#{index}"
    licence = package.get("PackageLicenseConcluded", attribution.get("LicenseId", "NOASSERTION"))
    copyright_text = package.get("PackageCopyrightText", "")
    if isinstance(attribution.get("Copyright"), list):
        copyright_text = copyright_text or "\n".join(attribution["Copyright"])
    folder = "Qt/3rdparty/" + re.sub(r"[^A-Za-z0-9._-]", "_", attribution.get("Id", package["PackageName"]))
    entry = component(key, attribution.get("Name", package["PackageName"]), package.get("PackageVersion", ""),
                      licence, copyright_text,
                      f"bundled in Qt's source ({qt_source}); upstream: "
                      f"{package.get('PackageDownloadLocation', 'NOASSERTION')}", folder)
    entry.files.add(shipped_file)
    names = attribution.get("LicenseFiles") or ([attribution["LicenseFile"]] if "LicenseFile" in attribution else [])
    for name in names:
        entry.add_text(qt_tree / os.path.dirname(path) / name)
    # The standard texts of the licences named, where Qt's tree has them; a
    # licence without one (Imlib2, say) is stated in the component's own file.
    for spdx_id in spdx_ids(licence):
        text = qt_tree / "LICENSES" / f"{spdx_id}.txt"
        if text.is_file():
            entry.add_text(text)
        elif not names:
            sys.exit(f"third-party-notices: no text of {spdx_id} for {entry.name}")


def debian_package_of(path):
    real = os.path.realpath(path)
    owner = subprocess.run(["dpkg-query", "-S", real], capture_output=True, text=True)
    if owner.returncode != 0:
        sys.exit(f"third-party-notices: no Debian package installed {real}")
    package = owner.stdout.split(":", 1)[0]
    fields = subprocess.run(["dpkg-query", "-W", "-f=${Version}\t${source:Package} ${source:Version}\t${Built-Using}",
                             package], check=True, capture_output=True, text=True).stdout.split("\t")
    return package, fields[0], fields[1], fields[2].strip()


def debian_copyright(path):
    """The Copyright field of the 'Files: *' paragraph of a Debian copyright file."""
    paragraph = Path(path).read_text(encoding="utf-8").split("\n\n")
    for block in paragraph:
        if re.match(r"Files:\s*\*\s*$", block.splitlines()[0] if block else ""):
            found = re.search(r"^Copyright:(.*(?:\n .*)*)", block, re.MULTILINE)
            if found:
                return " ".join(line.strip() for line in found.group(1).splitlines()).strip()
    sys.exit(f"third-party-notices: {path} has no 'Files: *' paragraph with a Copyright field")


def write(stage, components, version, sources_folder):
    licences = stage / LICENCES
    shutil.rmtree(licences, ignore_errors=True)
    order = sorted(components.values(), key=lambda c: (c.key != "solvane", c.key != "qt", c.folder.lower()))
    lines = [
        f"Solvane {version} for Windows: notices of what this installation contains",
        "",
        "Each entry names a component, its version and licence, the files of this",
        "installation that contain it, and where its source is. The licence texts are",
        f"in the folder {LICENCES}\\, in the entry's own folder.",
        "",
        "The corresponding source of Qt, QCoro and the MinGW-w64 runtime (the source",
        "packages as fetched, the patches applied and the configure options) is",
        f"published beside this installer, as {sources_folder}.",
    ]
    for c in order:
        folder = licences / c.folder
        folder.mkdir(parents=True, exist_ok=True)
        for name, path in c.texts:
            shutil.copyfile(path, folder / name)
        lines += ["", "=" * 78, f"{c.name} {c.version}".rstrip(), "=" * 78,
                  f"Licence:   {c.licence}"]
        lines += wrap("Copyright: ", c.copyright)
        lines += wrap("Source:    ", c.source)
        lines += wrap("Files:     ", ", ".join(f.replace("/", "\\") for f in sorted(c.files)))
        lines += wrap("Texts:     ", ", ".join(f"{LICENCES}\\{c.folder.replace('/', chr(92))}\\{n}" for n, _ in c.texts))
        if c.note:
            lines += wrap("Note:      ", c.note)
    (stage / NOTICES).write_text("\r\n".join(lines) + "\r\n", encoding="utf-8")


def wrap(label, text, width=78):
    """Lines of at most width columns, continued under the label."""
    out = []
    indent = " " * len(label)
    for paragraph_index, paragraph in enumerate(text.splitlines() or [""]):
        line = label if paragraph_index == 0 else indent
        for word in paragraph.split():
            if len(line) + len(word) + 1 > width and line.strip() and line != label:
                out.append(line.rstrip())
                line = indent
            line += word + " "
        out.append(line.rstrip())
    return out


if __name__ == "__main__":
    main()
