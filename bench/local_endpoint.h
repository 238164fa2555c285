// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>
#include <QThread>
#include <QUrl>

#include <atomic>

// An HTTP/1.1 endpoint on 127.0.0.1 that answers every request at once with
// 200 and {"ok":true}, keeping connections open. It serves from a thread of
// its own, so that its work never runs inside the event loop being measured.
class LocalEndpoint
{
public:
    LocalEndpoint();
    Q_DISABLE_COPY_MOVE(LocalEndpoint)
    ~LocalEndpoint();

    [[nodiscard]] bool start();
    QUrl url() const;
    int requestCount() const { return m_requests.load(); }
    // When the last request had arrived whole, on the clock of ProbeReport::monotonicNs().
    qint64 lastArrivalNs() const { return m_lastArrivalNs.load(); }

private:
    QThread m_thread;
    QObject *m_context = nullptr; // lives in m_thread, owns the server and its sockets
    quint16 m_port = 0;
    std::atomic<int> m_requests{0};
    std::atomic<qint64> m_lastArrivalNs{0};
};
