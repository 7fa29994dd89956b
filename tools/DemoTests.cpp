/*
 * Turns the JSON test entries into database rows, grouped by the frame they belong to.
 * WriteDemoTests looks up each frame's codes once through frameNamed, then passes every entry of
 * its three lists to addChoose or addMatch. Those fill a TestValues for the kind, and both end in
 * add, which builds the row with TestRow and stores it through a cursor of its own. The writer's
 * members stay unchanged throughout.
 */
#include "DemoTests.h"

#include "AppError.h"
#include "DemoContent.h"
#include "RecordCursor.h"
#include "Rtf.h"
#include "Schema.h"
#include "TestRecordRules.h"

#include <QJsonArray>

namespace {

struct DemoTestWriter {
    QString file;
    QString pictureFolder;
    QDir programFolder;

    // Accepts a single string as well as a list: the string becomes a list of one paragraph. A
    // missing value becomes an empty list and so an empty text.
    QByteArray richText(const QJsonValue &paragraphs) const
    {
        const QJsonArray content = paragraphs.isString() ? QJsonArray{paragraphs} : paragraphs.toArray();
        return Rtf::bytesOf(DemoFrameText(content, programFolder));
    }

    // No name gives an empty path, not the bare folder. The two strings are joined as they are, so
    // any separator has to be part of them.
    QString picture(const QJsonValue &name) const
    {
        const QString n = name.toString();
        return n.isEmpty() ? QString() : pictureFolder + n;
    }

    // The codes are read by position, so integer(0) to integer(3) must keep the order of the
    // column list in the query. If several frames share the name, the first row returned is taken.
    FrameCodes frameNamed(const QString &name) const
    {
        namespace N = Schema::Noi_dung;
        RecordCursor c;
        Query q = Query::matching(N::table, {{columnName(N::Ten_lieu), name}},
                                  QStringLiteral("Ma_mon, Ma_chuong_bai, Ma_muc, Ma_lieu"));
        c.bind(file, q);
        if (c.atEOF())
            throw AppError(ErrorNumber::DatabaseError, QStringLiteral("Bản mẫu không có liều %1").arg(name));
        return {qint16(c.integer(0)), qint16(c.integer(1)), qint16(c.integer(2)), qint16(c.integer(3))};
    }

    void add(TestKind kind, const FrameCodes &codes, const TestValues &values) const
    {
        RecordCursor c;
        Query q = Query::wholeTable(TestTable(kind));
        q.condition = QStringLiteral("1 = 0"); // only the columns are needed, not the rows
        c.bind(file, q);
        c.addNew();
        WriteTestRow(c, kind, TestRow(kind, codes, values));
        c.update();
    }

    void addChoose(const FrameCodes &codes, const QJsonObject &t) const
    {
        TestValues v = TestValues::empty(TestKind::Choose);
        v.number = QString::number(t.value(QLatin1String("number")).toInt());
        v.richTexts = {richText(t.value(QLatin1String("question"))), richText(t.value(QLatin1String("answer")))};
        v.pictures = {picture(t.value(QLatin1String("picture")))};
        // The order matters: the correct answer's number comes first, the points second.
        v.numbers = {QString::number(t.value(QLatin1String("correct")).toInt()),
                     QString::number(t.value(QLatin1String("points")).toInt())};
        // An entry that doesn't mention "inUse" counts as in use.
        v.inUse = t.value(QLatin1String("inUse")).toBool(true);
        add(TestKind::Choose, codes, v);
    }

    // Serves both matching kinds, because TestValues::empty(kind) sets how many pictures, texts
    // and numbers there are and the loops follow those sizes, not the lengths of the JSON lists.
    // Where a JSON list is shorter, at(i) past its end gives an undefined value, which becomes an
    // empty path, an empty text or "0"; surplus entries are ignored.
    void addMatch(TestKind kind, const FrameCodes &codes, const QJsonObject &t) const
    {
        TestValues v = TestValues::empty(kind);
        v.number = QString::number(t.value(QLatin1String("number")).toInt());
        const QJsonArray pictures = t.value(QLatin1String("pictures")).toArray();
        const QJsonArray phrases = t.value(QLatin1String("phrases")).toArray();
        const QJsonArray points = t.value(QLatin1String("points")).toArray();
        for (qsizetype i = 0; i < v.pictures.size(); ++i)
            v.pictures[i] = picture(pictures.at(i));
        for (qsizetype i = 0; i < v.richTexts.size(); ++i)
            v.richTexts[i] = richText(phrases.at(i));
        for (qsizetype i = 0; i < v.numbers.size(); ++i)
            v.numbers[i] = QString::number(points.at(i).toInt());
        v.inUse = t.value(QLatin1String("inUse")).toBool(true);
        add(kind, codes, v);
    }
};

} // namespace

void WriteDemoTests(const QString &databaseFile, const QJsonObject &tests, const QString &pictureFolder,
                    const QDir &programFolder)
{
    const DemoTestWriter w{databaseFile, pictureFolder, programFolder};
    for (const QJsonValue &fv : tests.value(QLatin1String("frames")).toArray()) {
        const QJsonObject f = fv.toObject();
        const FrameCodes codes = w.frameNamed(f.value(QLatin1String("frame")).toString());
        for (const QJsonValue &t : f.value(QLatin1String("choose")).toArray())
            w.addChoose(codes, t.toObject());
        for (const QJsonValue &t : f.value(QLatin1String("match34")).toArray())
            w.addMatch(TestKind::Match34, codes, t.toObject());
        for (const QJsonValue &t : f.value(QLatin1String("match45")).toArray())
            w.addMatch(TestKind::Match45, codes, t.toObject());
    }
}
