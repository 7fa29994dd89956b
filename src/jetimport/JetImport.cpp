/*
 * Copies an old database into a new file and reports what could not come across. importFile pairs
 * old tables with ours, plans the column maps and runs the copy inside one JetWriter::write:
 * TableCopy converts and inserts the rows, takeConsequences removes what hung from rows left out,
 * and the final counts and picture names are read last. NotWritten or ReadAgain thrown inside that
 * write undoes it; the first ends the import, the second repeats it under the other code page. One
 * Report is filled along the way, so each attempt begins by resetting it.
 */
#include "JetImport.h"

#include "AppError.h"
#include "CascadeDelete.h"
#include "JetConvert.h"
#include "JetPictures.h"
#include "JetReader.h"
#include "JetTargets.h"
#include "JetWriter.h"
#include "Schema.h"
#include "Store.h"

#include <QFileInfo>
#include <QTextStream>
#include <algorithm>
#include <vector>

namespace JetImport {

namespace {

using JetTargets::Kind;

// One of our tables and the old table that fills it.
struct Plan {
    // Points into the list that JetTargets::tables() gives; the plan does not own it.
    const JetTargets::Table *target = nullptr;
    // After plan() its column list has one entry for each target column: the position in the old
    // table, from 0, or -1 for none.
    TableSource source;
    QList<JetColumn> columns;
    bool readable = true; // its definition could be read
};

// A node's row left out: the rows under it go as the cascading delete takes them.
struct LeftOut {
    NodeCodes node;
    QString table;
    // Counted from 1 in the order the rows were read, as in the refusals of the report.
    qint64 row = 0;
};

// Thrown inside the write to undo it: the file is not to be written.
struct NotWritten {};

// Thrown inside the write to undo it: its texts read back under another page.
struct ReadAgain {
    JetCodePage::Page page;
};

// Finds the table whatever the case of the name, and throws when there is none, so the pointer
// returned is never null.
const JetTargets::Table *targetNamed(const QString &name)
{
    for (const JetTargets::Table &t : JetTargets::tables()) {
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    }
    throw AppError(ErrorNumber::TableNotFound, QStringLiteral("Không có bảng %1 trong chương trình").arg(name));
}

// The kinds whose cells take part in choosing the code page.
bool isText(Kind kind)
{
    return kind == Kind::Text || kind == Kind::RichText || kind == Kind::Picture || kind == Kind::Secret;
}

// The level of a node table (its code columns come first): 0 for any other table.
int nodeLevel(const QString &table)
{
    using namespace Schema;
    if (table == Mon::table)
        return 1;
    if (table == Chuong_bai::table)
        return 2;
    if (table == Muc::table)
        return 3;
    if (table == Noi_dung::table)
        return 4;
    return 0;
}

NodeCodes nodeOf(int level, const QList<qint64> &codes)
{
    NodeCodes node;
    node.level = level;
    // In order from subject to frame, so the codes fill the node from the top. Level 3 with codes
    // 4, 2, 7 sets Ma_mon, Ma_chuong_bai and Ma_muc and leaves Ma_lieu as it was.
    qint16 *fields[] = {&node.Ma_mon, &node.Ma_chuong_bai, &node.Ma_muc, &node.Ma_lieu};
    for (int i = 0; i < level && i < codes.size(); ++i)
        *fields[i] = qint16(codes[i]);
    return node;
}

QString placeOf(const NodeCodes &node)
{
    const qint16 codes[] = {node.Ma_mon, node.Ma_chuong_bai, node.Ma_muc, node.Ma_lieu};
    QStringList parts;
    for (int i = 0; i < node.level; ++i)
        parts << QString::number(codes[i]);
    // Indexed by the level itself, with an empty name for 0. A level 3 node with codes 4, 2, 7
    // reads "section 4-2-7".
    static const char *const names[] = {"", "subject", "chapter", "section", "frame"};
    return QStringLiteral("%1 %2").arg(QLatin1String(names[node.level]), parts.join(u'-'));
}

// Pairs tables by name, ignoring case, in the order of our own list and not of the old file. A
// table the old file lacks gets no source, and the empty column list asks plan() to match columns
// by position.
QList<TableSource> defaultSources(const QStringList &oldTables)
{
    QList<TableSource> sources;
    for (const JetTargets::Table &t : JetTargets::tables()) {
        for (const QString &old : oldTables) {
            if (old.compare(t.name, Qt::CaseInsensitive) == 0) {
                sources.append({t.name, old, {}});
                break;
            }
        }
    }
    return sources;
}

std::vector<Plan> plan(const JetReader &reader, const QList<TableSource> &sources, QList<TableDamage> &damaged)
{
    std::vector<Plan> plans;
    for (const TableSource &source : sources) {
        Plan p;
        p.target = targetNamed(source.table);
        p.source = source;
        // One unreadable definition does not stop the others: the plan stays in the list, marked
        // unreadable, and the damage is reported.
        try {
            p.columns = reader.columns(source.source);
        } catch (const AppError &) {
            // The table's definition page is damaged: none of its rows can be found.
            p.readable = false;
            damaged.append({p.target->name, QStringLiteral("its definition cannot be read")});
        }
        QList<int> &map = p.source.columns;
        // No map was given, so columns match by position: five of ours against four old ones gives
        // 0, 1, 2, 3, -1. For an unreadable table the map is filled without a check, as its rows
        // are never read.
        if (map.isEmpty()) {
            for (int pos = 0; pos < p.target->columns.size(); ++pos)
                map.append(pos < p.columns.size() || !p.readable ? pos : -1);
        }
        // A given map may be shorter than our table; padding it lets the copy index it for every
        // target column.
        while (map.size() < p.target->columns.size())
            map.append(-1);
        // Checked before anything is written. With six old columns, position 6 is refused and
        // named as column 7; -1 passes.
        for (const int c : map) {
            if (p.readable && c >= p.columns.size())
                throw AppError(ErrorNumber::FieldNotFound,
                               QStringLiteral("Bảng %1 của tệp cũ không có cột thứ %2").arg(source.source).arg(c + 1));
        }
        plans.push_back(std::move(p));
    }
    return plans;
}

// Rows under a node whose own row is not in the new file, by the node: the
// subjects, chapters, sections and frames that other rows still name. Fixed
// program text; the same rows `check` counts as orphans.
const char *const lostNodeQueries[] = {
    "SELECT DISTINCT Ma_mon FROM (SELECT Ma_mon FROM Chuong_bai UNION ALL SELECT Ma_mon FROM Muc UNION ALL "
    "SELECT Ma_mon FROM Noi_dung UNION ALL SELECT Ma_mon FROM Chon_dung_135 UNION ALL SELECT Ma_mon FROM Ghep_doi_34 "
    "UNION ALL SELECT Ma_mon FROM Ghep_doi_45 UNION ALL SELECT Ma_mon FROM Diem_mon_hoc UNION ALL "
    "SELECT Ma_mon FROM TT_Nguoc) AS r WHERE NOT EXISTS (SELECT 1 FROM Mon m WHERE m.Ma_mon = r.Ma_mon)",
    "SELECT DISTINCT Ma_mon, Ma_chuong_bai FROM (SELECT Ma_mon, Ma_chuong_bai FROM Muc UNION ALL "
    "SELECT Ma_mon, Ma_chuong_bai FROM Noi_dung WHERE Ma_muc = 0) AS r WHERE NOT EXISTS (SELECT 1 FROM Chuong_bai c "
    "WHERE c.Ma_mon = r.Ma_mon AND c.Ma_chuong_bai = r.Ma_chuong_bai)",
    "SELECT DISTINCT Ma_mon, Ma_chuong_bai, Ma_muc FROM Noi_dung f WHERE f.Ma_muc <> 0 AND NOT EXISTS (SELECT 1 "
    "FROM Muc s WHERE s.Ma_mon = f.Ma_mon AND s.Ma_chuong_bai = f.Ma_chuong_bai AND s.Ma_muc = f.Ma_muc)",
    "SELECT DISTINCT Ma_mon, Ma_chuong_bai, Ma_muc, Ma_lieu FROM (SELECT Ma_mon, Ma_chuong_bai, Ma_muc, Ma_lieu "
    "FROM Chon_dung_135 UNION ALL SELECT Ma_mon, Ma_chuong_bai, Ma_muc, Ma_lieu FROM Ghep_doi_34 UNION ALL "
    "SELECT Ma_mon, Ma_chuong_bai, Ma_muc, Ma_lieu FROM Ghep_doi_45) AS t WHERE NOT EXISTS (SELECT 1 FROM Noi_dung f "
    "WHERE f.Ma_mon = t.Ma_mon AND f.Ma_chuong_bai = t.Ma_chuong_bai AND f.Ma_muc = t.Ma_muc AND f.Ma_lieu = t.Ma_lieu)",
};

// One table of the old file into the new one, row by row.
class TableCopy {
public:
    // chooser: given every text of the table, when the page is still to be chosen.
    TableCopy(Writes &w, const Plan &p, JetCodePage::Page page, JetCodePage::Chooser *chooser, Report &report,
              std::vector<LeftOut> &leftOut)
        : m_w(w), m_plan(p), m_page(page), m_chooser(chooser), m_report(report), m_leftOut(leftOut),
          m_level(nodeLevel(p.target->name)), m_insert(w.prepare(p.target->name, JetWriter::insertText(p.target->name)))
    {
    }

    // The rows read.
    qint64 run(const JetReader &reader)
    {
        // readRows hands each row it can read to row() and afterwards returns the reasons for what
        // it could not, which are filed under our table's name.
        const QStringList damage = reader.readRows(m_plan.source.source, [&](const QVariantList &cells) { row(cells); });
        for (const QString &reason : damage)
            m_report.damaged.append({m_plan.target->name, reason});
        return m_read;
    }

private:
    void row(const QVariantList &cells)
    {
        // Counts refused rows too, so it serves both as the total read and as the row number in
        // the report.
        ++m_read;
        const auto &columns = m_plan.target->columns;
        QVariantList values;
        values.reserve(columns.size());
        // Remembers which columns failed, because a node can still be placed if its code columns
        // came through.
        QList<bool> refusedAt(columns.size(), false);
        bool whole = true;
        for (int pos = 0; pos < columns.size(); ++pos) {
            const int c = m_plan.source.columns[pos];
            // No old column feeds this one, so Null is stored.
            if (c < 0) {
                values.append(QVariant());
                continue;
            }
            // Given to the chooser before the conversion, which may refuse it under the page now
            // assumed; such a text is just what should count for the other page. Cells of raw
            // bytes are passed over.
            if (m_chooser && isText(columns[pos].kind) && cells[c].typeId() == QMetaType::QString)
                m_chooser->add(cells[c].toString());
            JetConvert::Result result = JetConvert::convert(cells[c], m_plan.columns[c].kind, columns[pos].kind, m_page);
            // The loop goes on after a refusal, so every bad value of the row is reported and not
            // just the first.
            if (!result.refusal.isEmpty()) {
                m_report.refused.append({m_plan.target->name, m_read, columns[pos].name, result.refusal});
                refusedAt[pos] = true;
                whole = false;
            }
            // Appended even when refused, to keep values in step with the column positions.
            values.append(std::move(result.value));
        }
        // Cleared once, at the first row read and before any insert; clearing at each row would
        // wipe the old rows already copied.
        const bool system = m_plan.target->name == Schema::QLHeThong::table;
        if (system && !m_systemCleared) {
            // The new file's system password row makes way for the old one.
            m_w.exec(m_plan.target->name, QStringLiteral("DELETE FROM %1").arg(m_plan.target->name));
            m_systemCleared = true;
        }
        if (whole) {
            m_insert.run(values);
            return;
        }
        // A row with a value that cannot come across is left out whole. A node
        // whose codes are known keeps its place for a moment, so that the
        // cascading delete takes its entries out of the results texts.
        if (m_level == 0)
            return;
        QList<qint64> codes;
        for (int pos = 0; pos < m_level; ++pos) {
            // Without all its codes the node cannot be found again, so no placeholder is written
            // and what lies under it cannot be traced from this row.
            if (refusedAt[pos] || values[pos].isNull()) {
                m_report.consequences << QStringLiteral("%1 row %2 is left out and its codes cannot be read: what lies "
                                                        "under it and its entries in the results texts cannot be found")
                                             .arg(m_plan.target->name)
                                             .arg(m_read);
                return;
            }
            codes << values[pos].toLongLong();
        }
        // Holds the codes and Null elsewhere. It does not stay: takeConsequences deletes it
        // through m_leftOut, or the whole write is undone when losses are not accepted.
        QVariantList placeholder(columns.size());
        for (int pos = 0; pos < m_level; ++pos)
            placeholder[pos] = codes[pos];
        m_insert.run(placeholder);
        m_leftOut.push_back({nodeOf(m_level, codes), m_plan.target->name, m_read});
    }

    Writes &m_w;
    // A reference, like the report and the list of left-out nodes, so these must outlive the copy.
    const Plan &m_plan;
    JetCodePage::Page m_page;
    // Null when the page is already settled; texts are then not collected.
    JetCodePage::Chooser *m_chooser;
    Report &m_report;
    std::vector<LeftOut> &m_leftOut;
    int m_level;
    StoreStatement m_insert;
    qint64 m_read = 0;
    bool m_systemCleared = false;
};

// The rows under a node in one table: its codes down to its level.
qint64 rowsUnder(Writes &w, const QString &table, const NodeCodes &node)
{
    static const char *const codeColumns[] = {"Ma_mon", "Ma_chuong_bai", "Ma_muc", "Ma_lieu"};
    // The first codes, as many as the level, are bound to the matching columns: chapter 4-2 asks
    // for Ma_mon = 4 and Ma_chuong_bai = 2, which also takes in the sections and frames below it.
    const QVariantList codes{int(node.Ma_mon), int(node.Ma_chuong_bai), int(node.Ma_muc), int(node.Ma_lieu)};
    QStringList terms;
    for (int i = 0; i < node.level; ++i)
        terms << QStringLiteral("%1 = ?").arg(QLatin1String(codeColumns[i]));
    StoreRows rows = w.select(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, terms.join(QStringLiteral(" AND "))),
                              codes.mid(0, node.level));
    return rows.next() ? rows.value(0).toLongLong() : 0;
}

// What the cascading delete of a node takes, in words: the rows of each table
// under it (the node's own row aside) and the results texts of its subject
// whose entries for its frames go.
QString whatGoes(Writes &w, const NodeCodes &node, bool ownRow)
{
    using namespace Schema;
    QStringList parts;
    // The table that holds the node's own row, so that this row can be told from those under it.
    const QString nodeTable = node.level == 1 ? QString(Mon::table)
                              : node.level == 2 ? QString(Chuong_bai::table)
                              : node.level == 3 ? QString(Muc::table)
                                                : QString(Noi_dung::table);
    for (const QString &table : DeleteTables(node.level)) {
        qint64 n = rowsUnder(w, table, node);
        // A node present only as its placeholder counts 1 here, drops to 0 and is not mentioned.
        if (table == nodeTable && ownRow)
            --n;
        if (n > 0)
            parts << QStringLiteral("%1 %2").arg(n).arg(table);
    }
    // Below the level of a subject, the results texts stay but lose the entries of the node's
    // frames. The number given is that of all results rows of the subject, and the line is left
    // out when the node has no frames.
    if (node.level >= 2) {
        const qint64 frames = rowsUnder(w, Noi_dung::table, node);
        if (frames > 0)
            parts << QStringLiteral("the entries of its frames in %1 results texts of subject %2")
                         .arg(rowsUnder(w, Diem_mon_hoc::table, nodeOf(1, {node.Ma_mon})))
                         .arg(node.Ma_mon);
    }
    return parts.isEmpty() ? QStringLiteral("nothing else") : parts.join(QStringLiteral(", "));
}

// With losses accepted: every left-out node goes with what lies under it, as the
// cascading delete takes it, and so does every node that other rows still name
// but the old file did not give; each is reported.
void takeConsequences(Writes &w, const std::vector<LeftOut> &leftOut, Report &report)
{
    Store &store = Store::of(w.file());
    for (const LeftOut &l : leftOut) {
        // Counted before the delete, as afterwards there would be nothing left to count.
        const QString goes = whatGoes(w, l.node, true);
        DeleteNodeRows(store, l.node);
        report.consequences
            << QStringLiteral("%1 row %2 (%3) is left out; with it go: %4").arg(l.table).arg(l.row).arg(placeOf(l.node), goes);
    }
    // Goes from subjects down to frames, and each query runs after the deletes of the levels
    // above. A missing subject thus takes its chapters and frames with it first, and they are not
    // reported again as missing nodes of their own.
    for (int level = 1; level <= 4; ++level) {
        // The codes are all gathered before the first delete, so no query is still reading tables
        // that the deletes change.
        QList<NodeCodes> lost;
        StoreRows rows = w.select(QString::fromLatin1(lostNodeQueries[level - 1]));
        while (rows.next()) {
            QList<qint64> codes;
            for (int i = 0; i < level; ++i)
                codes << rows.value(i).toLongLong();
            lost << nodeOf(level, codes);
        }
        for (const NodeCodes &node : lost) {
            // This node has no row of its own in the new file, so none is subtracted from the
            // count.
            const QString goes = whatGoes(w, node, false);
            DeleteNodeRows(store, node);
            report.consequences << QStringLiteral("%1 did not come across; with it go: %2").arg(placeOf(node), goes);
        }
    }
    // Frames the old file lost without a trace had entries in the results texts
    // that nothing can find any more.
    QStringList named;
    // A table can appear several times among the damages, once for each reason; the warning is
    // given once for it.
    for (const TableDamage &d : report.damaged) {
        if (nodeLevel(d.table) == 4 && !named.contains(d.table)) {
            named << d.table;
            report.consequences << QStringLiteral("%1 lost rows that nothing names: the results texts of their "
                                                  "subjects may no longer line up with their frames")
                                       .arg(d.table);
        }
    }
}

// Reads the picture names back from the new file after the deletes, so pictures of removed rows
// are not asked for. A name used by two rows is listed twice.
QStringList picturePaths(Writes &w)
{
    QStringList paths;
    for (const JetTargets::Table &t : JetTargets::tables()) {
        for (const JetTargets::Column &c : t.columns) {
            if (c.kind != Kind::Picture)
                continue;
            StoreRows rows = w.select(QStringLiteral("SELECT %1 FROM %2 WHERE %1 IS NOT NULL").arg(c.name, t.name));
            while (rows.next())
                paths << rows.value(0).toString();
        }
    }
    return paths;
}

qint64 rowCount(Writes &w, const QString &table)
{
    StoreRows rows = w.select(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
    return rows.next() ? rows.value(0).toLongLong() : 0;
}

} // namespace

Report importFile(const QString &oldPath, const QString &newPath, const Options &options)
{
    // Tested before the old file is opened, so an existing file is left as it is.
    if (QFileInfo::exists(newPath))
        throw AppError(ErrorNumber::DatabaseError, QStringLiteral("Tệp '%1' đã có; không ghi đè").arg(newPath));
    const JetReader reader(oldPath);
    Report report;
    report.jetVersion = reader.jetVersion();
    const QStringList oldTables = reader.tableNames();
    // Sources given in the options replace the matching by name altogether; they are not merged
    // with it.
    const QList<TableSource> sources = options.sources.isEmpty() ? defaultSources(oldTables) : options.sources;
    // A damaged catalogue hides tables: each of ours it does not name may be one.
    const QStringList catalogue = reader.catalogueDamage();
    if (!catalogue.isEmpty() && sources.isEmpty())
        throw AppError(ErrorNumber::DatabaseError,
                       QStringLiteral("Danh mục bảng của tệp '%1' đã hỏng (%2); không tìm được bảng nào của chương trình")
                           .arg(oldPath, catalogue.join(QStringLiteral("; "))));
    // A file of some other program would become an empty course.
    if (sources.isEmpty())
        throw AppError(ErrorNumber::TableNotFound,
                       QStringLiteral("Tệp '%1' không có bảng nào của chương trình").arg(oldPath));
    // Applies to matching by name alone: with sources given by the caller, a table not listed was
    // left out on purpose.
    if (!catalogue.isEmpty() && options.sources.isEmpty()) {
        for (const JetTargets::Table &t : JetTargets::tables()) {
            const bool found = std::any_of(sources.cbegin(), sources.cend(),
                                           [&](const TableSource &s) { return s.table == t.name; });
            if (!found)
                report.damaged.append({t.name, QStringLiteral("not in the old file's catalogue of tables, which is "
                                                              "damaged: ")
                                                   + catalogue.join(QStringLiteral("; "))});
        }
    }
    // Old tables that no source uses are listed in the report but do not count as a loss.
    for (const QString &old : oldTables) {
        const bool used = std::any_of(sources.cbegin(), sources.cend(),
                                      [&](const TableSource &s) { return s.source.compare(old, Qt::CaseInsensitive) == 0; });
        if (!used)
            report.ignoredTables << old;
    }
    const std::vector<Plan> plans = plan(reader, sources, report.damaged);
    const bool hasSystem = std::any_of(plans.cbegin(), plans.cend(), [](const Plan &p) {
        return p.target->name == Schema::QLHeThong::table;
    });
    // Without its system table the file counts as damaged, which later stops the write. A damaged
    // catalogue is excluded here because the loop above has already reported the table.
    if (options.sources.isEmpty() && !hasSystem && catalogue.isEmpty())
        report.damaged.append({QString(Schema::QLHeThong::table), QStringLiteral("the old file has no such table")});

    // A Jet 3 file keeps the typed bytes; only a Jet 4 file's Unicode needs
    // undoing. The page is chosen from the texts as they are written under the
    // page of most old installations; a file whose texts choose the other page
    // is written again under it.
    JetCodePage::Page page = options.page ? *options.page : JetCodePage::Page::Cp1252;
    // The page is chosen when the file is Jet 4 or later and the options name none.
    bool choosing = report.jetVersion >= 4 && !options.page;
    // Recorded now, since choosing is switched off before a second round.
    report.pageChosen = choosing;
    QStringList pictures;
    // Damage found while planning holds for every attempt; what is found while reading rows comes
    // after this mark and is cut off at each new start.
    const qsizetype planDamage = report.damaged.size();
    for (;;) {
        try {
            JetWriter::write(newPath, [&](Writes &w) {
                // The operation starts from its beginning when the engine asks for a new try.
                report.tables.clear();
                report.refused.clear();
                report.consequences.clear();
                report.damaged.resize(planDamage);
                // Made inside the write, so a new try starts with no left-out nodes and no counted
                // texts.
                std::vector<LeftOut> leftOut;
                JetCodePage::Chooser chooser;
                // Tables are copied in the order of the sources. An unreadable one is not read but
                // still gets a line in the report, with 0 rows.
                for (const Plan &p : plans) {
                    qint64 read = 0;
                    if (p.readable)
                        read = TableCopy(w, p, page, choosing ? &chooser : nullptr, report, leftOut).run(reader);
                    report.tables.append({p.target->name, p.source.source, read, 0});
                }
                // Asked once all tables are copied, as the choice needs all their texts. When they
                // point to the other page, what was written so far rests on the wrong reading and
                // is undone.
                if (choosing && chooser.chosen() != page)
                    throw ReadAgain{chooser.chosen()};
                // A refused value or damage in this one table is enough, whether it was found
                // while planning or while reading.
                report.systemPasswordLost =
                    std::any_of(report.refused.cbegin(), report.refused.cend(),
                                [](const Refusal &r) { return r.table == Schema::QLHeThong::table; })
                    || std::any_of(report.damaged.cbegin(), report.damaged.cend(),
                                   [](const TableDamage &d) { return d.table == Schema::QLHeThong::table; });
                const bool lost = !report.refused.isEmpty() || !report.damaged.isEmpty();
                // A lost system password stops the write even when losses are accepted; other
                // losses stop it only when they are not.
                if (report.systemPasswordLost || (lost && !options.acceptLosses))
                    throw NotWritten{};
                // Comes before the counts and the picture names, so both describe the file as it
                // ends up.
                if (lost)
                    takeConsequences(w, leftOut, report);
                // Counts what is in the new table and not what was inserted, so rows taken by the
                // deletes are not included.
                for (TableCount &t : report.tables)
                    t.written = rowCount(w, t.table);
                pictures = picturePaths(w);
            });
        } catch (const ReadAgain &again) {
            // The second round keeps this page without asking again, so there are at most two
            // rounds and the two pages cannot alternate.
            page = again.page;
            choosing = false;
            continue;
        } catch (const NotWritten &) {
            // Nothing exists in the new file, so no row counts as written and no consequence took
            // place. Refusals and damage stay in the report, as they say why.
            for (TableCount &t : report.tables)
                t.written = 0;
            report.consequences.clear();
            if (report.jetVersion >= 4)
                report.page = page;
            return report;
        }
        break;
    }
    // Left unset for a Jet 3 file, whose texts are bytes already and are not undone through a
    // page.
    if (report.jetVersion >= 4)
        report.page = page;
    // Set after the write has returned, so a report with this flag belongs to a completed file.
    report.written = true;
    // Pictures are copied after the database is written, into its folder, and only when a folder
    // to take them from was given.
    if (!options.picturesFrom.isEmpty())
        report.pictures = JetPictures::copy(pictures, options.picturesFrom, QFileInfo(newPath).absolutePath());
    return report;
}

QString reportText(const Report &report)
{
    QString out;
    QTextStream s(&out);
    s << "Old file: Jet " << report.jetVersion;
    if (report.page)
        s << ", texts read back through code page " << JetCodePage::number(*report.page)
          << (report.pageChosen ? " (chosen from the texts)" : "");
    s << "\n\nTable              read  written\n";
    for (const TableCount &t : report.tables) {
        QString name = t.table;
        // The old name is added when it differs by more than case, as can happen with sources
        // given by the caller.
        if (t.source.compare(t.table, Qt::CaseInsensitive) != 0)
            name += QStringLiteral(" (from %1)").arg(t.source);
        // Padding does not shorten: a name over 16 characters is shown whole and pushes its
        // figures to the right.
        s << name.leftJustified(16) << QString::number(t.read).rightJustified(8)
          << QString::number(t.written).rightJustified(9) << "\n";
    }
    if (!report.damaged.isEmpty()) {
        s << "\nTables damaged in the old file (" << report.damaged.size() << "):\n";
        for (const TableDamage &d : report.damaged)
            s << "  " << d.table << ": " << d.reason << "\n";
    }
    if (!report.refused.isEmpty()) {
        s << "\nValues refused (" << report.refused.size() << "):\n";
        for (const Refusal &r : report.refused)
            s << "  " << r.table << " row " << r.row << ", column " << r.column << ": " << r.reason << "\n";
    }
    if (!report.consequences.isEmpty()) {
        s << "\nWhat the rows left out take with them (" << report.consequences.size() << "):\n";
        for (const QString &c : report.consequences)
            s << "  " << c << "\n";
    }
    if (!report.ignoredTables.isEmpty())
        s << "\nTables of the old file that are not ours (ignored): " << report.ignoredTables.join(QStringLiteral(", "))
          << "\n";
    const PictureCounts &p = report.pictures;
    // Prints nothing for an empty list, so it can be called for all five outcomes in turn.
    const auto list = [&](const char *what, const QStringList &names) {
        if (!names.isEmpty())
            s << "  " << what << " (" << names.size() << "): " << names.join(QStringLiteral(", ")) << "\n";
    };
    // The heading appears when at least one of the five lists has a name in it.
    if (!(p.copied.isEmpty() && p.alreadyThere.isEmpty() && p.missing.isEmpty() && p.different.isEmpty()
          && p.failed.isEmpty())) {
        s << "\nPictures:\n";
        list("copied", p.copied);
        list("already there", p.alreadyThere);
        list("not in the old folder", p.missing);
        list("not copied, a different file of that name is there", p.different);
        list("could not be written", p.failed);
    }
    s << "\n";
    // One of four endings: written in full, written with losses, stopped by the system password,
    // or stopped by other losses. The password is tested before the general case, because
    // accepting losses would not help there.
    if (report.written)
        s << (report.refused.isEmpty() && report.damaged.isEmpty()
                  ? "The new database is written.\n"
                  : "The new database is written without the rows that hold a refused value or were lost.\n");
    else if (report.systemPasswordLost)
        s << "Nothing was written: the system password (QLHeThong) cannot be read, and a new file would open "
             "authoring to everyone; not even --accept-losses writes it.\n";
    else
        s << "Nothing was written: run again with --accept-losses to write the rows that can come across.\n";
    return out;
}

// Runs the import without options of its own and reduces the report to a list of places, damaged
// tables first and refused values after them. The list is empty when nothing was damaged or
// refused.
QStringList convertDatabase(const QString &oldPath, const QString &newPath)
{
    QStringList refused;
    const Report report = importFile(oldPath, newPath);
    // A table damaged for several reasons gives the same text each time, so it is listed once.
    for (const TableDamage &d : report.damaged)
        if (const QString place = QStringLiteral("bảng %1 (hỏng)").arg(d.table); !refused.contains(place))
            refused << place;
    for (const Refusal &r : report.refused)
        refused << QStringLiteral("bảng %1, dòng %2, cột %3").arg(r.table).arg(r.row).arg(r.column);
    return refused;
}

} // namespace JetImport
