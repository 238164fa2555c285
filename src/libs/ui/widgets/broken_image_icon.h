// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QColor>
#include <QWidget>

// Stands in for a picture that could not be loaded: a framed landscape
// crossed out by a diagonal bar, drawn as vectors in one colour.
class BrokenImageIcon : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BrokenImageIcon)

public:
    BrokenImageIcon(int side, const QColor &color, QWidget *parent = nullptr);
    ~BrokenImageIcon() override;

    QSize sizeHint() const override { return {m_side, m_side}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_side;
    QColor m_color;
};
