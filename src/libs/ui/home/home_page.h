// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "theme/page_colors.h"

#include "language.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class CallToActionSection;
class FrameWatcher;
class HeroSection;
class LanguageChip;
class MessageHost;
class PageBlock;
class ParagraphLabel;
class PitchSection;
class PrivacySection;
class ProgramDialog;
struct ChoiceOutcome;
struct ProgramSubmissionResult;
class QScrollArea;
class QVBoxLayout;
class ResourceCardsSection;
class ScrollController;
class UpdateCard;

// The application's one page: a vertically scrolling column of blocks. It
// shows what it is told (the interface language, the stored update link, the
// program dialog, the outcome of a choice, a link that could not be opened)
// and reports what the user did through its signals; AppController acts on them.
//
// Its end step runs when the window closes (or at the latest when the page is
// destroyed); from then on, what it is told to show is dropped, as answers
// that arrive after a wait may come too late.
class HomePage : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HomePage)

public:
    explicit HomePage(QWidget *parent = nullptr);
    ~HomePage() override;

    // Marks `language` as the current one among the page's selectors (and
    // the dialog's); the texts follow the installed translator.
    void showLanguage(Language language);
    // The update card offers `link` (trimmed); an empty one hides the card.
    void showUpdateLink(const QString &link);

    // The page is built in two steps so that its first frame comes early: the
    // sections the first screen shows before it (buildFirstScreen, from the
    // window that knows its size), the rest right after it, one section per
    // turn of the event loop. Whatever needs a section that is not there yet
    // (a scroll, Tab, the learner card's jump) builds the rest at once.
    void buildFirstScreen(const QSize &pageSize);
    // Makes the sections still missing now. Public for the tests, which start
    // from a whole page where the application's order does not matter.
    void finishBuilding();

    // The end step: releases the scroll controller and emits ended().
    void end();

    // Asks which program the user attends: the program dialog shows right
    // after the next frame of the page, unless it shows already.
    void askForProgram();
    // The outcome of the user's choice in one message (two when it could not
    // be stored); then the dialog closes.
    void showChoiceOutcome(const ChoiceOutcome &outcome);
    // A queued value that could not be sent again.
    void showResendFailure(const ProgramSubmissionResult &result);
    // A link the system did not open, in a transient message, shown as
    // LinkSafety::shownText gives it.
    void showLinkFailure(const QString &link);

    // Backgrounds of the outcome messages: white text meets WCAG AA (4.5:1) on both.
    static constexpr QRgb successMessageColor = PageColors::successGreen;
    static constexpr QRgb failureMessageColor = PageColors::errorRed;

Q_SIGNALS:
    // A selector or one of the dialog's language buttons was tapped.
    void languageRequested(Language language);
    // Save in the program dialog, with a program selected.
    void programChosen(const QString &program);
    // A link on the page was activated: a section's, or the update card's
    // link as stored.
    void linkRequested(const QString &link);
    // The update card was dismissed: its link is to be forgotten.
    void updateLinkDismissed();
    // The end step has run.
    void ended();
    // A frame of the page has been drawn.
    void frameDrawn();

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // The sections, one per block below the language selectors, in reading
    // order (home_page_sections.cpp).
    enum class PageSection { updateCard, hero, pitch, resourcesHeader, resourceCards, callToAction, privacy };
    static constexpr int pageSectionCount = int(PageSection::privacy) + 1;

    enum class DialogState { none, requested, visible };

    // The page is a view (a scroll area) over a column of blocks: the
    // language selectors, then one block per section.
    void makeView();
    QVBoxLayout *makeColumn();
    PageBlock *makeLanguageBlock();
    void makeContentBlocks(QVBoxLayout *column);
    LanguageChip *makeLanguageChip(Language language);
    QWidget *makeSection(PageSection section);
    // Makes the next section in its block; returns that block.
    PageBlock *buildNextSection();
    void scheduleNextSection();
    bool isFullyBuilt() const { return m_builtSections == pageSectionCount; }
    // Scrolls the first resource card to the top of the view (or as far as the page goes).
    void scrollToFirstResourceCard();
    QString resourcesHeaderText() const;
    void markCurrentLanguage();
    // The page's own texts; the sections set theirs.
    void retranslate();
    void afterFrame();
    void showProgramDialog();
    void closeProgramDialog();
    void showSubmissionResult(const ProgramSubmissionResult &result);

    QString m_updateLink;
    bool m_ended = false;
    Language m_language = Language::en;
    DialogState m_dialogState = DialogState::none;
    int m_builtSections = 0;
    bool m_sectionQueued = false;

    ScrollController *m_scrollController = nullptr;
    QScrollArea *m_scrollArea = nullptr;
    QWidget *m_column = nullptr;
    QList<LanguageChip *> m_langChips;
    QList<PageBlock *> m_blocks;
    MessageHost *m_messageHost = nullptr;
    QPointer<ProgramDialog> m_programDialog;
    // Where the keyboard's focus was on the page when the dialog opened.
    QPointer<QWidget> m_focusBeforeDialog;
    FrameWatcher *m_frameWatcher = nullptr;

    // Page sections.
    UpdateCard *m_updateCard = nullptr;
    HeroSection *m_heroSection = nullptr;
    PitchSection *m_pitchSection = nullptr;
    ParagraphLabel *m_resourcesHeader = nullptr;
    ResourceCardsSection *m_resourceCardsSection = nullptr;
    CallToActionSection *m_callToActionSection = nullptr;
    PrivacySection *m_privacySection = nullptr;
};
