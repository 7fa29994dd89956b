// The writer of the kill harness: adds subjects, chapters, sections and frames
// through the program's own cursor and node writes, and deletes subjects and
// chapters through the cascading delete, for ever, until it is killed. After each
// write has been committed it appends a line to its log and syncs it, so every
// logged line is a write that the program had confirmed; a delete is announced by
// a line before it too.
//
// As a recorder it records a student's results, frame after frame, through the
// program's own result write, and logs "R SUBJECT ORDINAL" after each recording
// the write returned. A recording the server could not take (its lock, or the
// server gone) is tried again.
//
//   browser_kill_writer DATABASE LOG_FILE PREFIX SEED
//   browser_kill_writer --record DATABASE LOG_FILE STUDENT SEED
//
// DATABASE is the database file or a server's connection text.
#include "AppError.h"
#include "AppState.h"
#include "CascadeDelete.h"
#include "FrameOrder.h"
#include "Helpers.h"
#include "NodeWrites.h"
#include "RecordCursor.h"
#include "ResultWrite.h"
#include "ResultsText.h"
#include "Schema.h"
#include "Server.h"
#include "Store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QRandomGenerator>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

int g_log = -1;

void logLine(const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    if (::write(g_log, bytes.constData(), size_t(bytes.size())) != bytes.size() || ::fdatasync(g_log) != 0) {
        std::perror("log");
        std::exit(3);
    }
}

struct Row {
    QList<qint16> codes;
    QString name;
    QString ancestors; // the names of the nodes above it, nearest first
};

// The rows of a table: their codes (the leading code columns) and their name.
QList<Row> rowsOf(const QString &table, int codeCount, int namePosition)
{
    RecordCursor cursor;
    cursor.bind(AppState.DatabaseName, Query::wholeTable(table));
    QList<Row> rows;
    for (; !cursor.atEOF(); cursor.moveNext()) {
        Row row;
        for (int i = 0; i < codeCount; ++i)
            row.codes << qint16(cursor.integer(i));
        row.name = cursor.text(namePosition);
        rows << row;
    }
    return rows;
}

class Writer {
public:
    Writer(QString prefix, quint32 seed) : m_prefix(std::move(prefix)), m_random(seed) {}

    void step()
    {
        const QList<Row> subjects = rowsOf(QString(Schema::Mon::table), 1, Schema::Mon::Ten_mon);
        const int choice = m_random.bounded(100);
        if (subjects.isEmpty() || (choice < 20 && subjects.size() < 12))
            return addSubject();
        QList<Row> chapters = rowsOf(QString(Schema::Chuong_bai::table), 2, Schema::Chuong_bai::Ten_chuong_bai);
        QList<Row> sections = rowsOf(QString(Schema::Muc::table), 3, Schema::Muc::Ten_muc);
        // A write may have been committed but not logged when a writer was killed:
        // the log names every ancestor, so the checker knows what a delete takes along.
        QHash<qint16, QString> subjectNames, chapterNames;
        for (const Row &row : subjects)
            subjectNames.insert(row.codes[0], row.name);
        for (Row &row : chapters) {
            row.ancestors = subjectNames.value(row.codes[0]);
            chapterNames.insert(row.codes[1], row.name + QLatin1Char(' ') + row.ancestors);
        }
        for (Row &row : sections)
            row.ancestors = chapterNames.value(row.codes[1]);
        if (choice < 40 || chapters.isEmpty())
            return addChapter(pick(subjects));
        if (choice < 60 || sections.isEmpty())
            return addSection(pick(chapters));
        if (choice < 85)
            return addFrame(pick(sections));
        if (choice < 93)
            return deleteNode(1, pick(subjects), QString(Schema::Mon::table));
        deleteNode(2, pick(chapters), QString(Schema::Chuong_bai::table));
    }

private:
    const Row &pick(const QList<Row> &rows) { return rows[m_random.bounded(int(rows.size()))]; }
    QString newName() { return QStringLiteral("%1-%2").arg(m_prefix).arg(++m_count); }

    void addSubject()
    {
        const QString name = newName();
        NodeValues values;
        values.name = name;
        CreateSubject(Store::of(AppState.DatabaseName), values);
        logLine(QStringLiteral("Mon %1").arg(name));
    }

    void addChapter(const Row &subject)
    {
        const QString name = newName();
        NodeValues values;
        values.name = name;
        CreateChapter(Store::of(AppState.DatabaseName), subject.codes[0], values);
        logLine(QStringLiteral("Chuong_bai %1 %2").arg(name, subject.name));
    }

    void addSection(const Row &chapter)
    {
        const QString name = newName();
        NodeValues values;
        values.name = name;
        CreateSection(Store::of(AppState.DatabaseName), chapter.codes[0], chapter.codes[1], values);
        logLine(QStringLiteral("Muc %1 %2 %3").arg(name, chapter.name, chapter.ancestors));
    }

    void addFrame(const Row &section)
    {
        const QString name = newName();
        Store::of(AppState.DatabaseName).run(QStringLiteral("frame.create"), [&](Writes &) {
            RecordCursor cursor;
            cursor.bind(AppState.DatabaseName, NewFrameSource(section.codes[0], section.codes[1], section.codes[2], true));
            const qint16 code = NextCode(cursor, 0);
            cursor.close();
            cursor.bind(AppState.DatabaseName, Query::wholeTable(QString(Schema::Noi_dung::table)));
            cursor.addNew();
            cursor.setField(Schema::Noi_dung::Ma_mon, section.codes[0]);
            cursor.setField(Schema::Noi_dung::Ma_chuong_bai, section.codes[1]);
            cursor.setField(Schema::Noi_dung::Ma_muc, section.codes[2]);
            cursor.setField(Schema::Noi_dung::Ma_lieu, code);
            cursor.setField(Schema::Noi_dung::Ten_lieu, name);
            cursor.setBytes(Schema::Noi_dung::Van_ban, QByteArray("{\\rtf1 ") + name.toLatin1() + '}');
            cursor.update();
        });
        logLine(QStringLiteral("Noi_dung %1 %2 %3").arg(name, section.name, section.ancestors));
    }

    void deleteNode(int level, const Row &node, const QString &table)
    {
        NodeCodes codes;
        codes.level = level;
        codes.Ma_mon = node.codes[0];
        if (level >= 2)
            codes.Ma_chuong_bai = node.codes[1];
        // A delete committed just before the kill, but not yet logged, is not a lost
        // write: the line before it says that the node may be gone.
        logLine(QStringLiteral("~%1 %2").arg(table, node.name));
        DeleteNodeRows(Store::of(AppState.DatabaseName), codes);
        logLine(QStringLiteral("-%1 %2").arg(table, node.name));
    }

    QString m_prefix;
    QRandomGenerator m_random;
    int m_count = 0;
};

// A student at a computer: picks one of the subjects, then the next frame of it
// (or, now and then and once the subject is done, a frame to take again), and
// records the result. Two recorders of one student race for the same text.
class Recorder {
public:
    Recorder(qint32 student, quint32 seed) : m_student(student), m_random(seed)
    {
        RecordCursor cursor;
        for (const Row &subject : rowsOf(QString(Schema::Mon::table), 1, Schema::Mon::Ten_mon))
            m_subjects.insert(subject.codes[0], FrameOrder::SubjectFrames(cursor, AppState.DatabaseName, subject.codes[0]));
    }

    bool hasFrames() const
    {
        for (const QList<FrameOrder::Frame> &frames : m_subjects)
            if (!frames.isEmpty())
                return true;
        return false;
    }

    void step()
    {
        const QList<qint16> codes = m_subjects.keys();
        const qint16 subject = codes[m_random.bounded(int(codes.size()))];
        const QList<FrameOrder::Frame> &frames = m_subjects[subject];
        if (frames.isEmpty())
            return;
        int ordinal = 0;
        ResultsText::Verdict verdict;
        try {
            const int done = int(ResultsText::Entries(storedText(subject)).size());
            ordinal = done < frames.size() && m_random.bounded(4) != 0
                          ? done + 1
                          : 1 + m_random.bounded(std::min(done + 1, int(frames.size())));
            // The entry tells the checker its place: the score is the ordinal, the
            // coefficient 1 or 2 by its parity.
            verdict = WriteFrameResult(Store::of(AppState.DatabaseName), m_student, frames[ordinal - 1],
                                       float(1 + ordinal % 2), qint16(ordinal));
        } catch (const AppError &e) {
            // The lock turned it away, or the server is gone for now (a standby
            // takes over): the student is told to try again, and does, a moment
            // later.
            if (e.number() != ErrorNumber::DatabaseLocked && e.number() != ErrorNumber::ServerUnreachable)
                throw;
            std::fprintf(stderr, "recorder %d: %s\n", int(m_student), qPrintable(e.description()));
            if (e.number() == ErrorNumber::ServerUnreachable)
                QThread::msleep(100);
            return;
        }
        if (verdict != ResultsText::Verdict::First && verdict != ResultsText::Verdict::Next &&
            verdict != ResultsText::Verdict::Retake) {
            std::fprintf(stderr, "recorder %d: frame %d of subject %d refused (%d)\n", int(m_student), ordinal,
                         int(subject), int(verdict));
            std::exit(1);
        }
        logLine(QStringLiteral("R %1 %2").arg(subject).arg(ordinal));
    }

private:
    QString storedText(qint16 subject) const
    {
        using namespace Schema::Diem_mon_hoc;
        RecordCursor cursor;
        cursor.bind(AppState.DatabaseName,
                    Query::matching(table, {{columnName(Ma_mon), subject}, {columnName(Ma_hoc_sinh), m_student}}));
        return cursor.atEOF() ? QString() : cursor.text(Ket_qua);
    }

    qint32 m_student;
    QRandomGenerator m_random;
    QMap<qint16, QList<FrameOrder::Frame>> m_subjects;
};

// The database named on the command line: a file is opened from its folder, as
// the program opens its Database.mdb; a server by its connection text.
void useDatabase(const QString &database)
{
    if (Server::isServer(database)) {
        AppState.AppPath = QDir::currentPath();
        AppState.DatabaseName = database;
        return;
    }
    const QFileInfo file(database);
    QDir::setCurrent(file.absolutePath());
    AppState.AppPath = QDir::currentPath();
    AppState.DatabaseName = file.fileName();
}

void openLog(const char *path)
{
    g_log = ::open(path, O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (g_log < 0) {
        std::perror(path);
        std::exit(2);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const bool record = argc > 1 && std::strcmp(argv[1], "--record") == 0;
    if (argc != (record ? 6 : 5)) {
        std::fputs("usage: browser_kill_writer DATABASE LOG_FILE PREFIX SEED\n"
                   "       browser_kill_writer --record DATABASE LOG_FILE STUDENT SEED\n",
                   stderr);
        return 2;
    }
    char **args = argv + (record ? 2 : 1);
    useDatabase(QString::fromLocal8Bit(args[0]));
    openLog(args[1]);
    const quint32 seed = quint32(std::strtoul(args[3], nullptr, 10));
    try {
        if (record) {
            Recorder recorder(qint32(std::strtol(args[2], nullptr, 10)), seed);
            if (!recorder.hasFrames()) {
                std::fputs("recorder: the database has no frames to record\n", stderr);
                return 2;
            }
            for (;;)
                recorder.step();
        }
        Writer writer(QString::fromLocal8Bit(args[2]), seed);
        for (;;)
            writer.step();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "writer: %s\n", e.what());
        return 1;
    }
}
