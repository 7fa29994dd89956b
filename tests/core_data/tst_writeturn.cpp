// Writers of one database file wait their turn: a room of computers recording
// at once on one file, each a process of its own, all get through, none refused
// while the others go on; a turn another program holds past the time limit
// refuses the write whole, and a wait longer than a second is told.
#include "AppError.h"
#include "Database.h"
#include "DatabaseFile.h"
#include "ResultWrite.h"
#include "ResultsText.h"
#include "Store.h"
#include "WriteTurn.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QtTest>

#include <cstdio>
#include <cstring>
#include <future>

namespace {

constexpr qint16 subject = 7;
constexpr int firstStudent = 500;

// One computer of the room: records frames 1..FRAMES in order for its student,
// one line per recording: "OK verdict" or "FAIL description". It connects
// first (the student signs in) and says "READY", then records once it reads a
// line. The engine's own wait is short, so that a write left to it alone would
// be refused.
int recordChild(char **argv)
{
    const QString database = QString::fromLocal8Bit(argv[2]);
    const qint32 student = qint32(std::strtol(argv[3], nullptr, 10));
    const int frames = int(std::strtol(argv[4], nullptr, 10));
    Database::setBusyTimeoutMs(int(std::strtol(argv[5], nullptr, 10)));
    WriteTurn::setTimeoutMs(int(std::strtol(argv[6], nullptr, 10)));
    Store &store = Store::of(database);
    try {
        Database::connection(database);
    } catch (const AppError &e) {
        std::printf("FAIL %s\n", qPrintable(e.description()));
    }
    std::printf("READY\n");
    std::fflush(stdout);
    char go[8];
    if (!std::fgets(go, sizeof go, stdin))
        return 1;
    for (int f = 1; f <= frames; ++f) {
        QElapsedTimer t;
        t.start();
        try {
            const auto verdict = WriteFrameResult(store, student, {subject, 1, 1, qint16(f)}, 1, qint16(f % 11));
            std::printf("OK %d %lld\n", int(verdict), t.elapsed());
        } catch (const AppError &e) {
            std::printf("FAIL %s\n", qPrintable(e.description()));
        }
        std::fflush(stdout);
    }
    return 0;
}

void plantRoom(DatabaseFile &db, int students, int frames)
{
    db.exec(QStringLiteral("INSERT INTO Mon (Ma_mon, Ten_mon, Ly_thuyet) VALUES (?, 'Phong may', -1)"), {subject});
    db.exec(QStringLiteral("INSERT INTO Chuong_bai (Ma_mon, Ma_chuong_bai, Ten_chuong_bai) VALUES (?, 1, 'Chuong')"),
            {subject});
    db.exec(QStringLiteral("INSERT INTO Muc (Ma_mon, Ma_chuong_bai, Ma_muc, Ten_muc) VALUES (?, 1, 1, 'Muc')"),
            {subject});
    for (int f = 1; f <= frames; ++f)
        db.exec(QStringLiteral("INSERT INTO Noi_dung (Ma_mon, Ma_chuong_bai, Ma_muc, Ma_lieu, Ten_lieu, Diem_dat, He_so) "
                               "VALUES (?, 1, 1, ?, 'Lieu', 5, 1)"),
                {subject, f});
    for (int s = 0; s < students; ++s)
        db.exec(QStringLiteral("INSERT INTO Hoc_sinh (Ma_hoc_sinh, Ten_hoc_sinh, Lop) VALUES (?, 'Hoc sinh', '10A1')"),
                {firstStudent + s});
}

QProcess *startRecorder(const QString &database, int student, int frames, int busyMs, int turnMs)
{
    auto *p = new QProcess;
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start(QCoreApplication::applicationFilePath(),
             {QStringLiteral("--record"), database, QString::number(student), QString::number(frames),
              QString::number(busyMs), QString::number(turnMs)});
    return p;
}

} // namespace

class TestWriteTurn : public QObject {
    Q_OBJECT

private slots:
    // Sixteen computers record 10 frames each at once on one file whose every
    // recording takes some 10 ms (a slow disk), with the engine's own wait cut
    // to 100 ms: left to it, a computer that keeps waking to a taken lock is
    // refused while the others go through. In turn, every recording is stored
    // and every computer told so.
    void aRoomRecordsInTurn()
    {
        constexpr int computers = 16;
        constexpr int frames = 10;
        DatabaseFile db;
        plantRoom(db, computers, frames);
        for (const char *event : {"INSERT", "UPDATE"})
            db.exec(QStringLiteral("CREATE TRIGGER slow_%1 AFTER %1 ON Diem_mon_hoc BEGIN "
                                   "SELECT COUNT(*) FROM (WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n "
                                   "WHERE x < 100000) SELECT x FROM n); END")
                        .arg(QLatin1String(event)));
        Database::closeAll();
        QList<QProcess *> room;
        for (int s = 0; s < computers; ++s)
            room << startRecorder(db.path(), firstStudent + s, frames, 100, 60000);
        for (QProcess *p : std::as_const(room)) {
            while (!p->canReadLine())
                QVERIFY(p->waitForReadyRead(30000));
            QCOMPARE(p->readLine(), QByteArray("READY\n"));
        }
        for (QProcess *p : std::as_const(room)) {
            p->write("go\n");
            QVERIFY(p->waitForBytesWritten(5000));
        }
        QStringList failures;
        int confirmed = 0;
        int slowest = 0;
        for (QProcess *p : std::as_const(room)) {
            QVERIFY(p->waitForFinished(120000));
            for (const QByteArray &line : p->readAllStandardOutput().split('\n')) {
                if (line.startsWith("OK ")) {
                    const int verdict = line.split(' ').value(1).toInt();
                    slowest = std::max(slowest, line.split(' ').value(2).toInt());
                    if (verdict == int(ResultsText::Verdict::First) || verdict == int(ResultsText::Verdict::Next))
                        ++confirmed;
                    else
                        failures << QString::fromUtf8(line);
                } else if (!line.isEmpty()) {
                    failures << QString::fromUtf8(line);
                }
            }
            delete p;
        }
        qInfo("slowest recording %d ms", slowest);
        QVERIFY2(failures.isEmpty(), qPrintable(failures.mid(0, 5).join(QLatin1Char('\n'))));
        QCOMPARE(confirmed, computers * frames);
        const QStringList texts = db.column(QStringLiteral("SELECT Ket_qua FROM Diem_mon_hoc WHERE Ma_mon = ? ORDER BY Ma_hoc_sinh"),
                                            {subject});
        QCOMPARE(texts.size(), computers);
        for (const QString &text : texts)
            QCOMPARE(ResultsText::Entries(text).size(), frames);
    }

    // A turn another program keeps past the time limit: the recording is
    // refused whole, as a busy file always was, after the limit and not before.
    void aTurnHeldTooLongRefusesTheWrite()
    {
        DatabaseFile db;
        plantRoom(db, 1, 2);
        Database::closeAll();
        OtherProgramTurn other(db.path());
        QVERIFY(other.held());
        QElapsedTimer clock;
        clock.start();
        QProcess *p = startRecorder(db.path(), firstStudent, 1, 5000, 1500);
        QVERIFY(p->waitForStarted());
        p->write("go\n");
        QVERIFY(p->waitForBytesWritten(5000));
        QVERIFY(p->waitForFinished(30000));
        const qint64 took = clock.elapsed();
        QCOMPARE(p->readAllStandardOutput(),
                 QByteArray("READY\nFAIL Cơ sở dữ liệu đang bị chương trình khác khoá; hãy thử lại sau\n"));
        delete p;
        QVERIFY2(took >= 1500, qPrintable(QString::number(took)));
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Diem_mon_hoc")).toInt(), 0);
    }

    // A write that waits for the start's check of the file is told in the
    // same words as a wait for its turn, past a second only.
    void aWaitForTheStartsCheckIsTold_data()
    {
        QTest::addColumn<int>("checkMs");
        QTest::addColumn<bool>("told");
        QTest::newRow("1.6 s") << 1600 << true;
        QTest::newRow("0.3 s") << 300 << false;
    }
    void aWaitForTheStartsCheckIsTold()
    {
        QFETCH(int, checkMs);
        QFETCH(bool, told);
        DatabaseFile db;
        plantRoom(db, 1, 2);
        std::promise<bool> verdict;
        Database::checkBeside(db.path(), verdict.get_future().share());
        QList<bool> notices;
        WriteTurn::setWaitNotice([&](bool waiting) {
            if (notices.isEmpty() || notices.last() != waiting)
                notices << waiting;
        });
        QThread *check = QThread::create([&] {
            QThread::msleep(ulong(checkMs));
            verdict.set_value(false);
        });
        check->start();
        const auto recorded = WriteFrameResult(Store::of(db.path()), firstStudent, {subject, 1, 1, 1}, 1, 7);
        check->wait();
        delete check;
        WriteTurn::setWaitNotice({});
        QCOMPARE(recorded, ResultsText::Verdict::First);
        QCOMPARE(notices, told ? QList<bool>({true, false}) : QList<bool>());
        QCOMPARE(db.column(QStringLiteral("SELECT Ket_qua FROM Diem_mon_hoc")), QStringList{QStringLiteral("1_7_1")});
    }

    // A wait past a second is told ("đang chờ"), once it begins and until it
    // ends, and the write then goes on; a short wait is not told at all.
    void aLongWaitIsTold_data()
    {
        QTest::addColumn<int>("holdMs");
        QTest::addColumn<bool>("told");
        QTest::newRow("1.6 s") << 1600 << true;
        QTest::newRow("0.3 s") << 300 << false;
        QTest::newRow("free") << 0 << false;
    }
    void aLongWaitIsTold()
    {
        QFETCH(int, holdMs);
        QFETCH(bool, told);
        DatabaseFile db;
        plantRoom(db, 1, 2);
        Database::closeAll();
        OtherProgramTurn other(db.path());
        QVERIFY(other.held());
        if (holdMs == 0)
            other.release();
        QList<bool> notices;
        QElapsedTimer clock;
        qint64 firstNoticeAt = -1;
        WriteTurn::setWaitNotice([&](bool waiting) {
            if (waiting && firstNoticeAt < 0)
                firstNoticeAt = clock.elapsed();
            if (notices.isEmpty() || notices.last() != waiting)
                notices << waiting;
        });
        // The other program gives its turn back from a thread of its own while
        // this one waits.
        QThread *giver = QThread::create([&] {
            QThread::msleep(ulong(holdMs));
            other.release();
        });
        clock.start();
        giver->start();
        const auto verdict = WriteFrameResult(Store::of(db.path()), firstStudent, {subject, 1, 1, 1}, 1, 7);
        const qint64 took = clock.elapsed();
        giver->wait();
        delete giver;
        WriteTurn::setWaitNotice({});
        QCOMPARE(verdict, ResultsText::Verdict::First);
        QVERIFY2(took >= holdMs, qPrintable(QString::number(took)));
        QCOMPARE(notices, told ? QList<bool>({true, false}) : QList<bool>());
        if (told)
            QVERIFY2(firstNoticeAt >= 1000 && firstNoticeAt < 1400, qPrintable(QString::number(firstNoticeAt)));
        QCOMPARE(db.column(QStringLiteral("SELECT Ket_qua FROM Diem_mon_hoc")), QStringList{QStringLiteral("1_7_1")});
    }
};

int main(int argc, char **argv)
{
    if (argc == 7 && std::strcmp(argv[1], "--record") == 0) {
        QCoreApplication app(argc, argv);
        return recordChild(argv);
    }
    QCoreApplication app(argc, argv);
    TestWriteTurn test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_writeturn.moc"
