#include "services/observable_text.h"

ObservableText::ObservableText(QObject *parent)
    : QObject(parent)
{
}

ObservableText::~ObservableText() = default;

void ObservableText::setValue(const std::optional<QString> &value)
{
    if (_value == value)
        return;
    _value = value;
    Q_EMIT changed();
}
