// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QList>
#include <QWidget>

class ContentCard;
class ParagraphLabel;

// The four learning resource cards, each opening its resource's site: two by
// two at a width of 700 or more, one column below it.
class ResourceCardsSection : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ResourceCardsSection)

public:
    explicit ResourceCardsSection(QWidget *parent = nullptr);
    ~ResourceCardsSection() override;

    // The card the learner card scrolls to.
    ContentCard *firstCard() const { return m_cards.first(); }

    static constexpr int gridFrom = 700;
    static constexpr int gap = 24;

Q_SIGNALS:
    void linkRequested(const QString &link);

protected:
    void changeEvent(QEvent *event) override;

private:
    static bool gridFits(int width) { return width >= gridFrom; }
    // The full address each card opens; the fourth depends on the language
    // of the installed translator.
    static QString cardLink(int index);
    // Sets every text in the language of the installed translator.
    void retranslate();
    // Places the cards inside `area` when `apply` is true, only measures
    // otherwise; returns the height used.
    int arrange(const QRect &area, bool apply);
    int arrangeGrid(const QRect &area, bool apply);
    int arrangeColumn(const QRect &area, bool apply);

    QList<ContentCard *> m_cards;
    ParagraphLabel *m_firstDescription = nullptr;
};
