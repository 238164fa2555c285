// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

// Where the page stands, read as a user's tools read it: from its widgets'
// types and object names. Header only: the start-up probe and the bench share it.

#include "home/program_dialog.h"
#include "widgets/language_chip.h"
#include "widgets/page_block.h"

#include <QLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace PageState {

// Whether every block of the page holds its section.
inline bool isWhole(const QWidget &page)
{
    const QList<PageBlock *> blocks = page.findChildren<PageBlock *>();
    return !blocks.isEmpty() && std::all_of(blocks.cbegin(), blocks.cend(), [](const PageBlock *block) {
        return block->contentLayout()->count() > 0;
    });
}

// Whether the program dialog shows on the page.
inline bool showsProgramDialog(const QWidget &page)
{
    const QList<ProgramDialog *> dialogs = page.findChildren<ProgramDialog *>();
    return std::any_of(dialogs.cbegin(), dialogs.cend(), [](const QWidget *dialog) { return dialog->isVisible(); });
}

// The language whose selector the page marks as current.
inline std::optional<Language> markedLanguage(const QWidget &page)
{
    for (const LanguageChip *chip : page.findChildren<LanguageChip *>()) {
        if (chip->textColor() == QColor::fromRgba(LanguageChip::currentColor))
            return chip->language();
    }
    return std::nullopt;
}

} // namespace PageState
