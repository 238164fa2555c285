// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

// The floor of the start-up and memory figures: what Qt Widgets itself costs
// for a window of the page's size that shows one label. Plain QApplication,
// one QLabel as the window, quit after its first painted frame.
// Usage: solvane_bench_floor_probe <width> <height>
#include "probe_report.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <functional>

namespace {

class FirstFrameLabel : public QLabel
{
public:
    FirstFrameLabel(const QString &text, std::function<void()> onFirstFrame)
        : QLabel(text)
        , m_onFirstFrame(std::move(onFirstFrame))
    { }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QLabel::paintEvent(event);
        if (!m_onFirstFrame)
            return;
        // Reported once the frame being painted is done, as the page does.
        QTimer::singleShot(0, this, std::exchange(m_onFirstFrame, {}));
    }

private:
    std::function<void()> m_onFirstFrame;
};

} // namespace

int main(int argc, char *argv[])
{
    const qint64 mainNs = ProbeReport::monotonicNs();
    QApplication application(argc, argv);
    const qint64 applicationNs = ProbeReport::monotonicNs();
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3)
        return 2;

    qint64 firstFrameNs = 0;
    FirstFrameLabel window(QStringLiteral("Solvane"), [&firstFrameNs] {
        firstFrameNs = ProbeReport::monotonicNs();
        QCoreApplication::quit();
    });
    window.setAlignment(Qt::AlignCenter);
    window.resize(arguments.at(1).toInt(), arguments.at(2).toInt());
    window.show();
    const qint64 shownNs = ProbeReport::monotonicNs();
    // Ends a probe that never draws instead of hanging the bench.
    QTimer::singleShot(20'000, &application, [] { QCoreApplication::exit(4); });
    const int status = QApplication::exec();

    ProbeReport::print({{QStringLiteral("createdNs"), ProbeReport::createdNs()},
                        {QStringLiteral("mainNs"), mainNs},
                        {QStringLiteral("applicationNs"), applicationNs},
                        {QStringLiteral("configuredNs"), applicationNs},
                        {QStringLiteral("shownNs"), shownNs},
                        {QStringLiteral("firstFrameNs"), firstFrameNs},
                        {QStringLiteral("vmHwmKiB"), ProbeReport::statusKiB("VmHWM")},
                        {QStringLiteral("width"), window.width()},
                        {QStringLiteral("height"), window.height()}});
    return status;
}
