// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QLayout>
#include <QList>

#include <functional>

// A layout whose placement of its widgets is one function of the width it is
// given. The same function answers "how tall at this width" (without moving
// anything) and places the widgets, so a layout that changes its arrangement
// at some width (a row above it, a column below) is already right in the very
// layout pass that crosses the width: nothing is rebuilt and no second pass
// is needed.
class ArrangedLayout : public QLayout
{
public:
    // Places the widgets inside `area` when `apply` is true, only measures
    // otherwise; returns the height used.
    using Arrangement = std::function<int(const QRect &area, bool apply)>;

    explicit ArrangedLayout(QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(ArrangedLayout)
    ~ArrangedLayout() override;

    void setArrangement(Arrangement arrangement);

    void addItem(QLayoutItem *item) override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    int count() const override;

    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;
    void invalidate() override;

    // Helpers for arrangements.
    // The height `widget` takes at `width`: its height for that width when it
    // has one, else its preferred height.
    static int heightOf(const QWidget *widget, int width);
    // True when `widget` takes part in the layout (it is not hidden).
    static bool isShown(const QWidget *widget);

    // The width the layout reports as its preferred one before it has a geometry.
    static constexpr int preferredWidth = 600;

private:
    QList<QLayoutItem *> m_items;
    Arrangement m_arrangement;
    int m_lastWidth = -1;
    mutable int m_cachedWidth = -1;
    mutable int m_cachedHeight = 0;
};
