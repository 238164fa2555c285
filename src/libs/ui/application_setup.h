// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>
#include <QStringList>

class QApplication;
class QIcon;

// What the process sets up once, before any window is made.
namespace ApplicationSetup {

// The application's name, also the window's title.
inline constexpr QLatin1String applicationName{"Solvane"};

// Theme, application identity and icon, the toolkit's own translations, and
// quitting through the event loop on a termination signal.
void configure(QApplication &application);

// The application's artwork in the sizes the window system asks for.
QIcon applicationIcon();

// The first of the system's preferred UI languages that the page offers;
// "en" when none is. The toolkit's own texts follow it, separately from the
// page's language.
QString toolkitLanguage(const QStringList &uiLanguages);

} // namespace ApplicationSetup
