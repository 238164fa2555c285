// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

// The page's parts as a user's tools find them: by type, by the object names
// the page gives its widgets, and through the accessibility interface.

#include "home/home_page.h"
#include "home/program_dialog.h"
#include "widgets/language_chip.h"
#include "widgets/message_host.h"
#include "widgets/page_block.h"

#include <QAccessible>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

// The widget of `root` named `objectName`, of type T.
template<typename T = QWidget> T *part(const QObject &root, const char *objectName)
{
    return root.findChild<T *>(QLatin1String(objectName));
}

// The page's view: the scroll area that holds its column of blocks.
inline QScrollArea *pageView(const QObject &root)
{
    return part<QScrollArea>(root, "pageView");
}

inline MessageHost *messages(const QObject &root)
{
    return root.findChild<MessageHost *>();
}

// The program dialog while it shows; none before and once it has closed.
inline ProgramDialog *shownDialog(const QObject &root)
{
    const QList<ProgramDialog *> dialogs = root.findChildren<ProgramDialog *>();
    const auto shown
        = std::find_if(dialogs.cbegin(), dialogs.cend(), [](const QWidget *dialog) { return dialog->isVisible(); });
    return shown == dialogs.cend() ? nullptr : *shown;
}

// Whether every block of the page holds its section.
inline bool isWhole(const HomePage &page)
{
    const QList<PageBlock *> blocks = page.findChildren<PageBlock *>();
    return !blocks.isEmpty() && std::all_of(blocks.cbegin(), blocks.cend(), [](const PageBlock *block) {
        return block->contentLayout()->count() > 0;
    });
}

// The language whose selector the page marks as current.
inline std::optional<Language> markedLanguage(const HomePage &page)
{
    for (const LanguageChip *chip : page.findChildren<LanguageChip *>()) {
        if (chip->textColor() == QColor::fromRgba(LanguageChip::currentColor))
            return chip->language();
    }
    return std::nullopt;
}

// What screen readers are told a widget is called.
inline QString accessibleName(QWidget *widget)
{
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}
