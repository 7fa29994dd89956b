/*
 * Lists our tables with the kind of value each of their columns takes. The names come from Schema
 * and the kinds are written out here, and the helper table joins the two by position. tables
 * builds the list on its first call and gives the same one afterwards.
 */
#include "JetTargets.h"

#include "Schema.h"

#include <stdexcept>

namespace JetTargets {

namespace {

// Our column names with what each takes; the kinds follow the column order.
template <size_t N>
Table table(const std::array<QLatin1StringView, N> &names, QLatin1StringView name, std::initializer_list<Kind> kinds)
{
    // Compares the counts and not the order: two kinds swapped within a row pass unnoticed. A
    // mismatch throws from the first call of tables, not when the program is built.
    if (kinds.size() != N)
        throw std::logic_error("a column kind for every column");
    Table t{QString(name), {}};
    // Moves in step with the names, so the third column of Mon gets Picture and the fifth Secret.
    auto kind = kinds.begin();
    for (const QLatin1StringView &column : names)
        t.columns.append({QString(column), *kind++});
    return t;
}

} // namespace

// The reference stays valid until the program ends, so callers may keep it or pointers into the
// list.
const QList<Table> &tables()
{
    using K = Kind;
    // A column added to or moved in Schema needs its kind added or moved at the same position
    // here.
    static const QList<Table> all = {
        table(Schema::Mon::columns, Schema::Mon::table, {K::Int16, K::Text, K::Picture, K::YesNo, K::Secret, K::Picture, K::Text}),
        table(Schema::Chuong_bai::columns, Schema::Chuong_bai::table, {K::Int16, K::Int16, K::Text, K::Picture, K::Text}),
        table(Schema::Muc::columns, Schema::Muc::table, {K::Int16, K::Int16, K::Int16, K::Text, K::Picture, K::Text}),
        table(Schema::Noi_dung::columns, Schema::Noi_dung::table, {K::Int16, K::Int16, K::Int16, K::Int16, K::Text, K::Picture, K::RichText, K::Real, K::Real}),
        table(Schema::QLHeThong::columns, Schema::QLHeThong::table, {K::Secret}),
        table(Schema::Chon_dung_135::columns, Schema::Chon_dung_135::table, {K::Int16, K::Int16, K::Int16, K::Int16, K::Int16, K::RichText, K::RichText, K::Picture, K::Int16, K::Int16, K::YesNo}),
        table(Schema::Ghep_doi_34::columns, Schema::Ghep_doi_34::table, {K::Int16, K::Int16, K::Int16, K::Int16, K::Int16, K::Picture, K::Picture, K::Picture, K::RichText, K::RichText, K::RichText, K::RichText, K::Int16, K::Int16, K::Int16, K::YesNo}),
        table(Schema::Ghep_doi_45::columns, Schema::Ghep_doi_45::table, {K::Int16, K::Int16, K::Int16, K::Int16, K::Int16, K::Picture, K::Picture, K::Picture, K::Picture, K::RichText, K::RichText, K::RichText, K::RichText, K::RichText, K::Int16, K::Int16, K::Int16, K::Int16, K::YesNo}),
        table(Schema::Diem_mon_hoc::columns, Schema::Diem_mon_hoc::table, {K::Int32, K::Int16, K::Any, K::Text}),
        table(Schema::Hoc_sinh::columns, Schema::Hoc_sinh::table, {K::Int32, K::Text, K::Text, K::Text, K::Int16, K::Int16}),
        table(Schema::Diem_TG::columns, Schema::Diem_TG::table, {K::Int32, K::Text, K::Text, K::Text, K::Real, K::Text, K::Real, K::Text, K::Text}),
        table(Schema::TT_Nguoc::columns, Schema::TT_Nguoc::table, {K::Int16, K::Int32, K::RichText}),
    };
    return all;
}

} // namespace JetTargets
