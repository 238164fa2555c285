// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "widgets/focus_frame.h"

#include "theme/page_colors.h"

#include <QFocusEvent>
#include <QPainter>

// As a child of the watched widget, the frame is drawn over it and moves with it.
FocusFrame::FocusFrame(QWidget *watched)
    : QWidget(watched)
    , m_watched(watched)
{
    setObjectName(QStringLiteral("focusFrame"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    // NoFocus keeps the frame from ever taking focus away from the widget it marks.
    setFocusPolicy(Qt::NoFocus);
    setGeometry(watched->rect());
    hide();
    // The filter sees the watched widget's focus and resize events. It is the only way the frame
    // learns of them.
    watched->installEventFilter(this);
}

FocusFrame::~FocusFrame() = default;

void FocusFrame::showForFocus(Qt::FocusReason reason)
{
    // Only focus the keyboard brought shows: the window's own first focus or
    // a click marks nothing. Coming back to the window keeps what it showed
    // before.
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason)
        m_fromKeyboard = true;
    else if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        m_fromKeyboard = false;
    setGeometry(m_watched->rect());
    setVisible(m_fromKeyboard);
    // raise() keeps the frame above any child added to the watched widget after it.
    raise();
}

bool FocusFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watched) {
        switch (event->type()) {
        case QEvent::FocusIn:
            showForFocus(static_cast<QFocusEvent *>(event)->reason());
            break;
        case QEvent::FocusOut:
            hide();
            break;
        case QEvent::Resize:
            setGeometry(m_watched->rect());
            break;
        default:
            break;
        }
    }
    // The base filter does not stop events, so the watched widget still gets every event it is
    // sent.
    return QWidget::eventFilter(watched, event);
}

void FocusFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setBrush(Qt::NoBrush);
    const qreal half = lineWidth / 2.0;
    painter.setPen(QPen(QColor::fromRgba(PageColors::focusRing), lineWidth));
    // A pen is centred on its path, so insetting by half the line width keeps the outer line on
    // pixels 0–2. The inner line follows on pixels 2–4.
    painter.drawRect(QRectF(rect()).adjusted(half, half, -half, -half));
    painter.setPen(QPen(QColor::fromRgba(PageColors::white), lineWidth));
    painter.drawRect(QRectF(rect()).adjusted(lineWidth + half, lineWidth + half, -lineWidth - half, -lineWidth - half));
}
