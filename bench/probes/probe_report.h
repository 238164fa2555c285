// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

// What a start-up probe tells the bench: one line of compact JSON on stdout.
// Header only, so that the floor probe needs nothing but Qt.

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <ctime>

#ifdef Q_OS_WIN
#define PSAPI_VERSION 2
#include <windows.h>

// After windows.h, which it needs.
#include <psapi.h>
#endif

namespace ProbeReport {

#ifdef Q_OS_WIN

// On Windows the probes are timed from their own process's creation, which
// the system records in the same clock (100 ns steps of the system time):
// createdNs() stands where the bench's own start time stands on Linux.
// Counted from 1970 rather than 1601, so that nanoseconds fit in 64 bits.
inline qint64 fileTimeNs(const FILETIME &time)
{
    constexpr quint64 from1601To1970 = 116'444'736'000'000'000ULL;
    const quint64 steps = (quint64(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    return qint64(steps - from1601To1970) * 100;
}

inline qint64 monotonicNs()
{
    FILETIME now{};
    GetSystemTimePreciseAsFileTime(&now);
    return fileTimeNs(now);
}

inline qint64 createdNs()
{
    FILETIME created{}, exited{}, kernel{}, user{};
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user))
        return 0;
    return fileTimeNs(created);
}

// Only "VmHWM", the peak resident memory: the peak working set on Windows.
inline qint64 statusKiB(const QByteArray &field)
{
    PROCESS_MEMORY_COUNTERS counters{};
    if (field != "VmHWM" || !GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return -1;
    return qint64(counters.PeakWorkingSetSize / 1024);
}

#else

// CLOCK_MONOTONIC is one clock for every process of the machine, so a time
// taken here can be compared with the one the bench took before it started
// this process.
inline qint64 monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

inline qint64 createdNs()
{
    return 0;
}

// A "<field>: <n> kB" line of /proc/self/status, in KiB; -1 when absent.
inline qint64 statusKiB(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = field + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

#endif

inline void print(const QJsonObject &report)
{
    const QByteArray line = QJsonDocument(report).toJson(QJsonDocument::Compact) + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fflush(stdout);
}

} // namespace ProbeReport
