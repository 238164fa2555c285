// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "test_certificates.h"

#include <QFile>
#include <QSslSocket>

// The resources live in a static library: referencing their initialiser keeps
// them linked in and registers them.
static void registerTestResources()
{
    Q_INIT_RESOURCE(test_support);
}

namespace {

QByteArray readResource(const QString &name)
{
    // The static's initialiser runs once, on the first read, so the resources are registered
    // before any lookup and only once.
    static const bool registered = (registerTestResources(), true);
    Q_UNUSED(registered);
    QFile file(QStringLiteral(":/test/certs/") + name);
    // A missing resource ends the test run at once with qFatal instead of returning empty bytes.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing test resource %s", qPrintable(file.fileName()));
    return file.readAll();
}

QSslCertificate certificate(const QString &name)
{
    // Parsed as PEM; a null certificate means the bytes were not one, which also ends the run.
    const QSslCertificate result(readResource(name), QSsl::Pem);
    if (result.isNull())
        qFatal("unreadable test certificate %s", qPrintable(name));
    return result;
}

} // namespace

QSslCertificate TestCertificates::authority()
{
    return certificate(QStringLiteral("test_ca.pem"));
}

QSslCertificate TestCertificates::serverCertificate()
{
    return certificate(QStringLiteral("server.pem"));
}

QSslKey TestCertificates::serverKey()
{
    // Read as an RSA private key in PEM; a null key ends the run.
    QSslKey key(readResource(QStringLiteral("server.key")), QSsl::Rsa, QSsl::Pem, QSsl::PrivateKey);
    if (key.isNull())
        qFatal("unreadable test server key");
    return key;
}

QSslConfiguration TestCertificates::serverConfiguration()
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(serverCertificate());
    configuration.setPrivateKey(serverKey());
    // The server requests no certificate from its clients; only the client side verifies.
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    return configuration;
}

QSslConfiguration TestCertificates::otherHostServerConfiguration()
{
    QSslConfiguration configuration = serverConfiguration();
    // Everything but the presented certificate comes from serverConfiguration(), including its
    // private key.
    configuration.setLocalCertificate(certificate(QStringLiteral("other_host.pem")));
    return configuration;
}

QSslConfiguration TestCertificates::clientTrustingAuthority()
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    // Replaces the default list of authorities, so only certificates signed by the test authority
    // pass verification.
    configuration.setCaCertificates({authority()});
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    return configuration;
}
