// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

// Where the bench and its probes live while it runs: Qt's offscreen platform
// with a desktop-sized screen, and homes of their own under one temporary
// directory, so that the user's preferences are never read or touched.
class BenchEnvironment
{
public:
    BenchEnvironment();
    Q_DISABLE_COPY_MOVE(BenchEnvironment)
    ~BenchEnvironment() = default;

    // A common desktop screen: the window gets its preferred 1280 x 800, as
    // it would for most users, rather than 90 % of offscreen's default 800 x 600.
    static constexpr QSize screenSize{1920, 1080};

    bool isValid() const { return m_root.isValid(); }
    QString rootPath() const { return m_root.path(); }

    // Points this process at the platform and a home of its own. Call before
    // the QApplication is made.
    void applyToThisProcess() const;

    // The environment of a probe that lives in the home `name`.
    QProcessEnvironment probeEnvironment(const QString &name) const;
    // The file the application keeps its preferences in, inside that home.
    QString preferencesFile(const QString &name) const;

private:
    QString homePath(const QString &name) const;
    QString platformSpec() const;

    QTemporaryDir m_root;
};
