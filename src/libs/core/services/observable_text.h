#pragma once

#include <QObject>
#include <QString>

#include <optional>

// A holder of one optional text that tells its listeners when the text changes.
class ObservableText : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ObservableText)

public:
    explicit ObservableText(QObject *parent = nullptr);
    ~ObservableText() override;

    std::optional<QString> value() const { return m_value; }
    void setValue(const std::optional<QString> &value);

Q_SIGNALS:
    void changed();

private:
    std::optional<QString> m_value;
};
