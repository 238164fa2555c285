// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QWidget>

class ArrangedLayout;

// A section of the page that stands in a row at a width and in a column below
// it. Its widgets are placed by one function of the width (ArrangedLayout),
// so the switch happens in the very layout pass that crosses the width.
class RowOrColumnSection : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RowOrColumnSection)

public:
    ~RowOrColumnSection() override;

protected:
    // `rowFits` tells whether a row fits in a given inner width.
    RowOrColumnSection(bool (*rowFits)(int width), QWidget *parent);

    // The section's layout; the subclass adds its widgets to it.
    ArrangedLayout *arrangedLayout() const { return m_layout; }

    // Places the widgets inside `area` (in a row when `row`) when `apply` is
    // true, only measures otherwise; returns the height used.
    virtual int arrange(const QRect &area, bool row, bool apply) = 0;

private:
    bool (*m_rowFits)(int width);
    ArrangedLayout *m_layout;
};
