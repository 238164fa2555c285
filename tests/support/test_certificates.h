// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>

// The certificate authority made for the tests (see certs/README.md) and the
// server certificate it signed for 127.0.0.1 and localhost.
class TestCertificates
{
public:
    TestCertificates() = delete;

    static QSslCertificate authority();
    static QSslCertificate serverCertificate();
    static QSslKey serverKey();

    // What a local test server presents.
    static QSslConfiguration serverConfiguration();
    // The platform's default client configuration with the test authority as
    // its only trusted authority; peers are still verified.
    static QSslConfiguration clientTrustingAuthority();
};
