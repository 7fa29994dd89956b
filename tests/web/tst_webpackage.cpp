#include "Database.h"
#include "DatabaseFile.h"
#include "FrameOrder.h"
#include "Numbers.h"
#include "RecordCursor.h"
#include "ResultsEntryCheck.h"
#include "ResultsFile.h"
#include "ResultsText.h"
#include "Schema.h"
#include "TestQueries.h"
#include "TestScoring.h"
#include "Tcvn3.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

// The web package of a subject, exported by dayhoc-tool and played in
// Debian's chromium: a student studies and takes tests in the page, and the
// results text it records must be the one the program records for the same
// answers; inside a SCORM 1.2 runtime the page reports score, status and
// suspend data, and resumes from them.
class TestWebPackage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void packageHoldsPageTreeAndPictures();
    void studiedInTheBrowserAsInTheProgram();
    void playsInScormRuntime();
    void halvesToEvenAndLimitsAsInTheProgram();
    void keyboardSlipsLoseNothing();
    void markupInNamesShowsAsText();
    void theSubjectTypedOtherwiseKeepsItsName();
    void exportRefusesUnknownSubject();
    void unfinishableSubjectsRefusedOrWarned();
    void lmsRefusalKeptAndSentAgain();
    void packageSmallAndConforming();
    void playsAsScorm2004();
    void anotherPackagesDataStartsFresh();
    void resultsThatCanOutgrowTheLmsWarned();

private:
    QString m_folder;
    QString m_database;
    QString m_package; // unpacked demo package
    // Owns the folder in which the shared database, archive and package lie, and deletes it with
    // the test object.
    QTemporaryDir m_dir;
};

namespace {

const QString kSubject = QStringLiteral("Tin học cơ sở");

// The LMS score of a results text as the grade table figures it.
QString desktopShare(const QString &database, const QString &results)
{
    RecordCursor cursor;
    const QList<FrameLimits> limits = SubjectFrameLimits(cursor, database, FrameOrder::SubjectFrames(cursor, database, 1));
    return QString::number(WeightedShare(ResultsText::Entries(results), limits).value_or(-1));
}

// Gives the tool's exit code, or -1 when it did not start or did not end within two minutes. The
// caller's err is replaced, not appended to, and stays untouched in the -1 case.
int runTool(const QStringList &args, QByteArray *err = nullptr)
{
    QProcess tool;
    tool.start(QStringLiteral(DAYHOC_TOOL), args);
    if (!tool.waitForFinished(120000))
        return -1;
    if (err)
        *err = tool.readAllStandardError();
    return tool.exitCode();
}

bool unzip(const QString &zip, const QString &dir)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-q"), zip, QStringLiteral("-d"), dir});
    // A nonzero exit code counts as failure too, so a damaged archive is noticed here and not
    // later as a puzzling lack of files.
    return p.waitForFinished(60000) && p.exitCode() == 0;
}

// Runs the browser driver with a plan; what it saw, as JSON.
QJsonObject play(const QJsonObject &plan)
{
    // The plan goes in on standard input and the observations come back on standard output. Each
    // failure found here is returned as an object with the single key "failure", which playRun
    // passes on and verifyClean reports.
    QProcess node;
    node.setWorkingDirectory(QStringLiteral(DAYHOC_BINARY_DIR "/web-test"));
    node.start(QStringLiteral("node"), {QStringLiteral(DAYHOC_SOURCE_DIR "/tests/web/study-run.mjs")});
    if (!node.waitForStarted(10000))
        return {{QStringLiteral("failure"), QStringLiteral("node does not start")}};
    node.write(QJsonDocument(plan).toJson());
    // Closing the channel gives the script its end of input; a reader that waits for the whole
    // plan would otherwise hang until the timeout.
    node.closeWriteChannel();
    if (!node.waitForFinished(240000)) {
        // kill only asks for the end; the second wait lets the process be gone before the QProcess
        // object is destroyed.
        node.kill();
        node.waitForFinished();
        return {{QStringLiteral("failure"), QStringLiteral("the browser run did not end")}};
    }
    const QByteArray out = node.readAllStandardOutput();
    if (node.exitCode() != 0)
        return {{QStringLiteral("failure"), QString::fromUtf8(node.readAllStandardError())}};
    return QJsonDocument::fromJson(out).object();
}

// One run of a plan: a student in plain use ("plain", with a code) or in the
// LMS ("scorm", with the runtime's starting data), and the steps taken.
QJsonObject playRun(const QString &package, const QString &mode, const QString &key, const QJsonValue &who,
                    const QJsonArray &steps)
{
    const QJsonObject played = play({{QStringLiteral("package"), package},
                                     {QStringLiteral("runs"), QJsonArray{QJsonObject{{QStringLiteral("mode"), mode},
                                                                                     {key, who},
                                                                                     {QStringLiteral("steps"), steps}}}}});
    if (played.contains(QStringLiteral("failure")))
        return played;
    return played.value(QStringLiteral("runs")).toArray().first().toObject();
}
QJsonObject studentRun(const QString &package, int student, const QJsonArray &steps)
{
    return playRun(package, QStringLiteral("plain"), QStringLiteral("student"), student, steps);
}
QJsonObject lmsRun(const QString &package, const QJsonObject &start, const QJsonArray &steps)
{
    return playRun(package, QStringLiteral("scorm"), QStringLiteral("start"), start, steps);
}
// Runs inside the project's strict runtime, each starting from these LMS values
// (and the browser storage `storage`, when given), with writes of `refuse` refused.
QJsonArray strictRuns(const QString &package, const QList<QJsonObject> &runs)
{
    QJsonArray list;
    for (QJsonObject run : runs) {
        run[QStringLiteral("mode")] = QStringLiteral("scorm");
        run[QStringLiteral("runtime")] = QStringLiteral("strict");
        list.append(run);
    }
    const QJsonObject played = play({{QStringLiteral("package"), package}, {QStringLiteral("runs"), list}});
    if (played.contains(QStringLiteral("failure")))
        return {played};
    return played.value(QStringLiteral("runs")).toArray();
}

// The compact results text the page keeps in cmi.suspend_data: the package
// mark, then each entry's score (and attempts when not 1) in base 36.
QString packed(const QString &database, const QString &items, const QString &subject = kSubject)
{
    RecordCursor cursor;
    return QStringLiteral("d1.%1.%2").arg(PackageChecksum(1, subject, FrameOrder::SubjectFrames(cursor, database, 1)).left(16), items);
}

// Whether the package's manifest validates against the schemas at its root:
// one schema importing each namespace's file, so that the attributes of every
// namespace are checked too (xmllint reads no schemaLocation of the manifest).
QString manifestProblems(const QString &dir, const QList<std::pair<QString, QString>> &schemas)
{
    QByteArray all = "<?xml version=\"1.0\"?>\n<xsd:schema xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n";
    for (const auto &[ns, file] : schemas)
        all += "  <xsd:import namespace=\"" + ns.toUtf8() + "\" schemaLocation=\"" + file.toUtf8() + "\"/>\n";
    all += "</xsd:schema>\n";
    QFile wrapper(QDir(dir).filePath(QStringLiteral("kiem-tra-manifest.xsd")));
    if (!wrapper.open(QIODevice::WriteOnly) || wrapper.write(all) != all.size())
        return QStringLiteral("cannot write the wrapper schema");
    wrapper.close();
    QProcess lint;
    lint.setWorkingDirectory(dir);
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--nonet"), QStringLiteral("--schema"),
                                           wrapper.fileName(), QStringLiteral("imsmanifest.xml")});
    if (!lint.waitForFinished(30000))
        return QStringLiteral("xmllint did not end");
    return lint.exitCode() == 0 ? QString() : QString::fromUtf8(lint.readAllStandardError());
}

// Every call the strict runtime answered was legal, and the session ended
// with its time told in the version's form.
void verifyLegalCalls(const QJsonObject &run, bool scorm2004 = false)
{
    const QJsonArray calls = run[QStringLiteral("calls")].toArray();
    QVERIFY(!calls.isEmpty());
    for (const QJsonValue &c : calls) {
        // SCORM 2004 answers a read of an element never written with 403.
        const bool unwrittenRead = scorm2004 && c[QStringLiteral("call")].toString() == QLatin1String("GetValue") &&
                                   c[QStringLiteral("error")].toString() == QLatin1String("403");
        QVERIFY2(c[QStringLiteral("error")].toString() == QLatin1String("0") || unwrittenRead,
                 qPrintable(QJsonDocument(c.toObject()).toJson(QJsonDocument::Compact)));
    }
    QCOMPARE(calls.first()[QStringLiteral("call")].toString(), scorm2004 ? QStringLiteral("Initialize") : QStringLiteral("LMSInitialize"));
    QCOMPARE(calls.last()[QStringLiteral("call")].toString(), scorm2004 ? QStringLiteral("Terminate") : QStringLiteral("LMSFinish"));
    const QRegularExpression form(scorm2004 ? QStringLiteral("^PT\\d+H\\d+M\\d+\\.\\d{2}S$")
                                            : QStringLiteral("^\\d{4}:\\d{2}:\\d{2}\\.\\d{2}$"));
    QVERIFY2(form.match(run[QStringLiteral("lms")][QStringLiteral("session_time")].toString()).hasMatch(),
             qPrintable(run[QStringLiteral("lms")][QStringLiteral("session_time")].toString()));
}

// A step of the plan: a frame (0-based, in the subject's frame order) and one
// answer per test in the order the run gives them.
QJsonObject step(int frame, const QJsonArray &tests)
{
    return {{QStringLiteral("frame"), frame}, {QStringLiteral("tests"), tests}};
}
QJsonObject answer(const QString &a)
{
    // The answer stays a string, as typed, because the way it is written matters to the test: "03"
    // is given for 3 further down.
    return {{QStringLiteral("answer"), a}};
}
// Phrases (stored numbers) put on slots (picture indexes), by keyboard or by dragging.
QJsonObject placed(const QString &how, std::initializer_list<std::pair<int, int>> pairs)
{
    QJsonArray list;
    for (const auto &[phrase, slot] : pairs)
        list.append(QJsonArray{phrase, slot});
    return {{how, list}};
}

// The program's own rules through the same answers: the in-use tests of each
// frame in the run's order, scored by TestScoring and recorded by ResultsText.
QString programResults(const QString &database, const QJsonArray &steps, std::optional<QString> stored,
                       QStringList *verdicts = nullptr)
{
    RecordCursor cursor;
    // Subject code 1 is fixed here, so each database used with this function must hold its subject
    // under that code.
    const QList<FrameOrder::Frame> frames = FrameOrder::SubjectFrames(cursor, database, 1);
    for (const QJsonValue &s : steps) {
        const int k = s[QStringLiteral("frame")].toInt();
        const FrameOrder::Frame f = frames[k];
        const FrameCodes codes{f.Ma_mon, f.Ma_chuong_bai, f.Ma_muc, f.Ma_lieu};
        cursor.bind(database, Query::matching(Schema::Noi_dung::table, {{QStringLiteral("Ma_mon"), f.Ma_mon},
                                                                        {QStringLiteral("Ma_chuong_bai"), f.Ma_chuong_bai},
                                                                        {QStringLiteral("Ma_muc"), f.Ma_muc},
                                                                        {QStringLiteral("Ma_lieu"), f.Ma_lieu}}));
        const float coefficient = float(cursor.number(Schema::Noi_dung::He_so));
        cursor.close();
        // The score starts from zero at each step, so a retake of a frame is not added to the
        // earlier try.
        qint16 score = 0;
        const QJsonArray answers = s[QStringLiteral("tests")].toArray();
        // One index runs through the tests of all kinds, as the answers form one flat list: the
        // tests of the first kind in AllTestKinds, then those of the next. It is advanced in the
        // loop header, so the continue below does not skip the count.
        int t = 0;
        for (const TestKind kind : AllTestKinds) {
            cursor.bind(database, InUseTestsQuery(kind, codes));
            for (; !cursor.atEOF(); cursor.moveNext(), ++t) {
                const QJsonObject a = answers[t].toObject();
                if (kind == TestKind::Choose) {
                    if (TestScoring::IsRightChoice(cursor.field(Schema::Chon_dung_135::Cau_dung), a[QStringLiteral("answer")].toString()))
                        score = TestScoring::AddPoints(score, cursor.number(Schema::Chon_dung_135::Diem));
                    continue;
                }
                // A matching test has one phrase more than it has pictures: 3 with 4, or 4 with 5.
                // The spare phrase is the distractor.
                const int pictures = kind == TestKind::Match34 ? 3 : 4;
                // Steps over the picture columns and the phrase columns. For three pictures that
                // is 3 + 4 = 7 columns after Hinh_1, and for four it is 4 + 5 = 9. The same Hinh_1
                // serves both kinds, so both tables must begin their pictures at the same column.
                const int firstPoints = Schema::Ghep_doi_34::Hinh_1 + 2 * pictures + 1;
                qint16 pairPoints[4] = {}, slotRight[4] = {}, placedBoxes[5] = {};
                // Each pair's points are rounded on their own before they are summed, so 2.5
                // counts as 2.
                for (int j = 0; j < pictures; ++j)
                    pairPoints[j] = Numbers::RoundToInt16(cursor.number(firstPoints + j));
                QJsonArray puts;
        // Finds the placements under whichever key the step used; the way of placing makes no
        // difference to the score. A step without any of the keys leaves the list empty.
        for (const QString &how : {QStringLiteral("keys"), QStringLiteral("drag"), QStringLiteral("taps")})
            puts = a.contains(how) ? a[how].toArray() : puts;
                for (const QJsonValue &p : puts) {
                    const int phrase = p[0].toInt(), slot = p[1].toInt();
                    placedBoxes[phrase - 1] = 1;
                    // Phrase n belongs on slot n - 1. Phrase 3 on slot 2 is right and on slot 3
                    // wrong, and the distractor, whose number is one above the count of pictures,
                    // can match no slot.
                    slotRight[slot] = phrase - 1 == slot ? 1 : 0;
                }
                // An unfinished matching adds nothing, even for pairs already right. The count
                // passed is that of the phrases, distractor included, while MatchPoints below
                // takes the count of pictures.
                if (TestScoring::MatchComplete(placedBoxes, pictures + 1))
                    score = TestScoring::MatchPoints(score, pairPoints, slotRight, pictures);
            }
            cursor.close();
        }
        // Frames count from 0 in the plan and from 1 here, hence k + 1.
        const ResultsText::Change change = ResultsText::Apply(stored, k + 1, coefficient, score);
        if (verdicts)
            *verdicts << QString::number(int(change.verdict));
        // An empty text means that there is nothing new to store, so the results so far are kept.
        if (!change.text.isEmpty())
            stored = change.text;
    }
    return stored.value_or(QString());
}

// Joins title and text with " | ", so that one string comparison checks both.
QStringList messageTexts(const QJsonObject &run)
{
    QStringList texts;
    for (const QJsonValue &m : run[QStringLiteral("messages")].toArray())
        texts << m[QStringLiteral("title")].toString() + QStringLiteral(" | ") + m[QStringLiteral("text")].toString();
    return texts;
}

// Nothing went wrong in the page: no script error, no refusal by its
// security policy, nothing asked of the network.
void verifyClean(const QJsonObject &run)
{
    QVERIFY2(!run.contains(QStringLiteral("failure")), qPrintable(run[QStringLiteral("failure")].toString()));
    QCOMPARE(run[QStringLiteral("errors")].toArray(), QJsonArray());
    QCOMPARE(run[QStringLiteral("outside")].toArray(), QJsonArray());
}

} // namespace

void TestWebPackage::initTestCase()
{
    m_folder = m_dir.filePath(QStringLiteral("program"));
    QVERIFY(QDir().mkpath(m_folder));
    // makedb fills the folder from the project's data directory. The export needs the database it
    // leaves there, and the unpacking needs the archive, so the three steps cannot change places.
    QCOMPARE(runTool({QStringLiteral("makedb"), QStringLiteral(DAYHOC_SOURCE_DIR "/data"), m_folder}), 0);
    m_database = QDir(m_folder).filePath(QStringLiteral("Database.mdb"));
    const QString zip = m_dir.filePath(QStringLiteral("tin-hoc.zip"));
    QCOMPARE(runTool({QStringLiteral("export-web"), QStringLiteral("--subject"), kSubject, QStringLiteral("--database"),
                      m_database, zip}),
             0);
    m_package = m_dir.filePath(QStringLiteral("goi"));
    QVERIFY(unzip(zip, m_package));
}

void TestWebPackage::packageHoldsPageTreeAndPictures()
{
    QFile page(QDir(m_package).filePath(QStringLiteral("index.html")));
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    QVERIFY(html.contains(QStringLiteral("<html lang=\"vi\">")));
    // The policy forbids everything by default and admits scripts by their hash, so a script added
    // to the page without its hash would not run.
    QVERIFY(html.contains(QStringLiteral("http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; script-src 'sha256-")));
    QVERIFY(!html.contains(QStringLiteral("src=\"http")));

    // The course data: every frame of the subject in its frame order, each with
    // its in-use tests, choose-correct first, then 3-4, then 4-5.
    const QRegularExpression dataElement(QStringLiteral("<script type=\"application/json\" id=\"du-lieu\">(.*?)</script>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    // The lazy match ends at the first closing tag, and the dot has to match line breaks because
    // the JSON may span several lines. If the element is absent, the capture is empty, the object
    // has no frames and the size comparison below fails.
    const QJsonObject data = QJsonDocument::fromJson(dataElement.match(html).captured(1).toUtf8()).object();
    const QJsonArray frames = data[QStringLiteral("frames")].toArray();
    RecordCursor cursor;
    const QList<FrameOrder::Frame> order = FrameOrder::SubjectFrames(cursor, m_database, 1);
    QCOMPARE(frames.size(), order.size());
    for (int i = 0; i < order.size(); ++i) {
        const QJsonArray codes = frames[i][QStringLiteral("codes")].toArray();
        // The four codes identify a frame, so comparing them by position proves the order as well
        // as the content.
        QCOMPARE(codes, (QJsonArray{order[i].Ma_mon, order[i].Ma_chuong_bai, order[i].Ma_muc, order[i].Ma_lieu}));
    }
    const QJsonObject first = frames[0].toObject();
    QCOMPARE(first[QStringLiteral("name")].toString(), QStringLiteral("Bộ xử lý trung tâm"));
    QVERIFY(first[QStringLiteral("html")].toString().contains(QStringLiteral("bộ não của máy tính")));
    // The frame's text is put inside the page, so a body tag of its own must have been taken off.
    QVERIFY(!first[QStringLiteral("html")].toString().contains(QStringLiteral("<body")));
    QStringList kinds;
    for (const QJsonValue &t : frames[1][QStringLiteral("tests")].toArray())
        kinds << t[QStringLiteral("kind")].toString();
    QCOMPARE(kinds, (QStringList{QStringLiteral("chon"), QStringLiteral("ghep45")})); // the unused test is left out
    QCOMPARE(first[QStringLiteral("coefficient")].toString(), QStringLiteral("1"));

    // Pictures as PNG files inside the package, named relative to the page.
    const QString picture = frames[0][QStringLiteral("tests")][0][QStringLiteral("picture")].toString();
    QVERIFY(picture.startsWith(QStringLiteral("hinh/")) && picture.endsWith(QStringLiteral(".png")));
    // Loading the file proves more than its existence: a missing or unreadable picture gives a
    // null image.
    QImage image(QDir(m_package).filePath(picture));
    QVERIFY(!image.isNull());
    QVERIFY(first[QStringLiteral("html")].toString().contains(QStringLiteral("<img alt=\"\" src=\"hinh/")));

    // One SCO for the LMS, naming every file.
    QFile manifest(QDir(m_package).filePath(QStringLiteral("imsmanifest.xml")));
    QVERIFY(manifest.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(manifest.readAll());
    QVERIFY(xml.contains(QStringLiteral("<schemaversion>1.2</schemaversion>")));
    QVERIFY(xml.contains(QStringLiteral("adlcp:scormtype=\"sco\" href=\"index.html\"")));
    // The manifest has to list the picture under exactly the relative name that the course data
    // uses.
    QVERIFY(xml.contains(QStringLiteral("<file href=\"") + picture + QStringLiteral("\"/>")));
}

void TestWebPackage::studiedInTheBrowserAsInTheProgram()
{
    // Frame 1: the choose-correct test right, the 3-4 matching by keyboard all
    // right. Frame 2: the choose-correct test wrong, the 4-5 matching dragged,
    // two pairs right. Frame 1 again: right, and one pair of three right (the
    // distractor on a slot). Then frame 4, skipping frame 3: refused.
    const QJsonArray steps{
        step(0, {answer(QStringLiteral("2")), placed(QStringLiteral("keys"), {{1, 0}, {2, 1}, {3, 2}})}),
        step(1, {answer(QStringLiteral("1")), placed(QStringLiteral("drag"), {{1, 0}, {2, 1}, {5, 2}, {3, 3}})}),
        step(0, {answer(QStringLiteral("2")), placed(QStringLiteral("keys"), {{1, 0}, {4, 1}, {2, 2}})}),
    };
    const QJsonObject run = studentRun(m_package, 1026, steps);
    verifyClean(run);

    const QString expected = programResults(m_database, steps, std::nullopt);
    QCOMPARE(expected, QStringLiteral("1_3_2 1_2_1"));
    QCOMPARE(run[QStringLiteral("shown")].toString(), expected);
    QVERIFY(run[QStringLiteral("firstFrameText")].toString().contains(QStringLiteral("bộ não của máy tính")));
    QCOMPARE(run[QStringLiteral("firstFramePictures")].toArray(), (QJsonArray{true}));
    QVERIFY(run[QStringLiteral("pageWidth")].toInt() <= 360);

    const QStringList messages = messageTexts(run);
    QVERIFY2(messages.contains(QStringLiteral("Thông báo | Bạn có chắc chắn chọn câu 2  không  ?")), qPrintable(messages.join('\n')));
    QVERIFY(messages.contains(QStringLiteral("Thông báo | Bạn đã trả lời sai câu này\n   Chọn OK để tiếp tục")));
    QVERIFY(messages.contains(QStringLiteral("Kết quả tự kiểm tra | Điểm thi của bạn là:   5")));
    QVERIFY(messages.contains(QStringLiteral("Thông báo | Bạn đang thi lại\nKết quả trước bị huỷ bỏ, kết quả mới được ghi lại\n"
                                             "Số lần thi được của liều này được ghi lại  !")));

    // Kept in the browser with the answers of the run behind each entry (the
    // retake's for frame 1: the stored phrase last put on each slot), and the
    // file "Gửi kết quả" saves carries both.
    const QJsonObject file = QJsonDocument::fromJson(run[QStringLiteral("download")].toString().toUtf8()).object();
    const QString key = QStringLiteral("dayhoc:%1:1026").arg(file[QStringLiteral("package")].toString());
    const QJsonObject kept = run[QStringLiteral("kept")].toObject();
    QCOMPARE(kept.keys(), (QStringList{key, key + QStringLiteral(":tra-loi")}));
    QCOMPARE(kept[key].toString(), expected);
    const QJsonArray answers = QJsonDocument::fromJson(R"([["2", [1, 4, 2]], ["1", [1, 2, 5, 3]]])").array();
    QCOMPARE(QJsonDocument::fromJson(kept[key + QStringLiteral(":tra-loi")].toString().toUtf8()).array(), answers);
    QCOMPARE(run[QStringLiteral("downloadName")].toString(), QStringLiteral("ket-qua-1026.json"));
    QCOMPARE(file[QStringLiteral("version")].toInt(), 2);
    QCOMPARE(file[QStringLiteral("student")].toInt(), 1026);
    QCOMPARE(file[QStringLiteral("subject")].toString(), kSubject);
    QCOMPARE(file[QStringLiteral("results")].toString(), expected);
    QCOMPARE(file[QStringLiteral("answers")].toArray(), answers);
    QCOMPARE(file[QStringLiteral("package")].toString().size(), 64);

    // The file merges into the database the package came from, as a
    // database's results would; a second time changes nothing.
    const QString saved = m_dir.filePath(QStringLiteral("ket-qua-1026.json"));
    QFile out(saved);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(run[QStringLiteral("download")].toString().toUtf8());
    out.close();
    QByteArray err;
    QCOMPARE(runTool({QStringLiteral("merge-results"), saved, m_database}, &err), 0);
    QVERIFY2(err.isEmpty(), err.constData());
    QSqlQuery q(Database::connection(m_database));
    QVERIFY(q.exec(QStringLiteral("SELECT Ket_qua FROM Diem_mon_hoc WHERE Ma_hoc_sinh = 1026 AND Ma_mon = 1")));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), expected);
    q.finish();
    QCOMPARE(runTool({QStringLiteral("merge-results"), saved, m_database}, &err), 0);
    QVERIFY2(err.isEmpty(), err.constData());

    // The same file with the entries edited by hand is refused whole, and so
    // is one whose second score was raised within its frame's points: the
    // answers it carries give 2.
    QJsonObject forged = file;
    forged[QStringLiteral("results")] = QStringLiteral("1_10_1 1_10_1 1_10_1 2_10_1");
    QJsonObject raised = file;
    raised[QStringLiteral("results")] = QStringLiteral("1_3_2 1_5_1");
    for (const QJsonObject &edited : {forged, raised}) {
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(QJsonDocument(edited).toJson());
        out.close();
        QCOMPARE(runTool({QStringLiteral("merge-results"), saved, m_database}, &err), 1);
        QVERIFY2(QString::fromUtf8(err).contains(QStringLiteral("bị từ chối, không chép kết quả nào: kết quả thứ")), err.constData());
        QVERIFY(q.exec(QStringLiteral("SELECT Ket_qua FROM Diem_mon_hoc WHERE Ma_hoc_sinh = 1026 AND Ma_mon = 1")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), expected);
        q.finish();
    }
    QVERIFY2(QString::fromUtf8(err).contains(QStringLiteral("kết quả thứ 2 (1_5_1): điểm 5 khác điểm 2 mà các câu trả lời kèm theo được chấm")),
             err.constData());
}

void TestWebPackage::playsInScormRuntime()
{
    const QJsonArray first{
        step(0, {answer(QStringLiteral("2")), placed(QStringLiteral("keys"), {{1, 0}, {2, 1}, {3, 2}})}),
        step(1, {answer(QStringLiteral("2")), placed(QStringLiteral("taps"), {{1, 0}, {2, 1}, {3, 2}, {5, 3}})}),
    };
    const QJsonObject start{{QStringLiteral("cmi"), QJsonObject{{QStringLiteral("core"), QJsonObject{{QStringLiteral("student_id"), QStringLiteral("1002")},
                                                                                                  {QStringLiteral("student_name"), QStringLiteral("Trần, Bình")}}}}}};
    const QJsonObject run = lmsRun(m_package, start, first);
    verifyClean(run);
    const QString expected = programResults(m_database, first, std::nullopt);
    QCOMPARE(expected, QStringLiteral("1_5_1 1_5_1"));
    const QJsonObject lms = run[QStringLiteral("lms")].toObject();
    QCOMPARE(lms[QStringLiteral("student_id")].toString(), QStringLiteral("1002"));
    QCOMPARE(lms[QStringLiteral("suspend_data")].toString(), packed(m_database, QStringLiteral("5,5")));
    // The figure the grade table shows for the same text.
    QCOMPARE(lms[QStringLiteral("score_raw")].toString(), desktopShare(m_database, expected));
    QCOMPARE(lms[QStringLiteral("score_max")].toString(), QStringLiteral("100"));
    QCOMPARE(lms[QStringLiteral("lesson_status")].toString(), QStringLiteral("incomplete"));
    QCOMPARE(lms[QStringLiteral("exit")].toString(), QStringLiteral("suspend"));

    // The next session starts from the suspend data: a retake of frame 2.
    const QJsonArray second{step(1, {answer(QStringLiteral("2")), placed(QStringLiteral("keys"), {{1, 0}, {2, 1}, {3, 2}, {4, 3}})})};
    QJsonObject resume = start;
    QJsonObject cmi = resume[QStringLiteral("cmi")].toObject();
    cmi[QStringLiteral("suspend_data")] = packed(m_database, QStringLiteral("5,5"));
    resume[QStringLiteral("cmi")] = cmi;
    const QJsonObject again = lmsRun(m_package, resume, second);
    verifyClean(again);
    QCOMPARE(again[QStringLiteral("startShown")].toString(), expected);
    const QString resumed = programResults(m_database, second, expected);
    QCOMPARE(resumed, QStringLiteral("1_5_1 1_6_2"));
    QCOMPARE(again[QStringLiteral("lms")][QStringLiteral("suspend_data")].toString(), packed(m_database, QStringLiteral("5,6*2")));
    QCOMPARE(again[QStringLiteral("lms")][QStringLiteral("score_raw")].toString(), desktopShare(m_database, resumed));

    // A results file counts 99 attempts at most, the bound merge-results
    // takes: a retake after the 99th replaces the score and keeps the count.
    cmi[QStringLiteral("suspend_data")] = packed(m_database, QStringLiteral("0*2r"));
    resume[QStringLiteral("cmi")] = cmi;
    const QJsonObject hundredth = lmsRun(m_package, resume, {first[0]});
    verifyClean(hundredth);
    QCOMPARE(hundredth[QStringLiteral("startShown")].toString(), QStringLiteral("1_0_99"));
    QCOMPARE(hundredth[QStringLiteral("lms")][QStringLiteral("suspend_data")].toString(), packed(m_database, QStringLiteral("5*2r")));
}

void TestWebPackage::halvesToEvenAndLimitsAsInTheProgram()
{
    // One frame with a coefficient of 2.25 and a pass mark of 5: points of
    // 0.5, 1.5 and 2.5 round halves to the even neighbour along the run; a
    // second frame with a coefficient of one half whose one test is worth more
    // than a 16-bit score holds; a matching test's pair points of 2.5 count 2.
    DatabaseFile file;
    file.insert(QStringLiteral("Mon"), {1, QStringLiteral("Số học"), QVariant(), 0, QVariant(), QVariant(), QVariant()});
    file.insert(QStringLiteral("Chuong_bai"), {1, 1, QStringLiteral("Bài 1"), QVariant(), QVariant()});
    file.insert(QStringLiteral("Noi_dung"), {1, 1, 0, 1, QStringLiteral("Liều 1"), QVariant(), QStringLiteral("Một"), 5, 2.25});
    file.insert(QStringLiteral("Noi_dung"), {1, 1, 0, 2, QStringLiteral("Liều 2"), QVariant(), QStringLiteral("Hai"), 3, 0.5});
    for (const double points : {0.5, 1.5, 2.5})
        file.insert(QStringLiteral("Chon_dung_135"), {1, 1, 0, 1, 1, QStringLiteral("Câu"), QVariant(), QVariant(), 3, points, -1});
    file.insert(QStringLiteral("Ghep_doi_34"), {1, 1, 0, 1, 4, QVariant(), QVariant(), QVariant(), QStringLiteral("a"),
                                                QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"), 2.5, 1, 1, -1});
    file.insert(QStringLiteral("Chon_dung_135"), {1, 1, 0, 2, 1, QStringLiteral("Câu"), QVariant(), QVariant(), 1, 40000.0, -1});
    Database::closeAll();
    const QString zip = QDir(file.folder()).filePath(QStringLiteral("so-hoc.zip"));
    QCOMPARE(runTool({QStringLiteral("export-web"), QStringLiteral("--subject"), QStringLiteral("Số học"),
                      QStringLiteral("--database"), file.path(), zip}),
             0);
    const QString dir = QDir(file.folder()).filePath(QStringLiteral("goi"));
    QVERIFY(unzip(zip, dir));
    const QJsonArray steps{
        step(0, {answer(QStringLiteral("3")), answer(QStringLiteral("3")), answer(QStringLiteral("03")),
                 placed(QStringLiteral("keys"), {{1, 0}, {3, 1}, {2, 2}})}),
        step(1, {answer(QStringLiteral("1"))}),
    };
    const QJsonObject start{{QStringLiteral("cmi"), QJsonObject{{QStringLiteral("core"), QJsonObject{{QStringLiteral("student_id"), QStringLiteral("5")}}}}}};
    const QJsonObject run = lmsRun(dir, start, steps);
    verifyClean(run);
    const QString expected = programResults(file.path(), steps, std::nullopt);
    QCOMPARE(expected, QStringLiteral("2.25_6_1 .5_32767_1"));
    QCOMPARE(run[QStringLiteral("shown")].toString(), expected);
    const QJsonObject lms = run[QStringLiteral("lms")].toObject();
    // The scores in base 36: 32767 is "pa7".
    QCOMPARE(lms[QStringLiteral("suspend_data")].toString(), packed(file.path(), QStringLiteral("6,pa7"), QStringLiteral("Số học")));
    // Every frame has its entry; both pass marks are reached.
    QCOMPARE(lms[QStringLiteral("lesson_status")].toString(), QStringLiteral("passed"));
    QCOMPARE(lms[QStringLiteral("exit")].toString(), QString());
    // 2.25 x 6 + .5 x 32767 of 2.25 x 8 + .5 x 32767: nearly every point.
    QCOMPARE(lms[QStringLiteral("score_raw")].toString(), QStringLiteral("99.97"));
    QCOMPARE(desktopShare(file.path(), expected), QStringLiteral("99.97"));
}

// Keyboard only: Escape answers "Không", Tab stays inside each box, and an
// Enter after the last box neither throws nor loses the result.
void TestWebPackage::keyboardSlipsLoseNothing()
{
    const QJsonArray steps{
        step(0, {answer(QStringLiteral("2")), placed(QStringLiteral("keySlips"), {{1, 0}, {2, 1}, {3, 2}})}),
    };
    const QJsonObject run = studentRun(m_package, 1027, steps);
    verifyClean(run);
    const QString expected = programResults(m_database, {step(0, {answer(QStringLiteral("2")),
                                                                  placed(QStringLiteral("keys"), {{1, 0}, {2, 1}, {3, 2}})})},
                                            std::nullopt);
    QCOMPARE(run[QStringLiteral("shown")].toString(), expected);
    const QJsonObject kept = run[QStringLiteral("kept")].toObject();
    QCOMPARE(kept.size(), 2); // the results text and its answers
    QCOMPARE(kept.begin().value().toString(), expected);
    const QStringList messages = messageTexts(run);
    QCOMPARE(messages.count(QStringLiteral("Thông báo | Bạn có chắc chắn ghép như vậy không  ?")), 1);
    QVERIFY2(messages.filter(QStringLiteral("Kết quả tự kiểm tra | Điểm thi của bạn là:")).size() == 1, qPrintable(messages.join('\n')));
}

void TestWebPackage::markupInNamesShowsAsText()
{
    DatabaseFile file;
    const QString subject = QStringLiteral("<script>alert('môn')</script>");
    const QString frame = QStringLiteral("<img src=x onerror=alert(1)> & \"liều\"");
    file.insert(QStringLiteral("Mon"), {1, subject, QVariant(), -1, QVariant(), QVariant(), QVariant()});
    file.insert(QStringLiteral("Chuong_bai"), {1, 1, QStringLiteral("Chương <b>1</b>"), QVariant(), QVariant()});
    file.insert(QStringLiteral("Muc"), {1, 1, 1, QStringLiteral("Mục 1"), QVariant(), QVariant()});
    file.insert(QStringLiteral("Noi_dung"), {1, 1, 1, 1, frame, QVariant(), QStringLiteral("<script>alert(2)</script>"), 5, 1});
    Database::closeAll();
    const QString zip = QDir(file.folder()).filePath(QStringLiteral("goi.zip"));
    QCOMPARE(runTool({QStringLiteral("export-web"), QStringLiteral("--subject"), subject, QStringLiteral("--database"),
                      file.path(), zip}),
             3); // its one frame has no test

    const QString dir = QDir(file.folder()).filePath(QStringLiteral("goi"));
    QVERIFY(unzip(zip, dir));
    const QJsonObject run = studentRun(dir, 7, QJsonArray{QJsonObject{{QStringLiteral("frame"), 0}, {QStringLiteral("tests"), QJsonArray()}}});
    verifyClean(run);
    QCOMPARE(run[QStringLiteral("title")].toString(), subject);
    QCOMPARE(run[QStringLiteral("frameNames")].toArray(), QJsonArray{frame});
    QCOMPARE(run[QStringLiteral("firstFrameText")].toString(), QStringLiteral("<script>alert(2)</script>"));
    QVERIFY(messageTexts(run).contains(QStringLiteral("Thông báo | Liều học này chưa (hoặc không) có bài kiểm tra\n"
                                                      "             bạn hãy chọn OK để tiếp tục")));
}

// Asked for in other letters and blanks, the package is the subject's and
// carries its name as the register stores it.
void TestWebPackage::theSubjectTypedOtherwiseKeepsItsName()
{
    DatabaseFile file;
    file.insert(QStringLiteral("Mon"), {1, QStringLiteral("Tin học"), QVariant(), -1, QVariant(), QVariant(), QVariant()});
    file.insert(QStringLiteral("Chuong_bai"), {1, 1, QStringLiteral("Chương 1"), QVariant(), QVariant()});
    file.insert(QStringLiteral("Muc"), {1, 1, 1, QStringLiteral("Mục 1"), QVariant(), QVariant()});
    file.insert(QStringLiteral("Noi_dung"), {1, 1, 1, 1, QStringLiteral("Liều 1"), QVariant(), QStringLiteral("Bài"), 5, 1});
    Database::closeAll();
    const QString zip = QDir(file.folder()).filePath(QStringLiteral("goi.zip"));
    QCOMPARE(runTool({QStringLiteral("export-web"), QStringLiteral("--subject"), QStringLiteral(" tin  HỌC "),
                      QStringLiteral("--database"), file.path(), zip}),
             3); // its one frame has no test
    const QString dir = QDir(file.folder()).filePath(QStringLiteral("goi"));
    QVERIFY(unzip(zip, dir));
    const QJsonObject run = studentRun(dir, 7, QJsonArray{QJsonObject{{QStringLiteral("frame"), 0}, {QStringLiteral("tests"), QJsonArray()}}});
    verifyClean(run);
    QCOMPARE(run[QStringLiteral("title")].toString(), QStringLiteral("Tin học"));
}

// Exit code 1 means the export was refused and 2 that the command line was wrong, as with
// --subject without a name.
void TestWebPackage::exportRefusesUnknownSubject()
{
    QByteArray err;
    const QString zip = m_dir.filePath(QStringLiteral("khong-co.zip"));
    QCOMPARE(runTool({QStringLiteral("export-web"), QStringLiteral("--subject"), QStringLiteral("Không có"),
                      QStringLiteral("--database"), m_database, zip},
                     &err),
             1);
    QVERIFY(QString::fromUtf8(err).contains(QStringLiteral("không có môn Không có")));
    QVERIFY(!QFile::exists(zip));
    QCOMPARE(runTool({QStringLiteral("export-web"), QStringLiteral("--subject")}), 2);
    // A package never takes the place of a database.
    const QByteArray before = [&] {
        QFile f(m_database);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // The database is named both as the source and as the target of the package.
    QCOMPARE(runTool({QStringLiteral("export-web"), QStringLiteral("--subject"), kSubject, QStringLiteral("--database"),
                      m_database, m_database},
                     &err),
             1);
    QVERIFY2(QString::fromUtf8(err).contains(QStringLiteral("tệp cơ sở dữ liệu")), err.constData());
    QFile after(m_database);
    QVERIFY(after.open(QIODevice::ReadOnly));
    // Comparing all bytes shows that the refusal came before anything was written to the file.
    QCOMPARE(after.readAll(), before);
}

// Results are taken in frame order: a subject with no frame is not exported,
// and one with a frame no student can pass is exported with the course
// check's lines for it (exit 3).
void TestWebPackage::unfinishableSubjectsRefusedOrWarned()
{
    DatabaseFile file;
    file.insert(QStringLiteral("Mon"), {1, QStringLiteral("Trống"), QVariant(), 0, QVariant(), QVariant(), QVariant()});
    file.insert(QStringLiteral("Chuong_bai"), {1, 1, QStringLiteral("Bài 1"), QVariant(), QVariant()});
    file.insert(QStringLiteral("Mon"), {2, QStringLiteral("Dở dang"), QVariant(), 0, QVariant(), QVariant(), QVariant()});
    file.insert(QStringLiteral("Chuong_bai"), {2, 1, QStringLiteral("Bài 1"), QVariant(), QVariant()});
    file.insert(QStringLiteral("Noi_dung"), {2, 1, 0, 1, QStringLiteral("Liều 1"), QVariant(), QStringLiteral("Một"), 5, 1});
    file.insert(QStringLiteral("Noi_dung"), {2, 1, 0, 2, QStringLiteral("Liều 2"), QVariant(), QStringLiteral("Hai"), 20, 1});
    file.insert(QStringLiteral("Noi_dung"), {2, 1, 0, 3, QStringLiteral("Liều 3"), QVariant(), QStringLiteral("Ba"), 1, QVariant()});
    file.insert(QStringLiteral("Noi_dung"), {2, 1, 0, 4, QStringLiteral("Liều 4"), QVariant(), QStringLiteral("Bốn"), 5, 1});
    // Frame 1's only test is not in use; frame 2's test gives 10 of its pass mark 20.
    file.insert(QStringLiteral("Chon_dung_135"), {2, 1, 0, 1, 1, QStringLiteral("Câu"), QVariant(), QVariant(), 1, 5, 0});
    file.insert(QStringLiteral("Chon_dung_135"), {2, 1, 0, 2, 1, QStringLiteral("Câu"), QVariant(), QVariant(), 1, 10, -1});
    file.insert(QStringLiteral("Chon_dung_135"), {2, 1, 0, 3, 1, QStringLiteral("Câu"), QVariant(), QVariant(), 1, 10, -1});
    file.insert(QStringLiteral("Chon_dung_135"), {2, 1, 0, 4, 1, QStringLiteral("Câu"), QVariant(), QVariant(), 1, 10, -1});
    Database::closeAll();
    QByteArray err;
    const QString empty = QDir(file.folder()).filePath(QStringLiteral("trong.zip"));
    QCOMPARE(runTool({QStringLiteral("export-web"), QStringLiteral("--subject"), QStringLiteral("Trống"),
                      QStringLiteral("--database"), file.path(), empty},
                     &err),
             1);
    QCOMPARE(QString::fromUtf8(err), QStringLiteral("dayhoc-tool: Môn Trống chưa có liều học nào: không xuất gói web.\n"));
    QVERIFY(!QFile::exists(empty));

    const QString zip = QDir(file.folder()).filePath(QStringLiteral("do-dang.zip"));
    QCOMPARE(runTool({QStringLiteral("export-web"), QStringLiteral("--subject"), QStringLiteral("Dở dang"),
                      QStringLiteral("--database"), file.path(), zip},
                     &err),
             3);
    QCOMPARE(QString::fromUtf8(err),
             QStringLiteral("Không học sinh nào học hết được môn này: kết quả lấy theo thứ tự liều, và các liều sau không qua được.\n"
                            "  Bài 1 \\ Liều 1: không có đề nào được sử dụng: học sinh không qua được liều này\n"
                            "  Bài 1 \\ Liều 2: điểm đạt 20 lớn hơn tổng điểm 10 của các đề đang dùng\n"
                            "  Bài 1 \\ Liều 3: chưa có hệ số\n"));
    QVERIFY(QFile::exists(zip));
}

// An LMS that answers "false" to the results: the student is told in
// Vietnamese, the result stays in the browser, and the next session on that
// computer sends it; the strict runtime found no illegal call.
void TestWebPackage::lmsRefusalKeptAndSentAgain()
{
    const QJsonArray steps{step(0, {answer(QStringLiteral("2")), placed(QStringLiteral("keys"), {{1, 0}, {2, 1}, {3, 2}})})};
    const QJsonObject who{{QStringLiteral("cmi.core.student_id"), QStringLiteral("1003")}};
    const QJsonArray first = strictRuns(m_package, {{{QStringLiteral("values"), who},
                                                     {QStringLiteral("refuse"), QJsonArray{QStringLiteral("cmi.suspend_data")}},
                                                     {QStringLiteral("refuseCode"), QStringLiteral("405")},
                                                     {QStringLiteral("steps"), steps}}});
    const QJsonObject refused = first[0].toObject();
    verifyClean(refused);
    QCOMPARE(refused[QStringLiteral("shown")].toString(), QStringLiteral("1_5_1"));
    QCOMPARE(refused[QStringLiteral("lms")][QStringLiteral("suspend_data")].toString(), QString());
    const QStringList messages = messageTexts(refused);
    QVERIFY2(messages.contains(QStringLiteral("Thông báo lỗi | Hệ thống học tập (LMS) không nhận kết quả của bạn (mã lỗi 405).\n"
                                              "Kết quả được giữ lại trong trình duyệt này và sẽ được gửi lại khi bạn làm bài tiếp "
                                              "hoặc mở lại bài học trên máy này.")),
             qPrintable(messages.join('\n')));
    // Told after the score, never instead of it.
    QVERIFY(messages.indexOf(QStringLiteral("Kết quả tự kiểm tra | Điểm thi của bạn là:   5")) <
            messages.indexOf(messages.filter(QStringLiteral("mã lỗi 405")).value(0)));

    const QJsonArray second = strictRuns(m_package, {{{QStringLiteral("values"), who},
                                                      {QStringLiteral("storage"), refused[QStringLiteral("storage")]},
                                                      {QStringLiteral("steps"), QJsonArray()}}});
    const QJsonObject sent = second[0].toObject();
    verifyClean(sent);
    verifyLegalCalls(sent);
    QCOMPARE(sent[QStringLiteral("startShown")].toString(), QStringLiteral("1_5_1"));
    QCOMPARE(sent[QStringLiteral("messages")].toArray(), QJsonArray());
    QCOMPARE(sent[QStringLiteral("lms")][QStringLiteral("suspend_data")].toString(), packed(m_database, QStringLiteral("5")));
    QCOMPARE(sent[QStringLiteral("lms")][QStringLiteral("score_raw")].toString(), desktopShare(m_database, QStringLiteral("1_5_1")));
    QCOMPARE(sent[QStringLiteral("focusAtStart")].toString(), QStringLiteral("lieu 0"));
    const QString unsent = QJsonDocument(sent[QStringLiteral("storage")].toObject()).toJson();
    QVERIFY2(!unsent.contains(QStringLiteral(":chua-gui")), qPrintable(unsent));
}

// What the LMS holds from another package of the subject (a frame inserted
// since), or from a page that marked no package, is never put on this
// package's frames: the student starts afresh and is told why.
void TestWebPackage::anotherPackagesDataStartsFresh()
{
    const QJsonArray steps{step(0, {answer(QStringLiteral("2")), placed(QStringLiteral("keys"), {{1, 0}, {2, 1}, {3, 2}})})};
    QList<QJsonObject> runs;
    for (const QString &held : {QStringLiteral("d1.0123456789abcdef.a,a"), QStringLiteral("1_5_1 1_5_1")})
        runs << QJsonObject{{QStringLiteral("values"), QJsonObject{{QStringLiteral("cmi.core.student_id"), QStringLiteral("1004")},
                                                                   {QStringLiteral("cmi.suspend_data"), held}}},
                            {QStringLiteral("steps"), steps}};
    const QJsonArray played = strictRuns(m_package, runs);
    QCOMPARE(played.size(), 2);
    for (const QJsonValue &v : played) {
        const QJsonObject run = v.toObject();
        verifyClean(run);
        verifyLegalCalls(run);
        QCOMPARE(run[QStringLiteral("startShown")].toString(), QStringLiteral("(chưa có)"));
        QCOMPARE(messageTexts(run).value(0),
                 QStringLiteral("Thông báo | Kết quả đã lưu trên hệ thống học tập (LMS) là của một gói khác của môn này (các liều "
                                "đã thay đổi), nên không dùng được cho gói này.\nBạn bắt đầu học lại từ liều đầu tiên."));
        QCOMPARE(run[QStringLiteral("shown")].toString(), QStringLiteral("1_5_1"));
        QCOMPARE(run[QStringLiteral("lms")][QStringLiteral("suspend_data")].toString(), packed(m_database, QStringLiteral("5")));
    }
}

// A subject of 700 frames whose tests give 40 points: 5 characters a frame at
// most, more than SCORM 1.2's 4,096 in all. Exported with a warning (exit 3);
// the demo subject exports without one.
void TestWebPackage::resultsThatCanOutgrowTheLmsWarned()
{
    DatabaseFile file;
    file.insert(QStringLiteral("Mon"), {1, QStringLiteral("Dài"), QVariant(), 0, QVariant(), QVariant(), QVariant()});
    file.insert(QStringLiteral("Chuong_bai"), {1, 1, QStringLiteral("Bài 1"), QVariant(), QVariant()});
    for (int k = 1; k <= 700; ++k) {
        file.insert(QStringLiteral("Noi_dung"), {1, 1, 0, k, QStringLiteral("Liều %1").arg(k), QVariant(), QVariant(), 1, 1});
        file.insert(QStringLiteral("Chon_dung_135"), {1, 1, 0, k, 1, QStringLiteral("Câu"), QVariant(), QVariant(), 1, 40, -1});
    }
    Database::closeAll();
    QByteArray err;
    const QString zip = QDir(file.folder()).filePath(QStringLiteral("dai.zip"));
    QCOMPARE(runTool({QStringLiteral("export-web"), QStringLiteral("--subject"), QStringLiteral("Dài"),
                      QStringLiteral("--database"), file.path(), zip},
                     &err),
             3);
    // "d1." + 16 + "." + 700 x "14*2r" + 699 commas.
    QCOMPARE(QString::fromUtf8(err), QStringLiteral("Kết quả của một học sinh có thể dài tới 4219 ký tự trong cmi.suspend_data, quá "
                                                    "4096 ký tự mà SCORM 1.2 cho phép: LMS có thể không nhận kết quả của các liều "
                                                    "sau.\n"));
    QVERIFY(QFile::exists(zip));
    QCOMPARE(runTool({QStringLiteral("export-web"), QStringLiteral("--subject"), kSubject, QStringLiteral("--database"),
                      m_database, QDir(file.folder()).filePath(QStringLiteral("demo.zip"))},
                     &err),
             0);
    QCOMPARE(err, QByteArray());
    // SCORM 2004 keeps 64,000 characters.
    QCOMPARE(runTool({QStringLiteral("export-web"), QStringLiteral("--subject"), QStringLiteral("Dài"), QStringLiteral("--scorm"),
                      QStringLiteral("2004"), QStringLiteral("--database"), file.path(), zip},
                     &err),
             0);
    QCOMPARE(err, QByteArray());
}

// The zip: its text deflated, its pictures stored, a picture embedded in every
// frame's text stored once, and the manifest valid against the schemas it
// names, which lie at the package's root.
void TestWebPackage::packageSmallAndConforming()
{
    QImage dot(6, 4, QImage::Format_RGB32);
    dot.fill(Qt::red);
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(dot.save(&buffer, "PNG"));
    }
    const QByteArray rtf = "{\\rtf1 Xem h\\'ecnh {\\pict\\pngblip\\picw6\\pich4 " + png.toHex() + "}\\par}";
    DatabaseFile file;
    file.insert(QStringLiteral("Mon"), {1, QStringLiteral("Hình"), QVariant(), 0, QVariant(), QVariant(), QVariant()});
    file.insert(QStringLiteral("Chuong_bai"), {1, 1, QStringLiteral("Bài 1"), QVariant(), QVariant()});
    for (int k = 1; k <= 3; ++k) {
        file.insert(QStringLiteral("Noi_dung"), {1, 1, 0, k, QStringLiteral("Liều %1").arg(k), QVariant(), rtf, 1, 1});
        file.insert(QStringLiteral("Chon_dung_135"), {1, 1, 0, k, 1, QStringLiteral("Câu"), QVariant(), QVariant(), 1, 1, -1});
    }
    Database::closeAll();
    const QString zip = QDir(file.folder()).filePath(QStringLiteral("hinh.zip"));
    QCOMPARE(runTool({QStringLiteral("export-web"), QStringLiteral("--subject"), QStringLiteral("Hình"),
                      QStringLiteral("--database"), file.path(), zip}),
             0);
    QProcess list;
    list.start(QStringLiteral("unzip"), {QStringLiteral("-v"), zip});
    QVERIFY(list.waitForFinished(30000));
    QHash<QString, QString> method; // entry -> "Defl:X" or "Stored"
    for (const QString &line : QString::fromUtf8(list.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QStringList cells = line.simplified().split(QLatin1Char(' '));
        if (cells.size() == 8 && cells[0].toLongLong() > 0)
            method.insert(cells[7], cells[1]);
    }
    QCOMPARE(method.value(QStringLiteral("index.html")), QStringLiteral("Defl:X"));
    QCOMPARE(method.value(QStringLiteral("imsmanifest.xml")), QStringLiteral("Defl:X"));
    QStringList pictures = method.keys().filter(QStringLiteral("hinh/"));
    QCOMPARE(pictures.size(), 1);
    const QString dir = QDir(file.folder()).filePath(QStringLiteral("goi"));
    QVERIFY(unzip(zip, dir)); // every entry's CRC checked
    QFile page(QDir(dir).filePath(QStringLiteral("index.html")));
    QVERIFY(page.open(QIODevice::ReadOnly));
    // The frames' HTML inside the page's JSON: its quotes escaped.
    QCOMPARE(QString::fromUtf8(page.readAll()).count(QStringLiteral("src=\\\"") + pictures.first() + QStringLiteral("\\\"")), 3);

    for (const char *schema : {"imscp_rootv1p1p2.xsd", "adlcp_rootv1p2.xsd", "imsmd_rootv1p2p1.xsd", "ims_xml.xsd"})
        QVERIFY2(method.contains(QString::fromLatin1(schema)), schema);
    const QString problems = manifestProblems(dir, {{QStringLiteral("http://www.imsproject.org/xsd/imscp_rootv1p1p2"), QStringLiteral("imscp_rootv1p1p2.xsd")},
                                                    {QStringLiteral("http://www.adlnet.org/xsd/adlcp_rootv1p2"), QStringLiteral("adlcp_rootv1p2.xsd")}});
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

// The same subject as a SCORM 2004 4th Edition package: its manifest valid
// against the schemas at its root, the 2004 runtime's names, in the strict
// runtime of that version; a session resumes from its suspend data.
void TestWebPackage::playsAsScorm2004()
{
    const QString zip = m_dir.filePath(QStringLiteral("tin-hoc-2004.zip"));
    QCOMPARE(runTool({QStringLiteral("export-web"), QStringLiteral("--subject"), kSubject, QStringLiteral("--scorm"),
                      QStringLiteral("2004"), QStringLiteral("--database"), m_database, zip}),
             0);
    QCOMPARE(runTool({QStringLiteral("export-web"), QStringLiteral("--subject"), kSubject, QStringLiteral("--scorm"),
                      QStringLiteral("2005"), QStringLiteral("--database"), m_database, zip}),
             2);
    const QString dir = m_dir.filePath(QStringLiteral("goi-2004"));
    QVERIFY(unzip(zip, dir));
    QFile manifest(QDir(dir).filePath(QStringLiteral("imsmanifest.xml")));
    QVERIFY(manifest.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(manifest.readAll());
    QVERIFY(xml.contains(QStringLiteral("<schemaversion>2004 4th Edition</schemaversion>")));
    QVERIFY(xml.contains(QStringLiteral("adlcp:scormType=\"sco\" href=\"index.html\"")));
    const QString problems = manifestProblems(dir, {{QStringLiteral("http://www.imsglobal.org/xsd/imscp_v1p1"), QStringLiteral("imscp_v1p1.xsd")},
                                                    {QStringLiteral("http://www.adlnet.org/xsd/adlcp_v1p3"), QStringLiteral("adlcp_v1p3.xsd")},
                                                    {QStringLiteral("http://www.adlnet.org/xsd/adlseq_v1p3"), QStringLiteral("adlseq_v1p3.xsd")},
                                                    {QStringLiteral("http://www.adlnet.org/xsd/adlnav_v1p3"), QStringLiteral("adlnav_v1p3.xsd")},
                                                    {QStringLiteral("http://www.imsglobal.org/xsd/imsss"), QStringLiteral("imsss_v1p0.xsd")}});
    QVERIFY2(problems.isEmpty(), qPrintable(problems));

    const QJsonArray first{
        step(0, {answer(QStringLiteral("2")), placed(QStringLiteral("keys"), {{1, 0}, {2, 1}, {3, 2}})}),
        step(1, {answer(QStringLiteral("2")), placed(QStringLiteral("keys"), {{1, 0}, {2, 1}, {3, 2}, {5, 3}})}),
    };
    const QJsonObject who{{QStringLiteral("cmi.learner_id"), QStringLiteral("1005")},
                          {QStringLiteral("cmi.learner_name"), QStringLiteral("Lê, Chi")}};
    const QJsonObject version{{QStringLiteral("version"), QStringLiteral("2004")}};
    QJsonObject run1 = version;
    run1[QStringLiteral("values")] = who;
    run1[QStringLiteral("steps")] = first;
    const QJsonObject run = strictRuns(dir, {run1}).first().toObject();
    verifyClean(run);
    verifyLegalCalls(run, true);
    const QString expected = programResults(m_database, first, std::nullopt);
    QCOMPARE(run[QStringLiteral("shown")].toString(), expected);
    const QJsonObject lms = run[QStringLiteral("lms")].toObject();
    QCOMPARE(lms[QStringLiteral("student_id")].toString(), QStringLiteral("1005"));
    QCOMPARE(lms[QStringLiteral("suspend_data")].toString(), packed(m_database, QStringLiteral("5,5")));
    const QString share = desktopShare(m_database, expected);
    QCOMPARE(lms[QStringLiteral("score_raw")].toString(), share);
    QCOMPARE(lms[QStringLiteral("score_scaled")].toString(), QString::number(share.toDouble() / 100, 'f', 4));
    QCOMPARE(lms[QStringLiteral("score_max")].toString(), QStringLiteral("100"));
    QCOMPARE(lms[QStringLiteral("completion_status")].toString(), QStringLiteral("incomplete"));
    QCOMPARE(lms[QStringLiteral("success_status")].toString(), QStringLiteral("unknown"));
    QCOMPARE(lms[QStringLiteral("exit")].toString(), QStringLiteral("suspend"));

    QJsonObject values = who;
    values[QStringLiteral("cmi.suspend_data")] = lms[QStringLiteral("suspend_data")];
    QJsonObject run2 = version;
    run2[QStringLiteral("values")] = values;
    run2[QStringLiteral("steps")] = QJsonArray{step(1, {answer(QStringLiteral("2")), placed(QStringLiteral("keys"), {{1, 0}, {2, 1}, {3, 2}, {4, 3}})})};
    const QJsonObject again = strictRuns(dir, {run2}).first().toObject();
    verifyClean(again);
    verifyLegalCalls(again, true);
    QCOMPARE(again[QStringLiteral("startShown")].toString(), expected);
    QCOMPARE(again[QStringLiteral("lms")][QStringLiteral("suspend_data")].toString(), packed(m_database, QStringLiteral("5,6*2")));
}

// The page runs in a separate browser process and QImage needs no window system, so a plain
// QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestWebPackage)
#include "tst_webpackage.moc"
