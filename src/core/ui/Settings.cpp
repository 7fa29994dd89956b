#include "Settings.h"

#include "AppState.h"

#include <QDir>
#include <QSettings>

namespace Settings {

QString contactLine()
{
    const QString folder = AppState.AppPath.isEmpty() ? QDir::currentPath() : AppState.AppPath;
    QSettings s(QDir(folder).filePath(QStringLiteral("dayhoc.ini")), QSettings::IniFormat);
    return s.value(QStringLiteral("ErrorBox/ContactLine")).toString();
}

} // namespace Settings
