// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

#include <optional>

// Solvane may be installed twice on one Windows machine: for every user by
// the school's IT (the MSI package, under Program Files) and by a user for
// herself (the per-user installer, under her %LOCALAPPDATA%\Programs). Her
// own copy is the one she chose and updates, so a start of the machine's copy
// hands over to it: the Start menu shows an entry of each, and either starts
// hers. Both share the one running copy per user (SingleInstance).
namespace InstalledCopies {

struct Locations {
    // This process's executable.
    QString running;
    // The install folders (holding bin\solvane.exe) of the machine's copy and
    // of the user's own; empty where there is none.
    QString machineFolder;
    QString userFolder;
};

// The executable to start in place of this one: the user's own copy, when
// this process is the machine's copy and hers is there. Never any other: a
// start from a build tree or a folder unpacked by hand, or of the user's own
// copy, runs as it is.
std::optional<QString> handOverTarget(const Locations &locations);

// Where the two copies are on this machine, from what their installers
// register: the MSI package's folder under HKLM, the user's own under HKCU
// (Apps & features). Outside Windows both are empty.
Locations current();

// Starts the user's own copy with this process's arguments when this
// process should hand over to it (handOverTarget of current()); true when it
// started, and this process is to end. A copy that cannot be started is
// logged, and this process runs on.
bool startUsersOwnCopyInstead();

} // namespace InstalledCopies
