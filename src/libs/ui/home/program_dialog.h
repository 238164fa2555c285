#pragma once

#include "home/program_option.h"
#include "language.h"

#include <QDialog>
#include <QPointer>

#include <optional>

class FlowLayout;
class ModalOverlay;
class ProgramComboBox;
class QLabel;
class QPushButton;
class DialogLanguageButton;

// Asks which program the user attends. Drawn inside `host` (the page) above
// its dimmed content; it cannot be dismissed. Save emits programChosen() and
// shows that it is saving until finishSaving() closes it.
class ProgramDialog : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProgramDialog)

public:
    ProgramDialog(Language language, QWidget *host);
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

    // Marks `language` as the current one among its language buttons; the
    // texts follow the installed translator.
    void setLanguage(Language language);
    Language language() const { return m_language; }
    // The chosen program has been handled: the dialog closes.
    void finishSaving();

Q_SIGNALS:
    // Save with a program selected; the dialog shows that it is saving.
    void programChosen(const QString &program);
    // One of its language buttons asks for another language.
    void languageRequested(Language language);
    void closed();

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    DialogLanguageButton *makeLanguageButton(Language language);
    QWidget *makeProgramField();
    QList<ProgramOption> currentProgramOptions() const;
    void fillProgramDropdown();
    // Sets every text in the language of the installed translator.
    void retranslate();
    void updateWidth();
    void onProgramPicked(int index);
    void save();
    void showError(const QString &text);
    void closeDialog();

    Language m_language;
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
