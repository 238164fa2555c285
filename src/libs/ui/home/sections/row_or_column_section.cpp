// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "home/sections/row_or_column_section.h"

#include "widgets/arranged_layout.h"

// The row test is a plain function pointer, so each subclass supplies its own breakpoint without
// overriding anything.
RowOrColumnSection::RowOrColumnSection(bool (*rowFits)(int width), QWidget *parent)
    : QWidget(parent)
    , m_rowFits(rowFits)
    , m_layout(new ArrangedLayout(this))
{
    // The row decision is taken from the width of the area each pass receives, so measuring and
    // placing always agree.
    m_layout->setArrangement(
        [this](const QRect &area, bool apply) { return arrange(area, m_rowFits(area.width()), apply); });
}

RowOrColumnSection::~RowOrColumnSection() = default;
