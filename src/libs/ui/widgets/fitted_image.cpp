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

void FittedImage::decode() const
{
    if (m_decoded)
        return;
    m_decoded = true;
    m_image = QImage(m_path);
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
        if (!picture || picture->m_decoded)
            continue;
        picture->decode();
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

const QImage &FittedImage::imageForRatio(qreal devicePixelRatio) const
{
    decode();
    if (devicePixelRatio <= 1.0)
        return m_image;
    if (!m_doubleLoaded) {
        m_doubleLoaded = true;
        const QFileInfo info(m_path);
        const QString doublePath
            = info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral("@2x.") + info.suffix();
        if (QFileInfo::exists(doublePath))
            m_doubleImage = QImage(doublePath);
    }
    return m_doubleImage.isNull() ? m_image : m_doubleImage;
}

void FittedImage::paintEvent(QPaintEvent *)
{
    // Drawn once decoded (see decode), beginning one frame interval after
    // this frame, so that neither this frame nor one that follows at once
    // (the page's dialog, say) waits for them; the ones off screen follow, so
    // that they are ready before the user can scroll to them.
    scheduleWaitingPictures(frameIntervalMs);
    if (!m_decoded || m_image.isNull())
        return;
    // Scaled once per size with area averaging: a plain smooth draw of a much
    // larger picture would sample too few of its pixels and look grainy.
    const qreal ratio = devicePixelRatioF();
    const QRectF target = drawnRect();
    const QSize devicePixels = (target.size() * ratio).toSize();
    if (devicePixels.isEmpty())
        return;
    if (m_scaled.size() != devicePixels || m_scaledRatio != ratio) {
        m_scaled = imageForRatio(ratio).scaled(devicePixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m_scaled.setDevicePixelRatio(ratio);
        m_scaledRatio = ratio;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, m_scaled);
}
