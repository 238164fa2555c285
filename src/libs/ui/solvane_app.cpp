#include "solvane_app.h"

#include "home/program_dialog.h"
#include "home/home_page.h"
#include "platform/termination_signals.h"
#include "theme/app_theme.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTranslator>
#include <QVBoxLayout>

SolvaneApp::SolvaneApp(HomePageOptions options, QWidget *parent)
    : QWidget(parent)
    , m_homePage(new HomePage(std::move(options), this))
{
    setObjectName(QStringLiteral("solvaneWindow"));
    setWindowTitle(title);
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

    // Quitting without closing the window (a session logout, say) still runs the page's end step.
    connect(qApp, &QCoreApplication::aboutToQuit, m_homePage, &HomePage::end);
}

SolvaneApp::~SolvaneApp() = default;

void SolvaneApp::showAndActivate()
{
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void SolvaneApp::closeEvent(QCloseEvent *event)
{
    m_homePage->end();
    QWidget::closeEvent(event);
}

QString SolvaneApp::toolkitLanguage(const QStringList &uiLanguages)
{
    for (const QString &tag : uiLanguages) {
        const QString code = QLocale(tag).name().section(QLatin1Char('_'), 0, 0);
        if (code == QLatin1String("en") || code == QLatin1String("es") || code == QLatin1String("pt") || code == QLatin1String("fr"))
            return code;
    }
    return QStringLiteral("en");
}

QIcon SolvaneApp::applicationIcon()
{
    // The same artwork as the installed hicolor icons, compiled in so that the
    // window and the taskbar show it wherever the binary runs, without an icon theme.
    Q_INIT_RESOURCE(app_icons);
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/solvane-%1.png").arg(size), QSize(size, size));
    return icon;
}

void SolvaneApp::configure(QApplication &application)
{
    QCoreApplication::setOrganizationName(QStringLiteral("Velmora"));
    QCoreApplication::setApplicationName(title);
    QGuiApplication::setApplicationDisplayName(title);
    QApplication::setWindowIcon(applicationIcon());
    // Wayland compositors match the window to its menu entry (and icon) by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.velmora.Solvane"));
    TerminationSignals::quitApplicationOnSignal(application);
    AppTheme::light().applyTo(application);

    const QString language = toolkitLanguage(QLocale::system().uiLanguages());
    QLocale::setDefault(QLocale(language));
    if (language != QLatin1String("en")) {
        auto *translator = new QTranslator(&application);
        // By locale, so that "pt" finds qtbase_pt_BR.qm, the Portuguese Qt ships.
        if (translator->load(QLocale(language), QStringLiteral("qtbase"), QStringLiteral("_"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(translator);
        else
            delete translator;
    }
}
