// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

// The network module as a file of its own, loaded by NetworkModuleLoader.
#include "http_network_module.h"

#include <QObject>

class NetworkPlugin
    : public QObject
    , public HttpNetworkModule
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID SolvaneNetworkModule_iid)
    Q_INTERFACES(NetworkModule)
};

#include "network_plugin.moc"
