// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "page_bench.h"
#include "application_services.h"
#include "http_network_module.h"

#include "event_wait.h"
#include "probes/page_state.h"
#include "probes/probe_report.h"
#include "results_table.h"
#include "samples.h"

#include "app_controller.h"
#include "home/home_page.h"
#include "main_window.h"
#include "store/preference_store.h"
#include "widgets/scroll_controller.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWindow>

#include <array>

namespace {

constexpr QSize windowSize{1280, 800};
constexpr int scrollDurationMs = 500;

double msSince(qint64 startNs)
{
    return double(ProbeReport::monotonicNs() - startNs) / 1e6;
}

// Counts the events delivered while it is installed.
class EventCount : public QObject
{
public:
    int events = 0;

protected:
    bool eventFilter(QObject *, QEvent *) override
    {
        ++events;
        return false;
    }
};

// Everything the change set off, until a pass finds nothing left: posted
// layout requests, the update request that paints (posted with low
// priority), what those post in turn (a layout request to the scroll area's
// viewport when the column's height changed, say), and the window system's
// own events (the new geometry, the exposure that repaints after a resize).
// Nothing else runs in this process meanwhile: no timer, animation or reply
// is pending while frames are measured.
void finishFrame()
{
    for (int pass = 0; pass < 10; ++pass) {
        EventCount count;
        qApp->installEventFilter(&count);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        qApp->removeEventFilter(&count);
        if (count.events == 0)
            return;
    }
}

bool exposed(QWidget &window)
{
    return EventWait::until([&window] { return window.windowHandle() && window.windowHandle()->isExposed(); });
}

// Notes when each tick of the animation timer begins: the start of a frame.
class TickClock : public QObject
{
public:
    qint64 lastTickNs = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Timer && watched->inherits("QAnimationDriver"))
            lastTickNs = ProbeReport::monotonicNs();
        return false;
    }
};

// Counts the work done for `window` outside the measured frames: layout
// passes and paints left over would mean that the measured time missed part
// of the frame.
class LeftoverWork : public QObject
{
public:
    explicit LeftoverWork(QWidget *window)
        : m_window(window)
    { }

    int events = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::LayoutRequest || type == QEvent::Paint || type == QEvent::UpdateRequest)
            && watched->isWidgetType() && static_cast<QWidget *>(watched)->window() == m_window)
            ++events;
        return false;
    }

private:
    QWidget *m_window;
};

// The pause between two measured frames, counting the page's work in it.
void pauseBetweenFrames(QWidget *window, int &leftover)
{
    LeftoverWork counter(window);
    qApp->installEventFilter(&counter);
    EventWait::drain(2);
    qApp->removeEventFilter(&counter);
    leftover += counter.events;
}

// One animated scroll from the top, started by `start`; the time of each of its frames.
void animateScroll(const ScrollController &controller, QScrollArea &area, const std::function<void()> &start,
                   Samples &frames)
{
    area.verticalScrollBar()->setValue(0);
    EventWait::drain(50);
    QWidget *viewport = area.viewport();
    TickClock clock;
    qApp->installEventFilter(&clock);
    const QMetaObject::Connection stepped
        = QObject::connect(&controller, &ScrollController::frameStepped, viewport, [&] {
              if (!clock.lastTickNs)
                  return; // the first value is set by start() itself, not by a tick
              viewport->repaint();
              frames.add(msSince(clock.lastTickNs));
          });
    start();
    EventWait::until([&controller] { return !controller.isAnimating(); }, 5000);
    QObject::disconnect(stepped);
    qApp->removeEventFilter(&clock);
}

ResultRow timeRow(const QString &id, const QString &measure, const Samples &ours, const Samples &floor,
                  const QString &floorName)
{
    return ResultRow::medians(id, measure, QStringLiteral("ms"), ours, floor, floorName, QStringLiteral("floor"));
}

} // namespace

PageBench::PageBench(const BenchConfig &config, QUrl endpoint)
    : m_config(config)
    , m_endpoint(std::move(endpoint))
{ }

bool PageBench::run(ResultsTable &table)
{
    // A registered user: the page without the dialog over it.
    const QString preferences = PreferenceStore::defaultFilePath();
    QDir().mkpath(QFileInfo(preferences).absolutePath());
    QFile file(preferences);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(R"({"hasSeenForm": true, "userProgram": "QUENDA"})") < 0) {
        m_error = QStringLiteral("cannot write %1").arg(preferences);
        return false;
    }
    file.close();

    ProgramRegistrationOptions options;
    options.endpoint = {m_endpoint, QStringLiteral("bench-token")};
    options.networkModule = linkedNetworkModule;
    ApplicationServices services(options);
    MainWindow window;
    AppController controller(services, *window.homePage());
    HomePage *page = window.homePage();
    int frames = 0;
    // The window, and with it the connection, goes before `frames`.
    QObject::connect(page, &HomePage::frameDrawn, page, [&frames] { ++frames; }); // clazy:exclude=lambda-in-connect
    window.resize(windowSize);
    window.show();
    QLabel floor(QStringLiteral("Solvane"));
    floor.setAlignment(Qt::AlignCenter);
    floor.resize(windowSize);
    floor.show();
    if (!exposed(window) || !exposed(floor) || !EventWait::until([&frames] { return frames > 0; })) {
        m_error = QStringLiteral("the page was never drawn");
        return false;
    }
    EventWait::drain(300); // the stored state is read, the (empty) queue checked, the page made whole
    if (!PageState::isWhole(*page)) {
        m_error = QStringLiteral("the page was not made whole after its first frame");
        return false;
    }
    if (PageState::showsProgramDialog(*page)) {
        m_error = QStringLiteral("the page asked for the program although one is stored");
        return false;
    }

    // Language switch.
    constexpr std::array<Language, 4> cycle{Language::es, Language::pt, Language::fr, Language::en};
    const std::array<QString, 4> floorTexts{
        QStringLiteral("Velmora: programación y robótica"), QStringLiteral("Velmora: programação e robótica"),
        QStringLiteral("Velmora : programmation et robotique"), QStringLiteral("Velmora: coding and robotics")};
    Samples switches, floorSwitches;
    int switchLeftovers = 0;
    for (int i = 0; i < m_config.languageSwitches; ++i) {
        const int framesBefore = frames;
        qint64 start = ProbeReport::monotonicNs();
        controller.setLanguage(cycle[size_t(i % 4)]);
        finishFrame();
        switches.add(msSince(start));
        if (frames == framesBefore) {
            m_error = QStringLiteral("a language switch drew no frame in its measured time");
            return false;
        }
        start = ProbeReport::monotonicNs();
        floor.setText(floorTexts[size_t(i % 4)]);
        finishFrame();
        floorSwitches.add(msSince(start));
        pauseBetweenFrames(&window, switchLeftovers);
    }
    if (PageState::markedLanguage(*page) != cycle[size_t((m_config.languageSwitches - 1) % 4)]) {
        m_error = QStringLiteral("the page did not take the language it was given");
        return false;
    }
    controller.setLanguage(Language::en);
    finishFrame();
    ResultRow language
        = timeRow(QStringLiteral("languageSwitch"),
                  QStringLiteral("Language switch, full page incl. layout and paint (%1 switches), median")
                      .arg(m_config.languageSwitches),
                  switches, floorSwitches, QStringLiteral("setText on the one-label window, same steps"));
    language.details.insert(QStringLiteral("pageEventsAfterMeasuredFrames"), switchLeftovers);
    ResultRow language95
        = timeRow(QStringLiteral("languageSwitch.p95"), QStringLiteral("Language switch, 95th percentile"), switches,
                  floorSwitches, language.baselineName);
    language95.ours = switches.percentile(95);
    language95.baseline = floorSwitches.percentile(95);

    // Relayout: 360 → 1920 → 360, every arrangement threshold crossed both ways.
    QList<int> widths;
    for (int width = 360; width < 1920; width += m_config.relayoutStep)
        widths.append(width);
    widths << 1920 << 639 << 640 << 689 << 690 << 739 << 740;
    std::sort(widths.begin(), widths.end());
    widths.resize(std::unique(widths.begin(), widths.end()) - widths.begin());
    QList<int> sweep = widths;
    std::copy(widths.crbegin() + 1, widths.crend(), std::back_inserter(sweep));
    Samples resizes, floorResizes;
    double slowestWidth = 0;
    int resizeLeftovers = 0;
    for (const int width : std::as_const(sweep)) {
        qint64 start = ProbeReport::monotonicNs();
        window.resize(width, windowSize.height());
        finishFrame();
        const double elapsed = msSince(start);
        if (elapsed > resizes.max())
            slowestWidth = width;
        resizes.add(elapsed);
        if (page->width() != width) {
            m_error = QStringLiteral("the page is %1 wide in a window resized to %2").arg(page->width()).arg(width);
            return false;
        }
        start = ProbeReport::monotonicNs();
        floor.resize(width, windowSize.height());
        finishFrame();
        floorResizes.add(msSince(start));
        pauseBetweenFrames(&window, resizeLeftovers);
    }
    window.resize(windowSize);
    floor.resize(windowSize);
    EventWait::drain(100);
    ResultRow relayout
        = timeRow(QStringLiteral("relayout"),
                  QStringLiteral("Relayout per resize, 360 → 1920 → 360 px (%1 resizes), median").arg(sweep.size()),
                  resizes, floorResizes, QStringLiteral("the one-label window resized the same way"));
    relayout.details.insert(QStringLiteral("slowestWidth"), slowestWidth);
    relayout.details.insert(QStringLiteral("pageEventsAfterMeasuredFrames"), resizeLeftovers);
    // Growing the window past the largest size it has had reallocates its
    // backing store and repaints all of it; the floor shows what that costs Qt.
    ResultRow relayout95
        = timeRow(QStringLiteral("relayout.p95"), QStringLiteral("Relayout per resize, 95th percentile"), resizes,
                  floorResizes, relayout.baselineName);
    relayout95.ours = resizes.percentile(95);
    relayout95.baseline = floorResizes.percentile(95);

    // Scroll to the first resource card.
    auto *card = page->findChild<QWidget *>(QStringLiteral("resourceCard1"));
    auto *area = page->findChild<QScrollArea *>(QStringLiteral("pageView"));
    ScrollController *pageController = page->findChild<ScrollController *>();
    if (!card || !area || !area->widget() || !pageController) {
        m_error = QStringLiteral("the first resource card is missing");
        return false;
    }
    const int target = std::min(card->mapTo(area->widget(), QPoint(0, 0)).y(), area->verticalScrollBar()->maximum());
    QWidget column;
    QVBoxLayout plainLayout(&column);
    plainLayout.setContentsMargins(0, 0, 0, 0);
    QScrollArea plainArea;
    plainArea.setFrameShape(QFrame::NoFrame);
    plainArea.setWidgetResizable(true);
    plainArea.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *plainBody = new QWidget();
    plainBody->setAutoFillBackground(true);
    plainBody->setMinimumHeight(area->widget()->height());
    plainArea.setWidget(plainBody);
    plainLayout.addWidget(&plainArea);
    column.resize(windowSize);
    column.show();
    ScrollController plainController(&plainArea);
    if (!exposed(column)) {
        m_error = QStringLiteral("the plain scroll window was never shown");
        return false;
    }

    Samples scrollFrames, floorFrames;
    int pageAnimations = 0;
    for (int i = 0; i < m_config.scrollAnimations; ++i) {
        animateScroll(
            *pageController, *area,
            [pageController, card] {
                pageController->animateToWidget(card, scrollDurationMs, ScrollController::easeInOut());
            },
            scrollFrames);
        if (area->verticalScrollBar()->value() == target)
            ++pageAnimations;
        animateScroll(
            plainController, plainArea,
            [&plainController, target] {
                plainController.animateTo(target, scrollDurationMs, ScrollController::easeInOut());
            },
            floorFrames);
    }
    if (pageAnimations != m_config.scrollAnimations || scrollFrames.isEmpty()) {
        m_error = QStringLiteral("the scroll did not reach the first resource card");
        return false;
    }
    ResultRow scroll = timeRow(
        QStringLiteral("scroll"),
        QStringLiteral("Scroll to first resource card, frame incl. full viewport repaint (%1 frames), median")
            .arg(scrollFrames.count()),
        scrollFrames, floorFrames, QStringLiteral("the same scroll over a plain column of the page's height"));
    scroll.goal = QStringLiteral("no frame > 20 ms");
    scroll.met = scrollFrames.max() <= 20;
    scroll.judged = QStringLiteral("max ") + ResultsTable::withUnit(scrollFrames.max(), scroll.unit);
    scroll.details.insert(QStringLiteral("targetOffset"), target);

    // The language switch and the relayout are held to one full repaint of
    // the window measured in the same run (the scroll's frame), so that the
    // goals travel with the machine's speed: a switch within 1.5 of it, a
    // relayout within one.
    const double repaint = scroll.ours;
    const auto judgeAgainstRepaint = [repaint](ResultRow &row, double factor) {
        row.goal = QStringLiteral("≤ %1 × a full repaint").arg(factor, 0, 'f', 1);
        row.met = row.ours <= factor * repaint;
        row.judged = QStringLiteral("%1 × (repaint %2)")
                         .arg(row.ours / repaint, 0, 'f', 2)
                         .arg(ResultsTable::withUnit(repaint, row.unit));
        row.details.insert(QStringLiteral("fullRepaintMs"), repaint);
    };
    judgeAgainstRepaint(language, 1.5);
    judgeAgainstRepaint(relayout, 1.0);
    table.add(language);
    table.add(language95);
    table.add(relayout);
    table.add(relayout95);
    table.add(scroll);

    window.close();
    return true;
}
