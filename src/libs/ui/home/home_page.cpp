// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "home/home_page.h"

#include "theme/page_colors.h"
#include "widgets/focus_frame.h"

#include "home/program_dialog.h"
#include "home/update_card.h"
#include "platform/link_safety.h"
#include "registration/choice_outcome.h"
#include "widgets/flow_layout.h"
#include "widgets/frame_watcher.h"
#include "widgets/language_chip.h"
#include "widgets/message_host.h"
#include "widgets/modal_overlay.h"
#include "widgets/page_block.h"
#include "widgets/paragraph_label.h"
#include "widgets/scroll_controller.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

HomePage::HomePage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("solvaneHomePage"));
    makeView();
    QVBoxLayout *column = makeColumn();
    column->addWidget(makeLanguageBlock());
    makeContentBlocks(column);
    column->addStretch(1);
    m_scrollArea->setWidget(m_column);
    // Scrolling reaches the sections still to be made: they are made at once.
    connect(m_scrollArea->verticalScrollBar(), &QAbstractSlider::valueChanged, this, &HomePage::finishBuilding);

    m_scrollController = new ScrollController(m_scrollArea, this);
    m_messageHost = new MessageHost(this);
    m_frameWatcher = new FrameWatcher(this);
    connect(m_frameWatcher, &FrameWatcher::frameDrawn, this, &HomePage::afterFrame);
    markCurrentLanguage();
    retranslate();
}

HomePage::~HomePage()
{
    end();
}

void HomePage::makeView()
{
    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setObjectName(QStringLiteral("pageView"));
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Always on, so that a relayout measures the page at one width: shown as
    // needed, the bar would have the view measure it with and without the bar,
    // laying every text out twice. The bar is drawn over the page and fades
    // out while idle (see AppTheme), so the page looks the same either way.
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The bar joins after the first frame (afterFrame), which it would only
    // flash over and slow down. Hidden, it still holds the view's position and range.
    m_scrollArea->verticalScrollBar()->hide();
    // The keys scroll the page while the view has the focus; the view draws
    // no focus of its own.
    new FocusFrame(m_scrollArea);
}

QVBoxLayout *HomePage::makeColumn()
{
    m_column = new QWidget();
    m_column->setObjectName(QStringLiteral("pageColumn"));
    m_column->setAutoFillBackground(true);
    QPalette columnPalette = m_column->palette();
    columnPalette.setColor(QPalette::Window, Qt::white);
    m_column->setPalette(columnPalette);
    auto *column = new QVBoxLayout(m_column);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

PageBlock *HomePage::makeLanguageBlock()
{
    // Top right, 50 from the top and 16 from the right.
    auto *block = new PageBlock(QStringLiteral("languageBlock"), std::nullopt, QMargins(0, 50, 16, 0), m_column);
    // One line at the right edge; on a very narrow window (a 320 px screen)
    // the selectors wrap, right-aligned, rather than run off the page.
    auto *row = new QWidget(block);
    row->setObjectName(QStringLiteral("languageSelectors"));
    auto *selectors = new FlowLayout(0, 0, row);
    selectors->setLineAlignment(Qt::AlignRight);
    for (const Language language : allLanguages) {
        LanguageChip *chip = makeLanguageChip(language);
        selectors->addWidget(chip);
        m_langChips.append(chip);
    }
    block->contentLayout()->addWidget(row);
    m_blocks.append(block);
    return block;
}

void HomePage::makeContentBlocks(QVBoxLayout *column)
{
    // In the order of PageSection, each with its background and inner margin.
    const QColor orange = QColor::fromRgba(PageColors::brandOrange);
    const QColor navy = QColor::fromRgba(PageColors::navy);
    struct BlockStyle {
        const char *name;
        std::optional<QColor> background;
        QMargins margin;
    };
    const std::array<BlockStyle, pageSectionCount> styles{{
        {"updateBlock", std::nullopt, QMargins(0, 0, 0, 0)},
        {"heroBlock", orange, QMargins(20, 50, 20, 50)},
        {"pitchBlock", std::nullopt, QMargins(20, 40, 20, 40)},
        {"resourcesHeaderBlock", orange, QMargins(20, 50, 20, 50)},
        {"resourceCardsBlock", std::nullopt, QMargins(20, 40, 20, 40)},
        {"callToActionBlock", navy, QMargins(20, 40, 20, 40)},
        {"privacyBlock", navy, QMargins(0, 20, 0, 20)},
    }};
    for (const BlockStyle &style : styles) {
        auto *block = new PageBlock(QString::fromLatin1(style.name), style.background, style.margin, m_column);
        column->addWidget(block);
        m_blocks.append(block);
    }
}

LanguageChip *HomePage::makeLanguageChip(Language language)
{
    auto *chip = new LanguageChip(languageName(language), language);
    chip->setObjectName(QStringLiteral("langChip_") + languageCode(language));
    // No comparison with the current language: a tap always switches (and redraws).
    connect(chip, &QAbstractButton::clicked, this, [this, language] { Q_EMIT languageRequested(language); });
    return chip;
}

void HomePage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_scrollArea->setGeometry(rect());
    if (m_programDialog)
        m_programDialog->overlay()->setGeometry(rect());
}

void HomePage::end()
{
    if (m_ended)
        return;
    m_ended = true;
    m_scrollController->release();
    Q_EMIT ended();
}

void HomePage::showLanguage(Language language)
{
    // No comparison first: choosing the current language simply redraws.
    m_language = language;
    markCurrentLanguage();
    if (m_programDialog)
        m_programDialog->setLanguage(language);
    update();
}

void HomePage::markCurrentLanguage()
{
    for (LanguageChip *chip : std::as_const(m_langChips))
        chip->setCurrent(chip->language() == m_language);
}

void HomePage::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void HomePage::retranslate()
{
    if (m_resourcesHeader)
        m_resourcesHeader->setPlainParagraph(resourcesHeaderText());
}

QString HomePage::resourcesHeaderText() const
{
    return tr("Get started or improve your coding with these resources:");
}

void HomePage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_frameWatcher->watch(this);
}

bool HomePage::focusNextPrevChild(bool next)
{
    // Tab moves on from a widget of the page: the stops after it must exist.
    finishBuilding();
    return QWidget::focusNextPrevChild(next);
}

void HomePage::afterFrame()
{
    m_scrollArea->verticalScrollBar()->show();
    Q_EMIT frameDrawn();
    // The program dialog comes first; the rest of the page after its frame.
    if (m_dialogState == DialogState::requested)
        showProgramDialog();
    else
        scheduleNextSection();
}

void HomePage::showUpdateLink(const QString &link)
{
    m_updateLink = link;
    if (m_updateCard)
        m_updateCard->setLink(link);
}

void HomePage::showLinkFailure(const QString &link)
{
    // Never the link's hidden characters: they could make the message say
    // another address than the one that failed.
    if (!m_ended)
        m_messageHost->showMessage(tr("Could not open link: ") + LinkSafety::shownText(link.trimmed()));
}

void HomePage::askForProgram()
{
    if (m_ended || m_dialogState != DialogState::none)
        return;
    m_dialogState = DialogState::requested;
    // The dialog shows right after the next frame: one is asked for.
    update();
}

void HomePage::showProgramDialog()
{
    if (m_ended)
        return;
    m_dialogState = DialogState::visible;
    auto *overlay = new ModalOverlay(this);
    auto *dialog = new ProgramDialog(m_language, overlay);
    m_programDialog = dialog;
    connect(dialog, &ProgramDialog::languageRequested, this, &HomePage::languageRequested);
    connect(dialog, &ProgramDialog::programChosen, this, &HomePage::programChosen);
    overlay->setGeometry(rect());
    QWidget *focused = window()->focusWidget();
    m_focusBeforeDialog = m_scrollArea->isAncestorOf(focused) || focused == m_scrollArea ? focused : nullptr;
    dialog->open();
    // The page behind the dialog is inert until it closes: neither keys nor
    // the mouse reach it, and assistive tools find it not enabled, so that
    // none of its controls can be operated past the dialog. Disabled as a
    // whole, it keeps each widget's own state: one disabled for a reason of
    // its own stays so when the page is enabled again.
    m_scrollArea->setEnabled(false);
    m_messageHost->raise();
    update();
}

void HomePage::closeProgramDialog()
{
    if (!m_programDialog)
        return;
    ModalOverlay *overlay = m_programDialog->overlay();
    m_programDialog = nullptr;
    m_scrollArea->setEnabled(true);
    // Back where it was before the dialog, or to the page's view, which the
    // keys scroll: hidden with the dialog, the focus would stay inside it.
    QWidget *focusTarget = m_focusBeforeDialog && m_focusBeforeDialog->isVisible() && m_focusBeforeDialog->isEnabled()
        ? m_focusBeforeDialog.data()
        : m_scrollArea;
    focusTarget->setFocus(Qt::OtherFocusReason);
    overlay->hide();
    overlay->deleteLater();
    m_dialogState = DialogState::none;
    update();
}

void HomePage::showChoiceOutcome(const ChoiceOutcome &outcome)
{
    // A choice not taken was neither sent nor stored: there is nothing to tell.
    if (m_ended || outcome.fate == ChoiceOutcome::Fate::notTaken)
        return;
    showSubmissionResult(outcome.result);
    if (!outcome.stored) {
        // The choice is not on this computer's disk: say so even after a
        // delivery, as the next start would ask again.
        m_messageHost->showMessage(tr("Error: Your choice could not be saved on this computer."),
                                   QColor::fromRgba(failureMessageColor));
    }
    closeProgramDialog();
}

void HomePage::showResendFailure(const ProgramSubmissionResult &result)
{
    if (!m_ended)
        showSubmissionResult(result);
}

void HomePage::showSubmissionResult(const ProgramSubmissionResult &result)
{
    const QColor success = QColor::fromRgba(successMessageColor);
    const QColor failure = QColor::fromRgba(failureMessageColor);
    switch (result.status) {
    case ProgramSubmissionStatus::success:
        m_messageHost->showMessage(tr("Data sent successfully"), success);
        return;
    case ProgramSubmissionStatus::timeout:
        m_messageHost->showMessage(tr("Error: Request timed out. We will retry automatically later."), failure);
        return;
    case ProgramSubmissionStatus::networkError:
        m_messageHost->showMessage(tr("Error: Could not connect to server. We will retry automatically later."),
                                   failure);
        return;
    case ProgramSubmissionStatus::serverError:
        m_messageHost->showMessage(tr("Error sending data. Server responded with status code: ")
                                       + QString::number(result.statusCode.value_or(0)),
                                   failure);
        return;
    }
}
