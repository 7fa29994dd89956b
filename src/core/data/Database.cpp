#include "Database.h"

#include "AppError.h"
#include "PictureJournal.h"
#include "Server.h"
#include "WriteTurn.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <chrono>
#include <optional>
#include <sqlite3.h>

static void initSchemaResource()
{
    Q_INIT_RESOURCE(schema);
}

namespace {

int g_busyTimeoutMs = 5000;

void exec(QSqlDatabase &db, const QString &sql);

// The program's own steps, each bringing a file of the version before it on by
// one; both engines run the same text unless a step says otherwise.
QList<QPair<int, Database::UpgradeStep>> programSteps()
{
    return {
        // A class's grade table, exports and statistics start from the class's
        // students rather than from every result of the subject.
        {2, [](QSqlDatabase &db) { exec(db, QStringLiteral("CREATE INDEX IF NOT EXISTS Hoc_sinh_Lop ON Hoc_sinh (Lop)")); }},
        // A server keeps the course's pictures and report files, so that every
        // computer of the room reads the same ones; a file has them beside it.
        {3, [](QSqlDatabase &db) {
             if (db.driverName() == QLatin1String("QPSQL"))
                 exec(db, QStringLiteral("CREATE TABLE IF NOT EXISTS dayhoc_tep (ten TEXT PRIMARY KEY, "
                                         "noi_dung BYTEA NOT NULL, tong_kiem TEXT NOT NULL)"));
         }},
    };
}

QList<QPair<int, Database::UpgradeStep>> &upgradeSteps()
{
    static QList<QPair<int, Database::UpgradeStep>> steps = programSteps(); // in version order
    return steps;
}

int userVersion(QSqlDatabase &db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next())
        Database::raise(q.lastError(), QStringLiteral("PRAGMA user_version"));
    return q.value(0).toInt();
}

// Runs the steps the database lacks and sets its new version, all in one
// transaction under the write lock. On a server the first computer of the room
// to start the newer program upgrades the database for all of them.
void upgrade(QSqlDatabase &db, const QString &path = {})
{
    const bool server = db.driverName() == QLatin1String("QPSQL");
    QSqlQuery q(db);
    std::optional<WriteTurn::Held> turn;
    if (!server)
        turn.emplace(path);
    if (server)
        Server::beginWrite(db, g_busyTimeoutMs);
    else if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        Database::raise(q.lastError(), QStringLiteral("BEGIN IMMEDIATE"));
    try {
        // Read again under the lock: another program may have upgraded it meanwhile.
        const int version = server ? Server::schemaVersion(db) : userVersion(db);
        for (const auto &[toVersion, step] : std::as_const(upgradeSteps())) {
            if (toVersion <= version || version < Database::SchemaVersion)
                continue;
            step(db);
            const QString set = server ? QStringLiteral("UPDATE dayhoc_schema SET version = %1").arg(toVersion)
                                       : QStringLiteral("PRAGMA user_version = %1").arg(toVersion);
            QSqlQuery stamp(db);
            if (!stamp.exec(set))
                Database::raise(stamp.lastError(), set);
        }
        if (!q.exec(QStringLiteral("COMMIT")))
            Database::raise(q.lastError(), QStringLiteral("COMMIT"));
    } catch (...) {
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        throw;
    }
}

QSet<QString> &readOnlyFiles()
{
    static QSet<QString> paths; // absolute paths
    return paths;
}

// The checks running beside the start, by absolute path.
QHash<QString, std::shared_future<bool>> &besideChecks()
{
    static QHash<QString, std::shared_future<bool>> checks;
    return checks;
}

QHash<QString, QString> &openConnections()
{
    static QHash<QString, QString> names; // absolute path -> connection name
    return names;
}

// The statements kept prepared on each server connection, by connection name.
QHash<QString, QHash<QString, std::shared_ptr<QSqlQuery>>> &preparedStatements()
{
    static QHash<QString, QHash<QString, std::shared_ptr<QSqlQuery>>> byConnection;
    return byConnection;
}

// Enough for every statement the operations make; past it nothing more is kept.
constexpr qsizetype keptStatements = 256;

void exec(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        Database::raise(q.lastError(), sql);
}

QString schemaText()
{
    // The schema lives in a static library's resources, which need registering.
    initSchemaResource();
    QFile f(QStringLiteral(":/dayhoc/schema.sql"));
    if (!f.open(QIODevice::ReadOnly))
        throw AppError(ErrorNumber::DatabaseError, QStringLiteral("Không đọc được lược đồ cơ sở dữ liệu"));
    return QString::fromUtf8(f.readAll());
}

} // namespace

namespace Database {

void addUpgradeStep(int toVersion, const UpgradeStep &step)
{
    if (toVersion <= currentVersion())
        throw AppError(ErrorNumber::DatabaseError,
                       QStringLiteral("Bước nâng cấp %1 không theo thứ tự").arg(toVersion));
    upgradeSteps().append({toVersion, step});
}

int currentVersion()
{
    return upgradeSteps().isEmpty() ? SchemaVersion : upgradeSteps().last().first;
}

void setBusyTimeoutMs(int ms)
{
    g_busyTimeoutMs = ms;
    closeAll();
}

int busyTimeoutMs()
{
    return g_busyTimeoutMs;
}

void raise(const QSqlError &error, const QString &)
{
    if (Server::isServerError(error))
        Server::raise(error, {});
    raise(error.nativeErrorCode().toInt(), error.databaseText().isEmpty() ? error.text() : error.databaseText());
}

void raise(int code, const QString &text)
{
    int number = ErrorNumber::DatabaseError;
    QString description;
    if (text.contains(QLatin1String("no such table"))) {
        number = ErrorNumber::TableNotFound;
        description = QStringLiteral("Không tìm thấy bảng: %1").arg(text);
    } else if (text.contains(QLatin1String("no such column")) || text.contains(QLatin1String("has no column"))) {
        number = ErrorNumber::FieldNotFound;
        description = QStringLiteral("Không tìm thấy cột: %1").arg(text);
    } else if ((code & 0xff) == 5 || (code & 0xff) == 6) {
        number = ErrorNumber::DatabaseLocked;
        description = QStringLiteral("Cơ sở dữ liệu đang bị chương trình khác khoá; hãy thử lại sau");
    } else if (code == SQLITE_READONLY_ROLLBACK) {
        // A read of a file a crash left mid-write: it is not damaged, and it
        // reads again once it may be written and the write is undone.
        number = ErrorNumber::ReadOnlyDatabase;
        description = QStringLiteral("Không đọc được: tệp cơ sở dữ liệu còn dở một lần ghi bị ngắt, "
                                     "chỉ hoàn tác được lần ghi đó khi ghi được vào tệp và thư mục của nó");
    } else if ((code & 0xff) == 8) {
        number = ErrorNumber::ReadOnlyDatabase;
        description = QStringLiteral("Không ghi được: tệp cơ sở dữ liệu chỉ cho phép đọc");
    } else if ((code & 0xff) == 13) {
        description = QStringLiteral("Không ghi được: đĩa đã đầy");
    } else if ((code & 0xff) == 11 || (code & 0xff) == 26) {
        description = QStringLiteral("Tệp cơ sở dữ liệu bị hỏng hoặc không phải cơ sở dữ liệu");
    } else {
        description = QStringLiteral("Lỗi cơ sở dữ liệu: %1").arg(text);
    }
    throw AppError(number, description);
}

// The servers whose loss under an open connection has been said, until one
// of their connections opens again.
static QSet<QString> &lostTold()
{
    static QSet<QString> servers;
    return servers;
}

int serverVersion(QSqlDatabase &db, const QString &databaseName)
{
    const int version = Server::schemaVersion(db);
    if (version > currentVersion())
        throw AppError(ErrorNumber::NewerDatabase,
                       QStringLiteral("Cơ sở dữ liệu trên máy chủ %1 được tạo bởi phiên bản mới hơn của chương trình")
                           .arg(Server::displayName(databaseName)));
    if (version == 0)
        throw AppError(ErrorNumber::TableNotFound,
                       QStringLiteral("Máy chủ %1 chưa có các bảng của chương trình (dayhoc-tool server init)")
                           .arg(Server::displayName(databaseName)));
    return version;
}

static QSqlDatabase serverConnection(const QString &databaseName)
{
    auto &names = openConnections();
    bool lost = false;
    if (auto it = names.constFind(databaseName); it != names.cend()) {
        QSqlDatabase db = QSqlDatabase::database(*it, false);
        // A connection the server dropped (it restarted, the network was cut)
        // is opened anew: the program works again once the server is back.
        if (db.isOpen() && !Server::isBroken(db))
            return db;
        lost = true;
        preparedStatements().remove(*it);
        db.close();
    }
    const QString name = QStringLiteral("dayhoc:%1").arg(databaseName);
    QSqlDatabase db;
    try {
        db = Server::open(databaseName, name);
    } catch (const AppError &e) {
        // The server went away under a connection in use and is not back (nor
        // a standby in its place): said once as the loss it is, the action
        // unrecorded; later tries say that it cannot be reached.
        if (lost && e.number() == ErrorNumber::ServerUnreachable && !lostTold().contains(databaseName)) {
            lostTold().insert(databaseName);
            Server::raise(QSqlError(QString(), QStringLiteral("server closed the connection"), QSqlError::ConnectionError),
                          databaseName);
        }
        throw;
    }
    lostTold().remove(databaseName);
    int version = 0;
    try {
        version = serverVersion(db, databaseName);
    } catch (...) {
        db.close();
        throw;
    }
    if (version < currentVersion()) {
        try {
            upgrade(db);
        } catch (...) {
            db.close();
            throw;
        }
    }
    names.insert(databaseName, name);
    return db;
}

QSqlDatabase connection(const QString &fileName)
{
    if (Server::isServer(fileName))
        return serverConnection(fileName);
    const QFileInfo info(fileName);
    const QString path = info.absoluteFilePath();
    if (!info.isFile())
        throw AppError(ErrorNumber::DatabaseNotFound,
                       QStringLiteral("Không tìm thấy tệp cơ sở dữ liệu '%1'").arg(path));

    auto &names = openConnections();
    if (auto it = names.constFind(path); it != names.cend()) {
        QSqlDatabase db = QSqlDatabase::database(*it, false);
        if (db.isOpen())
            return db;
    }

    const QString name = QStringLiteral("dayhoc:%1").arg(path);
    QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                   : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    // mode=rw: a missing file is an error, never a new empty database.
    const bool readOnly = readOnlyFiles().contains(path);
    db.setDatabaseName(QUrl::fromLocalFile(path).toString() +
                       (readOnly ? QStringLiteral("?mode=ro") : QStringLiteral("?mode=rw")));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(g_busyTimeoutMs));
    if (!db.open()) {
        const QSqlError e = db.lastError();
        throw AppError(ErrorNumber::DatabaseNotFound,
                       QStringLiteral("Không mở được tệp cơ sở dữ liệu '%1': %2").arg(path, e.text()));
    }
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next()) {
        const QSqlError e = q.lastError();
        db.close();
        raise(e, QStringLiteral("PRAGMA user_version"));
    }
    const int version = q.value(0).toInt();
    q.finish();
    if (version > currentVersion()) {
        db.close();
        throw AppError(ErrorNumber::NewerDatabase,
                       QStringLiteral("Tệp '%1' được tạo bởi phiên bản mới hơn của chương trình").arg(path));
    }
    // A confirmed write must survive a crash or a power cut.
    // In this journal mode the commit is the journal's deletion, and only EXTRA
    // syncs the folder after it: without that a power cut can bring the journal
    // back and undo a write the teacher saw confirmed.
    exec(db, QStringLiteral("PRAGMA journal_mode=DELETE"));
    exec(db, QStringLiteral("PRAGMA synchronous=EXTRA"));
    // Lists and lookups scan whole tables whose rows carry long texts; keep
    // those pages in memory rather than reading them again for every scan.
    exec(db, QStringLiteral("PRAGMA cache_size=-65536"));
    // The first read above undid a write a crash cut short; the pictures a
    // data copy made for that write go with it.
    if (!readOnly)
        PictureJournal::settle(path);
    if (version < currentVersion() && !readOnly && besideChecks().contains(path)) {
        // Bringing the file up to date is a write: it waits for the check's verdict.
        db.close();
        awaitCheck(path);
        return connection(fileName);
    }
    // A file without our version is another program's database: left as it is,
    // for the caller to refuse by what it lacks.
    if (version >= SchemaVersion && version < currentVersion() && !readOnly) {
        try {
            upgrade(db, path);
        } catch (...) {
            db.close();
            throw;
        }
    }
    names.insert(path, name);
    return db;
}

QString insertTellingRowid(const QString &fileName, const QString &insertSql)
{
    if (!Server::isServer(fileName) || insertSql.contains(QLatin1String("RETURNING"), Qt::CaseInsensitive))
        return insertSql;
    return insertSql + QStringLiteral(" RETURNING rowid");
}

qint64 newRowid(QSqlQuery &insert)
{
    if (insert.driver()->dbmsType() == QSqlDriver::PostgreSQL)
        return insert.next() ? insert.value(0).toLongLong() : 0;
    return insert.lastInsertId().toLongLong();
}

std::shared_ptr<QSqlQuery> statement(const QString &fileName, const QString &sql, bool forwardOnly)
{
    QSqlDatabase db = Database::connection(fileName);
    const bool server = Server::isServer(fileName);
    const auto prepare = [&] {
        auto q = std::make_shared<QSqlQuery>(db);
        // A server's statement that is kept takes its rows whole when run: rows
        // still pending one by one keep the connection busy after the statement
        // is given back, and nothing else could run on it.
        q->setForwardOnly(forwardOnly && !server);
        if (!q->prepare(sql))
            raise(q->lastError(), sql);
        return q;
    };
    if (!server)
        return prepare();
    auto &kept = preparedStatements()[db.connectionName()];
    const QString &key = sql;
    std::shared_ptr<QSqlQuery> owner;
    if (const auto found = kept.constFind(key); found != kept.cend()) {
        // One handed out and not yet given back is in use.
        if (found->use_count() > 1)
            return prepare();
        owner = *found;
    } else {
        owner = prepare();
        if (kept.size() >= keptStatements)
            return owner;
        kept.insert(key, owner);
    }
    // Held by the caller and by the cache: in use until the caller's copy goes.
    return std::shared_ptr<QSqlQuery>(owner.get(), [owner](QSqlQuery *q) { q->finish(); });
}

QString key(const QString &name)
{
    return Server::isServer(name) ? name : QFileInfo(name).absoluteFilePath();
}

QString folderOf(const QString &name)
{
    return Server::isServer(name) ? QDir::currentPath() : QFileInfo(name).absolutePath();
}

void checkBeside(const QString &fileName, std::shared_future<bool> damaged)
{
    besideChecks().insert(key(fileName), std::move(damaged));
}

bool awaitCheck(const QString &fileName)
{
    const auto it = besideChecks().constFind(key(fileName));
    if (it == besideChecks().cend())
        return false;
    const std::shared_future<bool> verdict = *it;
    // A write asked for while the start still reads a large file waits as for
    // its turn: past a second the window says so, and again now and then.
    bool told = false;
    while (verdict.wait_for(std::chrono::milliseconds(told ? 100 : 1000)) != std::future_status::ready) {
        told = true;
        WriteTurn::tellWaiting(true);
    }
    if (told)
        WriteTurn::tellWaiting(false);
    const bool damaged = verdict.get();
    besideChecks().remove(key(fileName));
    if (damaged) {
        setReadOnly(fileName, true);
        close(fileName);
    }
    return damaged;
}

void setReadOnly(const QString &fileName, bool readOnly)
{
    const QString path = QFileInfo(fileName).absoluteFilePath();
    if (readOnly)
        readOnlyFiles().insert(path);
    else
        readOnlyFiles().remove(path);
}

bool isReadOnly(const QString &fileName)
{
    return readOnlyFiles().contains(QFileInfo(fileName).absoluteFilePath());
}

void closeAll()
{
    auto &names = openConnections();
    preparedStatements().clear();
    for (const QString &name : std::as_const(names)) {
        {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        WriteTurn::forget(it.key());
    names.clear();
}

void close(const QString &fileName)
{
    const QString name = openConnections().take(key(fileName));
    if (name.isEmpty())
        return;
    preparedStatements().remove(name);
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    WriteTurn::forget(key(fileName));
}

void createOnServer(const QString &databaseName)
{
    Server::createSchema(databaseName, schemaText(), SchemaVersion);
}

void createFile(const QString &path)
{
    createFile(path, {});
}

void createFile(const QString &path, const std::function<void(QSqlDatabase &db)> &fill)
{
    if (QFileInfo::exists(path))
        throw AppError(ErrorNumber::DatabaseError, QStringLiteral("Tệp '%1' đã có; không ghi đè").arg(path));
    const QString name = QStringLiteral("dayhoc-create:%1").arg(path);
    auto build = [&] {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open())
            raise(db.lastError(), path);
        db.transaction();
        QString script;
        for (const QString &line : schemaText().split(QLatin1Char('\n'))) {
            if (!line.trimmed().startsWith(QLatin1String("--")))
                script += line + QLatin1Char('\n');
        }
        for (const QString &statement : script.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            if (!statement.trimmed().isEmpty())
                exec(db, statement);
        }
        exec(db, QStringLiteral("PRAGMA user_version = %1").arg(SchemaVersion));
        if (fill) {
            // Nobody else knows the new file yet: its steps run here, with
            // no turn among writers to wait for.
            for (const auto &[toVersion, step] : std::as_const(upgradeSteps())) {
                step(db);
                exec(db, QStringLiteral("PRAGMA user_version = %1").arg(toVersion));
            }
            fill(db);
        }
        if (!db.commit())
            raise(db.lastError(), QStringLiteral("COMMIT"));
        db.close();
    };
    try {
        build();
    } catch (...) {
        QSqlDatabase::removeDatabase(name);
        QFile::remove(path);
        throw;
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace Database
