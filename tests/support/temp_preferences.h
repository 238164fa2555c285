#pragma once

#include <QString>
#include <QStringList>

// Points the application's preference store at a fresh, empty location for
// the duration of a test, and forgets the shared store instance before and
// after, as a new process would.
class TempPreferences
{
public:
    TempPreferences();
    ~TempPreferences();
    TempPreferences(const TempPreferences &) = delete;
    TempPreferences &operator=(const TempPreferences &) = delete;

    QString filePath() const;
    // Replaces the file's content as another process (or a user) would.
    void writeFile(const QByteArray &content) const;
    QByteArray readFile() const;
    // Starts over as a new process: the next instance() reads the file again.
    void simulateRestart() const;
};

// The texts of the list stored under `key` in a preference file's content;
// empty when the key is absent or the content is not a JSON object.
QStringList storedStringList(const QByteArray &content, const QString &key);
