/*
 * Answers each question by opening dayhoc.ini afresh, with a default for a missing value, so no
 * setting is kept here between calls.
 */
#include "Settings.h"

#include "AppState.h"
#include "Helpers.h"
#include "Server.h"

#include <QDir>
#include <QSettings>

namespace Settings {

QString filePath()
{
    const QString folder = ProgramFolder();
    return QDir(folder).filePath(QStringLiteral("dayhoc.ini"));
}

QString contactLine()
{
    QSettings s(filePath(), QSettings::IniFormat);
    const QString line = s.value(QStringLiteral("ErrorBox/ContactLine")).toString().trimmed();
    // Without a school's own line the box still ends in a whole sentence.
    return line.isEmpty() ? QStringLiteral("xin báo cho người phụ trách phòng máy.") : line;
}

bool spellingChecked()
{
    QSettings s(filePath(), QSettings::IniFormat);
    // A missing key counts as true; the texts "0" and "false" read as false.
    return s.value(QStringLiteral("ChinhTa/KiemTra"), true).toBool();
}

QString databaseName()
{
    // An empty server text means none is named, and the relative file name is returned instead.
    const QString server = Server::fromIni(filePath());
    return server.isEmpty() ? QStringLiteral("Database.mdb") : server;
}

} // namespace Settings
