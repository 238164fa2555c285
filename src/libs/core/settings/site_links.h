// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

// Hosts of the organisation's web site and of the learning resources, all
// deployment settings. Links are always absolute https addresses.
class SiteLinks
{
public:
    SiteLinks() = delete;

    static QString organisationHost();
    static QString firstResourceName();
    static QString firstResourceHost();
    static QString hourOfCodeHost();
    static QString freeCodeCampHost();
    static QString microsoftHost();

    // "https://" + host + path
    static QString httpsLink(const QString &host, const QString &path);
    static QString organisationPage(const QString &path);
};
