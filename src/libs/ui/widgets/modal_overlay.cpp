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
    // Mouse events that reach the overlay never propagate to its parent, so a press on the dimmed
    // area cannot reach the page beneath.
    setAttribute(Qt::WA_NoMousePropagation);
    // The overlay itself never takes focus, so Tab always lands on the panel's controls.
    setFocusPolicy(Qt::NoFocus);
}

ModalOverlay::~ModalOverlay() = default;

void ModalOverlay::setPanel(QWidget *panel)
{
    // `panel` must not be null, because it is dereferenced at once. Its layout requests come back
    // through eventFilter, so a change in its size hint re-centres it.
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
    // For example, an overlay 400 wide leaves a room of 368. A panel with a maximum width of 320
    // gets 320, one with no maximum set fills 368, and a negative room gives 0.
    const int panelWidth = std::max(0, std::min(room, m_panel->maximumWidth()));
    int panelHeight = m_panel->hasHeightForWidth() ? m_panel->heightForWidth(panelWidth) : m_panel->sizeHint().height();
    // The height is capped to the overlay's height less twice the vertical margin and is never
    // negative; the panel is then centred both ways.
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
    // The release is taken too, so neither half of a click on the dimmed area travels on.
    event->accept();
}

void ModalOverlay::keyPressEvent(QKeyEvent *event)
{
    event->accept(); // Escape and every other key stay here
}

bool ModalOverlay::focusNextPrevChild(bool next)
{
    const QList<QWidget *> chain = panelTabChain();
    if (chain.isEmpty())
        return false;
    // This is -1 when focus is outside the panel, which sends Tab to the first stop and Shift+Tab
    // to the last.
    const int current = static_cast<int>(chain.indexOf(QApplication::focusWidget()));
    const int count = static_cast<int>(chain.size());
    // Adding count - 1 steps back by one, modulo count. With 3 stops, Tab from index 2 wraps to 0
    // and Shift+Tab from 0 wraps to 2.
    const int target = current < 0 ? (next ? 0 : count - 1) : (current + (next ? 1 : count - 1)) % count;
    chain.at(target)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // Returning true marks the move as handled, so focus stays in the panel. False on an empty
    // chain leaves the move to the base handling.
    return true;
}

QList<QWidget *> ModalOverlay::panelTabChain() const
{
    if (!m_panel)
        return {};
    QList<QWidget *> stops = m_panel->findChildren<QWidget *>();
    stops.removeIf([this](const QWidget *widget) {
        // This skips widgets hidden within the panel, disabled ones, ones Tab cannot focus, and
        // ones with a focus proxy.
        return !widget->isVisibleTo(m_panel) || !widget->isEnabled() || !(widget->focusPolicy() & Qt::TabFocus)
            || widget->focusProxy();
    });
    return inTabOrder(stops);
}

QList<QWidget *> ModalOverlay::inTabOrder(const QList<QWidget *> &stops)
{
    if (stops.isEmpty())
        return {};
    // From the first stop along the focus chain; a stop the chain does not
    // reach comes last.
    QList<QWidget *> ordered;
    // For example, stops A, B, C on a focus chain A, X, C, B give A, C, B. The walk ends on a null
    // link, on returning to A, or once every stop is found.
    QWidget *cursor = stops.first();
    do {
        if (stops.contains(cursor) && !ordered.contains(cursor))
            ordered.append(cursor);
        cursor = cursor->nextInFocusChain();
    } while (cursor && cursor != stops.first() && ordered.size() < stops.size());
    for (QWidget *widget : stops) {
        if (!ordered.contains(widget))
            ordered.append(widget);
    }
    return ordered;
}

bool ModalOverlay::eventFilter(QObject *watched, QEvent *event)
{
    // A layout request from the panel means its size hint may have changed. The base result is
    // returned, so the event still reaches the panel.
    if (watched == m_panel && (event->type() == QEvent::LayoutRequest))
        layoutPanel();
    return QWidget::eventFilter(watched, event);
}
