// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "widgets/message_host.h"

#include "home/page_fonts.h"
#include "theme/app_theme.h"

#include <QAccessible>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace {

// This is the gap between the bar and the host's left, right and bottom edges.
constexpr int outerMargin = 16;
constexpr int maxBarWidth = 640;

} // namespace

MessageHost::MessageHost(QWidget *parent)
    : QFrame(parent)
    , m_label(new QLabel(this))
{
    setObjectName(QStringLiteral("messageHost"));
    setAccessibleName(QString());
    // The translucent background leaves the corners outside the rounded rectangle drawn in
    // paintEvent see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    m_label->setObjectName(QStringLiteral("messageText"));
    m_label->setWordWrap(true);
    m_label->setTextFormat(Qt::PlainText);
    // The theme's default text size, as the other controls have; the system's
    // own interface font is smaller on Windows (Segoe UI 9).
    m_label->setFont(PageFonts::defaultFont());
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->addWidget(m_label);

    m_timer.setSingleShot(true);
    m_timer.setInterval(defaultDisplayMilliseconds);
    // When a message's time is up, it is cleared and hidden, and the next queued one, if any, is
    // shown.
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_current.reset();
        hide();
        showNext();
    });
    // The parent must not be null. Its resizes keep the bar centred at its bottom.
    parent->installEventFilter(this);
    hide();
}

MessageHost::~MessageHost() = default;

void MessageHost::showMessage(const QString &text, std::optional<QColor> background)
{
    m_queue.enqueue({text, background});
    // A message that arrives while another is shown waits in the queue until the timer ends the
    // current one.
    if (!m_current)
        showNext();
}

void MessageHost::setDisplayDuration(int milliseconds)
{
    m_timer.setInterval(milliseconds);
}

void MessageHost::showNext()
{
    if (m_queue.isEmpty())
        return;
    m_current = m_queue.dequeue();
    const AppTheme theme = AppTheme::light();
    const QColor background = m_current->background.value_or(theme.messageBackground());
    QPalette palette = m_label->palette();
    // Text on a caller's background is always white. Only the theme's own background uses the
    // theme's text colour.
    palette.setColor(QPalette::WindowText, m_current->background ? QColor(Qt::white) : theme.messageText());
    m_label->setPalette(palette);
    m_label->setText(m_current->text);
    setAccessibleName(m_current->text);
    // The bar is placed before it is shown, so its first frame is already in the right spot.
    reposition();
    show();
    raise();
    update();
    m_timer.start();

    // An Alert event lets assistive technology announce the new text.
    QAccessibleEvent announcement(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&announcement);
    Q_EMIT messageShown(m_current->text, background);
}

void MessageHost::reposition()
{
    const QWidget *host = parentWidget();
    if (!host)
        return;
    // On a host 500 wide the width is min(640, 468) = 468, at x 16. On a host 1000 wide it is 640,
    // at x 180.
    const int width = std::min(maxBarWidth, host->width() - 2 * outerMargin);
    // The label wraps its words, so the height follows from the width the bar gets.
    const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width) : sizeHint().height();
    setGeometry((host->width() - width) / 2, host->height() - outerMargin - height, width, height);
}

bool MessageHost::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize && m_current)
        reposition();
    return QFrame::eventFilter(watched, event);
}

void MessageHost::paintEvent(QPaintEvent *)
{
    // Nothing is drawn between messages.
    if (!m_current)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_current->background.value_or(AppTheme::light().messageBackground()));
    painter.drawRoundedRect(rect(), 4, 4);
}
