// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>

// The certificate authority made for the tests (see certs/README.md), the
// server certificate it signed for 127.0.0.1, localhost and registration.test,
// and one it signed for another name only.
class TestCertificates
{
public:
    TestCertificates() = delete;

    static QSslCertificate authority();
    static QSslCertificate serverCertificate();
    static QSslKey serverKey();

    // What a local test server presents.
    static QSslConfiguration serverConfiguration();
    // The same, with the certificate of another host name.
    static QSslConfiguration otherHostServerConfiguration();
    // The platform's default client configuration with the test authority as
    // its only trusted authority; peers are still verified.
    static QSslConfiguration clientTrustingAuthority();
};
