// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "theme/page_colors.h"

#include "widgets/tap_target.h"

class BrokenImageIcon;
class FittedImage;
class ParagraphLabel;

// The page's card: a white panel with an inner margin of 20 holding, centred,
// a picture 150 high, the title in orange and a description. The whole card
// is one tap target, exposed as a button named by its title. A picture that
// cannot be loaded is replaced by a grey crossed-out picture icon of 50 x 50.
class ContentCard : public TapTarget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ContentCard)

public:
    struct Style {
        int titleToDescriptionGap = 12;
        // Without it a picture that cannot be loaded leaves its space empty.
        bool fallbackForMissingImage = true;
    };

    ContentCard(const QString &imagePath, const Style &style, QWidget *parent = nullptr);
    ~ContentCard() override;

    // The title, shown and also the card's accessible name (its text()).
    void setTitle(const QString &title);
    // Plain description text, in the card's description style.
    void setDescription(const QString &description);
    // A ready-made description in place of the plain text.
    void setDescriptionWidget(QWidget *widget);

    // A description made of rich text runs, in the base style of the page's
    // rich card texts: black, 16, line height 1.4 times the size, centred.
    static ParagraphLabel *richDescriptionLabel();

    static constexpr int padding = 20;
    static constexpr int imageHeight = 150;
    static constexpr int imageToTitleGap = 20;
    static constexpr int fallbackIconSide = 50;
    static constexpr QRgb fallbackIconColor = PageColors::fallbackIconGrey;
    static constexpr QRgb panelColor = PageColors::white;
    static constexpr QRgb titleColor = PageColors::cardTitleOrange;
    static constexpr QRgb descriptionColor = 0xDD000000;
    static constexpr int titlePixels = 20;
    static constexpr int descriptionPixels = 16;
    static constexpr qreal descriptionLineHeight = 1.4;

private:
    void showFallbackIcon();

    FittedImage *m_image = nullptr;
    BrokenImageIcon *m_fallbackIcon = nullptr;
    ParagraphLabel *m_titleLabel;
    QWidget *m_descriptionWidget = nullptr;
    ParagraphLabel *m_plainDescription = nullptr;
};
