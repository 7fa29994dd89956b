#include "ResultsChanges.h"

#include "AppError.h"
#include "Database.h"
#include "Server.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>

namespace {
// A file is looked at this often; a server's announcement comes at once, and a
// lost server is tried again this often.
constexpr int fileLookMs = 250;
constexpr int serverLookMs = 1000;
int g_listeners = 0;
} // namespace

ResultsChanges::ResultsChanges(const QString &database, QObject *parent)
    : QObject(parent), m_database(database),
      m_listener(QStringLiteral("dayhoc-listen-%1:%2").arg(++g_listeners).arg(database))
{
    connect(&m_timer, &QTimer::timeout, this, &ResultsChanges::look);
    m_timer.start(Server::isServer(database) ? serverLookMs : fileLookMs);
    look();
}

ResultsChanges::~ResultsChanges()
{
    stopListening();
}

void ResultsChanges::look()
{
    if (Server::isServer(m_database)) {
        if (m_listening && !Server::hasEnded(QSqlDatabase::database(m_listener, false)))
            return;
        listen();
        return;
    }
    // A connection of its own, reading only: the version moves for every
    // commit of another connection, this program's own writes among them.
    QSqlDatabase db = QSqlDatabase::contains(m_listener) ? QSqlDatabase::database(m_listener, false)
                                                         : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_listener);
    if (!db.isOpen()) {
        db.setDatabaseName(Database::key(m_database));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open())
            return; // a file out of reach for a moment: the next look tries again
    }
    {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("PRAGMA data_version")) || !q.next())
            return;
        const qint64 version = q.value(0).toLongLong();
        const bool moved = m_version >= 0 && version != m_version;
        m_version = version;
        if (moved)
            emit changed();
    }
}

void ResultsChanges::listen()
{
    stopListening();
    try {
        QSqlDatabase db = Server::open(m_database, m_listener, QLatin1String(Server::listenerName));
        QSqlDriver *driver = db.driver();
        if (!driver->subscribeToNotification(QLatin1String(Server::resultsChannel))) {
            db.close();
            return;
        }
        connect(driver, &QSqlDriver::notification, this, [this](const QString &name) {
            if (name == QLatin1String(Server::resultsChannel))
                emit changed();
        });
        m_listening = true;
        // What was recorded while nobody listened.
        emit changed();
    } catch (const AppError &) {
        // The server is away (the message is in the server's log): tried again later.
    }
}

void ResultsChanges::stopListening()
{
    if (!QSqlDatabase::contains(m_listener))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_listener, false);
        if (db.driver())
            db.driver()->disconnect(this);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_listener);
    m_listening = false;
}
