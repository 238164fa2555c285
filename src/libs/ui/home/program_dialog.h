// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "home/program_option.h"
#include "language.h"

#include <QWidget>

#include <optional>

class FlowLayout;
class ModalOverlay;
class ProgramComboBox;
class QLabel;
class QPushButton;
class DialogLanguageButton;

// Asks which program the user attends: a panel inside `overlay`, which dims
// the page around it. It has no way to be dismissed: Escape and clicks beside
// it do nothing. Its one answer is programChosen(), from Save with a program
// selected; from then on it shows that it is saving until whoever owns the
// overlay closes it. Screen readers find it as a dialog named by its question.
class ProgramDialog : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProgramDialog)

public:
    ProgramDialog(Language language, ModalOverlay *overlay);
    ~ProgramDialog() override;

    ModalOverlay *overlay() const { return m_overlay; }
    // Shows the overlay and the panel, the focus in the dropdown.
    void open();

    // What the closed dropdown shows: the pick's short label or label, or the
    // hint. Drawn by hand, so no widget holds it: the tests read it here.
    QString closedFieldText() const;

    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }

    // Marks `language` as the current one among its language buttons; the
    // texts follow the installed translator.
    void setLanguage(Language language);

Q_SIGNALS:
    // Save with a program selected; the dialog shows that it is saving.
    void programChosen(const QString &program);
    // One of its language buttons asks for another language.
    void languageRequested(Language language);

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *makeLanguageRow();
    DialogLanguageButton *makeLanguageButton(Language language);
    QWidget *makeProgramField();
    // The dropdown in its outlined box.
    QWidget *makeFieldBox(QWidget *field);
    QPushButton *makeSaveButton();
    void fillProgramDropdown();
    // Sets every text in the language of the installed translator.
    void retranslate();
    void updateWidth();
    void onProgramPicked(int index);
    void save();
    void showError(const QString &text);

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
};
