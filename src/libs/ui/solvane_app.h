#pragma once

#include "home/home_page_options.h"

#include <QWidget>

class QApplication;
class QIcon;
class HomePage;

// The application's window: fixed title, the one theme, the toolkit's own
// translations, and the home page as its only content.
class SolvaneApp : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SolvaneApp)

public:
    explicit SolvaneApp(HomePageOptions options = {}, QWidget *parent = nullptr);
    ~SolvaneApp() override;

    static inline const QString title = QStringLiteral("Solvane");
    static constexpr QSize preferredSize{1280, 800};
    // Small enough for a 320 x 480 screen, window frame included.
    static constexpr QSize minimumWindowSize{300, 400};

    // Theme, application identity and icon, the toolkit's own translations,
    // and quitting through the event loop on a termination signal. Call once,
    // before the window is made.
    static void configure(QApplication &application);

    // The application's artwork in the sizes the window system asks for.
    static QIcon applicationIcon();

    // The first of the system's preferred UI languages that is en, es, pt or
    // fr; "en" when none is.
    static QString toolkitLanguage(const QStringList &uiLanguages);

    HomePage *homePage() const { return m_homePage; }

    // Brings the window to the front, out of the taskbar if minimised: what a
    // second start of the application asks for.
    void showAndActivate();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    HomePage *m_homePage;
};
