/*
 * Centres windows on their screen and resolves the program's folder and the files that belong to
 * it, taking AppPath and DatabaseName from the shared record.
 */
#include "Helpers.h"

#include "AppState.h"
#include "Server.h"
#include "ServerFiles.h"
#include "Twips.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>

void CenterForm(QWidget *window)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QSize s = screen->size();
    const int screenW = Twips::fromPixels(s.width());
    const int screenH = Twips::fromPixels(s.height());
    const int w = Twips::fromPixels(window->frameGeometry().width());
    const int h = Twips::fromPixels(window->frameGeometry().height());
    // Rounds down for negative values too: a window 15 twips wider than the screen gives -7.5,
    // hence -8.
    const int left = int(std::floor((screenW - w) / 2.0));
    const int top = int(std::floor((screenH - h) / 2.0));
    window->move(Twips::toPixels(left), Twips::toPixels(top));
}

QString ProgramFolder()
{
    const QString folder = AppState.AppPath.isEmpty() ? QDir::currentPath() : AppState.AppPath;
    // Canonical, so that a chosen file's folder compares equal to it.
    const QString canonical = QDir(folder).canonicalPath();
    // The canonical path is empty when the folder does not exist; the plain path is returned then.
    return canonical.isEmpty() ? folder : canonical;
}

QString ProgramFolderFile(const QString &name)
{
    // The database name decides the place: a server's file goes through ServerFiles, otherwise the
    // name is joined to the program's folder.
    if (Server::isServer(AppState.DatabaseName))
        return ServerFiles::localPath(AppState.DatabaseName, name);
    return QDir(ProgramFolder()).filePath(name);
}
