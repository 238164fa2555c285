#include "temp_preferences.h"

#include "store/preference_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

TempPreferences::TempPreferences()
{
    QStandardPaths::setTestModeEnabled(true);
    QFile::remove(filePath());
    PreferenceStore::resetSharedInstance();
}

TempPreferences::~TempPreferences()
{
    PreferenceStore::resetSharedInstance();
    QFile::remove(filePath());
}

QString TempPreferences::filePath() const
{
    return PreferenceStore::defaultFilePath();
}

void TempPreferences::writeFile(const QByteArray &content) const
{
    QDir().mkpath(QFileInfo(filePath()).absolutePath());
    QFile file(filePath());
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(content);
}

QByteArray TempPreferences::readFile() const
{
    QFile file(filePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TempPreferences::simulateRestart() const
{
    PreferenceStore::resetSharedInstance();
}
