// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "theme/page_colors.h"

#include "language.h"

#include <QCoro/QCoroTask>

#include <QPointer>
#include <QWidget>

class ElidedLabel;
class ParagraphLabel;
class QPushButton;
class UpdateLink;

// The latest-update card: the stored update link, trimmed, on one line, with
// "Open update" and "Dismiss". The link is shown as LinkSafety::shownText
// gives it: a link that opens exactly as the URL handed to the system, any
// other text with its hidden characters written out. The card follows the
// notification link as it changes and takes no space at all while there is
// no link.
class UpdateCard : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UpdateCard)

public:
    explicit UpdateCard(UpdateLink &link, QWidget *parent = nullptr);
    ~UpdateCard() override;

    // The link as shown (and as screen readers read it), or empty while the
    // card is hidden.
    QString shownLink() const;
    QPushButton *openButton() const { return m_openButton; }
    QPushButton *dismissButton() const { return m_dismissButton; }

    // Opens the stored link; tells the user when that fails.
    QCoro::Task<> open();
    // Forgets the stored link; the card goes away at once.
    void dismiss();

    static QString openFailedText();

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
    // A transient message for the user: opening the link failed.
    void messageRequested(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;

protected:
    void changeEvent(QEvent *event) override;

private:
    // Sets every text in the language of the installed translator.
    void retranslate();
    void refresh();
    void styleButtons();
    QRectF panelRect() const;

    UpdateLink *m_updateLink;
    ParagraphLabel *m_title;
    ElidedLabel *m_link;
    QPushButton *m_openButton;
    QPushButton *m_dismissButton;
    bool m_buttonsStyled = false;
};
