// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "theme/page_colors.h"

#include "language.h"

#include <QAbstractButton>

// A language selector at the top of the page: the language's own name in
// bold, black when it is the current language and grey otherwise, with an
// inset of 8 / 4 and rounded hover, press and focus feedback.
class LanguageChip : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LanguageChip)

public:
    LanguageChip(const QString &name, Language language, QWidget *parent = nullptr);
    ~LanguageChip() override;

    static constexpr QRgb currentColor = PageColors::black;
    static constexpr QRgb otherColor = PageColors::inactiveGrey;

    Language language() const { return m_language; }
    void setCurrent(bool current);
    QColor textColor() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    Language m_language;
    bool m_current = false;
};
