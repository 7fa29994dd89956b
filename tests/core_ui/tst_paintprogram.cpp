/*
 * Checks how a paint program is found and started, mostly with tiny scripts in a temporary folder
 * standing in for painters. A test hands that folder to FindPaintProgram, or puts it into an
 * Environment, installs this with setEnvironment and calls StartPaintProgram. Replacing the
 * environment's start function lets a test record or refuse the launch. The environment outlives a
 * test, so it is reset after each one.
 */
#include "AppError.h"
#include "PaintProgram.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The script ends at once with success. It needs the execute permission to be run, and it is
// closed first because a file still open for writing may be refused execution.
void makeProgram(const QString &path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\nexit 0\n");
    f.close();
    QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

// Both lists grow by one entry per launch, so equal indexes belong to the same launch.
struct Started {
    QStringList programs;
    QList<QStringList> arguments;
};

} // namespace

class TestPaintProgram : public QObject {
    Q_OBJECT

    QTemporaryDir m_bin;
    // Nothing is ever put in here, so a search of this folder finds no painter.
    QTemporaryDir m_empty;

private slots:
    void initTestCase()
    {
        makeProgram(m_bin.filePath(QStringLiteral("mtpaint")));
        makeProgram(m_bin.filePath(QStringLiteral("gimp")));
    }

    // The start functions set by tests capture local variables by reference, so they must not stay
    // installed once the test has returned.
    void cleanup() { PaintProgram::setEnvironment({}); }

    // The order of the names decides, not what lies in the folder: both scripts exist, and
    // whichever is listed first wins. Names without a program are passed over, and if none is left
    // the result is empty.
    void theFirstPainterOfTheListIsFound_data()
    {
        QTest::addColumn<QStringList>("programs");
        QTest::addColumn<QString>("found");
        QTest::newRow("order of the list") << QStringList{"Pbrush.exe", "kolourpaint", "pinta", "mtpaint", "gimp"}
                                           << "mtpaint";
        QTest::newRow("later preference") << QStringList{"gimp", "mtpaint"} << "gimp";
        QTest::newRow("none installed") << QStringList{"Pbrush.exe", "pinta"} << "";
    }

    void theFirstPainterOfTheListIsFound()
    {
        QFETCH(QStringList, programs);
        QFETCH(QString, found);
        const QString path = PaintProgram::FindPaintProgram(programs, {m_bin.path()});
        QCOMPARE(path, found.isEmpty() ? QString() : m_bin.filePath(found));
    }

    void theDefaultListStartsWithPbrush()
    {
        const PaintProgram::Environment e;
        // The outer parentheses keep the macro from taking the commas inside the braces as
        // separators of its own arguments.
        QCOMPARE(e.programs, (QStringList{"Pbrush.exe", "kolourpaint", "pinta", "mtpaint", "gimp"}));
        QVERIFY(e.searchPath.isEmpty());
    }

    // The set-up installs a painter of the list, so the paint button works on a
    // fresh installation.
    void aPainterIsInstalled()
    {
        const PaintProgram::Environment e;
        QVERIFY(!PaintProgram::FindPaintProgram(e.programs, e.searchPath).isEmpty());
    }

    // The default list is kept and only the folder is set. The first three names are absent there,
    // so mtpaint is the one to start.
    void startsTheFoundPainterWithoutArguments()
    {
        Started started;
        PaintProgram::Environment e;
        e.searchPath = {m_bin.path()};
        e.start = [&](const QString &program, const QStringList &arguments) {
            started.programs << program;
            started.arguments << arguments;
            return true;
        };
        PaintProgram::setEnvironment(e);
        PaintProgram::StartPaintProgram();
        QCOMPARE(started.programs, QStringList{m_bin.filePath(QStringLiteral("mtpaint"))});
        // The comparison above has already proved that there was one launch, so first() has an
        // entry to return.
        QCOMPARE(started.arguments.first(), QStringList{});
    }

    void noPainterIsAnError()
    {
        bool called = false;
        PaintProgram::Environment e;
        e.searchPath = {m_empty.path()};
        // The assignment both notes the call and returns true.
        e.start = [&](const QString &, const QStringList &) { return called = true; };
        PaintProgram::setEnvironment(e);
        try {
            PaintProgram::StartPaintProgram();
            QFAIL("no error");
        } catch (const AppError &error) {
            QCOMPARE(error.number(), ErrorNumber::ProgramNotFound);
        }
        QVERIFY(!called);
    }

    // A start function that returns false must not go unnoticed: it has to surface as an AppError.
    void aFailedStartIsAnError()
    {
        PaintProgram::Environment e;
        e.searchPath = {m_bin.path()};
        e.start = [](const QString &, const QStringList &) { return false; };
        PaintProgram::setEnvironment(e);
        QVERIFY_THROWS_EXCEPTION(AppError, PaintProgram::StartPaintProgram());
    }

    // The start function is left at its default here, so the script really runs. The test passes
    // when nothing is thrown.
    void aRealStartRunsTheProgramDetached()
    {
        PaintProgram::Environment e;
        e.searchPath = {m_bin.path()};
        PaintProgram::setEnvironment(e);
        PaintProgram::StartPaintProgram();
    }
};

QTEST_MAIN(TestPaintProgram)
#include "tst_paintprogram.moc"
