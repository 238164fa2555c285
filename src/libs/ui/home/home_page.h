#pragma once

#include "home/home_page_options.h"
#include "home/program_dialog.h"
#include "language.h"

#include <QCoro/QCoroTask>

#include <QColor>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class CallToActionSection;
class HeroSection;
class LanguageChip;
class MessageHost;
class PageBlock;
class ParagraphLabel;
class PitchSection;
class PrivacySection;
class ProgramRegistration;
struct ProgramSubmissionResult;
class QScrollArea;
class ResourceCardsSection;
class ScrollController;
class UpdateCard;

// Names a widget on the page so that it can be found again, e.g. to scroll to it.
struct IdentityKey {
    QPointer<QWidget> widget;
};

// The application's one page: a vertically scrolling column of blocks, the
// interface language and the shared link opener. It presents the program
// registration (ProgramRegistration, in the core): the dialog when it asks,
// a message for each outcome it tells.
//
// The page is mounted from its construction until its end step, which runs
// when the window closes (or at the latest when the page is destroyed). Every
// operation that touches the page after a wait checks that it is still mounted.
class HomePage : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HomePage)

public:
    explicit HomePage(HomePageOptions options = {}, QWidget *parent = nullptr);
    ~HomePage() override;

    // Interface language and the text rule.
    Language language() const { return m_language; }
    void setLanguage(Language language);
    QString tr(const QString &en, const QString &es, const QString &pt, const QString &fr) const;
    QString tr(const LocalizedText &text) const { return text.in(m_language); }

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
    void requestProgramDialog();
    void scheduleProgramDialog();
    QCoro::Task<> showProgramDialog();
    QCoro::Task<> submitProgramChoice(QString program);
    QCoro::Task<> resendPendingPrograms();

    bool isProgramDialogPending() const { return m_pendingProgramDialog; }
    bool isProgramDialogVisible() const { return m_programDialogVisible; }
    bool isSubmittingProgram() const;
    ProgramDialog *programDialog() const { return m_programDialog; }

    // Backgrounds of the outcome messages: white text meets WCAG AA (4.5:1) on both.
    static constexpr QRgb successMessageColor = 0xFF1B5E20;
    static constexpr QRgb failureMessageColor = 0xFFB3261E;

    // Runs `step` once, right after the next frame of the page has been drawn.
    void addPostFrameCallback(std::function<void()> step);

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
    // A frame of the page has been drawn.
    void frameDrawn();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void start();
    void buildFrame();
    LanguageChip *makeLanguageChip(const QString &name, Language language);
    // The contents of blocks 2 to 8 (home_page_sections.cpp).
    void buildSections();
    void retranslateSections();
    PageBlock *block(const QString &objectName) const;
    void retranslate();
    void rebuild();
    void runAfterFrameStep();
    void setFlags(std::optional<bool> pendingDialog, std::optional<bool> dialogVisible);
    void showOutcome(const ProgramSubmissionResult &result);

    HomePageOptions m_options;
    bool m_mounted = true;

    // Page state, in the order of declaration of the page's model.
    IdentityKey m_firstResourceCard;
    ScrollController *m_scrollController = nullptr;
    bool m_pendingProgramDialog = false;
    bool m_programDialogVisible = false;
    ProgramRegistration *m_registration = nullptr;
    Language m_language = Language::en;

    QList<std::function<void()>> m_postFrameCallbacks;

    QScrollArea *m_scrollArea = nullptr;
    QWidget *m_body = nullptr;
    QList<LanguageChip *> m_langChips;
    QList<PageBlock *> m_blocks;
    MessageHost *m_messageHost = nullptr;
    QWidget *m_frameProbe = nullptr;
    QPointer<ProgramDialog> m_programDialog;

    // Page sections.
    UpdateCard *m_updateCard = nullptr;
    HeroSection *m_heroSection = nullptr;
    PitchSection *m_pitchSection = nullptr;
    ParagraphLabel *m_resourcesHeader = nullptr;
    ResourceCardsSection *m_resourceCardsSection = nullptr;
    CallToActionSection *m_callToActionSection = nullptr;
    PrivacySection *m_privacySection = nullptr;
};
