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
class SolvaneHomePage : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SolvaneHomePage)

public:
    explicit SolvaneHomePage(HomePageOptions options = {}, QWidget *parent = nullptr);
    ~SolvaneHomePage() override;

    // Interface language and the text rule.
    Language language() const { return _language; }
    void setLanguage(Language language);
    QString tr(const QString &en, const QString &es, const QString &pt, const QString &fr) const;
    QString tr(const LocalizedText &text) const { return text.in(_language); }

    bool isMounted() const { return _mounted; }
    // The end step: releases the scroll controller and settles the
    // registration (an unconfirmed choice is queued before this returns).
    void end();

    MessageHost *messageHost() const { return _messageHost; }
    ScrollController *scrollController() const { return _scrollController; }
    QScrollArea *scrollArea() const { return _scrollArea; }
    const IdentityKey &time8Key() const { return _time8Key; }

    // Opens a link in the system's default handler; reports a failure in a
    // transient message while the page is mounted.
    QCoro::Task<> _launchUrl(QString url);

    // Program registration: the page asks (the dialog) and tells (messages);
    // ProgramRegistration does the rest.
    ProgramRegistration *registration() const { return _registration; }
    void _queueProgramFormDialog();
    void _scheduleProgramDialog();
    QCoro::Task<> _showProgramFormDialog();
    QCoro::Task<> _submitProgramChoice(QString program);
    QCoro::Task<> _retryPendingProgramSubmissions();

    bool isProgramDialogPending() const { return _pendingProgramDialog; }
    bool isProgramDialogVisible() const { return _programDialogVisible; }
    bool isSubmittingProgram() const;
    ProgramDialog *programDialog() const { return _programDialog; }

    // Backgrounds of the outcome messages: white text meets WCAG AA (4.5:1) on both.
    static constexpr QRgb successMessageColor = 0xFF1B5E20;
    static constexpr QRgb failureMessageColor = 0xFFB3261E;

    // Runs `step` once, right after the next frame of the page has been drawn.
    void addPostFrameCallback(std::function<void()> step);

    // Scrolls the first resource card to the top of the view (or as far as the page goes).
    void _scrollToTime8Box();
    UpdateCard *updateCard() const { return _updateCard; }
    HeroSection *heroSection() const { return _heroSection; }
    PitchSection *pitchSection() const { return _pitchSection; }
    ParagraphLabel *resourcesHeader() const { return _resourcesHeader; }
    ResourceCardsSection *resourceCardsSection() const { return _resourceCardsSection; }
    CallToActionSection *callToActionSection() const { return _callToActionSection; }
    PrivacySection *privacySection() const { return _privacySection; }

Q_SIGNALS:
    void languageChanged(Language language);
    // A frame of the page has been drawn.
    void frameDrawn();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void start();
    void buildFrame();
    LanguageChip *_langChip(const QString &name, Language language);
    // The contents of blocks 2 to 8 (solvane_home_page_sections.cpp).
    void buildSections();
    void retranslateSections();
    PageBlock *block(const QString &objectName) const;
    void retranslate();
    void rebuild();
    void runAfterFrameStep();
    void setFlags(std::optional<bool> pendingDialog, std::optional<bool> dialogVisible);
    void showOutcome(const ProgramSubmissionResult &result);

    HomePageOptions _options;
    bool _mounted = true;

    // Page state, in the order of declaration of the page's model.
    IdentityKey _time8Key;
    ScrollController *_scrollController = nullptr;
    bool _pendingProgramDialog = false;
    bool _programDialogVisible = false;
    ProgramRegistration *_registration = nullptr;
    Language _language = Language::en;

    QList<std::function<void()>> _postFrameCallbacks;

    QScrollArea *_scrollArea = nullptr;
    QWidget *_body = nullptr;
    QList<LanguageChip *> _langChips;
    QList<PageBlock *> _blocks;
    MessageHost *_messageHost = nullptr;
    QWidget *_frameProbe = nullptr;
    QPointer<ProgramDialog> _programDialog;

    // Page sections.
    UpdateCard *_updateCard = nullptr;
    HeroSection *_heroSection = nullptr;
    PitchSection *_pitchSection = nullptr;
    ParagraphLabel *_resourcesHeader = nullptr;
    ResourceCardsSection *_resourceCardsSection = nullptr;
    CallToActionSection *_callToActionSection = nullptr;
    PrivacySection *_privacySection = nullptr;
};
