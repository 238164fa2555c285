// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>
#include <QPointer>

class QWidget;
class QWindow;

// Tells when a window has drawn a frame, and lays a window out before its
// next one.
//
// Every frame but the first comes with the update request the toolkit posts
// to the top-level widget; the first comes with the native window's
// exposure. The native window is watched only until that exposure: a filter
// on it would slow down every event the window handles.
class FrameWatcher : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FrameWatcher)

public:
    explicit FrameWatcher(QObject *parent = nullptr);
    ~FrameWatcher() override;

    // Watches the window that shows `widget`; call again when that may have
    // changed (on a show event).
    void watch(QWidget *widget);

    // Delivers the pending layout requests, and those they set off, now.
    // New texts change the size of their widgets: each posts a layout request
    // to its parent, whose layout then posts one to its own parent, out to
    // the window. Delivered now, level by level, the window is laid out
    // before its next frame; left to the event loop, the paint request posted
    // with the first new text came first, drew the new texts in the old
    // geometry, and the layout that followed drew the whole window again.
    static void layOutNow();

Q_SIGNALS:
    // A frame has been drawn; emitted once the drawing is done (queued), at
    // most once per turn of the event loop.
    void frameDrawn();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void noticeFrame();

    QPointer<QWidget> m_topLevel;
    QPointer<QWindow> m_window;
    bool m_noticeQueued = false;
};
