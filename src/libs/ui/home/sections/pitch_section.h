#pragma once

#include <QPointer>
#include <QWidget>

class ParagraphLabel;
class SolvaneHomePage;
class WhiteBox;

// Two cards: the learner card, which scrolls to the first learning resource,
// and the share card, which opens the organisation's get-in-touch page. Side
// by side at a width of 600 or more, one above the other below it.
class PitchSection : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PitchSection)

public:
    explicit PitchSection(SolvaneHomePage *page, QWidget *parent = nullptr);
    ~PitchSection() override;

    void retranslate();

    bool isRow() const { return _row; }
    static bool rowFits(int width) { return width >= rowFrom; }

    WhiteBox *learnerCard() const { return _learnerCard; }
    WhiteBox *shareCard() const { return _shareCard; }
    ParagraphLabel *shareText() const { return _shareText; }

    static constexpr int rowFrom = 600;
    static constexpr int cardGap = 24;

private:
    int arrange(const QRect &area, bool apply);

    QPointer<SolvaneHomePage> _page;
    WhiteBox *_learnerCard;
    WhiteBox *_shareCard;
    ParagraphLabel *_shareText;
    bool _row = false;
};
