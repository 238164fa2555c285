/*
 * Holds one optional text; setValue emits changed only when the new value differs, so setting the
 * same value again stays silent.
 */
#include "services/observable_text.h"

ObservableText::ObservableText(QObject *parent)
    : QObject(parent)
{
}

ObservableText::~ObservableText() = default;

void ObservableText::setValue(const std::optional<QString> &value)
{
    if (m_value == value)
        return;
    m_value = value;
    Q_EMIT changed();
}
