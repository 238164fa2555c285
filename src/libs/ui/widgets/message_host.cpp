#include "widgets/message_host.h"

#include "theme/app_theme.h"

#include <QAccessible>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int outerMargin = 16;
constexpr int maxBarWidth = 640;

} // namespace

MessageHost::MessageHost(QWidget *parent)
    : QFrame(parent)
    , _label(new QLabel(this))
{
    setObjectName(QStringLiteral("messageHost"));
    setAccessibleName(QString());
    setAttribute(Qt::WA_TranslucentBackground);
    _label->setObjectName(QStringLiteral("messageText"));
    _label->setWordWrap(true);
    _label->setTextFormat(Qt::PlainText);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->addWidget(_label);

    _timer.setSingleShot(true);
    _timer.setInterval(defaultDisplayMilliseconds);
    connect(&_timer, &QTimer::timeout, this, [this] {
        _current.reset();
        hide();
        showNext();
    });
    parent->installEventFilter(this);
    hide();
}

MessageHost::~MessageHost() = default;

void MessageHost::showMessage(const QString &text, std::optional<QColor> background)
{
    _queue.enqueue({text, background});
    if (!_current)
        showNext();
}

QString MessageHost::currentText() const
{
    return _current ? _current->text : QString();
}

std::optional<QColor> MessageHost::currentBackground() const
{
    return _current ? _current->background : std::nullopt;
}

void MessageHost::setDisplayDuration(int milliseconds)
{
    _timer.setInterval(milliseconds);
}

void MessageHost::showNext()
{
    if (_queue.isEmpty())
        return;
    _current = _queue.dequeue();
    const AppTheme theme = AppTheme::light();
    const QColor background = _current->background.value_or(theme.messageBackground());
    QPalette palette = _label->palette();
    palette.setColor(QPalette::WindowText, _current->background ? QColor(Qt::white) : theme.messageText());
    _label->setPalette(palette);
    _label->setText(_current->text);
    setAccessibleName(_current->text);
    reposition();
    show();
    raise();
    update();
    _timer.start();

    QAccessibleEvent announcement(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&announcement);
    Q_EMIT messageShown(_current->text, background);
}

void MessageHost::reposition()
{
    const QWidget *host = parentWidget();
    if (!host)
        return;
    const int width = std::min(maxBarWidth, host->width() - 2 * outerMargin);
    const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width) : sizeHint().height();
    setGeometry((host->width() - width) / 2, host->height() - outerMargin - height, width, height);
}

bool MessageHost::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize && _current)
        reposition();
    return QFrame::eventFilter(watched, event);
}

void MessageHost::paintEvent(QPaintEvent *)
{
    if (!_current)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(_current->background.value_or(AppTheme::light().messageBackground()));
    painter.drawRoundedRect(rect(), 4, 4);
}
