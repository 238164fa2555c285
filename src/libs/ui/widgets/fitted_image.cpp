// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "widgets/fitted_image.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPointer>
#include <QTimer>

namespace {

QList<QPointer<FittedImage>> &waitingPictures()
{
    static QList<QPointer<FittedImage>> pictures;
    return pictures;
}

bool decodeScheduled = false;

constexpr int frameIntervalMs = 16;

} // namespace

FittedImage::FittedImage(const QString &path, QWidget *parent)
    : QWidget(parent)
    , m_path(path)
    , m_naturalSize(QImageReader(path).size())
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (!m_naturalSize.isEmpty())
        waitingPictures().append(this);
}

void FittedImage::renderForCurrentSize()
{
    m_rendered = true;
    const qreal ratio = devicePixelRatioF();
    const QSize devicePixels = (drawnRect().size() * ratio).toSize();
    if (devicePixels.isEmpty() || (m_scaled.size() == devicePixels && m_scaledRatio == ratio))
        return;
    // Scaled with area averaging: a plain smooth draw of a much larger
    // picture would sample too few of its pixels and look grainy. The
    // decoded file is dropped once scaled: the page keeps only what it draws,
    // and a new size (the window resized across a threshold) decodes the
    // small file again.
    const QImage decoded = imageForRatio(ratio);
    if (decoded.isNull()) {
        m_naturalSize = QSize();
        m_scaled = QImage();
        updateGeometry();
        Q_EMIT unreadable();
        return;
    }
    m_scaled = decoded.scaled(devicePixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_scaled.setDevicePixelRatio(ratio);
    m_scaledRatio = ratio;
}

bool FittedImage::hasWaitingPictures()
{
    auto &pictures = waitingPictures();
    pictures.removeAll(nullptr);
    return !pictures.isEmpty();
}

void FittedImage::scheduleWaitingPictures(int delayMs)
{
    if (decodeScheduled || !hasWaitingPictures())
        return;
    decodeScheduled = true;
    QTimer::singleShot(delayMs, qApp, &FittedImage::decodeNextWaitingPicture);
}

void FittedImage::decodeNextWaitingPicture()
{
    decodeScheduled = false;
    auto &pictures = waitingPictures();
    while (!pictures.isEmpty()) {
        const QPointer<FittedImage> picture = pictures.takeFirst();
        if (!picture || picture->m_rendered)
            continue;
        picture->renderForCurrentSize();
        picture->update();
        break;
    }
    scheduleWaitingPictures(0);
}

FittedImage::~FittedImage() = default;

void FittedImage::setFit(Fit fit)
{
    if (m_fit == fit)
        return;
    m_fit = fit;
    update();
}

void FittedImage::setPreferredHeight(int height)
{
    m_preferredHeight = height;
    updateGeometry();
}

QSize FittedImage::sizeHint() const
{
    if (m_preferredHeight < 0)
        return m_naturalSize;
    if (m_naturalSize.isEmpty())
        return {0, m_preferredHeight};
    const int width = qRound(qreal(m_naturalSize.width()) * m_preferredHeight / m_naturalSize.height());
    return {width, m_preferredHeight};
}

QSize FittedImage::minimumSizeHint() const
{
    return {0, m_preferredHeight < 0 ? 0 : m_preferredHeight};
}

QRectF FittedImage::drawnRect() const
{
    if (m_naturalSize.isEmpty())
        return {};
    const QSizeF box = size();
    QSizeF drawn = m_naturalSize;
    const bool larger = drawn.width() > box.width() || drawn.height() > box.height();
    if (m_fit == Fit::contain || larger)
        drawn.scale(box, Qt::KeepAspectRatio);
    return QRectF(QPointF((box.width() - drawn.width()) / 2, (box.height() - drawn.height()) / 2), drawn);
}

QImage FittedImage::imageForRatio(qreal devicePixelRatio) const
{
    if (devicePixelRatio > 1.0) {
        const QFileInfo info(m_path);
        const QString doublePath
            = info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral("@2x.") + info.suffix();
        if (QFileInfo::exists(doublePath)) {
            QImage sharper(doublePath);
            if (!sharper.isNull())
                return sharper;
        }
    }
    return QImage(m_path);
}

void FittedImage::paintEvent(QPaintEvent *)
{
    // The pictures are decoded (decodeNextWaitingPicture) from one frame
    // interval after this frame, so that neither this frame nor one that
    // follows at once (the page's dialog, say) waits for them; the ones off
    // screen follow, so that they are ready before the user can scroll to them.
    scheduleWaitingPictures(frameIntervalMs);
    if (!m_rendered || m_naturalSize.isEmpty())
        return;
    // Once drawn, a picture follows its box at once: its files are small.
    renderForCurrentSize();
    if (m_scaled.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(drawnRect(), m_scaled);
}
