/*
 * Runs the `reset-password` command as a separate process and checks its exit code, its messages
 * and what is left in the QLHeThong table. Each test writes a known password through its own
 * DatabaseFile, closes the connections, hands the folder to resetPassword() and reads the column
 * back through systemPassword(). The answer goes to the tool's standard input, so the confirmation
 * prompt is exercised without a user.
 */
#include "Database.h"
#include "Password.h"
#include "DatabaseFile.h"

#include <QProcess>
#include <QtTest>

namespace {

struct ToolRun {
    // Stays -1 when the tool doesn't start or doesn't finish in time, so it can't match the
    // expected 0, 1 or 2.
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs `dayhoc-tool reset-password` in a folder with the answer typed at its prompt.
ToolRun resetPassword(const QString &folder, const QStringList &args, const QByteArray &answer)
{
    QProcess tool;
    // The default-file row passes no path, so the tool has to find the database from its working
    // directory.
    tool.setWorkingDirectory(folder);
    tool.start(QStringLiteral(DAYHOC_TOOL), QStringList{QStringLiteral("reset-password")} + args);
    tool.write(answer);
    // Ends the input after the answer: with an empty answer the tool meets end of input instead of
    // waiting for a line.
    tool.closeWriteChannel();
    ToolRun run;
    if (!tool.waitForFinished(60000))
        return run;
    run.exitCode = tool.exitCode();
    run.out = QString::fromUtf8(tool.readAllStandardOutput());
    run.err = QString::fromUtf8(tool.readAllStandardError());
    return run;
}

QVariant systemPassword(DatabaseFile &db)
{
    return db.scalar(QStringLiteral("SELECT Mat_khau_he_thong FROM QLHeThong"));
}

} // namespace

class TestResetPassword : public QObject {
    Q_OBJECT

private slots:
    void clearsAfterConfirmation_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("named, yes") << "named" << QByteArray("yes\n") << true;
        QTest::newRow("--database, YES") << "option" << QByteArray("YES\n") << true;
        QTest::newRow("default file, yes") << "default" << QByteArray(" yes \n") << true;
        QTest::newRow("no") << "named" << QByteArray("no\n") << false;
        QTest::newRow("nothing typed") << "named" << QByteArray() << false;
    }

    void clearsAfterConfirmation()
    {
        QFETCH(QString, how);
        QFETCH(QByteArray, answer);
        QFETCH(bool, cleared);
        DatabaseFile db;
        const QString hash = PasswordStoredForm(QStringLiteral("quên rồi"));
        db.exec(QStringLiteral("UPDATE QLHeThong SET Mat_khau_he_thong = ?"), {hash});
        // The tool opens the same file from another process, so this one lets go of it first.
        Database::closeAll();
        QStringList args;
        if (how == QLatin1String("named"))
            args << db.path();
        else if (how == QLatin1String("option"))
            args << QStringLiteral("--database") << db.path();

        const ToolRun run = resetPassword(db.folder(), args, answer);

        QVERIFY2(run.err.contains(QStringLiteral("Type yes to clear it")), qPrintable(run.err));
        if (cleared) {
            QCOMPARE(run.exitCode, 0);
            QVERIFY(run.out.contains(QStringLiteral("system password")));
            QVERIFY(run.out.contains(QStringLiteral("is cleared")));
            QVERIFY(systemPassword(db).isNull());
        } else {
            QCOMPARE(run.exitCode, 1);
            QVERIFY(run.err.contains(QStringLiteral("Nothing was changed.")));
            QCOMPARE(systemPassword(db).toString(), hash);
        }
    }

    // Code 1 is for a file that isn't there, 2 for arguments the command doesn't accept. A switch
    // --yes is among those, so it can't stand in for the typed answer.
    void refusesWhatItCannotDo_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("missing file") << QStringList{QStringLiteral("khongco.mdb")} << 1;
        QTest::newRow("two files") << QStringList{QStringLiteral("a.mdb"), QStringLiteral("b.mdb")} << 2;
        QTest::newRow("unknown option") << QStringList{QStringLiteral("--yes")} << 2;
    }

    void refusesWhatItCannotDo()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        DatabaseFile db;
        db.exec(QStringLiteral("UPDATE QLHeThong SET Mat_khau_he_thong = 'cu'"));
        Database::closeAll();
        const ToolRun run = resetPassword(db.folder(), args, "yes\n");
        QCOMPARE(run.exitCode, exitCode);
        // The answer yes is already waiting on the input, so the refusal has to come before the
        // question is asked, with the stored password left as it was.
        QVERIFY(!run.err.contains(QStringLiteral("Type yes")));
        QCOMPARE(systemPassword(db), QVariant(QStringLiteral("cu")));
    }
};

QTEST_MAIN(TestResetPassword)
#include "tst_resetpassword.moc"
