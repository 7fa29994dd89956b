/*
 * Carries the tables of an old database file into a new one, holding them in memory until the
 * write at the end. importFile picks the sources, reads each into a Load, settles one code page
 * for the whole file, converts the rows, and writes when nothing was refused or losses are
 * accepted. The Loads are the shared state: readTables fills their cells, convertRows turns these
 * into values, and the values are then moved to the writer. The Report is filled along the way, so
 * a run that writes nothing still tells why.
 */
#include "JetImport.h"

#include "AppError.h"
#include "JetConvert.h"
#include "JetPictures.h"
#include "JetReader.h"
#include "JetTargets.h"
#include "JetWriter.h"

#include <QFileInfo>
#include <QTextStream>
#include <algorithm>
#include <vector>

namespace JetImport {

namespace {

using JetTargets::Kind;

// One of our tables as it comes from the old file.
struct Load {
    // Points into the list that JetTargets::tables() gives, which must outlive the Load.
    const JetTargets::Table *target = nullptr;
    // A copy of the caller's source. Once readTables has completed its column map, there is an
    // entry for each target column: the index of the old column, or a negative number for none.
    TableSource source;
    QList<JetColumn> columns;
    std::vector<QVariantList> cells;   // the old rows
    std::vector<QVariantList> values;  // the rows to write
    // Kept apart because convertRows empties `cells`, and the report still needs the count.
    qint64 read = 0;
};

// Throws for an unknown name instead of giving null, so the code that follows uses `target`
// without a test.
const JetTargets::Table *targetNamed(const QString &name)
{
    for (const JetTargets::Table &t : JetTargets::tables()) {
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    }
    throw AppError(ErrorNumber::TableNotFound, QStringLiteral("Không có bảng %1 trong chương trình").arg(name));
}

// The kinds whose texts help to choose the code page. Any is not among them, although such a
// column can hold text as well.
bool isText(Kind kind)
{
    return kind == Kind::Text || kind == Kind::RichText || kind == Kind::Picture || kind == Kind::Secret;
}

QList<TableSource> defaultSources(const QStringList &oldTables)
{
    QList<TableSource> sources;
    for (const JetTargets::Table &t : JetTargets::tables()) {
        for (const QString &old : oldTables) {
            if (old.compare(t.name, Qt::CaseInsensitive) == 0) {
                // The result follows the order of our own tables, not that of the old file. The
                // old spelling of the name is kept for reading, and the empty column map means
                // "match by position".
                sources.append({t.name, old, {}});
                break;
            }
        }
    }
    return sources;
}

std::vector<Load> readTables(const JetReader &reader, const QList<TableSource> &sources)
{
    std::vector<Load> loads;
    for (const TableSource &source : sources) {
        Load load;
        load.target = targetNamed(source.table);
        load.source = source;
        load.columns = reader.columns(source.source);
        QList<int> &map = load.source.columns;
        if (map.isEmpty()) {
            // With six target columns and four old ones the map becomes 0, 1, 2, 3, -1, -1, and
            // the last two columns are filled with Null. Old columns beyond the target's are not
            // read into it.
            for (int pos = 0; pos < load.target->columns.size(); ++pos)
                map.append(pos < load.columns.size() ? pos : -1);
        }
        // A map given by the caller may be short; the target columns it does not reach count as
        // having no source.
        while (map.size() < load.target->columns.size())
            map.append(-1);
        for (const int c : map) {
            // The later loops index by these numbers without a test of their own, so a number too
            // high has to stop here. Negative ones pass, as they mean "no column". The message
            // counts columns from 1.
            if (c >= load.columns.size())
                throw AppError(ErrorNumber::FieldNotFound,
                               QStringLiteral("Bảng %1 của tệp cũ không có cột thứ %2").arg(source.source).arg(c + 1));
        }
        reader.readRows(source.source, [&](const QVariantList &cells) { load.cells.push_back(cells); });
        load.read = qint64(load.cells.size());
        loads.push_back(std::move(load));
    }
    return loads;
}

JetCodePage::Page choosePage(const std::vector<Load> &loads)
{
    QList<QString> texts;
    for (const Load &load : loads) {
        for (int pos = 0; pos < load.target->columns.size(); ++pos) {
            const int c = load.source.columns[pos];
            // Looks at texts that stay texts: a text column feeding a number column would say
            // nothing about letters.
            if (c < 0 || !isText(load.target->columns[pos].kind) || load.columns[c].kind != JetColumn::Kind::Text)
                continue;
            for (const QVariantList &row : load.cells) {
                // Cells that are Null, unreadable or raw bytes are no QString and have no reading
                // to undo.
                if (row[c].typeId() == QMetaType::QString)
                    texts.append(row[c].toString());
            }
        }
    }
    // The tables are judged together, so one page holds for the whole file and a table with few
    // texts is decided by the rest.
    return JetCodePage::choose(texts);
}

void convertRows(Load &load, JetCodePage::Page page, QList<Refusal> &refused)
{
    const auto &columns = load.target->columns;
    for (qsizetype r = 0; r < qsizetype(load.cells.size()); ++r) {
        const QVariantList &cells = load.cells[size_t(r)];
        QVariantList values;
        values.reserve(columns.size());
        bool whole = true;
        for (int pos = 0; pos < columns.size(); ++pos) {
            const int c = load.source.columns[pos];
            if (c < 0) {
                values.append(QVariant());
                continue;
            }
            JetConvert::Result result = JetConvert::convert(cells[c], load.columns[c].kind, columns[pos].kind, page);
            if (!result.refusal.isEmpty()) {
                // The loop goes on after a refusal, so a row with three bad values gives three
                // entries. Rows are numbered from 1 in the order they were read.
                refused.append({load.target->name, r + 1, columns[pos].name, result.refusal});
                whole = false;
            }
            values.append(std::move(result.value));
        }
        // A row with a value that cannot come across is left out whole.
        if (whole)
            load.values.push_back(std::move(values));
    }
    // Frees the old rows before the next table is converted.
    load.cells.clear();
}

QStringList picturePaths(const std::vector<Load> &loads)
{
    QStringList paths;
    for (const Load &load : loads) {
        for (int pos = 0; pos < load.target->columns.size(); ++pos) {
            if (load.target->columns[pos].kind != Kind::Picture)
                continue;
            for (const QVariantList &values : load.values) {
                // Works on converted values, so pictures of rows left out are not listed, and a
                // Null path is skipped.
                if (!values[pos].isNull())
                    paths << values[pos].toString();
            }
        }
    }
    return paths;
}

} // namespace

Report importFile(const QString &oldPath, const QString &newPath, const Options &options)
{
    // Checked before the old file is even opened.
    if (QFileInfo::exists(newPath))
        throw AppError(ErrorNumber::DatabaseError, QStringLiteral("Tệp '%1' đã có; không ghi đè").arg(newPath));
    const JetReader reader(oldPath);
    Report report;
    report.jetVersion = reader.jetVersion();
    const QStringList oldTables = reader.tableNames();
    // Sources named in the options replace the default matching altogether; the two are not
    // merged.
    const QList<TableSource> sources = options.sources.isEmpty() ? defaultSources(oldTables) : options.sources;
    // A file of some other program would become an empty course.
    if (sources.isEmpty())
        throw AppError(ErrorNumber::TableNotFound,
                       QStringLiteral("Tệp '%1' không có bảng nào của chương trình").arg(oldPath));
    for (const QString &old : oldTables) {
        const bool used = std::any_of(sources.cbegin(), sources.cend(),
                                      [&](const TableSource &s) { return s.source.compare(old, Qt::CaseInsensitive) == 0; });
        if (!used)
            report.ignoredTables << old;
    }

    std::vector<Load> loads = readTables(reader, sources);
    // A Jet 3 file keeps the typed bytes; only a Jet 4 file's Unicode needs undoing.
    JetCodePage::Page page = JetCodePage::Page::Cp1252;
    if (report.jetVersion >= 4) {
        // An explicit page wins over the choice by the texts, and the report records which of the
        // two happened. For older versions the report's page stays unset.
        report.pageChosen = !options.page;
        page = options.page ? *options.page : choosePage(loads);
        report.page = page;
    }
    // Every table is converted before the decision to write, so the report lists the refusals of
    // the whole file and not just of the first table that has one.
    for (Load &load : loads)
        convertRows(load, page, report.refused);

    // With 200 rows read and 3 of them refused, the report counts 0 written without acceptLosses
    // and 197 with it.
    const bool write = report.refused.isEmpty() || options.acceptLosses;
    for (const Load &load : loads)
        report.tables.append({load.target->name, load.source.source, load.read, write ? qint64(load.values.size()) : 0});
    if (!write)
        return report;
    // Must come before the values are moved out below, since it reads them.
    const QStringList pictures = picturePaths(loads);
    std::vector<JetWriter::Rows> tables;
    for (Load &load : loads)
        tables.push_back({load.target->name, std::move(load.values)});
    JetWriter::write(newPath, tables);
    // Set after the writer has returned: if it throws, the caller gets the error and no report.
    report.written = true;
    // Pictures go into the folder of the new database, and are copied once that file has been
    // written. Without a source folder this step is skipped.
    if (!options.picturesFrom.isEmpty())
        report.pictures = JetPictures::copy(pictures, options.picturesFrom, QFileInfo(newPath).absolutePath());
    return report;
}

QString reportText(const Report &report)
{
    QString out;
    QTextStream s(&out);
    s << "Old file: Jet " << report.jetVersion;
    // Missing when the old file's texts needed no undoing.
    if (report.page)
        s << ", texts read back through code page " << JetCodePage::number(*report.page)
          << (report.pageChosen ? " (chosen from the texts)" : "");
    s << "\n\nTable              read  written\n";
    for (const TableCount &t : report.tables) {
        QString name = t.table;
        // The old name is shown where it differs by more than case, which happens when the caller
        // named the sources.
        if (t.source.compare(t.table, Qt::CaseInsensitive) != 0)
            name += QStringLiteral(" (from %1)").arg(t.source);
        // Pads to widths of 16, 8 and 9; a longer name is not cut but pushes its numbers to the
        // right.
        s << name.leftJustified(16) << QString::number(t.read).rightJustified(8)
          << QString::number(t.written).rightJustified(9) << "\n";
    }
    if (!report.refused.isEmpty()) {
        s << "\nValues refused (" << report.refused.size() << "):\n";
        for (const Refusal &r : report.refused)
            s << "  " << r.table << " row " << r.row << ", column " << r.column << ": " << r.reason << "\n";
    }
    if (!report.ignoredTables.isEmpty())
        s << "\nTables of the old file that are not ours (ignored): " << report.ignoredTables.join(QStringLiteral(", "))
          << "\n";
    const PictureCounts &p = report.pictures;
    const auto list = [&](const char *what, const QStringList &names) {
        if (!names.isEmpty())
            s << "  " << what << " (" << names.size() << "): " << names.join(QStringLiteral(", ")) << "\n";
    };
    // The heading appears when at least one of the five lists has a name; `list` then leaves out
    // the empty ones.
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
    if (report.written)
        s << (report.refused.isEmpty() ? "The new database is written.\n"
                                       : "The new database is written without the rows that hold a refused value.\n");
    else
        s << "Nothing was written: run again with --accept-losses to write the rows that can come across.\n";
    return out;
}

// Imports with the default options and gives the place of each refused value, without its reason.
// Other failures come as exceptions from importFile.
QStringList convertDatabase(const QString &oldPath, const QString &newPath)
{
    QStringList refused;
    for (const Refusal &r : importFile(oldPath, newPath).refused)
        refused << QStringLiteral("bảng %1, dòng %2, cột %3").arg(r.table).arg(r.row).arg(r.column);
    return refused;
}

} // namespace JetImport
