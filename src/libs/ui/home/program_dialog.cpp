#include "home/program_dialog.h"

#include "home/page_fonts.h"
#include "home/program_option.h"
#include "home/solvane_home_page.h"
#include "theme/app_theme.h"
#include "widgets/flow_layout.h"
#include "widgets/message_host.h"
#include "widgets/modal_overlay.h"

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
constexpr QRgb errorColor = 0xFFB3261E;

} // namespace

// The dropdown: the open list shows each row's label; the closed field shows
// the selected row's short label when it has one, on one line with an ellipsis,
// or the hint while nothing is selected.
class ProgramComboBox : public QComboBox
{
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
        QPolygonF arrow{{centre.x() - 5, centre.y() - 2.5}, {centre.x() + 5, centre.y() - 2.5}, {centre.x(), centre.y() + 2.5}};
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette().color(QPalette::Text));
        painter.drawPolygon(arrow);
        if (hasFocus()) {
            painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawLine(QPointF(0, height() - 1), QPointF(width(), height() - 1));
        }
    }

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
        , _language(language)
    {
        setText(name);
        setObjectName(QStringLiteral("dialogLanguage_") + languageText(language).mid(9));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus); // a click leaves no focus mark
        setFont(PageFonts::defaultFont(QFont::Bold));
    }

    Language language() const { return _language; }
    void setCurrent(bool current)
    {
        _current = current;
        update();
    }
    QColor textColor() const { return _current ? QColor(Qt::black) : QColor::fromRgba(0xFF9E9E9E); }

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
            // Keyboard focus only: a thin underline, no highlight behind the text.
            const QFontMetrics metrics(font());
            const int textWidth = metrics.horizontalAdvance(text());
            const int y = rect().center().y() + metrics.height() / 2 + 1;
            painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
            painter.drawLine((width() - textWidth) / 2, y, (width() + textWidth) / 2, y);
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
    Language _language;
    bool _current = false;
};

ProgramDialog::ProgramDialog(SolvaneHomePage *page)
    : QDialog(nullptr)
    , _page(page)
    , _overlay(new ModalOverlay(page))
{
    setParent(_overlay, Qt::Widget);
    setObjectName(QStringLiteral("programDialog"));
    setModal(false);
    setAttribute(Qt::WA_StyledBackground, false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(panelPadding, panelPadding, panelPadding, panelPadding);
    layout->setSpacing(0);

    // Title: the language buttons, wrapping and centred, then the question.
    auto *languageRow = new QWidget(this);
    languageRow->setObjectName(QStringLiteral("dialogLanguageRow"));
    auto *flow = new FlowLayout(12, 6, languageRow);
    flow->setLineAlignment(Qt::AlignHCenter);
    const std::array<std::pair<QString, Language>, 4> names{{{QStringLiteral("English"), Language::en},
                                                             {QStringLiteral("Español"), Language::es},
                                                             {QStringLiteral("Português"), Language::pt},
                                                             {QStringLiteral("Français"), Language::fr}}};
    for (const auto &[name, language] : names) {
        DialogLanguageButton *button = langButton(name, language);
        flow->addWidget(button);
        _languageButtons.append(button);
    }
    layout->addWidget(languageRow);
    layout->addSpacing(8);

    _question = new QLabel(this);
    _question->setObjectName(QStringLiteral("programQuestion"));
    _question->setWordWrap(true);
    _question->setFont(PageFonts::font(24));
    layout->addWidget(_question);
    layout->addSpacing(16);

    layout->addWidget(_programDropdownField());
    layout->addSpacing(24);

    // Actions: one text button.
    auto *actions = new QHBoxLayout();
    actions->addStretch(1);
    _saveButton = new QPushButton(this);
    _saveButton->setObjectName(QStringLiteral("programSaveButton"));
    _saveButton->setFlat(true);
    _saveButton->setAutoDefault(true);
    _saveButton->setDefault(true);
    _saveButton->setCursor(Qt::PointingHandCursor);
    _saveButton->setFont(PageFonts::defaultFont(QFont::Medium));
    connect(_saveButton, &QPushButton::clicked, this, [this] { save(); });
    actions->addWidget(_saveButton);
    layout->addLayout(actions);

    setTabOrder(_languageButtons.last(), _dropdown);
    setTabOrder(_dropdown, _saveButton);

    connect(page, &SolvaneHomePage::languageChanged, this, &ProgramDialog::retranslate);
    _overlay->installEventFilter(this);
    _overlay->setPanel(this);
    retranslate();
}

ProgramDialog::~ProgramDialog() = default;

DialogLanguageButton *ProgramDialog::langButton(const QString &name, Language language)
{
    auto *button = new DialogLanguageButton(name, language, this);
    connect(button, &QAbstractButton::clicked, this, [this, language] {
        // Only a different language switches; the page then switches the dialog too.
        if (_page && _page->language() != language)
            _page->setLanguage(language);
    });
    return button;
}

QWidget *ProgramDialog::_programDropdownField()
{
    // The caption, 8 of space, the dropdown in an outlined box, the error line.
    auto *field = new QWidget(this);
    field->setObjectName(QStringLiteral("programField"));
    auto *column = new QVBoxLayout(field);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    _caption = new QLabel(field);
    _caption->setObjectName(QStringLiteral("programFieldCaption"));
    _caption->setFont(PageFonts::defaultFont());
    column->addWidget(_caption);
    column->addSpacing(8);

    _fieldBox = new QWidget(field);
    _fieldBox->setObjectName(QStringLiteral("programFieldBox"));
    _fieldBox->setStyleSheet(QStringLiteral("#programFieldBox { border: 1px solid #D0D0D0; border-radius: 4px; background: transparent; }"));
    _fieldBox->setAttribute(Qt::WA_StyledBackground, true);
    auto *boxLayout = new QHBoxLayout(_fieldBox);
    boxLayout->setContentsMargins(12, 4, 12, 4);
    _dropdown = new ProgramComboBox(_fieldBox);
    _dropdown->setFont(PageFonts::defaultFont());
    boxLayout->addWidget(_dropdown);
    column->addWidget(_fieldBox, 0, Qt::AlignLeft);
    _caption->setBuddy(_dropdown);
    connect(_dropdown, &QComboBox::activated, this, &ProgramDialog::onProgramPicked);

    _errorLine = new QLabel(field);
    _errorLine->setObjectName(QStringLiteral("programFieldError"));
    _errorLine->setFont(PageFonts::font(12));
    QPalette errorPalette = _errorLine->palette();
    errorPalette.setColor(QPalette::WindowText, QColor::fromRgba(errorColor));
    _errorLine->setPalette(errorPalette);
    _errorLine->setContentsMargins(0, 6, 0, 0);
    _errorLine->hide();
    column->addWidget(_errorLine);
    return field;
}

QList<ProgramOption> ProgramDialog::_programOptions() const
{
    return programOptions(_page ? _page->language() : Language::en);
}

void ProgramDialog::_programItems()
{
    // One entry per row, in table order: it carries the value and shows the
    // label; the closed field shows the short label where a row has one.
    const int current = _dropdown->currentIndex();
    const QSignalBlocker blocker(_dropdown);
    _dropdown->clear();
    for (const ProgramOption &option : _programOptions()) {
        _dropdown->addItem(option.label, option.value);
        if (option.shortLabel)
            _dropdown->setItemData(_dropdown->count() - 1, *option.shortLabel, shortLabelRole);
    }
    _dropdown->setCurrentIndex(current);
}

void ProgramDialog::open()
{
    _overlay->show();
    _overlay->raise();
    show();
    updateWidth();
    _overlay->layoutPanel();
    _dropdown->setFocus(Qt::OtherFocusReason);
}

void ProgramDialog::reject()
{
}

void ProgramDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ProgramDialog::retranslate()
{
    if (!_page)
        return;
    const Language language = _page->language();
    for (DialogLanguageButton *button : std::as_const(_languageButtons))
        button->setCurrent(button->language() == language);
    _question->setText(_page->tr(QStringLiteral("What program do you attend?"),
                                 QStringLiteral("¿A qué programa asistes?"),
                                 QStringLiteral("Em qual programa você participa?"),
                                 QStringLiteral("À quel programme participez-vous ?")));
    setAccessibleName(_question->text());
    _caption->setText(_page->tr(QStringLiteral("Velmora program?"),
                                QStringLiteral("¿Programa Velmora?"),
                                QStringLiteral("Programa Velmora?"),
                                QStringLiteral("Programme Velmora ?")));
    _dropdown->setAccessibleName(_caption->text());

    // The rows again in the new language; the selection stays.
    _programItems();
    _dropdown->setPlaceholderText(_page->tr(QStringLiteral("Select a program"),
                                            QStringLiteral("Selecciona un programa"),
                                            QStringLiteral("Selecione um programa"),
                                            QStringLiteral("Sélectionnez un programme")));

    _saveButton->setText(_isSaving ? _page->tr(QStringLiteral("Saving..."),
                                               QStringLiteral("Guardando..."),
                                               QStringLiteral("Salvando..."),
                                               QStringLiteral("Enregistrement..."))
                                   : _page->tr(QStringLiteral("Save"), QStringLiteral("Guardar"), QStringLiteral("Salvar"), QStringLiteral("Enregistrer")));
    _saveButton->setEnabled(!_isSaving);
    _dropdown->update();
    updateGeometry();
    _overlay->layoutPanel();
}

void ProgramDialog::updateWidth()
{
    // The field's box is 90 % of the window's width, within the room the
    // dialog has between the window's edges.
    const int windowWidth = _overlay->width();
    const int room = windowWidth - 2 * ModalOverlay::minSideMargin;
    const int boxWidth = std::min(windowWidth * 9 / 10, room - 2 * panelPadding);
    _fieldBox->setFixedWidth(std::max(0, boxWidth));
    setMaximumWidth(std::max(0, std::min(room, boxWidth + 2 * panelPadding)));
}

bool ProgramDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The window changed size: the field's box follows the window's width.
    if (watched == _overlay && event->type() == QEvent::Resize)
        updateWidth();
    return QDialog::eventFilter(watched, event);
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
    return _dropdown->closedFieldText();
}

void ProgramDialog::onProgramPicked(int index)
{
    const QVariant value = _dropdown->itemData(index, valueRole);
    if (!value.isValid())
        return;
    _selectedProgram = value.toString();
    _dropdown->update();
}

void ProgramDialog::showError(const QString &text)
{
    _errorLine->setText(text);
    _errorLine->setVisible(!text.isEmpty());
    _overlay->layoutPanel();
}

QCoro::Task<> ProgramDialog::save()
{
    if (_isSaving || !_page)
        co_return;
    // Validation runs only here: nothing selected is the one error.
    if (!_selectedProgram) {
        showError(_page->tr(QStringLiteral("Please select an option"),
                            QStringLiteral("Selecciona una opción"),
                            QStringLiteral("Selecione uma opção"),
                            QStringLiteral("Veuillez sélectionner une option")));
        co_return;
    }
    showError(QString());
    _isSaving = true;
    retranslate();

    const QString value = *_selectedProgram;
    QPointer<ProgramDialog> self(this);
    QPointer<SolvaneHomePage> page(_page);
    bool failed = false;
    try {
        co_await page->_submitProgramChoice(value);
    } catch (...) {
        failed = true;
    }
    if (!self || !page || !page->isMounted())
        co_return;
    if (failed) {
        // The choice could not be kept for a later attempt: say so rather than
        // closing silently.
        page->messageHost()->showMessage(page->tr(QStringLiteral("Error: Your choice could not be saved on this computer."),
                                                  QStringLiteral("Error: No se pudo guardar tu elección en este equipo."),
                                                  QStringLiteral("Erro: Não foi possível salvar sua escolha neste computador."),
                                                  QStringLiteral("Erreur : votre choix n’a pas pu être enregistré sur cet ordinateur.")),
                                         QColor::fromRgba(SolvaneHomePage::failureMessageColor));
    }
    self->closeDialog();
}

void ProgramDialog::closeDialog()
{
    if (_closed)
        return;
    _closed = true;
    hide();
    _overlay->hide();
    Q_EMIT closed();
}
