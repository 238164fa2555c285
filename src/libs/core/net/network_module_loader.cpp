// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "net/network_module_loader.h"

#include "logging.h"
#include "net/network_module.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

NetworkModule *NetworkModuleLoader::installed()
{
    static NetworkModule *const module = [] {
        const QString applicationDirectory = QCoreApplication::applicationDirPath();
        return loadFrom({applicationDirectory,
                         QDir::cleanPath(applicationDirectory + QLatin1Char('/')
                                         + QStringLiteral(SOLVANE_NETWORK_MODULE_DIR_FROM_BINARY))});
    }();
    return module;
}

NetworkModule *NetworkModuleLoader::loadFrom(const QStringList &directories)
{
    for (const QString &directory : directories) {
        const QString path = QDir(directory).filePath(fileName());
        if (!QFileInfo(path).isFile())
            continue;
        // Only ever a file of the application's own folders, named in full:
        // no search path of the system or the environment is used.
        QPluginLoader loader(path);
        auto *module = qobject_cast<NetworkModule *>(loader.instance());
        if (module)
            return module; // the loader's end does not unload it
        // A damaged or foreign file in one folder must not hide a good
        // module in the next.
        qCWarning(lcNetwork).noquote() << QStringLiteral("The network module %1 could not be loaded: %2")
                                              .arg(QDir::toNativeSeparators(path), loader.errorString());
        loader.unload();
    }
    qCWarning(lcNetwork).noquote() << QStringLiteral("No loadable network module %1 in: %2")
                                          .arg(fileName(), directories.join(QStringLiteral(", ")));
    return nullptr;
}

QString NetworkModuleLoader::fileName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("solvane-network.dll");
#else
    return QStringLiteral("solvane-network.so");
#endif
}
