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

} // namespace

FittedImage::FittedImage(const QString &path, QWidget *parent)
    : QWidget(parent)
    , _path(path)
    , _naturalSize(QImageReader(path).size())
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (!_naturalSize.isEmpty())
        waitingPictures().append(this);
}

void FittedImage::decode() const
{
    if (_decoded)
        return;
    _decoded = true;
    _image = QImage(_path);
}

void FittedImage::decodeWaitingPictures()
{
    const auto pictures = std::exchange(waitingPictures(), {});
    for (const QPointer<FittedImage> &picture : pictures) {
        if (picture)
            picture->decode();
    }
}

FittedImage::~FittedImage() = default;

void FittedImage::setFit(Fit fit)
{
    if (_fit == fit)
        return;
    _fit = fit;
    update();
}

void FittedImage::setPreferredHeight(int height)
{
    _preferredHeight = height;
    updateGeometry();
}

QSize FittedImage::sizeHint() const
{
    if (_preferredHeight < 0)
        return _naturalSize;
    if (_naturalSize.isEmpty())
        return {0, _preferredHeight};
    const int width = qRound(qreal(_naturalSize.width()) * _preferredHeight / _naturalSize.height());
    return {width, _preferredHeight};
}

QSize FittedImage::minimumSizeHint() const
{
    return {0, _preferredHeight < 0 ? 0 : _preferredHeight};
}

QRectF FittedImage::drawnRect() const
{
    if (_naturalSize.isEmpty())
        return {};
    const QSizeF box = size();
    QSizeF drawn = _naturalSize;
    const bool larger = drawn.width() > box.width() || drawn.height() > box.height();
    if (_fit == Fit::contain || larger)
        drawn.scale(box, Qt::KeepAspectRatio);
    return QRectF(QPointF((box.width() - drawn.width()) / 2, (box.height() - drawn.height()) / 2), drawn);
}

const QImage &FittedImage::imageForRatio(qreal devicePixelRatio) const
{
    decode();
    if (devicePixelRatio <= 1.0)
        return _image;
    if (!_doubleLoaded) {
        _doubleLoaded = true;
        const QFileInfo info(_path);
        const QString doublePath = info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral("@2x.") + info.suffix();
        if (QFileInfo::exists(doublePath))
            _doubleImage = QImage(doublePath);
    }
    return _doubleImage.isNull() ? _image : _doubleImage;
}

void FittedImage::paintEvent(QPaintEvent *)
{
    // A frame is being drawn: the pictures that are not on screen are decoded
    // one frame interval later, once it is on screen and before the user can
    // scroll to them.
    if (!waitingPictures().isEmpty())
        QTimer::singleShot(16, qApp, &FittedImage::decodeWaitingPictures);
    decode();
    if (_image.isNull())
        return;
    // Scaled once per size with area averaging: a plain smooth draw of a much
    // larger picture would sample too few of its pixels and look grainy.
    const qreal ratio = devicePixelRatioF();
    const QRectF target = drawnRect();
    const QSize devicePixels = (target.size() * ratio).toSize();
    if (devicePixels.isEmpty())
        return;
    if (_scaled.size() != devicePixels || _scaledRatio != ratio) {
        _scaled = imageForRatio(ratio).scaled(devicePixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        _scaled.setDevicePixelRatio(ratio);
        _scaledRatio = ratio;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, _scaled);
}
