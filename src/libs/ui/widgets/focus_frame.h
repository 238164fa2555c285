// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QWidget>

// A ring over the edges of a widget that takes the keyboard's focus but
// draws none itself (the page's scroll area, which the keys scroll): two
// lines of 2 px, dark outside and white inside, so that one of them stands
// out against any colour beneath. It follows the widget's size, lets every
// click through, and shows only while the widget has a focus the keyboard
// gave it (Tab, Shift+Tab, a shortcut): not the window's first focus, nor a
// click's.
class FocusFrame : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FocusFrame)

public:
    explicit FocusFrame(QWidget *watched);
    ~FocusFrame() override;

    static constexpr int lineWidth = 2;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void showForFocus(Qt::FocusReason reason);

    QWidget *m_watched;
    bool m_fromKeyboard = false;
};
