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
    int doLayout(const QRect &rect, bool apply) const;

    QList<QLayoutItem *> m_items;
    int m_horizontalSpacing;
    int m_verticalSpacing;
    Qt::Alignment m_lineAlignment = Qt::AlignLeft;
};
