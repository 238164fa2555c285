// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QSize>
#include <QWidget>

class HomePage;

// The application's window: fixed title and size rules, and the home page as
// its only content.
class MainWindow : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindow)

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    static constexpr QSize preferredSize{1280, 800};
    // Small enough for a 320 x 480 screen, window frame included.
    static constexpr QSize minimumWindowSize{300, 400};

    HomePage *homePage() const { return m_homePage; }

    // Brings the window to the front, out of the taskbar if minimised: what a
    // second start of the application asks for.
    void showAndActivate();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    HomePage *m_homePage;
};
