// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "theme/page_colors.h"

#include <QWidget>

class ElidedLabel;
class ParagraphLabel;
class QPushButton;

// The latest-update card: the stored update link, trimmed, on one line, with
// "Open update" and "Dismiss". The link is shown as LinkSafety::shownText
// gives it: a link that opens exactly as the URL handed to the system, any
// other text with its hidden characters written out. Without a link the
// card takes no space at all.
class UpdateCard : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UpdateCard)

public:
    explicit UpdateCard(QWidget *parent = nullptr);
    ~UpdateCard() override;

    // The link to offer; an empty one hides the card.
    void setLink(const QString &link);

    static constexpr QRgb fillColor = PageColors::updateFill;
    static constexpr QRgb borderColor = PageColors::brandOrange;
    static constexpr QRgb titleColor = PageColors::navy;
    static constexpr QRgb linkColor = PageColors::updateLinkGrey;
    static constexpr qreal cornerRadius = 10;
    // Distance of the panel from the page's sides and from the block above.
    static constexpr int sideInset = 16;
    static constexpr int topInset = 8;
    static constexpr int innerMargin = 12;

Q_SIGNALS:
    // Open: the link, as given, to be opened like every other link.
    void linkRequested(const QString &link);
    // Dismiss: the card has gone; the link is to be forgotten.
    void dismissed();

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Sets every text in the language of the installed translator.
    void retranslate();
    // Open before Dismiss, wrapping on a narrow page.
    QWidget *makeButtonRow();
    void styleButtons();
    QRectF panelRect() const;

    QString m_linkText;
    ParagraphLabel *m_title;
    ElidedLabel *m_linkLabel;
    QPushButton *m_openButton;
    QPushButton *m_dismissButton;
    bool m_buttonsStyled = false;
};
