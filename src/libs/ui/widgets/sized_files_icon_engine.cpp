// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "widgets/sized_files_icon_engine.h"

#include <QPainter>

#include <algorithm>

SizedFilesIconEngine::SizedFilesIconEngine(const QString &pathPattern, const QList<int> &sizes)
    : m_pathPattern(pathPattern)
    , m_sizes(sizes)
{
    // lower_bound in fileSizeFor needs the sizes in ascending order.
    std::sort(m_sizes.begin(), m_sizes.end());
}

int SizedFilesIconEngine::fileSizeFor(const QSize &size) const
{
    const int wanted = std::max(size.width(), size.height());
    const auto covering = std::lower_bound(m_sizes.cbegin(), m_sizes.cend(), wanted);
    // With sizes 16, 32, 48 and 256, a 40×24 request wants 40 and gets 48; 300 finds none that
    // covers it and gets 256. The list must not be empty.
    return covering != m_sizes.cend() ? *covering : m_sizes.constLast();
}

QPixmap SizedFilesIconEngine::pixmap(const QSize &size, QIcon::Mode, QIcon::State)
{
    if (m_sizes.isEmpty() || size.isEmpty())
        return {};
    const int fileSize = fileSizeFor(size);
    auto decoded = m_decoded.find(fileSize);
    // Each file is decoded once and cached by its size, a null pixmap from a failed load included,
    // so a missing file is not read again.
    if (decoded == m_decoded.end())
        decoded = m_decoded.insert(fileSize, QPixmap(m_pathPattern.arg(fileSize)));
    // As Qt's own engine: never larger than asked, scaled down smoothly.
    const QSize shown = actualSize(size, QIcon::Normal, QIcon::Off);
    if (decoded->isNull() || decoded->size() == shown)
        return *decoded;
    // For example, a 40×24 request takes the 48 file, bounded to 40×24, and scaling with the
    // aspect ratio kept gives 24×24.
    return decoded->scaled(shown, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QSize SizedFilesIconEngine::actualSize(const QSize &size, QIcon::Mode, QIcon::State)
{
    if (m_sizes.isEmpty())
        return {};
    const int fileSize = fileSizeFor(size);
    // The result is the file's square cut down to the request in each dimension: 48 against 40×24
    // gives 40×24.
    return QSize(fileSize, fileSize).boundedTo(size);
}

QList<QSize> SizedFilesIconEngine::availableSizes(QIcon::Mode, QIcon::State)
{
    QList<QSize> sizes;
    // Mode and state are ignored; every file serves all of them.
    for (const int size : std::as_const(m_sizes))
        sizes.append(QSize(size, size));
    return sizes;
}

void SizedFilesIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state)
{
    const QPixmap drawn = pixmap(rect.size(), mode, state);
    const QSize shown = drawn.size();
    // The pixmap is centred in the rect: 24×24 in 40×24 is offset by (8, 0).
    painter->drawPixmap(
        QRect(rect.topLeft() + QPoint((rect.width() - shown.width()) / 2, (rect.height() - shown.height()) / 2), shown),
        drawn);
}

QIconEngine *SizedFilesIconEngine::clone() const
{
    // The copy takes the pattern, the sizes and the decoded cache with it.
    return new SizedFilesIconEngine(*this);
}

QString SizedFilesIconEngine::key() const
{
    return QStringLiteral("SizedFilesIconEngine");
}
