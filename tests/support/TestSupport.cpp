#include "TestSupport.h"

#include "AppState.h"
#include "Server.h"

#include <QDir>
#include <QFile>

TempDatabase::TempDatabase()
{
    AppState = AppStateRecord();
    AppState.AppPath = folder();
    AppState.DatabaseName = QStringLiteral("Database.mdb");
    if (Server::isServer(path())) {
        // The server's run: the folder names the server as a room's computer does.
        AppState.DatabaseName = path();
        QFile ini(QDir(folder()).filePath(QStringLiteral("dayhoc.ini")));
        if (ini.open(QIODevice::WriteOnly))
            ini.write("[CoSoDuLieu]\nMayChu=" + path().toUtf8() + "\n");
    }
}

MessageScript::MessageScript()
{
    // The lambda keeps a pointer to this object, so the presenter must be gone before the script
    // is.
    Messages::setPresenter([this](const Messages::Message &m) {
        shown.append(m);
        if (answers.isEmpty())
            return m.buttons == Messages::Buttons::Ok ? Messages::Answer::Ok : Messages::Answer::Yes;
        return answers.takeFirst();
    });
}

MessageScript::~MessageScript()
{
    Messages::setPresenter({});
}

ModalScript::ModalScript(std::function<void(QWidget *)> driver)
{
    Modal::setDriver(std::move(driver));
}

ModalScript::~ModalScript()
{
    Modal::setDriver({});
}
