// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QLayout>
#include <QList>

// Lays its items out in lines, wrapping to a new line when the next item does
// not fit, with fixed gaps between items and between lines. Each line is
// aligned by the layout's horizontal alignment (left, centre or right).
class FlowLayout : public QLayout
{
public:
    FlowLayout(int horizontalSpacing, int verticalSpacing, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(FlowLayout)
    ~FlowLayout() override;

    void addItem(QLayoutItem *item) override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    int count() const override;

    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;

    void setLineAlignment(Qt::Alignment alignment);

private:
    struct Line {
        QList<std::pair<QLayoutItem *, QSize>> items;
        int width = 0;
        int height = 0;
    };
    // The shown items in lines no wider than `width`, each with its size.
    QList<Line> wrap(int width) const;
    // Where a line `lineWidth` wide starts in `area`, by the line alignment.
    int lineStart(const QRect &area, int lineWidth) const;
    void place(const Line &line, int x, int y) const;
    // Places the items inside `rect` when `apply` is true, only measures
    // otherwise; returns the height used.
    int arrange(const QRect &rect, bool apply) const;

    QList<QLayoutItem *> m_items;
    int m_horizontalSpacing;
    int m_verticalSpacing;
    Qt::Alignment m_lineAlignment = Qt::AlignLeft;
};
