// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QColor>
#include <QMargins>
#include <QWidget>

#include <optional>

class QVBoxLayout;

// One block of the page's column: the page's full width, an optional
// background and an inner margin around what it holds (one section).
class PageBlock : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageBlock)

public:
    PageBlock(const QString &objectName, std::optional<QColor> background, const QMargins &innerMargin,
              QWidget *parent = nullptr);
    ~PageBlock() override;

    QVBoxLayout *contentLayout() const { return m_layout; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<QColor> m_background;
    QVBoxLayout *m_layout;
};
