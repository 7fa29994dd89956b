#include "Server.h"

#include "AppError.h"
#include "ServerLog.h"

#include <QHash>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <libpq-fe.h>
#include <memory>
#include <mutex>

namespace {

// One key for the write lock of every dayhoc database on a server ("dayh").
constexpr qint64 writeLockKey = 0x64617968;
// Below every subject code (0 to 32767), so a subject's pair is never a student's results pair.
constexpr int subjectLockKey = -0x6468;

// Each thread's last server, for the words of a failure that names none: a
// copy on a worker opens connections of its own.
thread_local QString g_lastServer;

// Gives the libpq connection behind a Qt one, or null when the driver has no valid handle of that
// type. The driver keeps ownership, so callers must not finish it.
PGconn *handleOf(const QSqlDatabase &db)
{
    if (!db.driver())
        return nullptr;
    const QVariant v = db.driver()->handle();
    // PGconn is a typedef of pg_conn, so the type may be registered under either spelling.
    // constData() points at the stored pointer, not at the connection, hence the cast to a pointer
    // to a pointer and the dereference.
    if (v.isValid() && (qstrcmp(v.typeName(), "pg_conn*") == 0 || qstrcmp(v.typeName(), "PGconn*") == 0))
        return *static_cast<PGconn *const *>(v.constData());
    return nullptr;
}

// A value of a key=value connection text, quoted as libpq reads it.
QString quotedValue(const QString &value)
{
    QString inner = value;
    // Backslashes are doubled first; the other way round, those put before quotes would be doubled
    // too. The value a'b\c becomes 'a\'b\\c'.
    inner.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

struct Options {
    QString host, dbname, user;
    // -1 is Qt's value for no port given, which leaves the choice to libpq.
    int port = -1;
    QStringList others; // key='value' pairs
};

Options parsed(const QString &databaseName)
{
    char *error = nullptr;
    const QByteArray text = databaseName.toUtf8();
    const std::unique_ptr<PQconninfoOption, decltype(&PQconninfoFree)> options(PQconninfoParse(text.constData(), &error),
                                                                            PQconninfoFree);
    if (!options) {
        const QString why = error ? QString::fromUtf8(error).trimmed() : QString();
        PQfreemem(error);
        ServerLog::write(databaseName, why);
        throw AppError(ErrorNumber::DatabaseNotFound,
                       QStringLiteral("Không hiểu chuỗi kết nối máy chủ cơ sở dữ liệu '%1': hãy viết nó dạng "
                                      "host=… dbname=… user=… hoặc postgresql://máy/cơ-sở-dữ-liệu")
                           .arg(databaseName));
    }
    Options out;
    bool timeoutGiven = false;
    for (const PQconninfoOption *o = options.get(); o->keyword; ++o) {
        if (!o->val)
            continue;
        const QString key = QString::fromUtf8(o->keyword);
        const QString value = QString::fromUtf8(o->val);
        if (key == QLatin1String("password"))
            throw AppError(ErrorNumber::DatabaseNotFound,
                           QStringLiteral("Chuỗi kết nối máy chủ cơ sở dữ liệu không được chứa mật khẩu: hãy ghi mật "
                                          "khẩu vào tệp .pgpass (hoặc tệp dịch vụ pg_service.conf) của người dùng."));
        if (key == QLatin1String("host"))
            out.host = value;
        else if (key == QLatin1String("dbname"))
            out.dbname = value;
        else if (key == QLatin1String("user"))
            out.user = value;
        else if (key == QLatin1String("port") && value.toInt() > 0)
            out.port = value.toInt();
        else
            out.others << key + QLatin1Char('=') + quotedValue(value);
        timeoutGiven = timeoutGiven || key == QLatin1String("connect_timeout");
    }
    // An unreachable server is reported within seconds rather than after the
    // operating system's own connection timeout.
    if (!timeoutGiven)
        out.others << QStringLiteral("connect_timeout=5");
    return out;
}

// What the server says outside an answer (a notice, or its farewell when it
// ends the connection) goes to the log, never to standard error as libpq's
// default would have it. The text is the server's as the messages name it,
// kept for as long as the program runs.
void logNotice(void *server, const char *message)
{
    ServerLog::write(*static_cast<const QString *>(server), QString::fromUtf8(message));
}

const QString *lastingName(const QString &server)
{
    static std::mutex mutex;
    static QHash<QString, std::shared_ptr<const QString>> names;
    const std::lock_guard<std::mutex> guard(mutex);
    auto &name = names[server];
    if (!name)
        name = std::make_shared<const QString>(server);
    return name.get();
}

// Qt's driver frees each prepared statement on the server as it goes, and says
// in English on standard error when the server is no longer there. The loss
// itself is told in Vietnamese and logged already: that word is dropped.
QtMessageHandler g_outerHandler = nullptr;

void dropUnfreedStatementWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("Unable to free statement")))
        return;
    g_outerHandler(type, context, message);
}

// Recognises a lost connection by libpq's English wording, for errors that carry no SQLSTATE. The
// matching is case-sensitive, and beginWrite() words its own error to match one of these phrases.
bool isLostConnection(const QSqlError &error)
{
    const QString text = error.databaseText() + QLatin1Char(' ') + error.driverText();
    return text.contains(QLatin1String("server closed the connection")) ||
           text.contains(QLatin1String("no connection to the server")) ||
           text.contains(QLatin1String("could not connect")) || text.contains(QLatin1String("connection to server")) ||
           text.contains(QLatin1String("terminating connection")) || text.contains(QLatin1String("could not send data")) ||
           text.contains(QLatin1String("could not receive data"));
}

void exec(QSqlDatabase &db, const QString &sql, const QString &databaseName)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        Server::raise(q.lastError(), databaseName);
}

} // namespace

namespace Server {

// The key stands for the entry MayChu in the section [CoSoDuLieu]. A missing file or entry gives
// an empty text.
QString fromIni(const QString &iniFile)
{
    const QSettings s(iniFile, QSettings::IniFormat);
    return s.value(QStringLiteral("CoSoDuLieu/MayChu")).toString().trimmed();
}

// Decides on the form of the text alone, without contacting anything. "host=db dbname=x" is a
// server because a plain word precedes the first equals sign; "/srv/Database.mdb" is not, since a
// slash cannot match. Spaces may lead key=value pairs but not a URI.
bool isServer(const QString &databaseName)
{
    static const QRegularExpression keyValue(QStringLiteral("^\\s*[A-Za-z_]+\\s*="));
    return databaseName.startsWith(QLatin1String("postgresql://")) ||
           databaseName.startsWith(QLatin1String("postgres://")) || keyValue.match(databaseName).hasMatch();
}

QString displayName(const QString &databaseName)
{
    return databaseName.trimmed();
}

QSqlDatabase open(const QString &databaseName, const QString &connectionName, const QString &applicationName)
{
    Options options = parsed(databaseName);
    if (!applicationName.isEmpty())
        options.others << QStringLiteral("application_name=") + quotedValue(applicationName);
    g_lastServer = databaseName;
    static const bool filtered = [] {
        g_outerHandler = qInstallMessageHandler(dropUnfreedStatementWarnings);
        return true;
    }();
    Q_UNUSED(filtered);
    QSqlDatabase db = QSqlDatabase::contains(connectionName) ? QSqlDatabase::database(connectionName, false)
                                                             : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    if (!db.isValid())
        throw AppError(ErrorNumber::DatabaseNotFound,
                       QStringLiteral("Thiếu trình điều khiển PostgreSQL của Qt (gói libqt6sql6-psql)"));
    db.setHostName(options.host);
    db.setDatabaseName(options.dbname);
    db.setUserName(options.user);
    db.setPort(options.port);
    db.setConnectOptions(options.others.join(QLatin1Char(';')));
    if (!db.open()) {
        const QSqlError e = db.lastError();
        const QString said = (e.databaseText() + QLatin1Char(' ') + e.driverText()).trimmed();
        ServerLog::write(displayName(databaseName), said);
        throw AppError(ErrorNumber::ServerUnreachable,
                       QStringLiteral("Không kết nối được máy chủ cơ sở dữ liệu %1: %2.")
                           .arg(displayName(databaseName), ServerReason::ofConnectFailure(said)));
    }
    if (PGconn *conn = handleOf(db))
        PQsetNoticeProcessor(conn, logNotice, const_cast<QString *>(lastingName(displayName(databaseName))));
    return db;
}

bool isBroken(const QSqlDatabase &db)
{
    PGconn *conn = handleOf(db);
    if (!conn)
        return true;
    // A server that went while the connection lay idle (it was stopped, or a
    // standby took its place) has already closed its end: reading what waits
    // on the socket, without blocking, finds that out before the next action
    // runs into it. Twice: a farewell message, then the end of the stream.
    if (PQstatus(conn) == CONNECTION_OK && PQtransactionStatus(conn) == PQTRANS_IDLE && !PQisBusy(conn))
        for (int i = 0; i < 2 && PQstatus(conn) == CONNECTION_OK; ++i)
            PQconsumeInput(conn);
    return PQstatus(conn) == CONNECTION_BAD;
}

std::function<void()> canceller(const QSqlDatabase &db)
{
    PGconn *conn = handleOf(db);
    if (!conn)
        return [] {};
    const std::shared_ptr<PGcancel> cancel(PQgetCancel(conn), [](PGcancel *c) {
        if (c)
            PQfreeCancel(c);
    });
    return [cancel] {
        char why[256];
        if (cancel)
            PQcancel(cancel.get(), why, sizeof why);
    };
}

bool hasEnded(const QSqlDatabase &db)
{
    PGconn *conn = handleOf(db);
    return !conn || PQstatus(conn) == CONNECTION_BAD;
}

void announceResults(QSqlDatabase &db)
{
    // A notifying commit takes a lock of the whole server: only while a room
    // view listens (its connection goes by its own name) does a recording pay it.
    exec(db,
         QStringLiteral("SELECT pg_notify('%1', '') WHERE EXISTS (SELECT 1 FROM pg_stat_activity WHERE "
                        "application_name = '%2')")
             .arg(QLatin1String(resultsChannel), QLatin1String(listenerName)),
         {});
}

// A transaction that has failed but was not rolled back still counts. PQTRANS_UNKNOWN means a bad
// connection, which counts as no transaction.
bool inTransaction(const QSqlDatabase &db)
{
    PGconn *conn = handleOf(db);
    return conn && PQtransactionStatus(conn) != PQTRANS_IDLE && PQtransactionStatus(conn) != PQTRANS_UNKNOWN;
}

void beginWrite(QSqlDatabase &db, int lockTimeoutMs, const WriteLock &lock)
{
    PGconn *conn = handleOf(db);
    if (!conn)
        raise(QSqlError(QString(), QStringLiteral("no connection to the server"), QSqlError::ConnectionError), {});
    // One round trip: the begin, the wait's limit and the locks go as one text.
    // The database's key is one number; a subject's is the pair (subjectLockKey,
    // subject) and a student's results the pair (subject, student), in the
    // server's key space of pairs, where no subject code is subjectLockKey.
    // Every write takes them in that order (database, subject, student), so
    // two writes never wait on each other crosswise.
    QString sql = QStringLiteral("BEGIN; SET LOCAL lock_timeout = %1; ").arg(lockTimeoutMs);
    switch (lock.scope) {
    case WriteLock::Scope::Results:
        sql += QStringLiteral("SELECT pg_advisory_xact_lock_shared(%1); SELECT pg_advisory_xact_lock_shared(%2, %3); "
                              "SELECT pg_advisory_xact_lock(%3, %4)")
                   .arg(writeLockKey)
                   .arg(subjectLockKey)
                   .arg(lock.subject)
                   .arg(lock.student);
        break;
    case WriteLock::Scope::Subject:
        sql += QStringLiteral("SELECT pg_advisory_xact_lock_shared(%1); SELECT pg_advisory_xact_lock(%2, %3)")
                   .arg(writeLockKey)
                   .arg(subjectLockKey)
                   .arg(lock.subject);
        break;
    case WriteLock::Scope::Database:
        sql += QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(writeLockKey);
        break;
    }
    // Of several statements in one text the server stops at the first that
    // fails, and libpq hands back that failure.
    const std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(conn, sql.toUtf8().constData()), PQclear);
    const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK)
        return;
    const QSqlError error(QStringLiteral("QPSQL: BEGIN"),
                          QString::fromUtf8(result ? PQresultErrorMessage(result.get()) : PQerrorMessage(conn)),
                          QSqlError::TransactionError,
                          result ? QString::fromLatin1(PQresultErrorField(result.get(), PG_DIAG_SQLSTATE)) : QString());
    // A lock that did not come leaves the transaction begun but failed: end it,
    // or every later write of this connection would fail inside it.
    if (PQtransactionStatus(conn) != PQTRANS_IDLE && PQstatus(conn) == CONNECTION_OK)
        PQclear(PQexec(conn, "ROLLBACK"));
    raise(error, {});
}

// A dropped connection often brings no code, so its wording is checked as well.
bool isServerError(const QSqlError &error)
{
    return error.nativeErrorCode().size() == 5 || isLostConnection(error);
}

void raise(const QSqlError &error, const QString &databaseName)
{
    const QString state = error.nativeErrorCode();
    const QString server = displayName(databaseName.isEmpty() ? g_lastServer : databaseName);
    // A wait that ran out or a write undone for another's sake is the room's
    // ordinary traffic, said whole in the box; anything else the server or the
    // driver said goes to the log whole, and the box says in Vietnamese what it
    // means for the teacher.
    const bool ordinary = state == QLatin1String("55P03") || state == QLatin1String("40P01") || state == QLatin1String("40001");
    if (!ordinary)
        ServerLog::write(server, (state + QLatin1Char(' ') + error.databaseText() + QLatin1Char(' ') + error.driverText()).trimmed());
    if (state.startsWith(QLatin1String("08")) || state.startsWith(QLatin1String("57P")) ||
        state.startsWith(QLatin1String("28")) || state == QLatin1String("53300") || (state.isEmpty() && isLostConnection(error)))
        throw AppError(ErrorNumber::ServerUnreachable,
                       QStringLiteral("Mất kết nối với máy chủ cơ sở dữ liệu %1; việc đang làm chưa được ghi. Hãy kiểm "
                                      "tra mạng và máy chủ rồi thử lại.")
                           .arg(server));
    if (state == QLatin1String("55P03"))
        throw AppError(ErrorNumber::DatabaseLocked,
                       QStringLiteral("Cơ sở dữ liệu đang bị chương trình khác khoá; hãy thử lại sau"));
    // The server undid this write to let another one through (each waited for
    // the other, or their reads crossed): it may be run again from its start.
    if (state == QLatin1String("40P01") || state == QLatin1String("40001"))
        throw AppError(ErrorNumber::WriteConflict,
                       QStringLiteral("Một chương trình khác đang ghi cùng dữ liệu này; việc đang làm chưa được ghi, "
                                      "hãy thử lại sau"));
    const QString name = ServerReason::quotedName(error.databaseText());
    if (state == QLatin1String("42P01"))
        throw AppError(ErrorNumber::TableNotFound,
                       QStringLiteral("Không tìm thấy bảng %1 trên máy chủ %2").arg(name, server).simplified());
    if (state == QLatin1String("42703"))
        throw AppError(ErrorNumber::FieldNotFound,
                       QStringLiteral("Không tìm thấy cột %1 trên máy chủ %2").arg(name, server).simplified());
    if (state == QLatin1String("25006") || state == QLatin1String("42501"))
        throw AppError(ErrorNumber::ReadOnlyDatabase, QStringLiteral("Không ghi được: máy chủ %1 chỉ cho phép đọc").arg(server));
    if (state == QLatin1String("53100"))
        throw AppError(ErrorNumber::DatabaseError, QStringLiteral("Không ghi được: đĩa của máy chủ %1 đã đầy").arg(server));
    if (state == QLatin1String("3D000"))
        throw AppError(ErrorNumber::DatabaseNotFound, QStringLiteral("Không có cơ sở dữ liệu đã ghi trên máy chủ %1").arg(server));
    throw AppError(ErrorNumber::DatabaseError,
                   state.isEmpty() ? QStringLiteral("Lỗi cơ sở dữ liệu trên máy chủ %1").arg(server)
                                   : QStringLiteral("Lỗi cơ sở dữ liệu trên máy chủ %1 (mã lỗi %2)").arg(server, state));
}

// to_regclass gives NULL for a missing table instead of an error, so asking does not fail a
// transaction already open. A version table without a row throws rather than counting as version
// 0.
int schemaVersion(QSqlDatabase &db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT to_regclass('dayhoc_schema') IS NOT NULL")) || !q.next())
        raise(q.lastError(), {});
    if (!q.value(0).toBool())
        return 0;
    if (!q.exec(QStringLiteral("SELECT version FROM dayhoc_schema")) || !q.next())
        raise(q.lastError(), {});
    return q.value(0).toInt();
}

// Works on lines, so the file's schema must keep its layout: "CREATE TABLE name (" alone on a
// line, one indented column per line, and ");" alone at the end. A column "x REAL," becomes "x
// double precision" and a bare "y" becomes "y bytea".
QString schemaFromFileSchema(const QString &fileSchemaSql)
{
    static const QRegularExpression table(QStringLiteral("^CREATE TABLE (\\w+) \\($"));
    static const QRegularExpression column(QStringLiteral("^\\s+(\\w+)\\s*(\\w*)\\s*,?\\s*$"));
    QStringList out;
    QStringList columns;
    bool inTable = false;
    for (const QString &line : fileSchemaSql.split(QLatin1Char('\n'))) {
        // createSchema() cuts the result at each semicolon, so one inside a comment line would
        // split a statement.
        if (line.trimmed().startsWith(QLatin1String("--")))
            continue;
        if (table.match(line).hasMatch()) {
            inTable = true;
            columns.clear();
            out << line;
            continue;
        }
        if (inTable && line.trimmed() == QLatin1String(");")) {
            // Stored order and row identity: what the file keeps as its rowid.
            columns << QStringLiteral("    rowid bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
            // BY DEFAULT lets copyRows() insert the file's own rowid values. Columns are held back
            // until here so that the join sets the commas and the last one gets none.
            out << columns.join(QStringLiteral(",\n")) << line;
            inTable = false;
            continue;
        }
        if (inTable) {
            const QRegularExpressionMatch m = column.match(line);
            // A column line may hold a name and at most one kind word; a line with more, such as
            // "x INTEGER NOT NULL,", adds no column.
            if (!m.hasMatch())
                continue;
            const QString kind = m.captured(2).toUpper();
            // The file's INTEGER holds 64 bits and its REAL is a double. A column
            // of no kind takes any value in the file; on the server it keeps the
            // stored bytes as they are.
            const QString type = kind == QLatin1String("INTEGER") ? QStringLiteral("bigint")
                                 : kind == QLatin1String("REAL")  ? QStringLiteral("double precision")
                                 : kind == QLatin1String("TEXT")  ? QStringLiteral("text")
                                                                  : QStringLiteral("bytea");
            columns << QStringLiteral("    %1 %2").arg(m.captured(1), type);
            continue;
        }
        // Lines outside a table pass through unchanged, so they must be valid on PostgreSQL as
        // they stand.
        out << line;
    }
    out << QStringLiteral("CREATE TABLE dayhoc_schema (version integer NOT NULL);");
    return out.join(QLatin1Char('\n'));
}

void createSchema(const QString &databaseName, const QString &fileSchemaSql, int version)
{
    const QString connectionName = QStringLiteral("dayhoc-create:%1").arg(databaseName);
    // Declared before db so that it is destroyed after it: Qt wants no QSqlDatabase copy alive
    // when its connection is removed.
    struct Forget {
        QString name;
        ~Forget() { QSqlDatabase::removeDatabase(name); }
    } forget{connectionName};
    QSqlDatabase db = open(databaseName, connectionName);
    if (schemaVersion(db) != 0)
        throw AppError(ErrorNumber::DatabaseError,
                       QStringLiteral("Máy chủ %1 đã có các bảng của chương trình; không tạo lại").arg(displayName(databaseName)));
    // Closing the connection on a failure undoes the unfinished transaction.
    struct Close {
        QSqlDatabase &db;
        ~Close() { db.close(); }
    } close{db};
    exec(db, QStringLiteral("BEGIN"), databaseName);
    // Cutting at every semicolon holds only while no statement has one inside a literal.
    // SkipEmptyParts drops zero-length pieces; those of blank lines are caught by the trim below.
    for (const QString &statement : schemaFromFileSchema(fileSchemaSql).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (!statement.trimmed().isEmpty())
            exec(db, statement, databaseName);
    }
    // Written in the same transaction as the tables, so schemaVersion() on another connection sees
    // both or neither.
    exec(db, QStringLiteral("INSERT INTO dayhoc_schema (version) VALUES (%1)").arg(version), databaseName);
    exec(db, QStringLiteral("COMMIT"), databaseName);
}

} // namespace Server
