/*
 * Moves tests between question banks and the frames of a database. An import turns each question
 * into TestValues and then a row, placing its pictures on disk on the way, all inside one Store
 * operation; the files it made are removed again if that operation throws. An export runs the
 * other way: rows become questions, are sorted by number, converted to Moodle XML or GIFT and
 * saved. Both directions depend on the order of texts, pictures and numbers in the kind's layout.
 * Frames can also be found by name or path, and the results are put into words for the teacher.
 */
#include "TestBank.h"

#include "AppError.h"
#include "Database.h"
#include "FileContent.h"
#include "FileWriter.h"
#include "FrameOrder.h"
#include "StoredPath.h"
#include "RecordCursor.h"
#include "Schema.h"
#include "Server.h"
#include "ServerFiles.h"
#include "Store.h"
#include "TonePlacement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <limits>

using QuestionBank::Becomes;
using QuestionBank::Picture;
using QuestionBank::Question;

// Nothing also ends at Choose, so the result cannot tell a question that becomes no test.
// ImportBankTests skips such questions before it calls this.
TestKind TestKindOf(Becomes becomes)
{
    switch (becomes) {
    case Becomes::Match34:
        return TestKind::Match34;
    case Becomes::Match45:
        return TestKind::Match45;
    case Becomes::Choose:
    case Becomes::Nothing:
        break;
    }
    return TestKind::Choose;
}

// Starts from the empty values of the kind, so each list already has the length its layout needs,
// and fills them by index. Short input is padded: value(i) past the end gives an empty path, an
// empty phrase or 0 points. Entries beyond the kind's length are ignored.
TestValues BankTestValues(const Question &q, qint16 number, const QStringList &picturePaths)
{
    const TestKind kind = TestKindOf(q.becomes);
    TestValues v = TestValues::empty(kind);
    v.number = QString::number(number);
    v.inUse = true;
    for (qsizetype i = 0; i < v.pictures.size(); ++i)
        v.pictures[i] = picturePaths.value(i);
    if (kind == TestKind::Choose) {
        // The order is the layout's: question before answer, right choice before points. Numbers
        // become text because TestRow reads them by the same rules as typed ones.
        v.richTexts = {q.question, q.answer};
        v.numbers = {QString::number(q.right), QString::number(q.points)};
        return v;
    }
    for (qsizetype i = 0; i < v.richTexts.size(); ++i)
        v.richTexts[i] = q.phrases.value(i);
    for (qsizetype i = 0; i < v.numbers.size(); ++i)
        v.numbers[i] = QString::number(q.pairPoints.value(i));
    return v;
}

namespace {

// The pictures of one import: each written once, removed again unless the
// import is kept.
class PictureFiles {
public:
    explicit PictureFiles(const QString &folder) : m_folder(folder) {}
    ~PictureFiles()
    {
        // Still unset when an exception leaves ImportBankTests, so the files made so far are
        // removed.
        if (m_kept)
            return;
        for (const QString &file : std::as_const(m_made))
            QFile::remove(file);
    }

    // The stored path of the picture in the program folder.
    QString place(const Picture &picture)
    {
        if (picture.isEmpty())
            return {};
        // A picture that several tests of the bank share is written once.
        const QString key = picture.name + QLatin1Char('\n') + QString::fromLatin1(picture.bytes.toBase64());
        // The key joins name and content, so different pictures of one name are kept apart. Base64
        // holds no line break here, so the last one in the key marks where the name ends.
        if (const auto placed = m_placed.constFind(key); placed != m_placed.cend())
            return *placed;
        const QString stored = placeFile(picture);
        m_placed.insert(key, stored);
        return stored;
    }

    void keep() { m_kept = true; }
    QStringList made() const
    {
        QStringList names;
        for (const QString &f : m_made)
            names << QFileInfo(f).fileName();
        return names;
    }

private:
    // Settles which file holds the picture. A name not yet in the folder is used as it is; a file
    // of equal content is shared and nothing is written; otherwise FreePictureName supplies
    // another name.
    QString placeFile(const Picture &picture)
    {
        const QDir dir(m_folder);
        QString name = picture.name;
        if (QFileInfo::exists(dir.filePath(name))) {
            if (sameAs(dir.filePath(name), picture.bytes))
                return QDir::toNativeSeparators(dir.filePath(name));
            name = FreePictureName(m_folder, name);
        }
        const QString target = dir.filePath(name);
        FileWriter::write(target, picture.bytes);
        // Listed after the write has returned, and never for a shared file, so the destructor does
        // not delete a picture that was there before the import.
        m_made << target;
        return QDir::toNativeSeparators(target);
    }

    static bool sameAs(const QString &file, const QByteArray &bytes)
    {
        QFile f(file);
        // Comparing sizes first rejects a file of another length without reading it. A file that
        // cannot be opened counts as different, which leads to a new name instead of reuse.
        return QFileInfo(file).size() == bytes.size() && f.open(QIODevice::ReadOnly) && f.readAll() == bytes;
    }

    QString m_folder;
    QStringList m_made;
    QHash<QString, QString> m_placed;
    bool m_kept = false;
};

// The largest test number of the frame among all three kinds; 0 when it has none.
qint16 LastTestNumber(RecordCursor &cursor, const QString &databaseName, const FrameCodes &frame)
{
    // The three tables share one run of numbers: with 4 as the last choose test and 7 as the last
    // Match34 test the result is 7, and the import starts at 8. A frame without tests starts at 1.
    qint16 last = 0;
    for (TestKind kind : AllTestKinds) {
        Query q = FrameTestsQuery(kind, frame);
        q.columns = QStringLiteral("%1.Thu_tu_de").arg(q.table);
        cursor.bind(databaseName, q);
        for (; !cursor.atEOF(); cursor.moveNext())
            last = std::max(last, qint16(cursor.integer(0)));
        cursor.close();
    }
    return last;
}

QList<Picture> picturesOf(const Question &q)
{
    return q.becomes == Becomes::Choose ? QList<Picture>{q.picture} : q.pictures;
}

} // namespace

BankImport ImportBankTests(const QString &databaseName, const QString &programFolder, const FrameCodes &frame,
                           const QList<Question> &questions)
{
    BankImport result;
    PictureFiles pictures(programFolder);
    // The last number is read under the write lock: numbers another program
    // gives out meanwhile are not given twice.
    Store::of(databaseName).run(QStringLiteral("tests.import"), [&](Writes &w) {
        RecordCursor cursor;
        qint16 number = LastTestNumber(cursor, databaseName, frame);
        const qsizetype taken = std::count_if(questions.cbegin(), questions.cend(),
                                              [](const Question &q) { return q.becomes != Becomes::Nothing; });
        constexpr int Last = std::numeric_limits<qint16>::max();
        // Checked before the first row or picture is written. With 32760 as the last number, 7
        // more fit (32761 to 32767) and an eighth makes the whole import throw. This also keeps
        // ++number below within qint16.
        if (taken > Last - std::max<int>(number, 0))
            throw AppError(ErrorNumber::Overflow,
                           QStringLiteral("Số đề của một liều chỉ đến %1; liều đã có đề đến số %2 nên nhận thêm được %3 "
                                          "đề, mà tệp có %4 đề. Không nhập đề nào.")
                               .arg(Last)
                               .arg(number)
                               .arg(Last - std::max<int>(number, 0))
                               .arg(taken));
        for (const Question &q : questions) {
            if (q.becomes == Becomes::Nothing)
                continue;
            ++number;
            QStringList paths;
            for (const Picture &p : picturesOf(q)) {
                // An empty picture still adds an empty path; without it the later paths would move
                // up one place and land in the wrong picture column.
                paths << pictures.place(p);
                // On a server the picture goes in with the test that shows it.
                if (Server::isServer(databaseName) && !paths.last().isEmpty()) {
                    QSqlDatabase db = Database::connection(databaseName);
                    ServerFiles::putWithin(db, paths.last());
                }
            }
            const TestKind kind = TestKindOf(q.becomes);
            Query none = Query::wholeTable(TestTable(kind));
            none.condition = QStringLiteral("1 = 0"); // only the columns are needed to add a row
            cursor.bind(databaseName, none);
            cursor.addNew();
            // TestRow checks the values and puts them in column order, and WriteTestRow sets them
            // in the row addNew began. A number that TestRow rejects throws here, before update is
            // called.
            WriteTestRow(cursor, kind, TestRow(kind, frame, BankTestValues(q, number, paths)));
            cursor.update();
            cursor.close();
            result.numbers << number;
        }
        w.node(4, {frame.Ma_mon, frame.Ma_chuong_bai, frame.Ma_muc, frame.Ma_lieu});
    });
    // Reached only when run has returned without throwing. An earlier exception skips this line,
    // and the destructor of pictures then removes the new files along with the failed import.
    pictures.keep();
    result.picturesWritten = pictures.made();
    return result;
}

namespace {

// Only the wanted column is selected, hence position 0 below. No matching row gives an empty
// string, so a path keeps its length even when a name is not found.
QString nameIn(const QString &databaseName, const QString &table, std::initializer_list<std::pair<QString, QVariant>> key,
               const QString &column)
{
    RecordCursor c;
    c.bind(databaseName, Query::matching(table, key, column));
    return c.atEOF() ? QString() : c.text(0);
}

// The names from the chapter down to the frame, as the lists show its path.
QStringList pathNamesOf(const QString &databaseName, const FrameCodes &f)
{
    namespace C = Schema::Chuong_bai;
    namespace S = Schema::Muc;
    namespace N = Schema::Noi_dung;
    QStringList names;
    // A chapter's code is its subject's own, a section's its chapter's.
    names << nameIn(databaseName, C::table,
                    {{columnName(C::Ma_mon), f.Ma_mon}, {columnName(C::Ma_chuong_bai), f.Ma_chuong_bai}},
                    columnName(C::Ten_chuong_bai));
    // With section code 0 the path has two names, chapter and frame; otherwise it has three. The
    // frame's name is last in both cases, which FramesNamed relies on.
    if (f.Ma_muc != 0)
        names << nameIn(databaseName, S::table,
                        {{columnName(S::Ma_mon), f.Ma_mon},
                         {columnName(S::Ma_chuong_bai), f.Ma_chuong_bai},
                         {columnName(S::Ma_muc), f.Ma_muc}},
                        columnName(S::Ten_muc));
    names << nameIn(databaseName, N::table,
                    {{columnName(N::Ma_mon), f.Ma_mon},
                     {columnName(N::Ma_chuong_bai), f.Ma_chuong_bai},
                     {columnName(N::Ma_muc), f.Ma_muc},
                     {columnName(N::Ma_lieu), f.Ma_lieu}},
                    columnName(N::Ten_lieu));
    return names;
}

// The names from the subject down to the frame, as a bank's category holds them.
QStringList namesOf(const QString &databaseName, const FrameCodes &f)
{
    namespace M = Schema::Mon;
    return QStringList{nameIn(databaseName, M::table, {{columnName(M::Ma_mon), f.Ma_mon}}, columnName(M::Ten_mon))}
           + pathNamesOf(databaseName, f);
}

// Loads a picture by its file name alone; the folder in the stored path is not used. A blank path
// means no picture and is not reported. A file that cannot be opened adds its name to missing at
// each use, so two tests sharing a lost picture list it twice.
Picture pictureFile(const QString &databaseName, const QString &programFolder, const QString &storedPath,
                    QStringList &missing)
{
    if (storedPath.trimmed().isEmpty())
        return {};
    const QString name = FileNameOf(storedPath);
    QFile file(Server::isServer(databaseName) ? ServerFiles::localPath(databaseName, name)
                                              : QDir(programFolder).filePath(name));
    if (!file.open(QIODevice::ReadOnly)) {
        missing << name;
        return {};
    }
    return {name, file.readAll()};
}

QList<Question> frameTests(const QString &databaseName, const QString &programFolder, const FrameCodes &frame,
                           QStringList &missing)
{
    const QStringList names = namesOf(databaseName, frame);
    QList<Question> tests;
    RecordCursor cursor;
    for (TestKind kind : AllTestKinds) {
        cursor.bind(databaseName, FrameTestsQuery(kind, frame));
        for (; !cursor.atEOF(); cursor.moveNext()) {
            const TestValues v = ReadTestRow(cursor, kind);
            Question q;
            q.frame = names;
            // A Null number column arrives as an empty text and becomes 0.
            q.number = NumberBoxValue(v.number, NumberBoxCaption(kind, -1));
            if (kind == TestKind::Choose) {
                q.becomes = Becomes::Choose;
                q.question = v.richTexts.value(0);
                q.answer = v.richTexts.value(1);
                q.picture = pictureFile(databaseName, programFolder, v.pictures.value(0), missing);
                q.right = NumberBoxValue(v.numbers.value(0), NumberBoxCaption(kind, 0));
                q.points = NumberBoxValue(v.numbers.value(1), NumberBoxCaption(kind, 1));
            } else {
                q.becomes = kind == TestKind::Match34 ? Becomes::Match34 : Becomes::Match45;
                for (const QString &path : v.pictures)
                    q.pictures << pictureFile(databaseName, programFolder, path, missing);
                q.phrases = v.richTexts;
                for (int i = 0; i < v.numbers.size(); ++i)
                    q.pairPoints << NumberBoxValue(v.numbers.at(i), NumberBoxCaption(kind, i));
            }
            tests << q;
        }
        cursor.close();
    }
    // The tests were gathered by kind, so the sort must be stable to keep that order among equal
    // numbers: Choose 3, Match34 1, Match34 3 come out as Match34 1, Choose 3, Match34 3.
    std::stable_sort(tests.begin(), tests.end(), [](const Question &a, const Question &b) { return a.number < b.number; });
    return tests;
}

} // namespace

QList<Question> BankTestsOf(const QString &databaseName, const QString &programFolder, qint16 subject,
                            const std::optional<FrameCodes> &frame, QStringList &missing)
{
    // A given frame is read by its own codes; subject is then not consulted.
    if (frame)
        return frameTests(databaseName, programFolder, *frame, missing);
    QList<Question> tests;
    RecordCursor cursor;
    for (const FrameOrder::Frame &f : FrameOrder::SubjectFrames(cursor, databaseName, subject))
        tests += frameTests(databaseName, programFolder, {f.Ma_mon, f.Ma_chuong_bai, f.Ma_muc, f.Ma_lieu}, missing);
    return tests;
}

BankExport ExportBankFile(const QString &databaseName, const QString &programFolder, qint16 subject,
                          const std::optional<FrameCodes> &frame, const QString &path)
{
    // Lower-cased, so .XML is accepted too. The ending is checked before the database is read, so
    // a wrong name fails at once.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != QLatin1String("xml") && suffix != QLatin1String("gift"))
        throw AppError(ErrorNumber::BadFileName,
                       QStringLiteral("Tên tệp xuất phải kết thúc bằng .xml (Moodle XML) hoặc .gift (GIFT): %1").arg(path));
    BankExport report;
    const QList<Question> tests = BankTestsOf(databaseName, programFolder, subject, frame, report.missing);
    const QuestionBank::Written written =
        suffix == QLatin1String("xml") ? QuestionBank::WriteMoodleXml(tests) : QuestionBank::WriteGift(tests);
    // Relies on one leftOut entry for each test not written: 12 tests with 2 entries give 10.
    report.written = int(tests.size() - written.leftOut.size());
    // A bank with no question in it is no export: nothing is written.
    if (report.written == 0) {
        QStringList lines{QStringLiteral("Không có đề nào xuất được: tệp %1 không được ghi.")
                              .arg(QDir::toNativeSeparators(path))};
        if (!written.leftOut.isEmpty())
            lines << QStringLiteral("Không xuất được:") << written.leftOut;
        throw AppError(ErrorNumber::BadFileName, lines.join(QLatin1Char('\n')));
    }
    // The whole content is in memory by now, so a failure while reading or converting leaves an
    // older file at this path as it was.
    FileWriter::write(path, written.content);
    report.leftOut = written.leftOut;
    report.notes = written.notes;
    return report;
}

QString ExportReport(const BankExport &report, const QString &path)
{
    QStringList lines{QStringLiteral("Đã xuất %1 đề vào tệp %2.").arg(report.written).arg(QDir::toNativeSeparators(path))};
    if (!report.leftOut.isEmpty())
        lines << QStringLiteral("Không xuất được:") << report.leftOut;
    if (!report.notes.isEmpty())
        lines << report.notes;
    for (const QString &name : report.missing)
        lines << QStringLiteral("Thiếu hình %1 trong thư mục chương trình: đề được xuất không có hình này.").arg(name);
    return lines.join(QLatin1Char('\n'));
}

// Tries each frame in two ways: the whole text as the frame's own name, then its parts as the tail
// of the path. Every fit is returned, so the caller must handle none and several.
QList<NamedFrame> FramesNamed(const QString &databaseName, qint16 subject, const QString &name)
{
    QStringList wanted;
    for (const QString &part : name.split(QLatin1Char('/')))
        if (!part.trimmed().isEmpty())
            wanted << part.trimmed();
    const auto same = [](const QString &a, const QString &b) { return SameTonePlacement(a.trimmed(), b.trimmed()); };
    QList<NamedFrame> found;
    RecordCursor c;
    for (const FrameOrder::Frame &f : FrameOrder::SubjectFrames(c, databaseName, subject)) {
        const FrameCodes codes{f.Ma_mon, f.Ma_chuong_bai, f.Ma_muc, f.Ma_lieu};
        const QStringList names = pathNamesOf(databaseName, codes); // chapter, [section,] frame
        // The frame's own name (which may hold a '/'), or the last names of its path.
        bool fits = same(names.last(), name);
        // A single part is left to the test above. The upper limit keeps the indexes below from
        // going negative.
        if (!fits && wanted.size() > 1 && wanted.size() <= names.size()) {
            fits = true;
            // Compares from the end. For a path of chapter A, section B and frame C, the parts B
            // and C fit: i = 1 compares C with C, i = 2 B with B. The parts A and C do not, since
            // i = 2 meets B; a level in between cannot be skipped.
            for (qsizetype i = 1; i <= wanted.size(); ++i)
                fits = fits && same(names[names.size() - i], wanted[wanted.size() - i]);
        }
        if (fits)
            found << NamedFrame{codes, names.join(QLatin1String(" / "))};
    }
    return found;
}

FrameCodes FrameByPath(const QString &databaseName, qint16 subject, const QString &subjectName, const QString &name)
{
    const QList<NamedFrame> found = FramesNamed(databaseName, subject, name);
    if (found.isEmpty())
        throw AppError(ErrorNumber::DatabaseError, QStringLiteral("Môn %1 không có liều %2").arg(subjectName, name));
    // A listed path given back as the name is split at '/' and trimmed, so it fits its frame again
    // when no name in it holds a '/'.
    if (found.size() > 1) {
        QStringList lines{QStringLiteral("Môn %1 có %2 liều mang tên %3; hãy ghi đường dẫn của một liều:")
                              .arg(subjectName)
                              .arg(found.size())
                              .arg(name)};
        for (const NamedFrame &f : found)
            lines << QStringLiteral("  ") + f.path;
        throw AppError(ErrorNumber::DatabaseError, lines.join(QLatin1Char('\n')));
    }
    return found.first().codes;
}

QString ImportReport(const QuestionBank::Bank &bank, const BankImport &imported)
{
    const QuestionBank::BankCounts n = QuestionBank::CountsOf(bank);
    // The import numbers its tests without gaps, so the first and last describe them all: 3 tests
    // after number 7 read as 8 to 10. The empty case is split off because first() and last() need
    // an element.
    QString text = imported.numbers.isEmpty()
                       ? QStringLiteral("Không nhập đề nào vào liều")
                       : QStringLiteral("Đã nhập %1 đề vào liều, số %2 đến %3")
                             .arg(imported.numbers.size())
                             .arg(imported.numbers.first())
                             .arg(imported.numbers.last());
    text += QStringLiteral("; %1 câu không nhập được").arg(n.leftOut);
    if (n.warned > 0)
        text += QStringLiteral("; %1 câu có lưu ý").arg(n.warned);
    text += QLatin1Char('.');
    for (const QString &w : bank.warnings)
        text += QLatin1Char('\n') + w;
    if (!imported.picturesWritten.isEmpty())
        text += QStringLiteral("\nHình chép vào thư mục chương trình: ") + imported.picturesWritten.join(QStringLiteral(", "));
    return text;
}
