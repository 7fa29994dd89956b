// The tool's conversions never fail silently: what cannot be encoded is
// reported, read and write failures name the file and the reason, and large
// inputs go through a block at a time.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// What one finished run of the tool left behind. The output stays raw bytes because TCVN3 text is
// not UTF-8, while the messages are decoded as UTF-8 to be compared as text.
struct Run {
    int code = -1;
    QByteArray out;
    QString err;
};

// Runs the built tool to its end with the input on its standard input. With an output file,
// standard output goes there and the returned `out` is empty, so such a run is judged by its exit
// code and messages.
Run tool(const QStringList &args, const QByteArray &input = {}, const QString &outputFile = {})
{
    QProcess p;
    // The redirection takes effect only when the process starts, so it has to be set before
    // start().
    if (!outputFile.isEmpty())
        p.setStandardOutputFile(outputFile);
    p.start(QStringLiteral(DAYHOC_TOOL), args);
    // This only queues the bytes: waitForFinished() passes them on while also collecting the
    // output, so an input larger than a pipe holds does not block both sides.
    p.write(input);
    // Gives the tool its end of input once the queued bytes are written; without it a command that
    // reads to the end would wait until the timeout.
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return {p.exitCode(), p.readAllStandardOutput(), QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

class TestToolStreams : public QObject {
    Q_OBJECT

private slots:
    // Each row expects one of three outcomes: everything encoded and no message, something
    // replaced by '?' with exit code 2, or the same replacement accepted by --lossy with code 0.
    // The last two both report.
    void encodeReportsWhatHasNoByte_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<QString>("report");
        QTest::newRow("all storable") << QStringLiteral("Ánh Ủy") << QStringList() << 0 << QByteArray("\x83nh \x9e" "y")
                                      << QString();
        // The four characters are 中, 文, 😀 and €. The emoji takes two UTF-16 units but must count
        // once and give a single '?'. The output is written in full although the code is 2.
        QTest::newRow("refused") << QStringLiteral("Dạy\n中文 😀 €") << QStringList() << 2 << QByteArray("D\xb9y\n?? ? ?")
                                 << QStringLiteral("4 character(s) have no TCVN3 byte; the first is \"中\" (U+4E2D) "
                                                   "at line 2, column 1");
        QTest::newRow("lossy") << QStringLiteral("a😀") << QStringList{QStringLiteral("--lossy")} << 0 << QByteArray("a?")
                               << QStringLiteral("1 character(s) have no TCVN3 byte and were written as '?'; the first "
                                                 "is \"😀\" (U+1F600) at line 1, column 2");
        // Letters followed by combining marks must be composed before their byte is looked up: o,
        // U+0302 and U+0309 become the one byte E6, and o with U+031B becomes AC.
        QTest::newRow("decomposed") << QStringLiteral("to\u0302\u0309 ho\u031bp") << QStringList() << 0
                                    << QByteArray("t\xe6 h\xac" "p") << QString();
    }

    void encodeReportsWhatHasNoByte()
    {
        QFETCH(QString, input);
        QFETCH(QStringList, options);
        QFETCH(int, code);
        QFETCH(QByteArray, output);
        QFETCH(QString, report);
        const Run run = tool(QStringList{QStringLiteral("tcvn3"), QStringLiteral("encode")} + options, input.toUtf8());
        QCOMPARE(run.code, code);
        QCOMPARE(run.out, output);
        // Without an expected report the error stream must be wholly empty; otherwise it holds
        // exactly that one line.
        if (report.isEmpty())
            QCOMPARE(run.err, QString());
        else
            QCOMPARE(run.err, QStringLiteral("dayhoc-tool: ") + report + QLatin1Char('\n'));
    }

    void theSmallToolLoadsNoWindowOrDatabaseLibrary()
    {
        // A file's conversion is timed as a whole process: the libraries the
        // tcvn3 and rtf commands need not (Qt Gui, Sql, the PostgreSQL client)
        // cost more time to load than the conversion itself.
        QProcess ldd;
        // ldd also lists what the linked libraries need in turn, so a heavy library pulled in
        // indirectly is found too.
        ldd.start(QStringLiteral("ldd"), {QStringLiteral(DAYHOC_TOOL)});
        QVERIFY(ldd.waitForFinished(30000));
        const QString libraries = QString::fromUtf8(ldd.readAllStandardOutput());
        // Shows that ldd really listed something: on an empty list the checks below would pass
        // without proving anything.
        QVERIFY2(libraries.contains(QLatin1String("libQt6Core")), qPrintable(libraries));
        for (const char *heavy : {"libQt6Gui", "libQt6Widgets", "libQt6Sql", "libpq"})
            QVERIFY2(!libraries.contains(QLatin1String(heavy)), qPrintable(libraries));
    }

    // The commands that read text need neither the database nor the windows:
    // the small tool runs them alone, without the full tool beside it.
    void theSmallToolRunsTheTextCommandsAlone_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("output");
        QTest::newRow("tcvn3") << QStringList{QStringLiteral("tcvn3"), QStringLiteral("decode")} << QByteArray("D\xb9y") << 0
                               << QByteArray("Dạy");
        // The bytes are read through the font: in .VnTime, B9 is ạ and E4 is ọ. The closing \par
        // becomes the newline.
        QTest::newRow("rtf text") << QStringList{QStringLiteral("rtf"), QStringLiteral("text")}
                                  << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 .VnTime;}}\\f0 D\\'b9y {\\b h\\'e4c}\\par}") << 0
                                  << QByteArray("Dạy học\n");
        QTest::newRow("rtf html") << QStringList{QStringLiteral("rtf"), QStringLiteral("html")}
                                  << QByteArray("{\\rtf1\\ansi{\\colortbl;\\red255\\green0\\blue10;}\\cf1 A}") << 0
                                  << QByteArray("color:#ff000a");
        // A command outside the text ones needs the full tool, which is not in the folder, so the
        // run must end with code 1 and say what it cannot start.
        QTest::newRow("any other command") << QStringList{QStringLiteral("check")} << QByteArray() << 1 << QByteArray();
    }

    void theSmallToolRunsTheTextCommandsAlone()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(int, code);
        QFETCH(QByteArray, output);
        QTemporaryDir alone;
        const QString small = alone.filePath(QStringLiteral("dayhoc-tool"));
        // The copy keeps the file's permissions, so it can be run, and it has no neighbour in its
        // new folder.
        QVERIFY(QFile::copy(QStringLiteral(DAYHOC_TOOL), small));
        // The rtf commands take a file name, so the row's input goes into a file and standard
        // input stays empty.
        if (args.first() == QLatin1String("rtf")) {
            QFile rtf(alone.filePath(QStringLiteral("bai.rtf")));
            QVERIFY(rtf.open(QIODevice::WriteOnly));
            rtf.write(input);
            // Closing flushes the text, so the tool, a separate process, finds the whole file.
            rtf.close();
            args << rtf.fileName();
            input.clear();
        }
        QProcess p;
        p.start(small, args);
        p.write(input);
        p.closeWriteChannel();
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), code);
        const QByteArray out = p.readAllStandardOutput();
        // A failing row is judged by its message and an html row by a fragment, since the page
        // around it is not at issue; other output must match exactly.
        if (code != 0)
            QVERIFY2(p.readAllStandardError().contains("cannot start"), out.constData());
        else if (args.contains(QLatin1String("html")))
            QVERIFY2(out.contains(output), out.constData());
        else
            QCOMPARE(out, output);
    }

    void theFullToolLinksNoWidgets()
    {
        // Every command runs on a machine without a desktop: the course's
        // operations come from the library without windows.
        const QString full = QFileInfo(QStringLiteral(DAYHOC_TOOL)).dir().filePath(QStringLiteral("dayhoc-tool-full"));
        QProcess ldd;
        ldd.start(QStringLiteral("ldd"), {full});
        QVERIFY(ldd.waitForFinished(30000));
        const QString libraries = QString::fromUtf8(ldd.readAllStandardOutput());
        QVERIFY2(libraries.contains(QLatin1String("libQt6Sql")), qPrintable(libraries));
        for (const char *heavy : {"libQt6Widgets", "libQt6PrintSupport"})
            QVERIFY2(!libraries.contains(QLatin1String(heavy)), qPrintable(libraries));
    }

    void aLetterAndItsMarksMeetAcrossBlocks()
    {
        // The tool reads 1 MiB at a time: the marks of the last letter arrive in the next block.
        const qsizetype block = 1 << 20;
        // The e is byte 1048576, the last of the first block, and its two marks (CC 82, CC 81)
        // open the second. Encoded block by block, it would come out as a plain e with stray
        // marks; together they are ế, the one byte D5.
        const QByteArray input = QByteArray(block - 1, 'a') + "e\xcc\x82\xcc\x81" + QByteArray(70000, 'b');
        const Run run = tool({QStringLiteral("tcvn3"), QStringLiteral("encode")}, input);
        QCOMPARE(run.code, 0);
        QCOMPARE(run.out, QByteArray(block - 1, 'a') + "\xd5" + QByteArray(70000, 'b'));
    }

    void failuresNameTheFileAndTheReason_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("message");
        QTemporaryDir dir;
        // On Linux every write to /dev/full fails as if the disk were full, so the write error
        // needs no real full disk.
        QTest::newRow("decode to a full disk") << QStringList{"tcvn3", "decode"} << QStringLiteral("/dev/full")
                                               << QStringLiteral("dayhoc-tool: cannot write the output: No space left on device\n");
        QTest::newRow("rtf of a folder") << QStringList{"rtf", "text", "/tmp"} << QString()
                                         << QStringLiteral("dayhoc-tool: cannot read /tmp: it is a folder, not a file\n");
        QTest::newRow("rtf of a missing file") << QStringList{"rtf", "html", "/nonexistent.rtf"} << QString()
                                               << QStringLiteral("dayhoc-tool: cannot read /nonexistent.rtf: No such file or directory\n");
        // The input here is a real document, so reading succeeds and the failure can only come
        // from writing.
        QTest::newRow("text to a full disk") << QStringList{"rtf", "text", DAYHOC_SOURCE_DIR "/tests/core_data/rtf/richedit-vntime.rtf"}
                                             << QStringLiteral("/dev/full")
                                             << QStringLiteral("dayhoc-tool: cannot write the output: No space left on device\n");
        QTest::newRow("html to a full disk") << QStringList{"rtf", "html", DAYHOC_SOURCE_DIR "/tests/core_data/rtf/richedit-vntime.rtf"}
                                             << QStringLiteral("/dev/full")
                                             << QStringLiteral("dayhoc-tool: cannot write the output: No space left on device\n");
    }

    void failuresNameTheFileAndTheReason()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, output);
        QFETCH(QString, message);
        // Only the decode row reads "abc"; the rtf rows name their own file.
        const Run run = tool(args, "abc", output);
        QCOMPARE(run.code, 1);
        QCOMPARE(run.err, message);
    }

    // Opening a folder for reading succeeds and only the read fails, so the tool must tell a
    // failed read from an empty input, which would end with code 0.
    void aFolderAsStandardInputIsAnError()
    {
        QProcess p;
        p.setStandardInputFile(QStringLiteral("/tmp"));
        p.start(QStringLiteral(DAYHOC_TOOL), {QStringLiteral("tcvn3"), QStringLiteral("encode")});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 1);
        QCOMPARE(QString::fromUtf8(p.readAllStandardError()),
                 QStringLiteral("dayhoc-tool: cannot read standard input: Is a directory\n"));
    }

    void htmlKeepsTextAndFormatsAndEscapes()
    {
        // /dev/stdin lets a command that wants a file name read the piped text. The colour table's
        // first entry is the empty one before the first semicolon, so \cf1 is the red.
        const Run run = tool({QStringLiteral("rtf"), QStringLiteral("html"), QStringLiteral("/dev/stdin")},
                             "{\\rtf1{\\fonttbl{\\f0 .VnTime;}}{\\colortbl;\\red255\\green0\\blue0;}"
                             "\\f0 D\\'b9y {\\b\\cf1 a<b & c}\\par x\\line y}");
        QCOMPARE(run.code, 0);
        const QString html = QString::fromUtf8(run.out);
        // Bold and colour hold only inside their braces, hence a span of their own. The text sets
        // no size, and RTF's default of 24 half-points gives the 12pt.
        QVERIFY2(html.contains(QStringLiteral(">Dạy </span><span style=\"font-family:'.VnTime';font-size:12pt;"
                                             "font-weight:700;color:#ff0000\">a&lt;b &amp; c</span></p>")),
                 qPrintable(html));
        // \line breaks within the paragraph, while \par began a new one; the last paragraph is
        // closed although no \par ends it.
        QVERIFY2(html.contains(QLatin1String(">x<br>y</span></p>")), qPrintable(html));
        QVERIFY(html.endsWith(QLatin1String("</body></html>\n")));
    }
};

QTEST_GUILESS_MAIN(TestToolStreams)
#include "tst_toolstreams.moc"
