// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "application_setup.h"

#include "language.h"
#include "platform/termination_signals.h"
#include "theme/app_theme.h"
#include "widgets/sized_files_icon_engine.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void registerIcons()
{
    Q_INIT_RESOURCE(app_icons);
}

namespace ApplicationSetup {

QString toolkitLanguage(const QStringList &uiLanguages)
{
    for (const QString &tag : uiLanguages) {
        QString code = QLocale(tag).name().section(QLatin1Char('_'), 0, 0);
        for (const Language language : allLanguages) {
            if (code == languageCode(language))
                return code;
        }
    }
    return QStringLiteral("en");
}

QIcon applicationIcon()
{
    // The same artwork as the installed hicolor icons, compiled in so that the
    // window and the taskbar show it wherever the binary runs, without an icon theme.
    // Each size is decoded when the window system first asks for it.
    registerIcons();
    return QIcon(new SizedFilesIconEngine(QStringLiteral(":/icons/solvane-%1.png"), {16, 24, 32, 48, 64, 128, 256}));
}

void configure(QApplication &application)
{
    QCoreApplication::setOrganizationName(QStringLiteral("Velmora"));
    QCoreApplication::setApplicationName(applicationName);
    QGuiApplication::setApplicationDisplayName(applicationName);
    QApplication::setWindowIcon(applicationIcon());
    // Wayland compositors match the window to its menu entry (and icon) by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.velmora.Solvane"));
    TerminationSignals::quitApplicationOnSignal(application);
    AppTheme::light().install();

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

} // namespace ApplicationSetup
