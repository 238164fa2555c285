// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QWidget>

// Dims the page and holds one centred panel above it. Clicks on the dimmed
// area and the Escape key do nothing, and Tab cycles within the panel, so the
// panel can only be left through its own controls.
class ModalOverlay : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ModalOverlay)

public:
    explicit ModalOverlay(QWidget *parent);
    ~ModalOverlay() override;

    // The panel keeps at least these distances from the overlay's edges.
    static constexpr int minSideMargin = 16;
    static constexpr int minVerticalMargin = 24;

    void setPanel(QWidget *panel);
    void layoutPanel();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The panel's widgets that Tab stops at, in its tab order.
    QList<QWidget *> panelTabChain() const;
    static QList<QWidget *> inTabOrder(const QList<QWidget *> &stops);

    QWidget *m_panel = nullptr;
};
