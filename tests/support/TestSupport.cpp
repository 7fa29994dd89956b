#include "TestSupport.h"

#include "AppState.h"
#include "Database.h"
#include "RecordCursor.h"
#include "Tcvn3.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

TempDatabase::TempDatabase()
{
    m_previousDir = QDir::currentPath();
    m_path = QDir(m_dir.path()).filePath(QStringLiteral("Database.mdb"));
    Database::createFile(m_path);
    QDir::setCurrent(m_dir.path());
    AppState = AppStateRecord();
    AppState.AppPath = m_dir.path();
    AppState.DatabaseName = QStringLiteral("Database.mdb");
}

TempDatabase::~TempDatabase()
{
    Database::closeAll();
    QDir::setCurrent(m_previousDir);
}

void TempDatabase::exec(const QString &sql, const QVariantList &values)
{
    QSqlDatabase db = Database::connection(m_path);
    QSqlQuery q(db);
    if (!q.prepare(sql))
        QFAIL(qPrintable(q.lastError().text()));
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        QFAIL(qPrintable(q.lastError().text()));
}

QVariant TempDatabase::scalar(const QString &sql, const QVariantList &values)
{
    QSqlDatabase db = Database::connection(m_path);
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec() || !q.next())
        return QVariant();
    return q.value(0);
}

void TempDatabase::insert(const QString &table, const QVariantList &values)
{
    RecordCursor c;
    Query q = Query::wholeTable(table);
    q.condition = QStringLiteral("0");
    c.bind(m_path, q);
    c.addNew();
    for (int i = 0; i < values.size(); ++i)
        c.setField(i, values[i]);
    c.update();
}

MessageScript::MessageScript()
{
    Messages::setPresenter([this](const Messages::Message &m) {
        shown.append(m);
        if (answers.isEmpty())
            return m.buttons == Messages::Buttons::YesNo ? Messages::Answer::Yes : Messages::Answer::Ok;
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
