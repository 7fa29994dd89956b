/*
 * Small independent helpers that split a stored path, find the program's folder, centre a window
 * and number a new record. They keep no state of their own. ProgramFolder reads AppState, and
 * NextCode leaves the cursor it is given on its last row.
 */
#include "Helpers.h"

#include "AppError.h"
#include "AppState.h"
#include "RecordCursor.h"
#include "Twips.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>

QString FileNameOf(const QString &path)
{
    // Paths chosen on this system use '/', those of older databases '\\'.
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    // lastIndexOf() gives -1 for a separator that is absent, so the larger index is the last
    // separator of either kind.
    if (slash < 0)
        return QString();
    return path.mid(slash + 1);
}

void CenterForm(QWidget *window)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QSize s = screen->size();
    const int screenW = Twips::fromPixels(s.width());
    const int screenH = Twips::fromPixels(s.height());
    // The frame is measured too, since move() places the corner of the frame and not that of the
    // client area.
    const int w = Twips::fromPixels(window->frameGeometry().width());
    const int h = Twips::fromPixels(window->frameGeometry().height());
    const int left = int(std::floor((screenW - w) / 2.0));
    const int top = int(std::floor((screenH - h) / 2.0));
    window->move(Twips::toPixels(left), Twips::toPixels(top));
}

qint16 NextCode(RecordCursor &cursor, const Query &source, int position, bool bindFirst)
{
    if (bindFirst)
        BindRecordSource(cursor, source);
    if (cursor.recordCount() == 0)
        return 1;
    cursor.moveLast();
    // The order of the set decides the result: the code is free only if the last row holds the
    // highest one. The sum is a double, so 32767 gives 32768 and throws instead of wrapping; 41
    // gives 42.
    const double next = cursor.number(position) + 1;
    if (next > 32767)
        throw AppError(ErrorNumber::Overflow, QStringLiteral("Tràn số: mã mới vượt quá 32767"));
    return qint16(next);
}

QString ProgramFolder()
{
    const QString folder = AppState.AppPath.isEmpty() ? QDir::currentPath() : AppState.AppPath;
    // Canonical, so that a chosen file's folder compares equal to it.
    const QString canonical = QDir(folder).canonicalPath();
    // canonicalPath() is empty for a folder that does not exist; the plain path is returned then.
    return canonical.isEmpty() ? folder : canonical;
}
