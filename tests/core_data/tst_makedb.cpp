/*
 * Runs the tool's makedb command as a separate process and checks what it leaves in a program
 * folder. A first run creates the database and the picture; a second run over the same folder must
 * keep a row added and a picture replaced in between. Results are read through RecordCursor, whose
 * connections are closed before the tool runs again and after each test.
 */
#include "Database.h"
#include "RecordCursor.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

int runTool(const QString &programFolder)
{
    QProcess tool;
    tool.start(QStringLiteral(DAYHOC_TOOL),
               {QStringLiteral("makedb"), QStringLiteral(DAYHOC_SOURCE_DIR "/data"), programFolder});
    // A tool that does not start, or still runs after 60000 ms, gives -1 and so fails the
    // comparison with 0.
    if (!tool.waitForFinished(60000))
        return -1;
    return tool.exitCode();
}

} // namespace

class TestMakeDatabase : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { Database::closeAll(); }

    void makesTheDemoOnceAndKeepsWhatIsThere()
    {
        QTemporaryDir folder;
        const QDir dir(folder.path());
        QCOMPARE(runTool(folder.path()), 0);
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("Database.mdb"))));
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("Sodolieu.bmp"))));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("Database.mdb.new"))));

        RecordCursor students;
        students.bind(dir.filePath(QStringLiteral("Database.mdb")), Query::wholeTable(QStringLiteral("Hoc_sinh")));
        QCOMPARE(students.recordCount(), 30);
        RecordCursor system;
        system.bind(dir.filePath(QStringLiteral("Database.mdb")), Query::wholeTable(QStringLiteral("QLHeThong")));
        QCOMPARE(system.recordCount(), 1);
        QVERIFY(system.isNull(0));

        // A teacher's work and a replaced picture survive the next build.
        students.addNew();
        students.setField(0, 9999);
        students.setField(1, QStringLiteral("Học sinh mới"));
        students.update();
        QFile picture(dir.filePath(QStringLiteral("Sodolieu.bmp")));
        QVERIFY(picture.open(QIODevice::WriteOnly | QIODevice::Truncate));
        picture.write("teacher's own picture");
        picture.close();
        // Releases this process's hold on the file before the tool opens it. The students cursor
        // is used again later, which works because refresh reads its rows anew.
        Database::closeAll();

        QCOMPARE(runTool(folder.path()), 0);
        students.refresh();
        // The 30 demo rows plus the one added above; a file built afresh would show 30 again.
        QCOMPARE(students.recordCount(), 31);
        QVERIFY(picture.open(QIODevice::ReadOnly));
        QCOMPARE(picture.readAll(), QByteArray("teacher's own picture"));
    }
};

QTEST_GUILESS_MAIN(TestMakeDatabase)
#include "tst_makedb.moc"
