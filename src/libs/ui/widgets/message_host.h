// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QColor>
#include <QFrame>
#include <QQueue>
#include <QTimer>

#include <optional>

class QLabel;

// Transient messages: a floating bar near the bottom of its parent, detached
// from the edge, one message at a time. A message raised while another shows
// waits its turn. Screen readers are told of each message as it appears.
class MessageHost : public QFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MessageHost)

public:
    explicit MessageHost(QWidget *parent);
    ~MessageHost() override;

    // The toolkit-typical display time of a transient message.
    static constexpr int defaultDisplayMilliseconds = 4000;

    // background: none gives the theme's inverse surface.
    void showMessage(const QString &text, std::optional<QColor> background = std::nullopt);

    // Shortens the display time, for tests.
    void setDisplayDuration(int milliseconds);

Q_SIGNALS:
    // A message has appeared, on this background. Nothing in the page needs
    // it (screen readers hear an alert): the tests and the bench follow the
    // messages with it.
    void messageShown(const QString &text, const QColor &background);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    struct Message {
        QString text;
        std::optional<QColor> background;
    };

    void showNext();
    void reposition();

    QLabel *m_label;
    QQueue<Message> m_queue;
    std::optional<Message> m_current;
    QTimer m_timer;
};
