#include "Integrity.h"

#include "AppError.h"
#include "Database.h"
#include "Server.h"
#include "Schema.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <sqlite3.h>

#include <memory>
#include <span>

#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Budget {
    QElapsedTimer clock;
    qint64 limitMs = 0;
    std::stop_token stop;
};

int stopWhenSpent(void *data)
{
    auto *budget = static_cast<Budget *>(data);
    if (budget->stop.stop_requested())
        return 1;
    return budget->limitMs > 0 && budget->clock.elapsed() > budget->limitMs ? 1 : 0;
}

// A file another program holds in a write is busy, not damaged: saying
// "damaged" would send the teacher to a backup and lose the day's results.
bool busy(int rc)
{
    // The low byte is the primary code: SQLITE_BUSY_RECOVERY is 261, that is 256 + 5, and 5 is
    // SQLITE_BUSY.
    return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

Integrity::Report lockedReport()
{
    Integrity::Report report;
    report.state = Integrity::State::Locked;
    report.problems << QStringLiteral("locked by another program, try again");
    return report;
}

// SQLite appends the suffix to the whole name, extension included: lop.db has lop.db-journal.
QString journalOf(const QString &databasePath)
{
    return databasePath + QStringLiteral("-journal");
}

// A read-only connection cannot undo a hot journal, and SQLite then refuses
// every read: the file is not damaged, only not yet whole where it lies.
Integrity::Report cutShortReport(const QString &databasePath)
{
    Integrity::Report report;
    report.state = Integrity::State::CutShort;
    report.problems << QStringLiteral("a write cut short by a crash is left in %1; it is undone only where the file "
                                      "and its folder can be written (allow writing, or copy both files to such a "
                                      "folder), then check again")
                           .arg(QFileInfo(journalOf(databasePath)).fileName());
    return report;
}

bool cutShort(int extendedRc)
{
    // Compared whole, as the low byte alone would be plain SQLITE_READONLY; this is why run turns
    // extended codes on.
    return extendedRc == SQLITE_READONLY_ROLLBACK;
}

// `pragma` either answers "ok" for a whole file (the checks) or is a plain read
// whose rows are not problems (`rowsAreProblems` false).
Integrity::Report run(const QString &databasePath, const char *pragma, int budgetMs, bool rowsAreProblems = true,
                      std::stop_token stop = {})
{
    Integrity::settleJournal(databasePath);
    Integrity::Report report;
    sqlite3 *raw = nullptr;
    const QByteArray name = QFile::encodeName(databasePath);
    int rc = sqlite3_open_v2(name.constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(raw, sqlite3_close);
    sqlite3_extended_result_codes(raw, 1);
    if (busy(rc))
        return lockedReport();
    if (cutShort(rc))
        return cutShortReport(databasePath);
    if (rc != SQLITE_OK) {
        report.state = Integrity::State::Damaged;
        report.problems << QString::fromUtf8(sqlite3_errstr(rc));
        return report;
    }
    sqlite3_busy_timeout(raw, Database::busyTimeoutMs());
    if (stop.stop_requested()) {
        report.state = Integrity::State::Unfinished;
        return report;
    }
    // The engine walks each tree in one of its own steps, where the progress
    // handler is not called: only an interrupt ends that walk early.
    const std::stop_callback interrupt(stop, [raw] { sqlite3_interrupt(raw); });
    Budget budget;
    budget.limitMs = budgetMs;
    budget.stop = stop;
    budget.clock.start();
    sqlite3_progress_handler(raw, 1000, stopWhenSpent, &budget);
    sqlite3_stmt *stmt = nullptr;
    rc = sqlite3_prepare_v2(raw, pragma, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            const QString line = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
            if (rowsAreProblems && line != QLatin1String("ok"))
                report.problems << line;
        }
    }
    sqlite3_finalize(stmt);
    if (busy(rc))
        return lockedReport();
    if (cutShort(rc))
        return cutShortReport(databasePath);
    if (rc == SQLITE_INTERRUPT) {
        report.state = report.problems.isEmpty() ? Integrity::State::Unfinished : Integrity::State::Damaged;
    } else if (rc != SQLITE_DONE) {
        report.state = Integrity::State::Damaged;
        report.problems << QString::fromUtf8(sqlite3_errmsg(raw));
    } else if (!report.problems.isEmpty()) {
        report.state = Integrity::State::Damaged;
    }
    return report;
}

using Handle = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;

// A failed open is not reported here; it shows when rowsOf prepares its first query on the handle.
Handle openReadOnly(const QString &databasePath)
{
    sqlite3 *raw = nullptr;
    const QByteArray name = QFile::encodeName(databasePath);
    sqlite3_open_v2(name.constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_busy_timeout(raw, Database::busyTimeoutMs());
    return Handle(raw, sqlite3_close);
}

// The rows of a fixed query, as texts; a failing query gives its error as the only row.
QList<QStringList> rowsOf(sqlite3 *db, const QString &sql, QString *error)
{
    // A failure puts its message in *error and returns the rows read so far. On success *error is
    // not touched, so a caller that uses it again must clear it first.
    QList<QStringList> rows;
    sqlite3_stmt *stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt, nullptr) != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        return rows;
    }
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        QStringList row;
        // A NULL column comes back as a null pointer, which fromUtf8 turns into an empty string.
        for (int i = 0; i < sqlite3_column_count(stmt); ++i)
            row << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, i)));
        rows << row;
    }
    if (rc != SQLITE_DONE)
        *error = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(stmt);
    return rows;
}

// The rows of a fixed query on a server's database, as texts.
QList<QStringList> serverRowsOf(const QString &server, const QString &sql, QString *error)
{
    QList<QStringList> rows;
    // Database::connection throws when there is no connection; caught here, that reaches the
    // caller through *error just as a failed query does.
    try {
        QSqlQuery q(Database::connection(server));
        if (!q.exec(sql)) {
            *error = q.lastError().databaseText().trimmed();
            return rows;
        }
        while (q.next()) {
            QStringList row;
            for (int i = 0; i < q.record().count(); ++i)
                row << q.value(i).toString();
            rows << row;
        }
    } catch (const AppError &e) {
        *error = e.description();
    }
    return rows;
}

// Fixed queries on a database, a file's (read-only) or a server's.
class Reader {
public:
    explicit Reader(const QString &databasePath)
        : m_path(databasePath), m_server(Server::isServer(databasePath)),
          m_db(m_server ? Handle(nullptr, sqlite3_close) : openReadOnly(databasePath))
    {
    }
    bool server() const { return m_server; }
    QList<QStringList> rows(const QString &sql, QString *error) const
    {
        return m_server ? serverRowsOf(m_path, sql, error) : rowsOf(m_db.get(), sql, error);
    }

private:
    QString m_path;
    // Must stay declared before m_db: members are initialised in this order, and m_db's
    // initialiser reads it to choose between a null handle and an open file.
    bool m_server;
    Handle m_db;
};

// The query must give one number in one row, since consistencyProblems reads the first cell only;
// what becomes the start of the problem line.
struct RowCheck {
    const char *what;
    const char *sql; // counts the rows at fault
};

// Rows under a node that no longer exists. Results and requests of a student who
// left are kept on purpose, so only their subject is checked.
constexpr RowCheck orphanChecks[] = {
    {"chapters or lessons of a missing subject",
     "SELECT COUNT(*) FROM Chuong_bai c WHERE NOT EXISTS (SELECT 1 FROM Mon m WHERE m.Ma_mon = c.Ma_mon)"},
    {"sections of a missing chapter",
     "SELECT COUNT(*) FROM Muc s WHERE NOT EXISTS (SELECT 1 FROM Chuong_bai c WHERE c.Ma_mon = s.Ma_mon "
     "AND c.Ma_chuong_bai = s.Ma_chuong_bai)"},
    {"frames of a missing section",
     "SELECT COUNT(*) FROM Noi_dung f WHERE f.Ma_muc <> 0 AND NOT EXISTS (SELECT 1 FROM Muc s "
     "WHERE s.Ma_mon = f.Ma_mon AND s.Ma_chuong_bai = f.Ma_chuong_bai AND s.Ma_muc = f.Ma_muc)"},
    {"frames of a missing lesson",
     "SELECT COUNT(*) FROM Noi_dung f WHERE f.Ma_muc = 0 AND NOT EXISTS (SELECT 1 FROM Chuong_bai c "
     "WHERE c.Ma_mon = f.Ma_mon AND c.Ma_chuong_bai = f.Ma_chuong_bai)"},
    {"choose-correct tests of a missing frame",
     "SELECT COUNT(*) FROM Chon_dung_135 t WHERE NOT EXISTS (SELECT 1 FROM Noi_dung f WHERE f.Ma_mon = t.Ma_mon "
     "AND f.Ma_chuong_bai = t.Ma_chuong_bai AND f.Ma_muc = t.Ma_muc AND f.Ma_lieu = t.Ma_lieu)"},
    {"3-4 matching tests of a missing frame",
     "SELECT COUNT(*) FROM Ghep_doi_34 t WHERE NOT EXISTS (SELECT 1 FROM Noi_dung f WHERE f.Ma_mon = t.Ma_mon "
     "AND f.Ma_chuong_bai = t.Ma_chuong_bai AND f.Ma_muc = t.Ma_muc AND f.Ma_lieu = t.Ma_lieu)"},
    {"4-5 matching tests of a missing frame",
     "SELECT COUNT(*) FROM Ghep_doi_45 t WHERE NOT EXISTS (SELECT 1 FROM Noi_dung f WHERE f.Ma_mon = t.Ma_mon "
     "AND f.Ma_chuong_bai = t.Ma_chuong_bai AND f.Ma_muc = t.Ma_muc AND f.Ma_lieu = t.Ma_lieu)"},
    {"results of a missing subject",
     "SELECT COUNT(*) FROM Diem_mon_hoc r WHERE NOT EXISTS (SELECT 1 FROM Mon m WHERE m.Ma_mon = r.Ma_mon)"},
    {"requests of a missing subject",
     "SELECT COUNT(*) FROM TT_Nguoc r WHERE NOT EXISTS (SELECT 1 FROM Mon m WHERE m.Ma_mon = r.Ma_mon)"},
};

// Codes that must name one node: subjects, chapters and sections in their whole
// table, frames within their section, students.
constexpr RowCheck duplicateChecks[] = {
    {"subject codes used twice", "SELECT COUNT(*) FROM (SELECT Ma_mon FROM Mon GROUP BY Ma_mon HAVING COUNT(*) > 1) AS d"},
    {"chapter or lesson codes used twice",
     "SELECT COUNT(*) FROM (SELECT Ma_chuong_bai FROM Chuong_bai GROUP BY Ma_chuong_bai HAVING COUNT(*) > 1) AS d"},
    {"section codes used twice",
     "SELECT COUNT(*) FROM (SELECT Ma_muc FROM Muc GROUP BY Ma_muc HAVING COUNT(*) > 1) AS d"},
    {"frame codes used twice in one section or lesson",
     "SELECT COUNT(*) FROM (SELECT 1 FROM Noi_dung GROUP BY Ma_mon, Ma_chuong_bai, Ma_muc, Ma_lieu "
     "HAVING COUNT(*) > 1) AS d"},
    {"student codes used twice",
     "SELECT COUNT(*) FROM (SELECT Ma_hoc_sinh FROM Hoc_sinh GROUP BY Ma_hoc_sinh HAVING COUNT(*) > 1) AS d"},
};

} // namespace

namespace Integrity {

// The mode bits are looked at besides access, because access lets root write even to a file of
// mode 0444. The folder counts too, as SQLite creates and deletes the journal there.
bool mayWrite(const QString &databasePath)
{
    const QFileInfo info(databasePath);
    const QByteArray file = QFile::encodeName(info.absoluteFilePath());
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    struct stat st {};
    return ::stat(file.constData(), &st) == 0 && (st.st_mode & 0222) != 0 && ::access(file.constData(), W_OK) == 0
        && ::access(folder.constData(), W_OK) == 0;
}

// True means that no journal lies beside the database on return, either because there was none or
// because it has been undone.
bool settleJournal(const QString &databasePath)
{
    if (!QFileInfo::exists(journalOf(databasePath)))
        return true;
    if (!mayWrite(databasePath))
        return false; // undoing the write is a write: not into a file marked read-only
    sqlite3 *raw = nullptr;
    const QByteArray name = QFile::encodeName(databasePath);
    if (sqlite3_open_v2(name.constData(), &raw, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        // Gives another program two seconds to release its lock, apart from the program's own
        // setting for writes.
        sqlite3_busy_timeout(raw, 2000);
        // The first read of a read-write connection rolls a hot journal back.
        sqlite3_exec(raw, "SELECT COUNT(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    sqlite3_close(raw);
    // Judged by the journal being gone and not by result codes, so a failed open or read needs no
    // handling of its own.
    return !QFileInfo::exists(journalOf(databasePath));
}

QStringList schemaProblems(const QString &databasePath)
{
    QStringList problems;
    const Reader db(databasePath);
    QString error;
    const QList<QStringList> version =
        db.rows(db.server() ? QStringLiteral("SELECT version FROM dayhoc_schema") : QStringLiteral("PRAGMA user_version"),
                &error);
    // Returned alone: a file that cannot be read would otherwise also have each table listed as
    // missing.
    if (!error.isEmpty())
        return {QStringLiteral("cannot read the file: %1").arg(error)};
    // An older version is brought up to date when the program opens it (a copy
    // of last term put back, say); a newer one the program cannot open, and a
    // version below the first is no database of ours.
    const int found = version.value(0).value(0).toInt();
    // With a last upgrade step of 3, versions 1 to 3 pass while 0 and 4 are reported. A version
    // query without rows reads as 0 and so is reported too.
    if (found < Database::SchemaVersion || found > Database::currentVersion())
        problems << QStringLiteral("schema version %1, this program writes version %2").arg(found).arg(Database::currentVersion());
    return problems + tableProblems(databasePath);
}

// Compares the columns of each table in Schema::tables with the expected names; tables that are
// not in that list are not reported.
QStringList tableProblems(const QString &databasePath)
{
    QStringList problems;
    const Reader db(databasePath);
    QString error;

    for (const Schema::TableColumns &table : Schema::tables) {
        error.clear();
        // A server folds names to lower case, and ends each table in its row identity.
        const QList<QStringList> info =
            db.rows(db.server() ? QStringLiteral("SELECT ordinal_position, column_name FROM information_schema.columns "
                                                 "WHERE table_schema = current_schema() AND table_name = lower('%1') "
                                                 "AND column_name <> 'rowid' ORDER BY ordinal_position")
                                      .arg(QString(table.table))
                                : QStringLiteral("PRAGMA table_info(\"%1\")").arg(QString(table.table)),
                    &error);
        QStringList names;
        // The name is the second column in both cases: table_info gives the position first, and
        // the server's query is laid out in the same way.
        for (const QStringList &row : info)
            names << row.value(1);
        QStringList expected;
        for (size_t i = 0; i < table.count; ++i)
            expected << (db.server() ? QString(table.columns[i]).toLower() : QString(table.columns[i]));
        // Asking about an unknown table is no error in either query; it just gives no rows.
        if (names.isEmpty()) {
            problems << QStringLiteral("table %1 is missing").arg(QString(table.table));
        } else if (names != expected) {
            // The order counts as well: the same columns in another order are reported, as is one
            // too many.
            problems << QStringLiteral("table %1 has the columns %2, expected %3")
                            .arg(QString(table.table), names.join(QLatin1String(", ")), expected.join(QLatin1String(", ")));
        }
    }
    return problems;
}

// Gives the first fault found, or an empty string for none. The quick form runs without a time
// limit, so that it reaches a verdict.
QString faultOfCopy(const QString &databasePath, bool full)
{
    const Report report = full ? fullCheck(databasePath) : quickCheck(databasePath, 0);
    // A locked copy or one cut short is refused as well as a damaged one, since its content could
    // not be vouched for.
    if (report.state != State::Whole)
        return report.problems.value(0, QStringLiteral("not checked"));
    return schemaProblems(databasePath).value(0);
}

QStringList consistencyProblems(const QString &databasePath)
{
    QStringList problems = schemaProblems(databasePath);
    if (!problems.isEmpty())
        return problems; // the row checks below name those tables and columns
    const Reader db(databasePath);
    QString error;

    // The two arrays differ in length and so in type; as spans they can share one loop.
    for (const auto &checks : {std::span<const RowCheck>(orphanChecks), std::span<const RowCheck>(duplicateChecks)}) {
        for (const RowCheck &check : checks) {
            // The readers write error only on failure, so a message left from one check would be
            // blamed on the next.
            error.clear();
            const int count = db.rows(QString::fromLatin1(check.sql), &error).value(0).value(0).toInt();
            if (!error.isEmpty())
                problems << QStringLiteral("%1: %2").arg(QString::fromLatin1(check.what), error);
            else if (count > 0)
                problems << QStringLiteral("%1: %2").arg(QString::fromLatin1(check.what)).arg(count);
        }
    }
    return problems;
}

Report quickCheck(const QString &databasePath, int budgetMs, std::stop_token stop)
{
    return run(databasePath, "PRAGMA quick_check", budgetMs, true, std::move(stop));
}

Report firstLook(const QString &databasePath)
{
    // Reading the schema takes the read lock (busy), meets a journal left by a
    // crash (cut short) and reads the header and first page (damage there).
    return run(databasePath, "SELECT count(*) FROM sqlite_schema", 0, false);
}

// Also compares the indexes with their tables, and has no time limit, so on a large file it can
// take long.
Report fullCheck(const QString &databasePath)
{
    return run(databasePath, "PRAGMA integrity_check", 0);
}

} // namespace Integrity
