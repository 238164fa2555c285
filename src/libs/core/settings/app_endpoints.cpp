// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "settings/app_endpoints.h"

QUrl AppEndpoints::programSubmissionUrl()
{
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(programSubmissionHost());
    url.setPath(QStringLiteral("/app.php"));
    return url;
}
