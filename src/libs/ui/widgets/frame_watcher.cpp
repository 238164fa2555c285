// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "widgets/frame_watcher.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace {

// More than any widget tree's nesting, from a text to its window.
constexpr int maxLayoutLevels = 32;

} // namespace

FrameWatcher::FrameWatcher(QObject *parent)
    : QObject(parent)
{ }

FrameWatcher::~FrameWatcher() = default;

void FrameWatcher::watch(QWidget *widget)
{
    QWidget *topLevel = widget->window();
    if (topLevel != m_topLevel) {
        if (m_topLevel)
            m_topLevel->removeEventFilter(this);
        m_topLevel = topLevel;
        topLevel->installEventFilter(this);
    }
    QWindow *nativeWindow = topLevel->windowHandle();
    if (nativeWindow && !nativeWindow->isExposed() && nativeWindow != m_window) {
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = nativeWindow;
        nativeWindow->installEventFilter(this);
    }
}

bool FrameWatcher::eventFilter(QObject *watched, QEvent *event)
{
    bool drawing = watched == m_topLevel && event->type() == QEvent::UpdateRequest;
    if (watched == m_window && event->type() == QEvent::Expose && m_window->isExposed()) {
        drawing = true;
        m_window->removeEventFilter(this);
        m_window = nullptr;
    }
    if (drawing && !m_noticeQueued) {
        // The window draws while it handles this event; the notice runs right
        // after, once the drawing is done.
        m_noticeQueued = true;
        QMetaObject::invokeMethod(this, &FrameWatcher::noticeFrame, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void FrameWatcher::noticeFrame()
{
    m_noticeQueued = false;
    Q_EMIT frameDrawn();
}

void FrameWatcher::layOutNow()
{
    // A request posted while the toolkit delivers posted events waits for its
    // next delivery: one delivery per level. A delivery with nothing of the
    // kind left costs a walk over the (short) queue of posted events.
    for (int level = 0; level < maxLayoutLevels; ++level)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}
