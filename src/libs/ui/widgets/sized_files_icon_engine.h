// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QIconEngine>
#include <QList>
#include <QMap>
#include <QPixmap>
#include <QString>

// An icon drawn in one square size per file, each file decoded the first time
// a size it serves is asked for. Qt's own engine decodes every file as soon as
// it is added, so a window icon in seven sizes would cost the start-up seven
// decodes of which the window system needs one or two (all of them on X11).
class SizedFilesIconEngine : public QIconEngine
{
public:
    // `pathPattern` holds %1 for the size, e.g. ":/icons/solvane-%1.png".
    SizedFilesIconEngine(const QString &pathPattern, const QList<int> &sizes);

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QIconEngine *clone() const override;
    QString key() const override;

private:
    // The smallest size that covers `size`, or the largest there is.
    int fileSizeFor(const QSize &size) const;

    QString m_pathPattern;
    QList<int> m_sizes;
    QMap<int, QPixmap> m_decoded;
};
