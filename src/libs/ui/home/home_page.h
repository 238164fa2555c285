#pragma once

#include "theme/page_colors.h"

#include "home/program_dialog.h"
#include "language.h"

#include <QCoro/QCoroTask>

#include <QColor>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <array>
#include <memory>

class ApplicationServices;
class CallToActionSection;
class FrameWatcher;
class HeroSection;
class LanguageChip;
class MessageHost;
class PageBlock;
class ParagraphLabel;
class PitchSection;
class PrivacySection;
class ProgramRegistration;
struct ChoiceOutcome;
struct ProgramSubmissionResult;
class QScrollArea;
class QTranslator;
class ResourceCardsSection;
class ScrollController;
class UpdateCard;
class UpdateLink;

// Names a widget on the page so that it can be found again, e.g. to scroll to it.
struct IdentityKey {
    QPointer<QWidget> widget;
};

// The application's one page: a vertically scrolling column of blocks, the
// interface language and the shared link opener. It presents the services it
// is handed: the update link in its card, and program registration (the
// dialog when registration asks, a message for each outcome it tells).
//
// The page is mounted from its construction until its end step, which runs
// when the window closes (or at the latest when the page is destroyed). Every
// operation that touches the page after a wait checks that it is still mounted.
class HomePage : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HomePage)

public:
    explicit HomePage(ApplicationServices &services, QWidget *parent = nullptr);
    ~HomePage() override;

    // The interface language. A switch installs that language's catalogue
    // (none for English); every widget then retranslates in place, before
    // the switch returns.
    Language language() const { return m_language; }
    void setLanguage(Language language);

    // The page is built in two steps so that its first frame comes early: the
    // sections the first screen shows before it (buildFirstScreen, from the
    // window that knows its size), the rest right after it, one section per
    // turn of the event loop. Whatever needs a section that is not there yet
    // (a scroll, Tab, scrollToFirstResourceCard) builds the rest at once.
    void buildFirstScreen(const QSize &pageSize);
    void finishBuilding();
    bool isFullyBuilt() const { return m_builtSections == pageSectionCount; }

    bool isMounted() const { return m_mounted; }
    // The end step: releases the scroll controller and settles the
    // registration (an unconfirmed choice is queued before this returns).
    void end();

    MessageHost *messageHost() const { return m_messageHost; }
    ScrollController *scrollController() const { return m_scrollController; }
    QScrollArea *scrollArea() const { return m_scrollArea; }
    const IdentityKey &firstResourceCard() const { return m_firstResourceCard; }

    // Opens a link in the system's default handler; reports a failure in a
    // transient message while the page is mounted.
    QCoro::Task<> openLink(QString url);

    // Program registration: the page asks (the dialog) and tells (messages);
    // ProgramRegistration does the rest.
    ProgramRegistration *registration() const { return m_registration; }

    // The program dialog: requested by registration, shown right after the
    // next frame of the page, gone once the choice has been handled.
    enum class DialogState { none, requested, visible };
    void requestProgramDialog();
    bool isProgramDialogPending() const { return m_dialogState == DialogState::requested; }
    bool isProgramDialogVisible() const { return m_dialogState == DialogState::visible; }
    bool isSubmittingProgram() const;
    ProgramDialog *programDialog() const { return m_programDialog; }
    // What Save in the dialog does: hands the choice to registration, tells
    // its outcome in a message and then closes the dialog.
    void submitChosenProgram(const QString &program);

    // Backgrounds of the outcome messages: white text meets WCAG AA (4.5:1) on both.
    static constexpr QRgb successMessageColor = PageColors::successGreen;
    static constexpr QRgb failureMessageColor = PageColors::errorRed;

    // Scrolls the first resource card to the top of the view (or as far as the page goes).
    void scrollToFirstResourceCard();
    UpdateCard *updateCard() const { return m_updateCard; }
    HeroSection *heroSection() const { return m_heroSection; }
    PitchSection *pitchSection() const { return m_pitchSection; }
    ParagraphLabel *resourcesHeader() const { return m_resourcesHeader; }
    ResourceCardsSection *resourceCardsSection() const { return m_resourceCardsSection; }
    CallToActionSection *callToActionSection() const { return m_callToActionSection; }
    PrivacySection *privacySection() const { return m_privacySection; }

Q_SIGNALS:
    void languageChanged(Language language);
    // The last section has been made.
    void fullyBuilt();
    // A frame of the page has been drawn.
    void frameDrawn();

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // The contents of blocks 2 to 8, in reading order (home_page_sections.cpp).
    enum class PageSection { updateCard, hero, pitch, resourcesHeader, resourceCards, callToAction, privacy };
    static constexpr int pageSectionCount = int(PageSection::privacy) + 1;

    void start();
    void buildFrame();
    LanguageChip *makeLanguageChip(Language language);
    QWidget *makeSection(PageSection section);
    // Makes the next section in its block; returns that block.
    PageBlock *buildNextSection();
    void scheduleNextSection();
    QString resourcesHeaderText() const;
    void markCurrentLanguage();
    // The page's own texts; the sections set theirs.
    void retranslate();
    // Installs the catalogue of `language` (none for English) in place of the
    // one before, and delivers the toolkit's LanguageChange at once.
    void installTranslator(Language language);
    // Asks for a frame of the page, so that what waits for one runs soon.
    void requestFrame();
    void afterFrame();
    void showProgramDialog();
    void finishChoice(const ChoiceOutcome &outcome);
    void showOutcome(const ProgramSubmissionResult &result);

    ProgramRegistration *m_registration;
    UpdateLink *m_updateLink;
    bool m_mounted = true;
    Language m_language = Language::en;
    DialogState m_dialogState = DialogState::none;
    int m_builtSections = 0;
    bool m_sectionQueued = false;

    IdentityKey m_firstResourceCard;
    ScrollController *m_scrollController = nullptr;
    QScrollArea *m_scrollArea = nullptr;
    QWidget *m_body = nullptr;
    QList<LanguageChip *> m_langChips;
    QList<PageBlock *> m_blocks;
    MessageHost *m_messageHost = nullptr;
    QPointer<ProgramDialog> m_programDialog;
    FrameWatcher *m_frameWatcher = nullptr;
    // One translator per language, loaded at its first use; the installed one.
    std::array<std::unique_ptr<QTranslator>, allLanguages.size()> m_translators;
    QTranslator *m_installedTranslator = nullptr;

    // Page sections.
    UpdateCard *m_updateCard = nullptr;
    HeroSection *m_heroSection = nullptr;
    PitchSection *m_pitchSection = nullptr;
    ParagraphLabel *m_resourcesHeader = nullptr;
    ResourceCardsSection *m_resourceCardsSection = nullptr;
    CallToActionSection *m_callToActionSection = nullptr;
    PrivacySection *m_privacySection = nullptr;
};
