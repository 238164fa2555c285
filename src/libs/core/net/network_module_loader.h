// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>
#include <QStringList>

class NetworkModule;

// Finds and loads the network module (see NetworkModule). Once loaded it
// stays loaded for the rest of the process.
class NetworkModuleLoader
{
public:
    NetworkModuleLoader() = delete;

    // The module installed with the application, loaded on the first call:
    // beside the executable (Windows, the build tree), else in the
    // application's library folder (Linux). nullptr, with a warning, when it
    // cannot be loaded; so it stays for the rest of the process.
    static NetworkModule *installed();

    // Loads the module from the first of `directories` that holds its file;
    // nullptr, with a warning, when none does or the file is not the module.
    static NetworkModule *loadFrom(const QStringList &directories);

    // The module's file name on this platform.
    static QString fileName();
};
