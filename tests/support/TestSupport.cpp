#include "TestSupport.h"

#include "AppState.h"

TempDatabase::TempDatabase()
{
    AppState = AppStateRecord();
    AppState.AppPath = folder();
    AppState.DatabaseName = QStringLiteral("Database.mdb");
}

MessageScript::MessageScript()
{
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
