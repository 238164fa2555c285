// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

// Every control that takes the keyboard's focus shows it: the pixels that
// change when it gets focus differ from the ones before by at least 3:1 in
// contrast, and they make a line all around the control (or the words of a
// link), at least as many as a line of one pixel would have.
#include "home/home_page.h"
#include "home/program_dialog.h"
#include "main_window.h"
#include "offline_page.h"
#include "page_parts.h"
#include "settle.h"
#include "temp_preferences.h"
#include "theme/color_rules.h"

#include <QApplication>
#include <QPainter>
#include <QScrollArea>
#include <QTest>

namespace {

double contrast(QRgb a, QRgb b)
{
    return ColorRules::contrastRatio(QColor::fromRgb(a), QColor::fromRgb(b));
}

// What the window shows around the control.
QImage around(QWidget &window, QWidget *control)
{
    const QRect area = QRect(control->mapTo(&window, QPoint(0, 0)), control->size()).adjusted(-6, -6, 6, 6);
    return window.grab(area.intersected(window.rect())).toImage().convertToFormat(QImage::Format_RGB32);
}

// The controls of `root` that Tab reaches, in no particular order.
QList<QWidget *> focusableControls(QWidget *root)
{
    QList<QWidget *> controls;
    for (QWidget *widget : root->findChildren<QWidget *>()) {
        if (widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus)
            && !widget->focusProxy() && widget->width() > 0)
            controls.append(widget);
    }
    return controls;
}

QString nameOf(const QWidget *widget)
{
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                          : widget->objectName();
}

} // namespace

class FocusIndicatorsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyControlShowsItsFocus_data();
    void everyControlShowsItsFocus();
    void pageFrameMarksOnlyTheKeyboardsFocus();
};

void FocusIndicatorsTest::everyControlShowsItsFocus_data()
{
    QTest::addColumn<bool>("dialog");
    QTest::newRow("the page") << false;
    QTest::newRow("the program dialog") << true;
}

void FocusIndicatorsTest::everyControlShowsItsFocus()
{
    QFETCH(bool, dialog);
    TempPreferences preferences;
    if (!dialog)
        preferences.writeFile(registeredUserPreferences);
    TestWindow window;
    window.resize(1280, 800);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    HomePage *page = window.homePage();
    QWidget *root = page;
    if (dialog) {
        QTRY_VERIFY(shownDialog(*page));
        root = shownDialog(*page);
    }
    settle();
    const QList<QWidget *> controls = focusableControls(root);
    QVERIFY(controls.size() >= (dialog ? 6 : 10));

    QStringList faint;
    for (QWidget *control : controls) {
        if (auto *scrollArea = page->findChild<QScrollArea *>(); scrollArea && !dialog)
            scrollArea->ensureWidgetVisible(control, 20, 20);
        control->clearFocus();
        window.setFocus();
        settle();
        const QImage before = around(window, control);
        control->setFocus(Qt::TabFocusReason);
        settle();
        QVERIFY2(control->hasFocus(), qPrintable(nameOf(control)));
        const QImage after = around(window, control);
        QCOMPARE(after.size(), before.size());
        // The pixels that changed strongly enough, and the box around them.
        qsizetype strong = 0;
        QRect box;
        for (int y = 0; y < after.height(); ++y) {
            for (int x = 0; x < after.width(); ++x) {
                if (contrast(after.pixel(x, y), before.pixel(x, y)) >= 3.0) {
                    ++strong;
                    box |= QRect(x, y, 1, 1);
                }
            }
        }
        // A line all around what it marks (not an underline), as tall as the
        // control (a link's ring may hug its words).
        const bool ring = strong >= 2 * (box.width() + box.height());
        const bool tall = box.height() >= 0.8 * std::min(control->height(), after.height() - 12);
        if (!ring || !tall || box.width() < std::min(control->width(), 16))
            faint << QStringLiteral("%1 (%2 strong pixels in %3 x %4)")
                         .arg(nameOf(control))
                         .arg(strong)
                         .arg(box.width())
                         .arg(box.height());
    }
    QVERIFY2(faint.isEmpty(), qPrintable(faint.join(QStringLiteral(", "))));
}

void FocusIndicatorsTest::pageFrameMarksOnlyTheKeyboardsFocus()
{
    TempPreferences preferences;
    preferences.writeFile(registeredUserPreferences);
    TestWindow window;
    window.resize(1280, 800);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto *scrollArea = window.homePage()->findChild<QScrollArea *>();
    QVERIFY(scrollArea);
    auto *frame = scrollArea->findChild<QWidget *>(QStringLiteral("focusFrame"));
    QVERIFY(frame);

    // The window's own first focus and a click's: focused, nothing drawn.
    for (const Qt::FocusReason reason : {Qt::ActiveWindowFocusReason, Qt::OtherFocusReason, Qt::MouseFocusReason}) {
        scrollArea->clearFocus();
        scrollArea->setFocus(reason);
        settle();
        QVERIFY(scrollArea->hasFocus());
        QVERIFY2(!frame->isVisible(), qPrintable(QString::number(reason)));
    }
    // Tab or Shift+Tab: the ring, kept when the window comes back to the front.
    for (const Qt::FocusReason reason : {Qt::TabFocusReason, Qt::BacktabFocusReason}) {
        scrollArea->clearFocus();
        scrollArea->setFocus(reason);
        settle();
        QVERIFY(frame->isVisible());
    }
    scrollArea->clearFocus();
    scrollArea->setFocus(Qt::ActiveWindowFocusReason);
    settle();
    QVERIFY(frame->isVisible());
}

QTEST_MAIN(FocusIndicatorsTest)
#include "tst_focus_indicators.moc"
