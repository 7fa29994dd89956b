#include "CascadeDelete.h"

#include "AppError.h"
#include "FrameResults.h"
#include "Query.h"
#include "RecordCursor.h"
#include "Schema.h"
#include "Store.h"

namespace {

CascadeStepHook &stepHook()
{
    static CascadeStepHook hook;
    return hook;
}

// Deletes the rows of a table that carry the node's codes, down to its level.
void DeleteNodeRowsOf(Writes &w, const QString &table, const NodeCodes &node)
{
    static const QStringList codeColumns{QStringLiteral("Ma_mon"), QStringLiteral("Ma_chuong_bai"),
                                         QStringLiteral("Ma_muc"), QStringLiteral("Ma_lieu")};
    const QVariantList codes{int(node.Ma_mon), int(node.Ma_chuong_bai), int(node.Ma_muc), int(node.Ma_lieu)};
    QStringList terms;
    for (int i = 0; i < node.level; ++i)
        terms << Query::quoted(codeColumns[i]) + QStringLiteral(" = ?");
    w.exec(table,
           QStringLiteral("DELETE FROM %1 WHERE %2").arg(Query::quoted(table), terms.join(QStringLiteral(" AND "))),
           codes.mid(0, node.level));
}

} // namespace

QStringList DeleteTables(int level)
{
    using namespace Schema;
    switch (level) {
    case 1:
        return {Mon::table, Muc::table, Noi_dung::table, Diem_mon_hoc::table, Chon_dung_135::table,
                Chuong_bai::table, Ghep_doi_34::table, Ghep_doi_45::table, TT_Nguoc::table};
    case 2:
        return {Muc::table, Noi_dung::table, Chon_dung_135::table, Chuong_bai::table, Ghep_doi_34::table,
                Ghep_doi_45::table};
    case 3:
        return {Muc::table, Noi_dung::table, Chon_dung_135::table, Ghep_doi_34::table, Ghep_doi_45::table};
    case 4:
        return {Noi_dung::table, Chon_dung_135::table, Ghep_doi_34::table, Ghep_doi_45::table};
    default:
        return {};
    }
}

void DeleteNodeRows(Store &store, const NodeCodes &node)
{
    const QStringList tables = DeleteTables(node.level);
    if (tables.isEmpty())
        return;
    // Joins an operation the caller may already run (a copy or an import).
    store.run(QStringLiteral("node.delete"), [&](Writes &w) {
        // The frames' places go with them: their entries leave every results
        // text of the subject, so that later entries stand for their frames.
        if (node.level >= 2) {
            RecordCursor results;
            RemoveFrameResults(results, w.file(), node.level,
                               {node.Ma_mon, node.Ma_chuong_bai, node.Ma_muc, node.Ma_lieu});
        }
        for (const QString &table : tables) {
            DeleteNodeRowsOf(w, table, node);
            if (stepHook())
                stepHook()(table);
        }
        w.node(node.level, {node.Ma_mon, node.Ma_chuong_bai, node.Ma_muc, node.Ma_lieu});
    }, WriteLock::ofSubject(node.Ma_mon));
}

void SetCascadeStepHook(CascadeStepHook hook)
{
    stepHook() = std::move(hook);
}

void DeleteNodeOfCopy(Store &store, const NodeCodes &node)
{
    store.run(QStringLiteral("copy.delete"), [&](Writes &) { DeleteNodeRows(store, node); },
              WriteLock::ofSubject(node.Ma_mon));
}
