/*
 * Tests the choice of the data folder and the permissions of files made after
 * ShareNewFilesWithGroup. A small tree is built once under a temporary root, and the rows name
 * folders relative to it, so the real system folders play no part. Each row gives DataFolderFor an
 * executable's folder, the installed folder and the system folder. The other tests ask about the
 * running test program and about the umask, which belongs to the whole process and is put back.
 */
#include "DataFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

// Which folder the program works in: the system's data folder for the
// installed executable only; every other program folder keeps its own data.
class TestDataFolder : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;

    // An empty name stays empty, because filePath would turn it into the root itself and the row
    // without a system folder would then have one.
    QString at(const QString &relative) const { return relative.isEmpty() ? QString() : m_root.filePath(relative); }

private slots:
    // Runs once before the other slots. The folders have to exist, since a link or a ".." can only
    // be resolved on a real path.
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        for (const char *folder : {"usr/lib/dayhoc", "var/lib/dayhoc", "home/teacher/build/program", "media/stick/dayhoc"})
            QVERIFY(QDir(m_root.path()).mkpath(QLatin1String(folder)));
        // A link to the installed folder, as a technician may make one.
        QVERIFY(QFile::link(m_root.filePath(QStringLiteral("usr/lib/dayhoc")), m_root.filePath(QStringLiteral("opt-dayhoc"))));
    }

    void dataFolderFor_data()
    {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("installed");
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("expected");
        const QString lib = QStringLiteral("usr/lib/dayhoc");
        const QString var = QStringLiteral("var/lib/dayhoc");
        QTest::newRow("the installed program") << lib << lib << var << var;
        QTest::newRow("installed, named with a trailing slash") << lib + QLatin1Char('/') << lib << var << var;
        QTest::newRow("installed, named through ..") << QStringLiteral("usr/lib/../lib/dayhoc") << lib << var << var;
        QTest::newRow("installed, reached through a link") << QStringLiteral("opt-dayhoc") << lib << var << var;
        QTest::newRow("built from source") << QStringLiteral("home/teacher/build/program") << lib << var
                                           << QStringLiteral("home/teacher/build/program");
        QTest::newRow("a copy on a stick") << QStringLiteral("media/stick/dayhoc") << lib << var
                                           << QStringLiteral("media/stick/dayhoc");
        QTest::newRow("installed by cmake (no system folder)") << lib << lib << QString() << lib;
        // This folder is never created. A path that cannot be resolved must not pass for the
        // installed one.
        QTest::newRow("a folder that is not there") << QStringLiteral("gone/dayhoc") << lib << var
                                                    << QStringLiteral("gone/dayhoc");
    }

    void dataFolderFor()
    {
        QFETCH(QString, executable);
        QFETCH(QString, installed);
        QFETCH(QString, system);
        QFETCH(QString, expected);
        QCOMPARE(DataFolderFor(at(executable), at(installed), at(system)), at(expected));
    }

    // This test program is no installed dayhoc: it works in its own folder.
    void aTestProgramKeepsItsOwnFolder()
    {
        QCOMPARE(DataFolder(), QCoreApplication::applicationDirPath());
        QVERIFY(!InSystemDataFolder());
    }

    void filesMadeAfterwardsAreTheGroups()
    {
        // Starts from 022, which takes the write permission from the group, so the test cannot
        // pass merely because the caller's mask already allowed it.
        const mode_t before = umask(022);
        ShareNewFilesWithGroup();
        QFile f(m_root.filePath(QStringLiteral("var/lib/dayhoc/made.txt")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // umask gives back the old value as it sets a new one, so this call reads the mask under
        // test and restores the caller's.
        const mode_t now = umask(before);
        QCOMPARE(now, mode_t(002));
        // A new file asks for 0666; without the bits of 002 that leaves 0664, where 022 would have
        // left 0644.
        QVERIFY(f.permissions() & QFileDevice::WriteGroup);
        QVERIFY(!(f.permissions() & QFileDevice::WriteOther));
    }
};

QTEST_GUILESS_MAIN(TestDataFolder)
#include "tst_datafolder.moc"
