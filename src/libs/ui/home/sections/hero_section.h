// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "home/sections/row_or_column_section.h"

#include <QWidget>

class FittedImage;
class ParagraphLabel;

// The orange banner's content: the product title, then the intro, which puts
// the robot beside the text when the width is greater than 600 and above it
// otherwise.
class HeroSection : public RowOrColumnSection
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HeroSection)

public:
    explicit HeroSection(QWidget *parent = nullptr);
    ~HeroSection() override;

    static constexpr int rowAbove = 600;
    static constexpr int titleGap = 16;
    static constexpr int rowImageSide = 200;
    static constexpr int columnImageSide = 180;
    static constexpr int imageToTextGap = 20;

protected:
    void changeEvent(QEvent *event) override;

private:
    static bool rowFits(int width) { return width > rowAbove; }
    // Sets every text in the language of the installed translator.
    void retranslate();
    int arrange(const QRect &area, bool row, bool apply) override;

    ParagraphLabel *m_title;
    FittedImage *m_image;
    ParagraphLabel *m_intro;
};
