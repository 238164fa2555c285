// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "widgets/modal_overlay.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

ModalOverlay::ModalOverlay(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("modalOverlay"));
    setAttribute(Qt::WA_NoMousePropagation);
    setFocusPolicy(Qt::NoFocus);
}

ModalOverlay::~ModalOverlay() = default;

void ModalOverlay::setPanel(QWidget *panel)
{
    m_panel = panel;
    m_panel->installEventFilter(this);
    layoutPanel();
}

void ModalOverlay::layoutPanel()
{
    if (!m_panel)
        return;
    // The panel asks for its width through its maximum width; it never comes
    // closer to the edges than the minimum margins.
    const int room = width() - 2 * minSideMargin;
    const int panelWidth = std::max(0, std::min(room, m_panel->maximumWidth()));
    int panelHeight = m_panel->hasHeightForWidth() ? m_panel->heightForWidth(panelWidth) : m_panel->sizeHint().height();
    panelHeight = std::max(0, std::min(panelHeight, height() - 2 * minVerticalMargin));
    m_panel->setGeometry((width() - panelWidth) / 2, (height() - panelHeight) / 2, panelWidth, panelHeight);
}

void ModalOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 0x8A));
}

void ModalOverlay::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutPanel();
}

void ModalOverlay::mousePressEvent(QMouseEvent *event)
{
    event->accept(); // a click outside the panel does nothing
}

void ModalOverlay::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

void ModalOverlay::keyPressEvent(QKeyEvent *event)
{
    event->accept(); // Escape and every other key stay here
}

bool ModalOverlay::focusNextPrevChild(bool next)
{
    if (!m_panel)
        return false;
    QList<QWidget *> chain;
    for (QWidget *widget : m_panel->findChildren<QWidget *>()) {
        if (widget->isVisibleTo(m_panel) && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus)
            && !widget->focusProxy())
            chain.append(widget);
    }
    if (chain.isEmpty())
        return false;
    // Order by the panel's own tab order, starting from its first focusable child.
    QList<QWidget *> ordered;
    QWidget *first = chain.first();
    for (QWidget *cursor = first; cursor;) {
        if (chain.contains(cursor) && !ordered.contains(cursor))
            ordered.append(cursor);
        cursor = cursor->nextInFocusChain();
        if (cursor == first || ordered.size() == chain.size())
            break;
    }
    for (QWidget *widget : chain) {
        if (!ordered.contains(widget))
            ordered.append(widget);
    }
    const int current = static_cast<int>(ordered.indexOf(QApplication::focusWidget()));
    const int count = static_cast<int>(ordered.size());
    const int target = current < 0 ? (next ? 0 : count - 1) : (current + (next ? 1 : count - 1)) % count;
    ordered.at(target)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool ModalOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_panel && (event->type() == QEvent::LayoutRequest))
        layoutPanel();
    return QWidget::eventFilter(watched, event);
}
