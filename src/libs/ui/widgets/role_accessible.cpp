// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "widgets/role_accessible.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTextDocument>

namespace {

// This dynamic property marks a widget for this class; its value is the role as an int.
const char *const roleProperty = "solvaneAccessibleRole";

QAccessibleInterface *roleFactory(const QString &, QObject *object)
{
    // Returning null leaves the object to the other factories and the default interfaces.
    if (!object || !object->isWidgetType())
        return nullptr;
    const QVariant role = object->property(roleProperty);
    if (!role.isValid())
        return nullptr;
    return new RoleAccessible(static_cast<QWidget *>(object), static_cast<QAccessible::Role>(role.toInt()));
}

} // namespace

RoleAccessible::RoleAccessible(QWidget *widget, QAccessible::Role role)
    : QAccessibleWidget(widget, role)
{ }

QString RoleAccessible::text(QAccessible::Text kind) const
{
    if (kind != QAccessible::Name)
        return QAccessibleWidget::text(kind);
    // The name is taken from the first that applies: the accessible name, a button's text, a
    // label's text, and otherwise the base answer.
    if (!widget()->accessibleName().isEmpty())
        return widget()->accessibleName();
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget()))
        return button->text();
    if (const auto *label = qobject_cast<const QLabel *>(widget())) {
        if (label->textFormat() == Qt::PlainText)
            return label->text();
        // Label text that is not plain is parsed as HTML so the name drops the markup.
        QTextDocument document;
        document.setHtml(label->text());
        return document.toPlainText();
    }
    return QAccessibleWidget::text(kind);
}

QStringList RoleAccessible::actionNames() const
{
    QStringList names = QAccessibleWidget::actionNames();
    if (qobject_cast<const QAbstractButton *>(widget()) && widget()->isEnabled())
        names.prepend(pressAction());
    return names;
}

void RoleAccessible::doAction(const QString &actionName)
{
    if (actionName == pressAction()) {
        if (auto *button = qobject_cast<QAbstractButton *>(widget())) {
            // click() runs the button as a real press would, emitting its clicked signal.
            button->click();
            return;
        }
    }
    // Other actions, and press on a widget that is not a button, go to the base class.
    QAccessibleWidget::doAction(actionName);
}

void RoleAccessible::setRole(QWidget *widget, QAccessible::Role role)
{
    installFactory();
    // The factory only answers for widgets that carry this property.
    widget->setProperty(roleProperty, static_cast<int>(role));
}

void RoleAccessible::installFactory()
{
    static bool installed = false;
    if (installed)
        return;
    // The static flag registers the factory once however many widgets call setRole.
    installed = true;
    QAccessible::installFactory(roleFactory);
}
