// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QAccessibleWidget>

// Gives a widget an accessibility role that its class does not have, such as
// a heading for a title label or a link for a line of text that opens a page.
// The widget is named by its accessible name, else by its text; a button
// keeps its press action.
class RoleAccessible : public QAccessibleWidget
{
public:
    RoleAccessible(QWidget *widget, QAccessible::Role role);

    QString text(QAccessible::Text kind) const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

    // Marks `widget` to be exposed with `role`. Call before anything asks for
    // the widget's accessibility interface (in practice: when it is made).
    static void setRole(QWidget *widget, QAccessible::Role role);

private:
    static void installFactory();
};
