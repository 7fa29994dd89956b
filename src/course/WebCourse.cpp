/*
 * Reads one subject from a database file and builds the JSON data and PNG files of its web
 * package. ReadWebCourse finds the subject, converts its frames in order together with their
 * tests, and then describes the chapters as lists of positions in that frame list. One
 * RecordCursor is bound again for each query, so rows needed across another query are copied out
 * first. One PictureFiles serves the whole run and adds to the course's files and missing pictures
 * while texts and rows are being converted.
 */
#include "WebCourse.h"

#include "AppError.h"
#include "Database.h"
#include "DataCopy.h"
#include "FrameOrder.h"
#include "GradeTableQueries.h"
#include "StoredPath.h"
#include "Numbers.h"
#include "RecordCursor.h"
#include "ResultsFile.h"
#include "ResultsText.h"
#include "Rtf.h"
#include "RtfPicture.h"
#include "Schema.h"
#include "ServerFiles.h"
#include "TestQueries.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>

namespace {

// The pictures of the package: each file of the database's folder once, under
// a name that is safe in any zip and URL.
class PictureFiles {
public:
    PictureFiles(WebCourse &course, const QString &database) : m_course(course), m_database(database) {}

    // The package path of a picture named by a row; null when there is none
    // or it cannot be read (then it is reported).
    QJsonValue named(const QString &storedPath)
    {
        const QString name = FileNameOf(storedPath).trimmed();
        if (name.isEmpty())
            return QJsonValue::Null;
        // Names are looked up without regard to case. An unreadable file is remembered too, as an
        // empty path, so later rows naming it get null without another attempt to open it.
        const auto known = m_byName.constFind(name.toLower());
        if (known != m_byName.cend())
            return known->isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(*known);
        QString path;
        QImageReader reader(ServerFiles::localPath(m_database, name));
        const QImage image = reader.read();
        if (!image.isNull())
            path = add(QFileInfo(name).completeBaseName(), image);
        else if (!m_course.missingPictures.contains(name))
            m_course.missingPictures << name;
        m_byName.insert(name.toLower(), path);
        return path.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(path);
    }

    // A picture inside a rich text.
    QByteArray embedded(const RtfPicture::Source &source, const QString &stem)
    {
        // The budget is set anew for each picture, so what one picture uses up does not count
        // against the next.
        qint64 budget = 64LL * 1024 * 1024;
        const QImage image = RtfPicture::decode(source, budget);
        if (image.isNull())
            return {};
        return add(stem, image).toUtf8();
    }

private:
    // A picture met again (the same one embedded in every frame's text) is
    // stored once, under the name it was first given.
    QString add(const QString &stem, const QImage &image)
    {
        // The digest is taken over the encoded PNG, not the source, so pictures that encode to the
        // same bytes share one path whatever their name or source format.
        const QByteArray png = RtfPicture::pngOf(image);
        const QByteArray digest = QCryptographicHash::hash(png, QCryptographicHash::Sha256);
        if (const auto known = m_byContent.constFind(digest); known != m_byContent.cend())
            return *known;
        QString base = stem;
        // Each run of other characters becomes one underscore, so "Hình 1" gives "H_nh_1". The
        // base is therefore empty only when the stem itself was empty, as for a file called
        // ".png".
        base.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]+")), QStringLiteral("_"));
        if (base.isEmpty())
            base = QStringLiteral("hinh");
        QString path = QStringLiteral("hinh/%1.png").arg(base);
        // Paths are compared in lower case because "Anh.png" and "anh.png" would overwrite each
        // other on a file system that ignores case. With hinh/a.png taken, the next different
        // picture of that stem becomes hinh/a_2.png.
        for (int n = 2; m_used.contains(path.toLower()); ++n)
            path = QStringLiteral("hinh/%1_%2.png").arg(base).arg(n);
        // These records belong together: the path is reserved, the bytes are queued for the
        // package, and the digest leads later copies to the same path.
        m_used.insert(path.toLower());
        m_course.files.append({path, png});
        m_byContent.insert(digest, path);
        return path;
    }

    // Held by reference, so the course must outlive this object; its lists grow with each new
    // picture.
    WebCourse &m_course;
    QString m_database;
    QHash<QString, QString> m_byName; // lower-case file name -> package path ("" unreadable)
    QSet<QString> m_used;
    QHash<QByteArray, QString> m_byContent; // SHA-256 of the PNG -> package path
};

// Turns a stored rich text into an HTML fragment and extracts its pictures on the way. They get
// the stems stem-1, stem-2 and so on in the order they are met, and the counter also moves on for
// one that cannot be decoded.
QString html(const QByteArray &stored, PictureFiles &pictures, const QString &stem)
{
    QByteArray out;
    int n = 0;
    Rtf::HtmlOptions options;
    options.fragment = true;
    options.pictureSource = [&](const RtfPicture::Source &source) {
        return pictures.embedded(source, QStringLiteral("%1-%2").arg(stem).arg(++n));
    };
    Rtf::writeHtml(stored, [&](const QByteArray &part) {
        // The parts are gathered as bytes and decoded once at the end, so a UTF-8 character split
        // between two parts still comes out whole.
        out += part;
        return true;
    }, options);
    return QString::fromUtf8(out);
}

QJsonArray codesOf(const FrameOrder::Frame &f)
{
    return {int(f.Ma_mon), int(f.Ma_chuong_bai), int(f.Ma_muc), int(f.Ma_lieu)};
}

// A value a test cannot be taken without: a Null makes the test one the
// program stops at, as the study window does.
struct TestReader {
    // A reference to the shared cursor: the reader sees whatever row the cursor stands on.
    // frameTests makes a new reader for each row, so the problems belong to one test.
    const RecordCursor &cursor;
    QStringList problems;

    QJsonValue number(int position)
    {
        if (cursor.isNull(position)) {
            problems << QStringLiteral("Dùng giá trị rỗng không hợp lệ");
            return QJsonValue::Null;
        }
        return cursor.number(position);
    }
    QJsonValue points16(int position)
    {
        const QJsonValue v = number(position);
        // The Null was already reported by number(); going on would turn it into 0 points.
        if (v.isNull())
            return v;
        // A value that cannot be converted is recorded against this test, so the rest of the
        // subject is still read.
        try {
            return int(Numbers::RoundToInt16(v.toDouble()));
        } catch (const AppError &e) {
            problems << e.description();
            return QJsonValue::Null;
        }
    }
    QJsonValue rich(int position, PictureFiles &pictures, const QString &stem)
    {
        if (cursor.isNull(position)) {
            problems << QStringLiteral("Dùng giá trị rỗng không hợp lệ");
            return QJsonValue::Null;
        }
        return html(cursor.bytes(position), pictures, stem);
    }
};

// Reads the tests of one frame, kind by kind in the order of AllTestKinds. The cursor is bound
// anew for each kind, so the caller must have finished with its own row.
QJsonArray frameTests(RecordCursor &cursor, const QString &databaseFile, const FrameOrder::Frame &frame,
                      int ordinal, PictureFiles &pictures)
{
    QJsonArray tests;
    const FrameCodes codes{frame.Ma_mon, frame.Ma_chuong_bai, frame.Ma_muc, frame.Ma_lieu};
    int n = 0;
    for (const TestKind kind : AllTestKinds) {
        cursor.bind(databaseFile, InUseTestsQuery(kind, codes));
        for (; !cursor.atEOF(); cursor.moveNext()) {
            // The count runs on across the kinds, which keeps the stems distinct within a frame:
            // the third test of frame 2 gets "lieu2-de3", and a picture in its first phrase starts
            // from "lieu2-de3-loi1-1".
            const QString stem = QStringLiteral("lieu%1-de%2").arg(ordinal).arg(++n);
            TestReader read{cursor, {}};
            QJsonObject test;
            if (kind == TestKind::Choose) {
                using namespace Schema::Chon_dung_135;
                test[QStringLiteral("kind")] = QStringLiteral("chon");
                test[QStringLiteral("question")] = read.rich(Cau_hoi, pictures, stem);
                test[QStringLiteral("picture")] = pictures.named(cursor.text(Hinh));
                // A Null right choice is never right; the test is still taken.
                test[QStringLiteral("right")] = cursor.isNull(Cau_dung) ? QJsonValue() : QJsonValue(cursor.number(Cau_dung));
                // These points go out unrounded, unlike the pair points below, which are rounded
                // to 16-bit whole numbers.
                test[QStringLiteral("points")] = read.number(Diem);
            } else {
                // Both matching kinds are read by position, counted from Hinh_1: the pictures,
                // then one phrase more than there are pictures, then the pair points. With 3
                // pictures the phrases start at offset 3 and the points at 7; with 4 they start at
                // 4 and 9. A column moved in either table breaks this reckoning.
                const int count = kind == TestKind::Match34 ? 3 : 4;
                const int firstPicture = Schema::Ghep_doi_34::Hinh_1;
                const int firstPhrase = firstPicture + count;
                const int firstPoints = firstPhrase + count + 1;
                test[QStringLiteral("kind")] = kind == TestKind::Match34 ? QStringLiteral("ghep34") : QStringLiteral("ghep45");
                QJsonArray pics, phrases, points;
                for (int j = 0; j < count; ++j)
                    pics.append(pictures.named(cursor.text(firstPicture + j)));
                // The loop includes `count` itself, because there is one phrase more than there
                // are pictures.
                for (int j = 0; j <= count; ++j)
                    phrases.append(read.rich(firstPhrase + j, pictures, stem + QStringLiteral("-loi%1").arg(j + 1)));
                for (int j = 0; j < count; ++j)
                    points.append(read.points16(firstPoints + j));
                test[QStringLiteral("pictures")] = pics;
                test[QStringLiteral("phrases")] = phrases;
                test[QStringLiteral("pairPoints")] = points;
            }
            // Problems are gathered in the order the fields are read and only the first is passed
            // on. The test stays in the list, with null in the fields that failed.
            if (!read.problems.isEmpty())
                test[QStringLiteral("broken")] = read.problems.first();
            tests.append(test);
        }
        cursor.close();
    }
    return tests;
}

} // namespace

WebCourse ReadWebCourse(const QString &databaseFile, const QString &subjectName, const WebProgress &progress)
{
    WebCourse course;
    RecordCursor cursor;
    // The package carries the subject's name as stored, however it was asked for.
    const std::optional<NamedSubject> subject = SubjectNamed(cursor, databaseFile, subjectName);
    if (!subject)
        throw AppError(ErrorNumber::DatabaseError, QStringLiteral("Tệp %1 không có môn %2.").arg(databaseFile, subjectName));
    course.subjectName = subject->name;
    course.subjectCode = subject->code;
    PictureFiles pictures(course, databaseFile);

    cursor.bind(databaseFile, Query::matching(Schema::Mon::table, {{columnName(Schema::Mon::Ma_mon), course.subjectCode}}));
    const bool theory = cursor.yes(Schema::Mon::Ly_thuyet);
    cursor.close();

    // This list fixes the frame order for the whole package: the checksum, the picture stems, the
    // frame array and the chapter lists all follow it.
    const QList<FrameOrder::Frame> frames = FrameOrder::SubjectFrames(cursor, databaseFile, course.subjectCode);
    course.packageChecksum = PackageChecksum(course.subjectCode, course.subjectName, frames);

    QJsonArray frameList;
    for (int i = 0; i < frames.size(); ++i) {
        const FrameOrder::Frame &f = frames[i];
        using namespace Schema::Noi_dung;
        cursor.bind(databaseFile, Query::matching(table, {{columnName(Ma_mon), f.Ma_mon},
                                                          {columnName(Ma_chuong_bai), f.Ma_chuong_bai},
                                                          {columnName(Ma_muc), f.Ma_muc},
                                                          {columnName(Ma_lieu), f.Ma_lieu}}));
        QJsonObject frame;
        frame[QStringLiteral("codes")] = codesOf(f);
        frame[QStringLiteral("name")] = cursor.text(Ten_lieu);
        // Stems count frames from 1, while the chapter lists below count them from 0.
        frame[QStringLiteral("html")] = html(cursor.bytes(Van_ban), pictures, QStringLiteral("lieu%1").arg(i + 1));
        frame[QStringLiteral("picture")] = pictures.named(cursor.text(Hinh_anh));
        // The results text writes the coefficient as the program does; a frame
        // without one cannot start a run.
        frame[QStringLiteral("coefficient")] = cursor.isNull(He_so)
                                                   ? QJsonValue()
                                                   : QJsonValue(ResultsText::FormatCoefficient(float(cursor.number(He_so))));
        frame[QStringLiteral("passMark")] = cursor.number(Diem_dat);
        // Closed here because frameTests binds the same cursor to other queries.
        cursor.close();
        frame[QStringLiteral("tests")] = frameTests(cursor, databaseFile, f, i + 1, pictures);
        frameList.append(frame);
        // The callback is empty by default, and calling an empty std::function would throw.
        if (progress)
            progress(i + 1, int(frames.size()));
    }

    // Gives the positions, in the package's "frames" array, of the frames the test accepts. If the
    // first and third belong, the list is [0, 2], so it holds only while frameList has one entry
    // for each frame in the same order.
    auto ordinalsWhere = [&](auto &&belongs) {
        QJsonArray list;
        for (int i = 0; i < frames.size(); ++i) {
            if (belongs(frames[i]))
                list.append(i);
        }
        return list;
    };
    QJsonArray chapters;
    cursor.bind(databaseFile, Query::matching(Schema::Chuong_bai::table,
                                              {{columnName(Schema::Chuong_bai::Ma_mon), course.subjectCode}}));
    struct Chapter {
        qint16 code;
        QString name;
    };
    // The chapters are copied out first, since the loop below binds the cursor again to read each
    // chapter's sections.
    QList<Chapter> chapterRows;
    for (; !cursor.atEOF(); cursor.moveNext())
        chapterRows.append({qint16(cursor.integer(Schema::Chuong_bai::Ma_chuong_bai)), cursor.text(Schema::Chuong_bai::Ten_chuong_bai)});
    cursor.close();
    for (const Chapter &c : chapterRows) {
        QJsonObject chapter{{QStringLiteral("name"), c.name}};
        // In a theory subject the frames hang under sections and must match both codes. Otherwise
        // they hang directly under the chapter, and only those with Ma_muc 0 are taken.
        if (theory) {
            QJsonArray sections;
            cursor.bind(databaseFile, Query::matching(Schema::Muc::table, {{columnName(Schema::Muc::Ma_mon), course.subjectCode},
                                                                          {columnName(Schema::Muc::Ma_chuong_bai), c.code}}));
            for (; !cursor.atEOF(); cursor.moveNext()) {
                const qint16 section = qint16(cursor.integer(Schema::Muc::Ma_muc));
                sections.append(QJsonObject{
                    {QStringLiteral("name"), cursor.text(Schema::Muc::Ten_muc)},
                    {QStringLiteral("frames"), ordinalsWhere([&](const FrameOrder::Frame &f) {
                         return f.Ma_chuong_bai == c.code && f.Ma_muc == section;
                     })}});
            }
            cursor.close();
            chapter[QStringLiteral("sections")] = sections;
        } else {
            chapter[QStringLiteral("frames")] = ordinalsWhere([&](const FrameOrder::Frame &f) {
                return f.Ma_chuong_bai == c.code && f.Ma_muc == 0;
            });
        }
        chapters.append(chapter);
    }

    course.data = QJsonObject{
        {QStringLiteral("package"), course.packageChecksum},
        {QStringLiteral("subject"), QJsonObject{{QStringLiteral("code"), int(course.subjectCode)},
                                                {QStringLiteral("name"), course.subjectName},
                                                {QStringLiteral("theory"), theory}}},
        {QStringLiteral("chapters"), chapters},
        {QStringLiteral("frames"), frameList},
    };
    return course;
}
