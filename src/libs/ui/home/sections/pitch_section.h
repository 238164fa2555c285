// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "home/sections/row_or_column_section.h"

#include <QWidget>

class ContentCard;
class ParagraphLabel;

// Two cards: the learner card, which scrolls to the first learning resource,
// and the share card, which opens the organisation's get-in-touch page. Side
// by side at a width of 600 or more, one above the other below it.
class PitchSection : public RowOrColumnSection
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PitchSection)

public:
    explicit PitchSection(QWidget *parent = nullptr);
    ~PitchSection() override;

    static constexpr int rowFrom = 600;
    static constexpr int cardGap = 24;

Q_SIGNALS:
    void linkRequested(const QString &link);
    // The learner card was tapped: the first learning resource is wanted.
    void scrollToResourcesRequested();

protected:
    void changeEvent(QEvent *event) override;

private:
    static bool rowFits(int width) { return width >= rowFrom; }
    // Sets every text in the language of the installed translator.
    void retranslate();
    int arrange(const QRect &area, bool row, bool apply) override;

    ContentCard *m_learnerCard;
    ContentCard *m_shareCard;
    ParagraphLabel *m_shareText;
};
