// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "bench_environment.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString organisationDirectory = QStringLiteral("Velmora/Solvane");

} // namespace

// The temporary directory gets a fresh name by QTemporaryDir's replacement of the trailing XXXXXX,
// and it is removed with everything under it when the environment is destroyed.
BenchEnvironment::BenchEnvironment()
    : m_root(QDir::tempPath() + QStringLiteral("/solvane-bench-XXXXXX"))
{
    // When the directory could not be made, no screen file is written; isValid() reports the
    // failure, and the bench stops before using the environment.
    if (!m_root.isValid())
        return;
    // One screen the size of screenSize, at 96 dpi and a device pixel ratio of 1, so that logical
    // and device pixels are the same in every measurement.
    const QJsonObject screen{{QStringLiteral("name"), QStringLiteral("BenchScreen")},
                             {QStringLiteral("x"), 0},
                             {QStringLiteral("y"), 0},
                             {QStringLiteral("width"), screenSize.width()},
                             {QStringLiteral("height"), screenSize.height()},
                             {QStringLiteral("logicalDpi"), 96},
                             {QStringLiteral("logicalBaseDpi"), 96},
                             {QStringLiteral("dpr"), 1}};
    // platformSpec() points the offscreen platform at this file; if it cannot be opened, nothing
    // is written and no error is raised here.
    QFile config(m_root.filePath(QStringLiteral("offscreen-screen.json")));
    if (config.open(QIODevice::WriteOnly))
        config.write(QJsonDocument(QJsonObject{{QStringLiteral("screens"), QJsonArray{screen}}}).toJson());
}

QString BenchEnvironment::platformSpec() const
{
    // This is the value given to QT_QPA_PLATFORM, both for this process and for every probe.
    return QStringLiteral("offscreen:configfile=") + m_root.filePath(QStringLiteral("offscreen-screen.json"));
}

QString BenchEnvironment::homePath(const QString &name) const
{
    // Each call makes the home's directories again; mkpath also succeeds when they already exist,
    // so calls for the same name return the same path and change nothing.
    QString home = m_root.filePath(QStringLiteral("home-") + name);
    for (const char *directory : {".local/share", ".config", ".cache", ".local/state"})
        QDir().mkpath(home + QLatin1Char('/') + QLatin1String(directory));
    // Qt wants the runtime directory private to the user.
    QDir().mkpath(home + QStringLiteral("/runtime"));
    // The runtime directory is set to owner read, write and execute only, with no access for group
    // or others.
    QFile::setPermissions(home + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return home;
}

void BenchEnvironment::applyToThisProcess() const
{
    // This process lives in the home "bench". Only these seven variables are copied into its
    // environment; the rest of it stays as it was.
    const QProcessEnvironment environment = probeEnvironment(QStringLiteral("bench"));
    for (const QString &name :
         {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("HOME"), QStringLiteral("XDG_DATA_HOME"),
          QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral("XDG_CACHE_HOME"), QStringLiteral("XDG_STATE_HOME"),
          QStringLiteral("XDG_RUNTIME_DIR")})
        qputenv(name.toLocal8Bit().constData(), environment.value(name).toLocal8Bit());
}

QProcessEnvironment BenchEnvironment::probeEnvironment(const QString &name) const
{
    const QString home = homePath(name);
    // The environment starts from the system's, so everything else a probe needs is kept, and the
    // inserts below override the seven variables.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platformSpec());
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    environment.insert(QStringLiteral("XDG_STATE_HOME"), home + QStringLiteral("/.local/state"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
    return environment;
}

QString BenchEnvironment::preferencesFile(const QString &name) const
{
    // For a name such as "startup", the path is
    // <root>/home-startup/.local/share/Velmora/Solvane/preferences.json; homePath also makes that
    // home's directories.
    return homePath(name) + QStringLiteral("/.local/share/") + organisationDirectory
        + QStringLiteral("/preferences.json");
}
