// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>
#include <QUrl>

// Where program registrations go. The values are deployment settings compiled
// in from the build configuration (see the README); the token is never part of
// the source tree and is only ever sent in the "Authorization" header.
class AppEndpoints
{
public:
    AppEndpoints() = delete;

    static QString programSubmissionHost();
    // https://<endpoint host>/app.php
    static QUrl programSubmissionUrl();
    static QString programSubmissionToken();
};
