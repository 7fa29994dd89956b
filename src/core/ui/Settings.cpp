#include "Settings.h"

#include "AppState.h"

#include <QDir>
#include <QSettings>

namespace Settings {

QString filePath()
{
    const QString folder = AppState.AppPath.isEmpty() ? QDir::currentPath() : AppState.AppPath;
    return QDir(folder).filePath(QStringLiteral("dayhoc.ini"));
}

QString contactLine()
{
    QSettings s(filePath(), QSettings::IniFormat);
    return s.value(QStringLiteral("ErrorBox/ContactLine")).toString();
}

bool spellingChecked()
{
    QSettings s(filePath(), QSettings::IniFormat);
    return s.value(QStringLiteral("ChinhTa/KiemTra"), true).toBool();
}

} // namespace Settings
