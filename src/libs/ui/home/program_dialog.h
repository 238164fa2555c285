#pragma once

#include "home/program_option.h"
#include "language.h"

#include <QCoro/QCoroTask>

#include <QDialog>
#include <QPointer>

#include <optional>

class FlowLayout;
class ModalOverlay;
class ProgramComboBox;
class QLabel;
class QPushButton;
class HomePage;
class DialogLanguageButton;

// Asks which program the user attends. Drawn inside the window above the
// dimmed page; it cannot be dismissed and closes only after Save has run the
// page's submission of the choice.
class ProgramDialog : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProgramDialog)

public:
    explicit ProgramDialog(HomePage *page);
    ~ProgramDialog() override;

    ModalOverlay *overlay() const { return m_overlay; }
    void open() override;

    std::optional<QString> selectedProgram() const { return m_selectedProgram; }
    // What the closed dropdown shows: the pick's short label or label, or the hint.
    QString closedFieldText() const;
    bool isSaving() const { return m_isSaving; }

    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }

    // The dialog never goes away by itself: Escape and close requests do nothing.
    void reject() override;

Q_SIGNALS:
    void closed();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    DialogLanguageButton *langButton(const QString &name, Language language);
    QWidget *makeProgramField();
    QList<ProgramOption> currentProgramOptions() const;
    void fillProgramDropdown();
    void retranslate();
    void updateWidth();
    void onProgramPicked(int index);
    QCoro::Task<> save();
    void showError(const QString &text);
    void closeDialog();

    QPointer<HomePage> m_page;
    ModalOverlay *m_overlay;
    QList<DialogLanguageButton *> m_languageButtons;
    QLabel *m_question;
    QLabel *m_caption;
    QWidget *m_fieldBox;
    ProgramComboBox *m_dropdown;
    QLabel *m_errorLine;
    QPushButton *m_saveButton;

    std::optional<QString> m_selectedProgram;
    bool m_isSaving = false;
    bool m_closed = false;
};
