// A school's database onto a server and back with `dayhoc-tool server`, as an
// administrator runs it: the round trip gives the same rows, byte for byte.
#include "Schema.h"
#include "Server.h"
#include "TestServer.h"

#include <QDir>
#include <QLockFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

namespace {

// Outcome of one run of the tool, with both streams decoded as UTF-8 because the messages compared
// below are partly Vietnamese.
struct Run {
    int code = -1;
    QString out;
    QString err;
};

// Runs the tool as a separate process and collects its outcome. The folder becomes the working
// directory, which is where the tool looks for dayhoc.ini, backup/ and dayhoc.lock when no
// database is named; input answers its questions.
Run tool(const QStringList &args, const QString &folder = {}, const QByteArray &input = {})
{
    QProcess p;
    if (!folder.isEmpty())
        p.setWorkingDirectory(folder);
    p.start(QStringLiteral(DAYHOC_TOOL), args);
    p.write(input);
    // Closing the channel gives the tool an end of input, so a question without a prepared answer
    // cannot keep it waiting.
    p.closeWriteChannel();
    p.waitForFinished(120000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// Every row of every table of a file as the engine holds it: row identity,
// each value's kind and its exact content.
QStringList rowsOf(const QString &file)
{
    QStringList out;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("compare"));
        db.setDatabaseName(file);
        // A file that does not open yields its error text as the only entry, so a comparison with
        // real rows fails and shows the reason.
        if (!db.open())
            return {db.lastError().text()};
        QSqlQuery version(db);
        version.exec(QStringLiteral("PRAGMA user_version"));
        version.next();
        // The stamp is the first entry, so two files with equal rows but different schema versions
        // still compare as different.
        out << QStringLiteral("user_version %1").arg(version.value(0).toInt());
        for (const Schema::TableColumns &table : Schema::tables) {
            QStringList exact;
            for (size_t i = 0; i < table.count; ++i) {
                const QString c(table.columns[i]);
                // Three values per column: the storage kind, the content in hex, and for reals 17
                // significant digits, enough to tell any two doubles apart. With 15 digits 0.1 +
                // 0.2 would read 0.3; with 17 it reads 0.30000000000000004. The kind also
                // separates NULL from an empty text, which are both empty in hex.
                exact << QStringLiteral("typeof(%1)").arg(c) << QStringLiteral("hex(%1)").arg(c)
                      << QStringLiteral("CASE WHEN typeof(%1) = 'real' THEN printf('%!.17g', %1) END").arg(c);
            }
            QSqlQuery q(db);
            // The order by rowid makes the lists of two files comparable position by position. A
            // query that fails, for instance on a missing table, leaves its error text where the
            // rows would be.
            if (!q.exec(QStringLiteral("SELECT rowid, %1 FROM %2 ORDER BY rowid").arg(exact.join(QLatin1Char(',')),
                                                                                     QString(table.table))))
                out << q.lastError().text();
            while (q.next()) {
                QStringList row{QString(table.table)};
                for (int i = 0; i < q.record().count(); ++i)
                    row << q.value(i).toString();
                out << row.join(QLatin1Char('|'));
            }
        }
        db.close();
    }
    // Qt wants no query or handle still using a connection when it is removed, which is why the
    // work above sits in its own block.
    QSqlDatabase::removeDatabase(QStringLiteral("compare"));
    return out;
}

// Changes a file over a connection of its own, past the program's code. Bound values keep their
// kind: a QString is stored as text and a QByteArray as a BLOB. A failed check here is recorded
// against the running slot but returns only from this function.
void execOn(const QString &file, const QString &sql, const QVariantList &values = {})
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("plant"));
        db.setDatabaseName(file);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.prepare(sql));
        for (const QVariant &v : values)
            q.addBindValue(v);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("plant"));
}

void execOnServer(const QString &server, const QString &sql)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("plant on server"));
        // The server string is already in libpq's "host=... dbname=..." form, so it is passed
        // whole as connect options instead of being split into host, name and user.
        db.setConnectOptions(server);
        QVERIFY2(db.open(), qPrintable(db.lastError().text()));
        QSqlQuery q(db);
        QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("plant on server"));
}

} // namespace

// The slots share one demo file, built once and then only read or copied; a slot that needs other
// content changes a copy. Those that write to a server create a database of their own, so the rows
// pushed by one do not meet the checks of another.
class TestServerTransfer : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Path of the shared demo file, set in initTestCase.
    QString m_demo;

    // Gives the connection string of a new database in which the tool has created the tables. A
    // failed init is only warned about, since QVERIFY's bare return does not fit a method with a
    // result; the push that follows then fails its own check.
    QString initialisedServer()
    {
        const QString server = TestServer::shared().createDatabase();
        const Run init = tool({QStringLiteral("server"), QStringLiteral("init"), QStringLiteral("--database"), server});
        if (init.code != 0)
            qWarning() << init.err;
        return server;
    }

private slots:
    // Qt Test calls this before the other slots and skips them if it fails, so they can rely on
    // m_demo being there.
    void initTestCase()
    {
        const Run made = tool({QStringLiteral("makedb"), QStringLiteral(DAYHOC_SOURCE_DIR "/data"), m_dir.path()});
        QVERIFY2(made.code == 0, qPrintable(made.err));
        m_demo = QDir(m_dir.path()).filePath(QStringLiteral("Database.mdb"));
        // What a plain demo does not hold: a gap in the row identities, a text
        // beyond Latin-1 written by another tool, a BLOB in the column of no
        // kind, a number that needs every digit, the largest code.
        execOn(m_demo, QStringLiteral("DELETE FROM Hoc_sinh WHERE rowid = (SELECT MIN(rowid) FROM Hoc_sinh)"));
        // The emoji lies outside the Basic Multilingual Plane: four bytes in UTF-8 and a surrogate
        // pair in a QString.
        execOn(m_demo, QStringLiteral("INSERT INTO TT_Nguoc (Ma_mon, Ma_hoc_sinh, Yeu_cau) VALUES (1, 9, ?)"),
               {QStringLiteral("Xin chào 😀 Ω")});
        // The length is given because the data begins with a zero byte, which would otherwise end
        // it at once: three raw bytes, a space and six letters make 10. The code is the largest
        // signed 64-bit integer.
        execOn(m_demo, QStringLiteral("INSERT INTO Diem_mon_hoc VALUES (9223372036854775807, 1, ?, '1_10_1')"),
               {QByteArray("\x00\x01\xff binary", 10)});
        // SQLite does the addition, and the double it stores is not the one nearest to 0.3, so
        // losing the last digits on the way would show.
        execOn(m_demo, QStringLiteral("INSERT INTO Diem_TG (Ma_hoc_sinh, Diem_trung_binh) VALUES (9, 0.1 + 0.2)"));
    }

    // Pushes the demo file, pulls it into a new file and compares the two through rowsOf, then
    // lets the tool's own check pass over the result.
    void roundTripGivesTheSameRows()
    {
        const QString server = initialisedServer();
        const Run push = tool({QStringLiteral("server"), QStringLiteral("push"), m_demo, QStringLiteral("--database"), server});
        QVERIFY2(push.code == 0, qPrintable(push.err));
        const QString back = QDir(m_dir.path()).filePath(QStringLiteral("back.mdb"));
        const Run pull = tool({QStringLiteral("server"), QStringLiteral("pull"), back, QStringLiteral("--database"), server});
        QVERIFY2(pull.code == 0, qPrintable(pull.err));
        // No file under the temporary name may stay beside the finished one.
        QVERIFY(!QFileInfo::exists(back + QStringLiteral(".partial")));
        const QStringList before = rowsOf(m_demo);
        // Guards against an empty agreement: two files that both failed to open would give short
        // lists that could be equal.
        QVERIFY(before.size() > 100);
        const QStringList after = rowsOf(back);
        // The sizes are compared first, so the index in the loop stays within both lists;
        // comparing row by row then names the first one that differs.
        QCOMPARE(after.size(), before.size());
        for (qsizetype i = 0; i < before.size(); ++i)
            QCOMPARE(after[i], before[i]);
        const Run check = tool({QStringLiteral("check"), back});
        QVERIFY2(check.code == 0, qPrintable(check.out + check.err));
        // A row added on the server continues after the highest row identity.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("server"));
        {
            db.setConnectOptions(server);
            QVERIFY2(db.open(), qPrintable(db.lastError().text()));
            QSqlQuery q(db);
            QVERIFY2(q.exec(QStringLiteral("INSERT INTO Hoc_sinh (Ma_hoc_sinh) VALUES (77) RETURNING rowid")) && q.next(),
                     qPrintable(q.lastError().text()));
            QSqlQuery highest(db);
            QVERIFY(highest.exec(QStringLiteral("SELECT MAX(rowid) FROM Hoc_sinh WHERE Ma_hoc_sinh <> 77")) && highest.next());
            // The new row is left out of the maximum. If the highest pushed identity is 40, the
            // server has to hand out 41; a sequence left at its start would give a number already
            // in use.
            QCOMPARE(q.value(0).toLongLong(), highest.value(0).toLongLong() + 1);
            db.close();
        }
        // This handle was declared outside the block, so it has to be emptied by hand before the
        // connection can be removed.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("server"));
    }

    // Each of the three commands meets something that already exists: push finds rows, init finds
    // tables and pull finds a file. All end with exit code 1 and a message, and push goes through
    // once --replace is given.
    void refusesToWriteOverData()
    {
        const QString server = initialisedServer();
        const QStringList push{QStringLiteral("server"), QStringLiteral("push"), m_demo, QStringLiteral("--database"), server};
        QCOMPARE(tool(push).code, 0);
        const Run again = tool(push);
        QCOMPARE(again.code, 1);
        QVERIFY2(again.err.contains(QStringLiteral("đã có dữ liệu")), qPrintable(again.err));
        QCOMPARE(tool(push + QStringList{QStringLiteral("--replace")}).code, 0);

        const Run init = tool({QStringLiteral("server"), QStringLiteral("init"), QStringLiteral("--database"), server});
        QCOMPARE(init.code, 1);
        QVERIFY2(init.err.contains(QStringLiteral("đã có các bảng")), qPrintable(init.err));

        // The target is the shared demo file itself, which the later slots still need, so the
        // refusal also has to leave it in place.
        const Run pull = tool({QStringLiteral("server"), QStringLiteral("pull"), m_demo, QStringLiteral("--database"), server});
        QCOMPARE(pull.code, 1);
        QVERIFY2(pull.err.contains(QStringLiteral("đã có")), qPrintable(pull.err));
    }

    void aFractionInAnIntegerColumnStopsThePush()
    {
        const QString file = QDir(m_dir.path()).filePath(QStringLiteral("fraction.mdb"));
        // QFile::copy does not overwrite an existing file.
        QFile::remove(file);
        QVERIFY(QFile::copy(m_demo, file));
        // A column type in SQLite is only a preference: 2.5 cannot become an integer without loss,
        // so it is stored as a real even in an integer column.
        execOn(file, QStringLiteral("UPDATE Chon_dung_135 SET Diem = 2.5 WHERE rowid = (SELECT MIN(rowid) FROM Chon_dung_135)"));
        const QString server = initialisedServer();
        const Run push = tool({QStringLiteral("server"), QStringLiteral("push"), file, QStringLiteral("--database"), server});
        QCOMPARE(push.code, 1);
        QVERIFY2(push.err.contains(QStringLiteral("bảng Chon_dung_135: cột Diem giữ số lẻ 2.5")), qPrintable(push.err));
        // Nothing of the file reached the server.
        const Run again = tool({QStringLiteral("server"), QStringLiteral("push"), m_demo, QStringLiteral("--database"), server});
        // A push without --replace is refused once the tables hold rows, so this one succeeding
        // shows that the stopped push left none behind.
        QVERIFY2(again.code == 0, qPrintable(again.err));
    }

    // Neither command names a database here; the server can only come from the dayhoc.ini in the
    // working directory.
    void takesTheServerFromTheFolderSettings()
    {
        const QString server = TestServer::shared().createDatabase();
        QTemporaryDir folder;
        QFile ini(QDir(folder.path()).filePath(QStringLiteral("dayhoc.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[CoSoDuLieu]\nMayChu=" + server.toUtf8() + "\n");
        // Closing writes out the buffered text, which has to be on disk before the tool reads it.
        ini.close();
        const Run init = tool({QStringLiteral("server"), QStringLiteral("init")}, folder.path());
        QVERIFY2(init.code == 0, qPrintable(init.err));
        const Run push = tool({QStringLiteral("server"), QStringLiteral("push"), m_demo}, folder.path());
        QVERIFY2(push.code == 0, qPrintable(push.err));
    }

    // A daily copy put back on the server of a program folder: what the server
    // held is first brought down into backup/, then the copy's rows replace it;
    // a bad copy, a "no" or the program running there change nothing.
    void restorePutsADailyCopyBackOnTheServer()
    {
        const QString server = initialisedServer();
        QVERIFY(tool({QStringLiteral("server"), QStringLiteral("push"), m_demo, QStringLiteral("--database"), server}).code == 0);
        // Written after the push, so this row is on the server but not in the copy. It has to
        // survive in the file kept aside and be gone from the server after the restore.
        execOnServer(server, QStringLiteral("INSERT INTO Hoc_sinh (Ma_hoc_sinh, Ten_hoc_sinh) VALUES (77, 'written since')"));
        QTemporaryDir folder;
        QFile ini(QDir(folder.path()).filePath(QStringLiteral("dayhoc.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[CoSoDuLieu]\nMayChu=" + server.toUtf8() + "\n");
        ini.close();
        const QDir backup(QDir(folder.path()).filePath(QStringLiteral("backup")));
        QVERIFY(QDir().mkpath(backup.path()));
        const QString copy = backup.filePath(QStringLiteral("Database-2026-12-19.mdb"));
        QVERIFY(QFile::copy(m_demo, copy));
        // Makes the copy differ from what was pushed: code 8 goes, code 9 stays. Without this, the
        // restored server could not be told from one holding the demo rows again.
        execOn(copy, QStringLiteral("DELETE FROM Hoc_sinh WHERE Ma_hoc_sinh % 2 = 0"));
        const QStringList copyRows = rowsOf(copy);
        const QString before = QDir(folder.path()).filePath(QStringLiteral("before.mdb"));
        QVERIFY(tool({QStringLiteral("server"), QStringLiteral("pull"), before, QStringLiteral("--database"), server}).code == 0);
        // The server's state is taken by pulling it into a file, so it can be compared through
        // rowsOf like the others.
        const QStringList serverRows = rowsOf(before);
        // Pulls the server's present state into the same file on each call, hence --replace. If
        // the pull fails, its message becomes the only entry and shows up in the comparison.
        const auto serverNow = [&] {
            const QString now = QDir(folder.path()).filePath(QStringLiteral("now.mdb"));
            const Run pull = tool({QStringLiteral("server"), QStringLiteral("pull"), now, QStringLiteral("--database"), server,
                                   QStringLiteral("--replace")});
            return pull.code == 0 ? rowsOf(now) : QStringList{pull.err};
        };
        // The number is a position in the listing, newest copy first, not a fixed name.
        const QStringList restore1{QStringLiteral("restore"), QStringLiteral("1")};

        const Run listing = tool({QStringLiteral("restore")}, folder.path());
        QCOMPARE(listing.code, 0);
        QVERIFY2(listing.out.startsWith(QStringLiteral("1  2026-12-19  ")), qPrintable(listing.out + listing.err));

        // Anything planted on the server must outlast this refusal and the two that follow; the
        // rows are compared once after all three.
        const Run declined = tool(restore1, folder.path(), "no\n");
        QCOMPARE(declined.code, 1);
        QVERIFY2(declined.err.contains(QLatin1String("what it holds now")), qPrintable(declined.err));
        {
            // The test holds the lock file itself to stand for a running program. The lock is
            // released at the end of the block, so the later restores are not stopped by it.
            QLockFile running(QDir(folder.path()).filePath(QStringLiteral("dayhoc.lock")));
            QVERIFY(running.tryLock(0));
            const Run refused = tool(restore1, folder.path(), "yes\n");
            QCOMPARE(refused.code, 1);
            QVERIFY2(refused.err.contains(QLatin1String("the program is running")), qPrintable(refused.err));
        }
        {
            // An empty file with a later date becomes number 1, so the same command now picks an
            // unusable copy. Leaving the block closes it.
            QFile empty(backup.filePath(QStringLiteral("Database-2026-12-20.mdb")));
            QVERIFY(empty.open(QIODevice::WriteOnly));
        }
        const Run bad = tool(restore1, folder.path(), "yes\n");
        QCOMPARE(bad.code, 1);
        QVERIFY2(bad.err.contains(QStringLiteral("không dùng được")), qPrintable(bad.err));
        // With the bad copy gone, number 1 is the copy of 2026-12-19 again.
        QVERIFY(QFile::remove(backup.filePath(QStringLiteral("Database-2026-12-20.mdb"))));
        // None of the refused attempts may have left a kept file in the folder.
        QCOMPARE(backup.entryList(QDir::Files), QStringList{QStringLiteral("Database-2026-12-19.mdb")});
        QCOMPARE(serverNow(), serverRows);

        const Run done = tool(restore1, folder.path(), "yes\n");
        QVERIFY2(done.code == 0, qPrintable(done.out + done.err));
        const QString keptPrefix = backup.filePath(QStringLiteral("Database.mdb.truoc-khoi-phuc-"));
        // Only the start is compared, because the kept file's name goes on after the prefix. The
        // two-argument arg() fills both places in one pass, so a percent sign in the server's name
        // is not taken for a place marker.
        QVERIFY2(done.out.startsWith(QStringLiteral("The database on %1 is the copy of 2026-12-19 again. "
                                                    "What it held before is kept as %2")
                                         .arg(Server::displayName(server), keptPrefix)),
                 qPrintable(done.out));
        // Takes the path out of the message: all that follows the first " kept as ", less the full
        // stop and the newline.
        const QString kept = done.out.section(QStringLiteral(" kept as "), 1).chopped(2); // ".\n"
        QVERIFY2(kept.startsWith(keptPrefix), qPrintable(kept));
        QCOMPARE(rowsOf(kept), serverRows); // the row written since the copy is not lost
        QCOMPARE(serverNow(), copyRows);
        QCOMPARE(rowsOf(copy), copyRows); // the copy itself is untouched
        // The copy and the one file kept aside.
        QCOMPARE(backup.entryList(QDir::Files).size(), 2);
        // Without a named database the check goes to the server set in the folder's dayhoc.ini, so
        // it looks at the restored rows.
        QCOMPARE(tool({QStringLiteral("check")}, folder.path()).code, 0);
    }

    // The first half expects a password in the connection string to be refused, with a pointer to
    // libpq's password file and without repeating the password. The second half expects a server
    // out of reach to be reported in the program's own words.
    void refusesAPasswordAndAMissingServer()
    {
        const Run password = tool({QStringLiteral("server"), QStringLiteral("init"), QStringLiteral("--database"),
                                   TestServer::shared().connectionFor(QStringLiteral("x")) + QStringLiteral(" password=secret")});
        QCOMPARE(password.code, 1);
        QVERIFY2(password.err.contains(QLatin1String(".pgpass")), qPrintable(password.err));
        QVERIFY(!password.err.contains(QLatin1String("secret")));

        QTemporaryDir nothing;
        // libpq takes a host that begins with a slash as the directory of a Unix socket. The
        // temporary folder is empty, so the connection fails at once and without any network.
        const QString missing = QStringLiteral("host=%1 dbname=dayhoc user=dayhoc").arg(nothing.path());
        const Run unreachable = tool({QStringLiteral("server"), QStringLiteral("push"), m_demo, QStringLiteral("--database"), missing});
        QCOMPARE(unreachable.code, 1);
        QVERIFY2(unreachable.err.contains(QStringLiteral("Không kết nối được máy chủ cơ sở dữ liệu %1: máy chủ không "
                                                         "trả lời hoặc không nhận kết nối.")
                                              .arg(missing)),
                 qPrintable(unreachable.err));
        // libpq's own words stay out of the terminal.
        QVERIFY2(!unreachable.err.contains(QLatin1String("Is the server running")), qPrintable(unreachable.err));
        // A server out of reach is not checked, which is not a problem found in it.
        const Run check = tool({QStringLiteral("check"), QStringLiteral("--database"), missing});
        // Exit code 2 keeps this case apart from the 1 of the refusals above. The message goes to
        // the error stream and standard output stays empty, so nothing reads like a result of the
        // check.
        QCOMPARE(check.code, 2);
        QVERIFY2(check.err.contains(QStringLiteral("Không kết nối được máy chủ cơ sở dữ liệu %1").arg(missing)),
                 qPrintable(check.err));
        QVERIFY(check.out.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestServerTransfer)
#include "tst_servertransfer.moc"
