#pragma once

#include "language.h"

#include <QList>
#include <QPointer>
#include <QWidget>

struct IdentityKey;
class ParagraphLabel;
class SolvaneHomePage;
class WhiteBox;

// The four learning resource cards, each opening its resource's site: two by
// two at a width of 700 or more, one column below it. The first card carries
// the page's key for the learner card's scroll.
class ResourceCardsSection : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ResourceCardsSection)

public:
    // `firstCardKey` is attached to the first card.
    ResourceCardsSection(SolvaneHomePage *page, IdentityKey *firstCardKey, QWidget *parent = nullptr);
    ~ResourceCardsSection() override;

    void retranslate();

    bool isGrid() const { return _grid; }
    static bool gridFits(int width) { return width >= gridFrom; }

    const QList<WhiteBox *> &cards() const { return _cards; }

    // The full address each card opens; the fourth depends on the language.
    static QString cardLink(int index, Language language);

    static constexpr int gridFrom = 700;
    static constexpr int gap = 24;

private:
    int arrange(const QRect &area, bool apply);

    QPointer<SolvaneHomePage> _page;
    QList<WhiteBox *> _cards;
    ParagraphLabel *_firstDescription = nullptr;
    bool _grid = false;
};
