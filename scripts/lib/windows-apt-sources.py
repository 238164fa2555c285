#!/usr/bin/env python3

# SPDX-FileCopyrightText: Velmora and the Solvane contributors
#
# SPDX-License-Identifier: MIT

"""Writes an apt configuration for another Debian release from this
machine's own apt sources.

    windows-apt-sources.py <this codename> <wanted codename> <output .sources file>

Every enabled entry of /etc/apt/sources.list and /etc/apt/sources.list.d/
(one-line and deb822 forms) whose suites are this release (bookworm,
bookworm-updates, bookworm-security, ...) is written again as a deb and
deb-src entry for the wanted release, with the same archive addresses,
components and signing keys. So the sources come from whichever mirror the machine is set up
with, and apt checks them against the same keys. Entries for other releases or
other archives are left out. Exits non-zero when no entry qualifies.
"""

import glob
import os
import sys


def suite_for(suite, this, wanted):
    """bookworm-security -> trixie-security; None for other releases."""
    suite = suite.strip("/")
    if suite == this:
        return wanted
    if suite.startswith(this + "-"):
        return wanted + suite[len(this):]
    return None


def one_line_entries(path):
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            words = line.split()
            kind = words.pop(0)
            if kind not in ("deb", "deb-src"):
                continue
            options = {}
            if words and words[0].startswith("["):
                text = []
                while words:
                    word = words.pop(0)
                    text.append(word)
                    if word.endswith("]"):
                        break
                for option in " ".join(text).strip("[]").split():
                    if "=" in option:
                        key, value = option.split("=", 1)
                        options[key.lower()] = value
            if len(words) < 2:
                continue
            yield {
                "uris": [words[0]],
                "suites": [words[1]],
                "components": words[2:],
                "signed-by": options.get("signed-by", "").replace(",", " "),
                "enabled": "yes",
            }


def deb822_entries(path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    for block in text.split("\n\n"):
        fields = {}
        key = None
        for line in block.splitlines():
            if line.startswith("#"):
                continue
            if line[:1] in (" ", "\t") and key:
                # A continuation line (an inline key, for example).
                fields[key] += "\n" + line.strip()
                continue
            if ":" not in line:
                continue
            key, value = line.split(":", 1)
            key = key.strip().lower()
            fields[key] = value.strip()
        if not fields:
            continue
        if not set(fields.get("types", "").split()) & {"deb", "deb-src"}:
            continue
        yield {
            "uris": fields.get("uris", "").split(),
            "suites": fields.get("suites", "").split(),
            "components": fields.get("components", "").split(),
            "signed-by": fields.get("signed-by", ""),
            "enabled": fields.get("enabled", "yes").lower(),
        }


def machine_entries():
    files = ["/etc/apt/sources.list"] + sorted(glob.glob("/etc/apt/sources.list.d/*.list"))
    for path in files:
        if os.path.isfile(path):
            yield from one_line_entries(path)
    for path in sorted(glob.glob("/etc/apt/sources.list.d/*.sources")):
        yield from deb822_entries(path)


def main():
    this, wanted, output = sys.argv[1:4]
    stanzas = []
    seen = set()
    for entry in machine_entries():
        if entry["enabled"] == "no" or not entry["components"]:
            continue
        suites = [s for s in (suite_for(s, this, wanted) for s in entry["suites"]) if s]
        if not suites or not entry["uris"]:
            continue
        key = (tuple(entry["uris"]), tuple(suites), tuple(entry["components"]), entry["signed-by"])
        if key in seen:
            continue
        seen.add(key)
        stanza = [
            "Types: deb deb-src",
            "URIs: " + " ".join(entry["uris"]),
            "Suites: " + " ".join(suites),
            "Components: " + " ".join(entry["components"]),
        ]
        if entry["signed-by"]:
            lines = entry["signed-by"].split("\n")
            stanza.append("Signed-By: " + lines[0])
            stanza.extend(" " + line if line else " ." for line in lines[1:])
        stanzas.append("\n".join(stanza))
    if not stanzas:
        print(f"no apt source of this machine names the release {this}", file=sys.stderr)
        return 1
    with open(output, "w", encoding="utf-8") as f:
        f.write("\n\n".join(stanzas) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
