// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "main_window.h"

#include "application_setup.h"
#include "home/home_page.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

MainWindow::MainWindow(QWidget *parent)
    : QWidget(parent)
    , m_homePage(new HomePage(this))
{
    setObjectName(QStringLiteral("solvaneWindow"));
    setWindowTitle(ApplicationSetup::applicationName);
    setMinimumSize(minimumWindowSize);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_homePage);

    // 1280 x 800 where it fits; a smaller screen gets most of its free area.
    QSize size = preferredSize;
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QSize available = screen->availableSize();
        size = size.boundedTo(QSize(available.width() * 9 / 10, available.height() * 9 / 10));
    }
    resize(size.expandedTo(minimumWindowSize));
    // The page fills the window: what its first screen shows is made now, the
    // rest right after the first frame.
    m_homePage->buildFirstScreen(this->size());

    // Quitting without closing the window (a session logout, say) still runs the page's end step.
    connect(qApp, &QCoreApplication::aboutToQuit, m_homePage, &HomePage::end);
}

MainWindow::~MainWindow() = default;

void MainWindow::showAndActivate()
{
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    m_homePage->end();
    QWidget::closeEvent(event);
}
