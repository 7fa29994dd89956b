#include "DataCopy.h"

#include "AppError.h"
#include "Database.h"
#include "FileContent.h"
#include "FileWriter.h"
#include "GradeTableQueries.h"
#include "PictureJournal.h"
#include "RecordCursor.h"
#include "Schema.h"
#include "Server.h"
#include "ServerFiles.h"
#include "Tcvn3.h"
#include "Store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <vector>

namespace {

using Row = QVariantList;

CopyStepHook &stepHook()
{
    static CopyStepHook hook;
    return hook;
}

// A table a copy writes: its columns, how many of the leading ones are the
// codes from the subject down, and which hold picture paths.
struct CopyTable {
    Schema::TableColumns columns;
    int codes;
    QList<int> pictures;
    int deepest; // its rows are copied for a node of this level or one nearer the subject
};

const std::vector<CopyTable> &copyTables()
{
    using namespace Schema;
    static const std::vector<CopyTable> tables = {
        {{Mon::table, Mon::columns.data(), Mon::columns.size()}, 1, {Mon::So_do, Mon::Bieu_tuong}, 1},
        {{Chuong_bai::table, Chuong_bai::columns.data(), Chuong_bai::columns.size()}, 2, {Chuong_bai::So_do}, 2},
        {{Muc::table, Muc::columns.data(), Muc::columns.size()}, 3, {Muc::So_do}, 3},
        {{Noi_dung::table, Noi_dung::columns.data(), Noi_dung::columns.size()}, 4, {Noi_dung::Hinh_anh}, 4},
        {{Chon_dung_135::table, Chon_dung_135::columns.data(), Chon_dung_135::columns.size()}, 4,
         {Chon_dung_135::Hinh}, 4},
        {{Ghep_doi_34::table, Ghep_doi_34::columns.data(), Ghep_doi_34::columns.size()}, 4,
         {Ghep_doi_34::Hinh_1, Ghep_doi_34::Hinh_2, Ghep_doi_34::Hinh_3}, 4},
        {{Ghep_doi_45::table, Ghep_doi_45::columns.data(), Ghep_doi_45::columns.size()}, 4,
         {Ghep_doi_45::Hinh_1, Ghep_doi_45::Hinh_2, Ghep_doi_45::Hinh_3, Ghep_doi_45::Hinh_4}, 4},
    };
    return tables;
}

QString columnList(const Schema::TableColumns &t)
{
    QStringList names;
    for (size_t i = 0; i < t.count; ++i)
        names << QString(t.columns[i]);
    return names.join(QStringLiteral(", "));
}

QList<qint16> codesOf(const NodeCodes &node)
{
    return {node.Ma_mon, node.Ma_chuong_bai, node.Ma_muc, node.Ma_lieu};
}

// The rows of a table under the node, in stored order, every column as stored.
std::vector<Row> nodeRows(QSqlDatabase db, const CopyTable &table, const NodeCodes &node)
{
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(columnList(table.columns), QString(table.columns.table));
    QStringList terms;
    QVariantList values;
    const QList<qint16> codes = codesOf(node);
    for (int i = 0; i < std::min(node.level, table.codes); ++i) {
        terms << QString(table.columns.columns[i]) + QStringLiteral(" = ?");
        values << int(codes[i]);
    }
    sql += QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND ")) + QStringLiteral(" ORDER BY rowid");
    QSqlQuery q = BoundQuery(db, sql, values, QString(table.columns.table));
    std::vector<Row> rows;
    const int width = int(table.columns.count);
    while (q.next()) {
        Row row;
        row.reserve(width);
        for (int i = 0; i < width; ++i)
            row << q.value(i);
        rows.push_back(std::move(row));
    }
    return rows;
}

bool exists(QSqlDatabase db, const QString &sql, const QVariantList &values, const QString &what)
{
    QSqlQuery q = BoundQuery(db, sql, values, what);
    return q.next();
}

// The codes of one code column, as NextCode makes them: a wanted code is kept
// while free; a used one becomes the last row's code + 1 (skipping used ones).
struct CodeBook {
    QSet<int> used;
    int last = 0;

    void load(QSqlDatabase db, const QString &sql, const QVariantList &values, const QString &what)
    {
        QSqlQuery q = BoundQuery(db, sql, values, what);
        while (q.next()) {
            last = q.value(0).toInt();
            used.insert(last);
        }
    }

    // Codes that other rows still carry: never given out, but not the last row's.
    void reserve(QSqlDatabase db, const QString &sql, const QString &what)
    {
        QSqlQuery q = BoundQuery(db, sql, {}, what);
        while (q.next())
            used.insert(q.value(0).toInt());
    }

    qint16 take(int wanted)
    {
        int code = wanted;
        if (used.contains(code)) {
            code = last + 1;
            while (used.contains(code))
                ++code;
            if (code > 32767)
                throw AppError(ErrorNumber::Overflow, QStringLiteral("Tràn số: mã mới vượt quá 32767"));
        }
        used.insert(code);
        last = code;
        return qint16(code);
    }
};

QString fileNameOf(const QString &path)
{
    const int cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

// The pictures the copied rows name, brought into the target's folder before the
// rows are written. Files made here are removed again if the rows fail, and by
// the next open of the target if a crash stops the copy before its commit.
struct PicturePlan {
    explicit PicturePlan(const QString &targetFile) : journal(targetFile) {}

    QHash<QString, QString> renamed; // stored path -> stored path of the copy under a free name
    PictureJournal journal;
    QStringList placed; // the target folder's files the copied rows name

    // A server's pictures come from and go to its table of files through the
    // folder working on it, as every computer of the room reads them.
    void bring(const std::vector<std::vector<Row>> &rows, const QString &sourceFile, const QString &targetFile,
               const PictureClashQuestion &ask, CopyReport &report)
    {
        m_sourceFile = sourceFile;
        m_targetFile = targetFile;
        const QString targetFolder = Database::folderOf(targetFile);
        QSet<QString> seen;
        const auto &tables = copyTables();
        for (size_t t = 0; t < tables.size(); ++t)
            for (const Row &row : rows[t])
                for (int column : tables[t].pictures) {
                    const QString stored = row[column].toString();
                    if (stored.isEmpty() || seen.contains(stored))
                        continue;
                    seen.insert(stored);
                    bringOne(stored, targetFolder, ask, report);
                }
    }

    void bringOne(const QString &stored, const QString &targetFolder,
                  const PictureClashQuestion &ask, CopyReport &report)
    {
        const QString path = Tcvn3::fromStored(stored);
        const QString name = fileNameOf(path);
        if (name.isEmpty())
            return;
        QString from = ServerFiles::localPath(m_sourceFile, name);
        if (!QFileInfo(from).isFile())
            from = path;
        if (!QFileInfo(from).isFile()) {
            report.picturesMissing << name;
            return;
        }
        const QString to = ServerFiles::localPath(m_targetFile, name);
        if (QFileInfo(to).exists()) {
            if (QFileInfo(to).canonicalFilePath() == QFileInfo(from).canonicalFilePath() || SameFileContent(from, to)) {
                placed << to;
                return;
            }
            const PictureClash answer = ask ? ask(name) : PictureClash::KeepTarget;
            if (answer == PictureClash::KeepTarget) {
                report.picturesKept << name;
                return;
            }
            const QString other = FreePictureName(targetFolder, name);
            const QString otherPath = QDir(targetFolder).filePath(other);
            copyFile(from, otherPath);
            placed << otherPath;
            renamed.insert(stored, Tcvn3::toStored(otherPath));
            report.picturesRenamed << name + QStringLiteral(" -> ") + other;
            return;
        }
        copyFile(from, to);
        placed << to;
        report.picturesCopied << name;
    }

    // Inside the target's write: a server's table takes the pictures with the rows.
    void putOnServer()
    {
        if (!Server::isServer(m_targetFile))
            return;
        QSqlDatabase db = Database::connection(m_targetFile);
        for (const QString &path : std::as_const(placed))
            ServerFiles::putWithin(db, path);
    }

    QString m_sourceFile;
    QString m_targetFile;

    void copyFile(const QString &from, const QString &to)
    {
        journal.add(to);
        try {
            FileWriter::copy(from, to);
        } catch (const AppError &e) {
            throw AppError(ErrorNumber::PathNotFound,
                           QStringLiteral("Không chép được hình %1 vào %2: %3")
                               .arg(QDir::toNativeSeparators(from), QDir::toNativeSeparators(to), e.description()));
        }
    }
};

bool theorySubject(QSqlDatabase db, qint16 subject)
{
    QSqlQuery q = BoundQuery(db, QStringLiteral("SELECT Ly_thuyet FROM Mon WHERE Ma_mon = ?"), {int(subject)},
                      QStringLiteral("Mon"));
    return q.next() && q.value(0).toInt() != 0;
}

[[noreturn]] void refuse(const QString &text)
{
    throw AppError(ErrorNumber::DatabaseError, text);
}

// Checks that the target node exists and can hold a node of the level.
// A file without the course's tables (an empty one, another program's) is
// named as such rather than by the first query that fails on it.
void checkCourseTables(QSqlDatabase target)
{
    const QStringList present = target.tables();
    for (const CopyTable &t : copyTables()) {
        const QString name = QString(t.columns.table);
        if (!present.contains(name, Qt::CaseInsensitive))
            refuse(QStringLiteral("Tệp đích không phải tệp dữ liệu của chương trình: không có bảng %1.").arg(name));
    }
}

void checkTarget(QSqlDatabase source, const NodeCodes &node, QSqlDatabase target, const NodeCodes &under)
{
    checkCourseTables(target);
    const int level = node.level;
    const bool fits = under.level == level - 1 || (level == 4 && under.level == 2);
    if (!fits)
        refuse(QStringLiteral("Hãy chọn nơi nhận đúng cấp cho nút cần chép."));
    if (under.level >= 1 && !exists(target, QStringLiteral("SELECT 1 FROM Mon WHERE Ma_mon = ?"), {int(under.Ma_mon)},
                                    QStringLiteral("Mon")))
        refuse(QStringLiteral("Tệp đích không có môn nhận."));
    if (under.level >= 2
        && !exists(target, QStringLiteral("SELECT 1 FROM Chuong_bai WHERE Ma_mon = ? AND Ma_chuong_bai = ?"),
                   {int(under.Ma_mon), int(under.Ma_chuong_bai)}, QStringLiteral("Chuong_bai")))
        refuse(QStringLiteral("Tệp đích không có chương hay bài nhận."));
    if (under.level >= 3
        && !exists(target,
                   QStringLiteral("SELECT 1 FROM Muc WHERE Ma_mon = ? AND Ma_chuong_bai = ? AND Ma_muc = ?"),
                   {int(under.Ma_mon), int(under.Ma_chuong_bai), int(under.Ma_muc)}, QStringLiteral("Muc")))
        refuse(QStringLiteral("Tệp đích không có mục nhận."));
    const bool targetTheory = under.level >= 1 && theorySubject(target, under.Ma_mon);
    if (level == 2 && theorySubject(source, node.Ma_mon) != targetTheory)
        refuse(QStringLiteral("Hai môn khác loại (lý thuyết và thực hành): không chép được."));
    if (level == 3 && !targetTheory)
        refuse(QStringLiteral("Môn thực hành không có mục: không chép được."));
    if (level == 4 && under.level == 2 && targetTheory)
        refuse(QStringLiteral("Liều của môn lý thuyết nằm trong một mục: hãy chọn mục nhận."));
}

using Chain = QList<int>;

// Where the copied rows go in the target: the new codes of the copied node and
// of everything under it, read from the target as it stands.
struct Placement {
    std::vector<std::vector<Row>> written; // by table, with the target's codes
    NodeCodes placed;
};

Placement place(const std::vector<std::vector<Row>> &rows, const NodeCodes &node, QSqlDatabase target,
                const NodeCodes &under)
{
    const auto &tables = copyTables();
    // The new codes: the copied node's own code and those of everything under it.
    CodeBook subjects, chapters, sections;
    QHash<Chain, CodeBook> frames; // by the target's section chain
    if (node.level == 1) {
        subjects.load(target, QStringLiteral("SELECT Ma_mon FROM Mon ORDER BY rowid"), {}, QStringLiteral("Mon"));
        // Results and requests left by a deleted subject would show under the copy.
        subjects.reserve(target, QStringLiteral("SELECT Ma_mon FROM Diem_mon_hoc UNION SELECT Ma_mon FROM TT_Nguoc"),
                         QStringLiteral("Diem_mon_hoc"));
    }
    if (node.level <= 2)
        chapters.load(target, QStringLiteral("SELECT Ma_chuong_bai FROM Chuong_bai ORDER BY rowid"), {},
                      QStringLiteral("Chuong_bai"));
    if (node.level <= 3)
        sections.load(target, QStringLiteral("SELECT Ma_muc FROM Muc ORDER BY rowid"), {}, QStringLiteral("Muc"));
    auto frameBook = [&](const Chain &chain) -> CodeBook & {
        auto found = frames.find(chain);
        if (found != frames.end())
            return *found;
        CodeBook &book = frames[chain];
        book.load(target,
                  QStringLiteral("SELECT Ma_lieu FROM Noi_dung WHERE Ma_mon = ? AND Ma_chuong_bai = ? AND Ma_muc = ? "
                                 "ORDER BY rowid"),
                  {chain[0], chain[1], chain[2]}, QStringLiteral("Noi_dung"));
        return book;
    };

    const qint16 newSubject = node.level == 1 ? subjects.take(node.Ma_mon) : under.Ma_mon;
    QHash<int, int> chapterMap;                   // source chapter -> target chapter
    QHash<QPair<int, int>, int> sectionMap;       // source (chapter, section) -> target section
    QHash<Chain, int> frameMap;                   // source four codes -> target frame
    if (node.level >= 3)
        chapterMap.insert(node.Ma_chuong_bai, under.Ma_chuong_bai);
    if (node.level == 4)
        sectionMap.insert({node.Ma_chuong_bai, node.Ma_muc}, under.level == 3 ? under.Ma_muc : 0);

    // Rows whose parent is not among the copied ones (left over in the source) stay behind.
    Placement placement;
    std::vector<std::vector<Row>> &written = placement.written;
    written.resize(tables.size());
    for (size_t t = 0; t < tables.size(); ++t) {
        const int codes = tables[t].codes;
        for (const Row &source : rows[t]) {
            Row row = source;
            row[0] = int(newSubject);
            bool keep = true;
            if (codes >= 2) {
                const int chapter = source[1].toInt();
                if (codes == 2) {
                    const int code = chapters.take(chapter);
                    chapterMap.insert(chapter, code);
                    row[1] = code;
                } else if (chapterMap.contains(chapter)) {
                    row[1] = chapterMap.value(chapter);
                } else {
                    keep = false;
                }
            }
            if (keep && codes >= 3) {
                const QPair<int, int> key{source[1].toInt(), source[2].toInt()};
                if (codes == 3) {
                    const int code = sections.take(key.second);
                    sectionMap.insert(key, code);
                    row[2] = code;
                } else if (key.second == 0 && node.level <= 2) {
                    row[2] = 0; // a practice lesson holds its frames directly
                } else if (sectionMap.contains(key)) {
                    row[2] = sectionMap.value(key);
                } else {
                    keep = false;
                }
            }
            if (keep && codes == 4) {
                const Chain from{source[0].toInt(), source[1].toInt(), source[2].toInt(), source[3].toInt()};
                if (t == 3) {
                    const int code = frameBook({row[0].toInt(), row[1].toInt(), row[2].toInt()}).take(from[3]);
                    frameMap.insert(from, code);
                    row[3] = code;
                } else if (frameMap.contains(from)) {
                    row[3] = frameMap.value(from);
                } else {
                    keep = false;
                }
            }
            if (keep)
                written[t].push_back(std::move(row));
        }
    }

    NodeCodes &placed = placement.placed;
    placed.level = node.level;
    placed.Ma_mon = newSubject;
    placed.Ma_chuong_bai = qint16(node.level == 2 ? chapterMap.value(node.Ma_chuong_bai)
                                                         : node.level > 2 ? under.Ma_chuong_bai : 0);
    if (node.level >= 3)
        placed.Ma_muc = qint16(sectionMap.value({node.Ma_chuong_bai, node.Ma_muc}));
    if (node.level == 4)
        placed.Ma_lieu =
            qint16(frameMap.value({node.Ma_mon, node.Ma_chuong_bai, node.Ma_muc, node.Ma_lieu}));

    return placement;
}

} // namespace

CopyReport CopyNode(const QString &sourceFile, const NodeCodes &node, const QString &targetFile,
                    const NodeCodes &under, const PictureClashQuestion &ask)
{
    if (node.level < 1 || node.level > 4)
        refuse(QStringLiteral("Hãy chọn môn, chương, mục hay liều cần chép."));
    QSqlDatabase source = Database::connection(sourceFile);
    QSqlDatabase target = Database::connection(targetFile);
    const auto &tables = copyTables();

    std::vector<std::vector<Row>> rows(tables.size());
    for (size_t t = 0; t < tables.size(); ++t)
        if (node.level <= tables[t].deepest)
            rows[t] = nodeRows(source, tables[t], node);
    const size_t own = size_t(node.level - 1); // the table holding the node's own row
    if (rows[own].empty())
        refuse(QStringLiteral("Tệp nguồn không có nút cần chép."));

    CopyReport report;
    PicturePlan pictures(targetFile);
    try {
        // The pictures are settled first, asking where names clash, so that no
        // question stands open while the target is locked.
        checkTarget(source, node, target, under);
        pictures.bring(place(rows, node, target, under).written, sourceFile, targetFile, ask, report);
        Store::of(targetFile).run(QStringLiteral("node.copy"), [&](Writes &w) {
            pictures.putOnServer();
            // The codes are taken under the target's write lock: a node made
            // meanwhile by another program keeps its code to itself.
            checkTarget(source, node, target, under);
            Placement placement = place(rows, node, target, under);
            report.placed = placement.placed;
            for (size_t t = 0; t < tables.size(); ++t) {
                const Schema::TableColumns &columns = tables[t].columns;
                if (!placement.written[t].empty()) {
                    QStringList marks;
                    for (size_t i = 0; i < columns.count; ++i)
                        marks << QStringLiteral("?");
                    StoreStatement insert = w.prepare(QString(columns.table),
                                                 QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                     .arg(QString(columns.table), columnList(columns),
                                                          marks.join(QLatin1Char(','))));
                    for (Row &row : placement.written[t]) {
                        for (int column : tables[t].pictures) {
                            const auto renamed = pictures.renamed.constFind(row[column].toString());
                            if (renamed != pictures.renamed.constEnd())
                                row[column] = *renamed;
                        }
                        insert.run(row);
                        ++report.rows;
                    }
                }
                if (stepHook())
                    stepHook()(QString(columns.table));
            }
            w.node(report.placed.level, {report.placed.Ma_mon, report.placed.Ma_chuong_bai, report.placed.Ma_muc,
                                         report.placed.Ma_lieu});
        });
        pictures.journal.committed();
    } catch (...) {
        pictures.journal.abandon();
        throw;
    }
    return report;
}

qint16 SubjectCodeByName(const QString &databaseFile, const QString &name)
{
    RecordCursor cursor;
    const std::optional<NamedSubject> subject = SubjectNamed(cursor, databaseFile, name);
    return subject ? subject->code : qint16(0);
}

QSqlQuery BoundQuery(QSqlDatabase db, const QString &sql, const QVariantList &values, const QString &what)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        Database::raise(q.lastError(), what);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        Database::raise(q.lastError(), what);
    return q;
}

void SetCopyStepHook(CopyStepHook hook)
{
    stepHook() = std::move(hook);
}
