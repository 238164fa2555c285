// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "theme/page_colors.h"

#include "home/sections/row_or_column_section.h"

#include <QList>
#include <QWidget>

#include <functional>

class CallToActionButton;
class ParagraphLabel;

// The navy appeal: a heading, a body text and the DONATE and CONTACT US
// buttons in a wrapping group. At a width of 650 or more the text takes up to
// two thirds on the left and the buttons up to one third on the right, their
// lines aligned right; below it everything stands in a centred column.
class CallToActionSection : public RowOrColumnSection
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CallToActionSection)

public:
    explicit CallToActionSection(QWidget *parent = nullptr);
    ~CallToActionSection() override;

    static constexpr int rowFrom = 650;
    static constexpr int rowHeadingGap = 8;
    static constexpr int columnHeadingGap = 12;
    static constexpr int columnBodyGap = 24;
    static constexpr int buttonSpacing = 16;
    static constexpr int buttonLineSpacing = 12;
    static constexpr int spacerSide = 16;
    static constexpr QRgb donateColor = PageColors::donateRed;
    static constexpr QRgb contactColor = PageColors::contactTeal;
    static constexpr QRgb bodyColor = 0xB3FFFFFF;

Q_SIGNALS:
    void linkRequested(const QString &link);

protected:
    void changeEvent(QEvent *event) override;

private:
    static bool rowFits(int width) { return width >= rowFrom; }
    // Sets every text in the language of the installed translator.
    void retranslate();
    struct Line {
        QList<QWidget *> widgets;
        int width = 0;
        int height = 0;
    };
    // The button group wrapped into lines no wider than `maxWidth`.
    QList<Line> wrapButtons(int maxWidth) const;
    static int widestLine(const QList<Line> &lines);
    static int linesHeight(const QList<Line> &lines);
    void placeButtons(const QList<Line> &lines, int left, int top, int groupWidth, bool alignRight) const;
    int arrange(const QRect &area, bool row, bool apply) override;
    int arrangeRow(const QRect &area, bool apply);
    int arrangeColumn(const QRect &area, bool apply);
    // A button's action: asks for the organisation's page at `path`.
    std::function<void()> openOrganisationPage(const QString &path);

    ParagraphLabel *m_heading;
    ParagraphLabel *m_body;
    CallToActionButton *m_donate;
    QWidget *m_spacer;
    CallToActionButton *m_contact;
};
