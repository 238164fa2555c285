// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "settings/site_links.h"

QString SiteLinks::httpsLink(const QString &host, const QString &path)
{
    return QStringLiteral("https://") + host + path;
}

QString SiteLinks::organisationPage(const QString &path)
{
    return httpsLink(organisationHost(), path);
}
