// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "home/program_dialog.h"
#include "theme/page_colors.h"

#include "home/page_fonts.h"
#include "home/program_option.h"
#include "theme/app_theme.h"
#include "widgets/flow_layout.h"
#include "widgets/message_host.h"
#include "widgets/modal_overlay.h"
#include "widgets/role_accessible.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int panelPadding = 24;
constexpr int panelRadius = 28;
constexpr int valueRole = Qt::UserRole;
constexpr int shortLabelRole = Qt::UserRole + 1;
constexpr QRgb errorColor = PageColors::errorRed;

} // namespace

// The dropdown: the open list shows each row's label; the closed field shows
// the selected row's short label when it has one, on one line with an ellipsis,
// or the hint while nothing is selected.
class ProgramComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit ProgramComboBox(QWidget *parent)
        : QComboBox(parent)
    {
        setObjectName(QStringLiteral("programDropdown"));
        setFrame(false);
        // The outlined box around it is the field's only frame.
        setStyleSheet(QStringLiteral("QComboBox { border: none; background: transparent; padding: 10px 0px; }"
                                     "QComboBox::drop-down { border: none; width: 24px; }"));
        setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        setMinimumContentsLength(8);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFocusPolicy(Qt::StrongFocus);
    }

    // The open list shows its items in the field's font.
    void changeEvent(QEvent *event) override
    {
        QComboBox::changeEvent(event);
        if (event->type() == QEvent::FontChange)
            view()->setFont(font());
    }

    QString closedFieldText() const
    {
        if (currentIndex() < 0)
            return placeholderText();
        const QVariant shortLabel = itemData(currentIndex(), shortLabelRole);
        return shortLabel.isValid() ? shortLabel.toString() : itemText(currentIndex());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Drawn here rather than by the style: the outlined box around the
        // dropdown is its only frame, and the closed field shows the short label.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRect arrowArea(width() - arrowWidth, 0, arrowWidth, height());
        const QRect textRect = rect().adjusted(0, 0, -arrowWidth - 4, 0);
        const QString text = fontMetrics().elidedText(closedFieldText(), Qt::ElideRight, textRect.width());
        painter.setPen(palette().color(currentIndex() < 0 ? QPalette::PlaceholderText : QPalette::Text));
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);

        const QPointF centre = QRectF(arrowArea).center();
        QPolygonF arrow{
            {centre.x() - 5, centre.y() - 2.5}, {centre.x() + 5, centre.y() - 2.5}, {centre.x(), centre.y() + 2.5}};
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette().color(QPalette::Text));
        painter.drawPolygon(arrow);
    }

    // The outlined box around the field shows its focus.
    void focusInEvent(QFocusEvent *event) override
    {
        QComboBox::focusInEvent(event);
        Q_EMIT focusChanged(true);
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        QComboBox::focusOutEvent(event);
        Q_EMIT focusChanged(false);
    }

Q_SIGNALS:
    // NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name): moc names the parameters of its definition
    void focusChanged(bool focused);

private:
    static constexpr int arrowWidth = 24;
};

// A language button of the dialog: bold text, black for the current language
// and grey for the others, without hover or press highlight.
class DialogLanguageButton : public QAbstractButton
{
public:
    DialogLanguageButton(const QString &name, Language language, QWidget *parent)
        : QAbstractButton(parent)
        , m_language(language)
    {
        setText(name);
        setObjectName(QStringLiteral("dialogLanguage_") + languageCode(language));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus); // a click leaves no focus mark
        setFont(PageFonts::defaultFont(QFont::Bold));
    }

    Language language() const { return m_language; }
    void setCurrent(bool current)
    {
        m_current = current;
        update();
    }
    QColor textColor() const { return m_current ? QColor(Qt::black) : QColor::fromRgba(PageColors::inactiveGrey); }

    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        return {metrics.horizontalAdvance(text()) + 16, metrics.height() + 16};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(textColor());
        painter.drawText(rect(), Qt::AlignCenter, text());
        if (hasFocus()) {
            // Keyboard focus only: a ring of 2 px around the word, no
            // highlight behind the text.
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(QColor::fromRgba(PageColors::focusRing), 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
        }
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            click();
            return;
        }
        QAbstractButton::keyPressEvent(event);
    }

private:
    Language m_language;
    bool m_current = false;
};

ProgramDialog::ProgramDialog(Language language, ModalOverlay *overlay)
    : QWidget(overlay)
    , m_language(language)
    , m_overlay(overlay)
{
    setObjectName(QStringLiteral("programDialog"));
    RoleAccessible::setRole(this, QAccessible::Dialog);

    // Title (the language buttons, then the question), the field, Save.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(panelPadding, panelPadding, panelPadding, panelPadding);
    layout->setSpacing(0);
    layout->addWidget(makeLanguageRow());
    layout->addSpacing(8);
    m_question = new QLabel(this);
    m_question->setObjectName(QStringLiteral("programQuestion"));
    m_question->setWordWrap(true);
    m_question->setFont(PageFonts::font(24));
    layout->addWidget(m_question);
    layout->addSpacing(16);
    layout->addWidget(makeProgramField());
    layout->addSpacing(24);
    auto *actions = new QHBoxLayout();
    actions->addStretch(1);
    actions->addWidget(makeSaveButton());
    layout->addLayout(actions);

    setTabOrder(m_languageButtons.last(), m_dropdown);
    setTabOrder(m_dropdown, m_saveButton);

    m_overlay->installEventFilter(this);
    m_overlay->setPanel(this);
    setLanguage(m_language);
    retranslate();
}

ProgramDialog::~ProgramDialog() = default;

QWidget *ProgramDialog::makeLanguageRow()
{
    // Wrapping, each line centred.
    auto *row = new QWidget(this);
    row->setObjectName(QStringLiteral("dialogLanguageRow"));
    auto *flow = new FlowLayout(12, 6, row);
    flow->setLineAlignment(Qt::AlignHCenter);
    for (const Language language : allLanguages) {
        DialogLanguageButton *button = makeLanguageButton(language);
        flow->addWidget(button);
        m_languageButtons.append(button);
    }
    return row;
}

QPushButton *ProgramDialog::makeSaveButton()
{
    m_saveButton = new QPushButton(this);
    m_saveButton->setObjectName(QStringLiteral("programSaveButton"));
    m_saveButton->setFlat(true);
    m_saveButton->setCursor(Qt::PointingHandCursor);
    m_saveButton->setFont(PageFonts::defaultFont(QFont::Medium));
    // A text button; the keyboard's focus puts a ring of 2 px around it.
    m_saveButton->setStyleSheet(
        QStringLiteral(
            "QPushButton { border: 2px solid transparent; border-radius: 4px; padding: 8px 12px; outline: none;"
            " background: transparent; color: %1; }"
            "QPushButton:disabled { color: %2; }"
            "QPushButton:focus { border-color: %3; }")
            .arg(palette().color(QPalette::ButtonText).name(),
                 palette().color(QPalette::Disabled, QPalette::ButtonText).name(QColor::HexArgb),
                 QColor::fromRgba(PageColors::focusRing).name()));
    connect(m_saveButton, &QPushButton::clicked, this, [this] { save(); });
    return m_saveButton;
}

DialogLanguageButton *ProgramDialog::makeLanguageButton(Language language)
{
    auto *button = new DialogLanguageButton(languageName(language), language, this);
    connect(button, &QAbstractButton::clicked, this, [this, language] {
        // Only a different language switches; the page then switches the dialog too.
        if (m_language != language)
            Q_EMIT languageRequested(language);
    });
    return button;
}

QWidget *ProgramDialog::makeProgramField()
{
    // The caption, 8 of space, the dropdown in an outlined box, the error line.
    auto *field = new QWidget(this);
    field->setObjectName(QStringLiteral("programField"));
    auto *column = new QVBoxLayout(field);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_caption = new QLabel(field);
    m_caption->setObjectName(QStringLiteral("programFieldCaption"));
    m_caption->setFont(PageFonts::defaultFont());
    column->addWidget(m_caption);
    column->addSpacing(8);
    column->addWidget(makeFieldBox(field), 0, Qt::AlignLeft);
    m_caption->setBuddy(m_dropdown);

    m_errorLine = new QLabel(field);
    m_errorLine->setObjectName(QStringLiteral("programFieldError"));
    m_errorLine->setFont(PageFonts::font(12));
    QPalette errorPalette = m_errorLine->palette();
    errorPalette.setColor(QPalette::WindowText, QColor::fromRgba(errorColor));
    m_errorLine->setPalette(errorPalette);
    m_errorLine->setContentsMargins(0, 6, 0, 0);
    m_errorLine->hide();
    column->addWidget(m_errorLine);
    return field;
}

QWidget *ProgramDialog::makeFieldBox(QWidget *field)
{
    m_fieldBox = new QWidget(field);
    m_fieldBox->setObjectName(QStringLiteral("programFieldBox"));
    // A grey line of 1 px; while the dropdown has the focus, one of 2 px in
    // the focus colour (the padding keeps the content in place).
    const auto outline = [this](bool focused) {
        m_fieldBox->setStyleSheet(
            focused ? QStringLiteral("#programFieldBox { border: 2px solid %1; padding: 0px; border-radius: 4px;"
                                     " background: transparent; }")
                          .arg(QColor::fromRgba(PageColors::focusRing).name())
                    : QStringLiteral("#programFieldBox { border: 1px solid %1; padding: 1px; border-radius: 4px;"
                                     " background: transparent; }")
                          .arg(QColor::fromRgba(PageColors::fieldBorderGrey).name()));
    };
    outline(false);
    m_fieldBox->setAttribute(Qt::WA_StyledBackground, true);
    auto *boxLayout = new QHBoxLayout(m_fieldBox);
    boxLayout->setContentsMargins(12, 4, 12, 4);
    m_dropdown = new ProgramComboBox(m_fieldBox);
    m_dropdown->setFont(PageFonts::defaultFont());
    connect(m_dropdown, &ProgramComboBox::focusChanged, this, outline);
    connect(m_dropdown, &QComboBox::activated, this, &ProgramDialog::onProgramPicked);
    boxLayout->addWidget(m_dropdown);
    return m_fieldBox;
}

void ProgramDialog::fillProgramDropdown()
{
    // One entry per row, in table order: it carries the value and shows the
    // label; the closed field shows the short label where a row has one.
    const int current = m_dropdown->currentIndex();
    const QSignalBlocker blocker(m_dropdown);
    m_dropdown->clear();
    for (const ProgramOption &option : programOptions()) {
        m_dropdown->addItem(option.label, option.value);
        if (option.shortLabel)
            m_dropdown->setItemData(m_dropdown->count() - 1, *option.shortLabel, shortLabelRole);
    }
    m_dropdown->setCurrentIndex(current);
}

void ProgramDialog::open()
{
    m_overlay->show();
    m_overlay->raise();
    show();
    updateWidth();
    m_overlay->layoutPanel();
    m_dropdown->setFocus(Qt::OtherFocusReason);
}

void ProgramDialog::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter saves from wherever the focus is in the panel (the closed
        // dropdown and Save pass it on; a language button takes it itself).
        save();
        return;
    case Qt::Key_Escape:
        // Nothing dismisses the panel.
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void ProgramDialog::setLanguage(Language language)
{
    m_language = language;
    for (DialogLanguageButton *button : std::as_const(m_languageButtons))
        button->setCurrent(button->language() == language);
}

void ProgramDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void ProgramDialog::retranslate()
{
    m_question->setText(tr("What program do you attend?"));
    setAccessibleName(m_question->text());
    m_caption->setText(tr("Velmora program?"));
    m_dropdown->setAccessibleName(m_caption->text());

    // The rows again in the new language; the selection stays.
    fillProgramDropdown();
    m_dropdown->setPlaceholderText(tr("Select a program"));

    //: The Save button's text while the choice is being sent.
    const QString saving = tr("Saving...");
    m_saveButton->setText(m_isSaving ? saving : tr("Save"));
    m_saveButton->setEnabled(!m_isSaving);
    m_dropdown->update();
    updateGeometry();
    m_overlay->layoutPanel();
}

void ProgramDialog::updateWidth()
{
    // The field's box is 90 % of the window's width, within the room the
    // dialog has between the window's edges.
    const int windowWidth = m_overlay->width();
    const int room = windowWidth - 2 * ModalOverlay::minSideMargin;
    const int boxWidth = std::min(windowWidth * 9 / 10, room - 2 * panelPadding);
    m_fieldBox->setFixedWidth(std::max(0, boxWidth));
    setMaximumWidth(std::max(0, std::min(room, boxWidth + 2 * panelPadding)));
}

bool ProgramDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The window changed size: the field's box follows the window's width.
    if (watched == m_overlay && event->type() == QEvent::Resize)
        updateWidth();
    return QWidget::eventFilter(watched, event);
}

int ProgramDialog::heightForWidth(int width) const
{
    return layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width) : layout()->totalSizeHint().height();
}

void ProgramDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(AppTheme::light().scheme().surfaceContainerHigh));
    painter.drawRoundedRect(QRectF(rect()), panelRadius, panelRadius);
}

QString ProgramDialog::closedFieldText() const
{
    return m_dropdown->closedFieldText();
}

void ProgramDialog::onProgramPicked(int index)
{
    const QVariant value = m_dropdown->itemData(index, valueRole);
    if (!value.isValid())
        return;
    m_selectedProgram = value.toString();
    m_dropdown->update();
}

void ProgramDialog::showError(const QString &text)
{
    m_errorLine->setText(text);
    m_errorLine->setVisible(!text.isEmpty());
    m_overlay->layoutPanel();
}

void ProgramDialog::save()
{
    if (m_isSaving)
        return;
    // Validation runs only here: nothing selected is the one error.
    if (!m_selectedProgram) {
        showError(tr("Please select an option"));
        return;
    }
    showError(QString());
    m_isSaving = true;
    retranslate();
    Q_EMIT programChosen(*m_selectedProgram);
}

#include "program_dialog.moc"
