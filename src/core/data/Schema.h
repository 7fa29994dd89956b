#pragma once

#include <QLatin1StringView>
#include <QString>
#include <array>

// The tables of the database file and the position of each column, as
// data/schema.sql makes them. Rows are read and written by position, so code
// names a column here instead of by a bare number, e.g.
//   cursor.text(Schema::Mon::Ten_mon)
//   Query::matching(Schema::Mon::table, {{columnName(Schema::Mon::Ma_mon), code}})
namespace Schema {

namespace Mon {
inline constexpr QLatin1StringView table{"Mon"};
enum Column : int { Ma_mon, Ten_mon, So_do, Ly_thuyet, Mat_khau_mon, Bieu_tuong, Muc_dich };
inline constexpr std::array<QLatin1StringView, 7> columns{
    QLatin1StringView{"Ma_mon"}, QLatin1StringView{"Ten_mon"}, QLatin1StringView{"So_do"}, QLatin1StringView{"Ly_thuyet"}, QLatin1StringView{"Mat_khau_mon"}, QLatin1StringView{"Bieu_tuong"}, QLatin1StringView{"Muc_dich"}};
// The name of a column, found by argument lookup: columnName(Schema::Mon::Ma_mon).
constexpr QLatin1StringView columnName(Column c) { return columns[size_t(c)]; }
} // namespace Mon

namespace Chuong_bai {
inline constexpr QLatin1StringView table{"Chuong_bai"};
enum Column : int { Ma_mon, Ma_chuong_bai, Ten_chuong_bai, So_do, Muc_dich };
inline constexpr std::array<QLatin1StringView, 5> columns{
    QLatin1StringView{"Ma_mon"}, QLatin1StringView{"Ma_chuong_bai"}, QLatin1StringView{"Ten_chuong_bai"}, QLatin1StringView{"So_do"}, QLatin1StringView{"Muc_dich"}};
// The name of a column, found by argument lookup: columnName(Schema::Chuong_bai::Ma_mon).
constexpr QLatin1StringView columnName(Column c) { return columns[size_t(c)]; }
} // namespace Chuong_bai

namespace Muc {
inline constexpr QLatin1StringView table{"Muc"};
enum Column : int { Ma_mon, Ma_chuong_bai, Ma_muc, Ten_muc, So_do, Muc_dich };
inline constexpr std::array<QLatin1StringView, 6> columns{
    QLatin1StringView{"Ma_mon"}, QLatin1StringView{"Ma_chuong_bai"}, QLatin1StringView{"Ma_muc"}, QLatin1StringView{"Ten_muc"}, QLatin1StringView{"So_do"}, QLatin1StringView{"Muc_dich"}};
// The name of a column, found by argument lookup: columnName(Schema::Muc::Ma_mon).
constexpr QLatin1StringView columnName(Column c) { return columns[size_t(c)]; }
} // namespace Muc

namespace Noi_dung {
inline constexpr QLatin1StringView table{"Noi_dung"};
enum Column : int { Ma_mon, Ma_chuong_bai, Ma_muc, Ma_lieu, Ten_lieu, Hinh_anh, Van_ban, Diem_dat, He_so };
inline constexpr std::array<QLatin1StringView, 9> columns{
    QLatin1StringView{"Ma_mon"}, QLatin1StringView{"Ma_chuong_bai"}, QLatin1StringView{"Ma_muc"}, QLatin1StringView{"Ma_lieu"}, QLatin1StringView{"Ten_lieu"}, QLatin1StringView{"Hinh_anh"}, QLatin1StringView{"Van_ban"}, QLatin1StringView{"Diem_dat"}, QLatin1StringView{"He_so"}};
// The name of a column, found by argument lookup: columnName(Schema::Noi_dung::Ma_mon).
constexpr QLatin1StringView columnName(Column c) { return columns[size_t(c)]; }
} // namespace Noi_dung

namespace QLHeThong {
inline constexpr QLatin1StringView table{"QLHeThong"};
enum Column : int { Mat_khau_he_thong };
inline constexpr std::array<QLatin1StringView, 1> columns{
    QLatin1StringView{"Mat_khau_he_thong"}};
// The name of a column, found by argument lookup: columnName(Schema::QLHeThong::Mat_khau_he_thong).
constexpr QLatin1StringView columnName(Column c) { return columns[size_t(c)]; }
} // namespace QLHeThong

namespace Chon_dung_135 {
inline constexpr QLatin1StringView table{"Chon_dung_135"};
enum Column : int { Ma_mon, Ma_chuong_bai, Ma_muc, Ma_lieu, Thu_tu_de, Cau_hoi, Dap_an, Hinh, Cau_dung, Diem, Su_dung };
inline constexpr std::array<QLatin1StringView, 11> columns{
    QLatin1StringView{"Ma_mon"}, QLatin1StringView{"Ma_chuong_bai"}, QLatin1StringView{"Ma_muc"}, QLatin1StringView{"Ma_lieu"}, QLatin1StringView{"Thu_tu_de"}, QLatin1StringView{"Cau_hoi"}, QLatin1StringView{"Dap_an"}, QLatin1StringView{"Hinh"}, QLatin1StringView{"Cau_dung"}, QLatin1StringView{"Diem"}, QLatin1StringView{"Su_dung"}};
// The name of a column, found by argument lookup: columnName(Schema::Chon_dung_135::Ma_mon).
constexpr QLatin1StringView columnName(Column c) { return columns[size_t(c)]; }
} // namespace Chon_dung_135

namespace Ghep_doi_34 {
inline constexpr QLatin1StringView table{"Ghep_doi_34"};
enum Column : int { Ma_mon, Ma_chuong_bai, Ma_muc, Ma_lieu, Thu_tu_de, Hinh_1, Hinh_2, Hinh_3, Loi_1, Loi_2, Loi_3, Loi_4, Diem_cap_1, Diem_cap_2, Diem_cap_3, Su_dung };
inline constexpr std::array<QLatin1StringView, 16> columns{
    QLatin1StringView{"Ma_mon"}, QLatin1StringView{"Ma_chuong_bai"}, QLatin1StringView{"Ma_muc"}, QLatin1StringView{"Ma_lieu"}, QLatin1StringView{"Thu_tu_de"}, QLatin1StringView{"Hinh_1"}, QLatin1StringView{"Hinh_2"}, QLatin1StringView{"Hinh_3"}, QLatin1StringView{"Loi_1"}, QLatin1StringView{"Loi_2"}, QLatin1StringView{"Loi_3"}, QLatin1StringView{"Loi_4"}, QLatin1StringView{"Diem_cap_1"}, QLatin1StringView{"Diem_cap_2"}, QLatin1StringView{"Diem_cap_3"}, QLatin1StringView{"Su_dung"}};
// The name of a column, found by argument lookup: columnName(Schema::Ghep_doi_34::Ma_mon).
constexpr QLatin1StringView columnName(Column c) { return columns[size_t(c)]; }
} // namespace Ghep_doi_34

namespace Ghep_doi_45 {
inline constexpr QLatin1StringView table{"Ghep_doi_45"};
enum Column : int { Ma_mon, Ma_chuong_bai, Ma_muc, Ma_lieu, Thu_tu_de, Hinh_1, Hinh_2, Hinh_3, Hinh_4, Loi_1, Loi_2, Loi_3, Loi_4, Loi_5, Diem_cap_1, Diem_cap_2, Diem_cap_3, Diem_cap_4, Su_dung };
inline constexpr std::array<QLatin1StringView, 19> columns{
    QLatin1StringView{"Ma_mon"}, QLatin1StringView{"Ma_chuong_bai"}, QLatin1StringView{"Ma_muc"}, QLatin1StringView{"Ma_lieu"}, QLatin1StringView{"Thu_tu_de"}, QLatin1StringView{"Hinh_1"}, QLatin1StringView{"Hinh_2"}, QLatin1StringView{"Hinh_3"}, QLatin1StringView{"Hinh_4"}, QLatin1StringView{"Loi_1"}, QLatin1StringView{"Loi_2"}, QLatin1StringView{"Loi_3"}, QLatin1StringView{"Loi_4"}, QLatin1StringView{"Loi_5"}, QLatin1StringView{"Diem_cap_1"}, QLatin1StringView{"Diem_cap_2"}, QLatin1StringView{"Diem_cap_3"}, QLatin1StringView{"Diem_cap_4"}, QLatin1StringView{"Su_dung"}};
// The name of a column, found by argument lookup: columnName(Schema::Ghep_doi_45::Ma_mon).
constexpr QLatin1StringView columnName(Column c) { return columns[size_t(c)]; }
} // namespace Ghep_doi_45

namespace Diem_mon_hoc {
inline constexpr QLatin1StringView table{"Diem_mon_hoc"};
enum Column : int { Ma_hoc_sinh, Ma_mon, Du_phong, Ket_qua };
inline constexpr std::array<QLatin1StringView, 4> columns{
    QLatin1StringView{"Ma_hoc_sinh"}, QLatin1StringView{"Ma_mon"}, QLatin1StringView{"Du_phong"}, QLatin1StringView{"Ket_qua"}};
// The name of a column, found by argument lookup: columnName(Schema::Diem_mon_hoc::Ma_hoc_sinh).
constexpr QLatin1StringView columnName(Column c) { return columns[size_t(c)]; }
} // namespace Diem_mon_hoc

namespace Hoc_sinh {
inline constexpr QLatin1StringView table{"Hoc_sinh"};
enum Column : int { Ma_hoc_sinh, Ten_hoc_sinh, Lop, Khoa_hoc, Gioi_tinh, Nam_nhap_hoc };
inline constexpr std::array<QLatin1StringView, 6> columns{
    QLatin1StringView{"Ma_hoc_sinh"}, QLatin1StringView{"Ten_hoc_sinh"}, QLatin1StringView{"Lop"}, QLatin1StringView{"Khoa_hoc"}, QLatin1StringView{"Gioi_tinh"}, QLatin1StringView{"Nam_nhap_hoc"}};
// The name of a column, found by argument lookup: columnName(Schema::Hoc_sinh::Ma_hoc_sinh).
constexpr QLatin1StringView columnName(Column c) { return columns[size_t(c)]; }
} // namespace Hoc_sinh

namespace Diem_TG {
inline constexpr QLatin1StringView table{"Diem_TG"};
enum Column : int { Ma_hoc_sinh, Ten_hoc_sinh, Diem_he_so_1, Diem_he_so_2, Diem_trung_binh, Diem_thi, Diem_tong_ket, Ten_mon, Lop };
inline constexpr std::array<QLatin1StringView, 9> columns{
    QLatin1StringView{"Ma_hoc_sinh"}, QLatin1StringView{"Ten_hoc_sinh"}, QLatin1StringView{"Diem_he_so_1"}, QLatin1StringView{"Diem_he_so_2"}, QLatin1StringView{"Diem_trung_binh"}, QLatin1StringView{"Diem_thi"}, QLatin1StringView{"Diem_tong_ket"}, QLatin1StringView{"Ten_mon"}, QLatin1StringView{"Lop"}};
// The name of a column, found by argument lookup: columnName(Schema::Diem_TG::Ma_hoc_sinh).
constexpr QLatin1StringView columnName(Column c) { return columns[size_t(c)]; }
} // namespace Diem_TG

namespace TT_Nguoc {
inline constexpr QLatin1StringView table{"TT_Nguoc"};
enum Column : int { Ma_mon, Ma_hoc_sinh, Yeu_cau };
inline constexpr std::array<QLatin1StringView, 3> columns{
    QLatin1StringView{"Ma_mon"}, QLatin1StringView{"Ma_hoc_sinh"}, QLatin1StringView{"Yeu_cau"}};
// The name of a column, found by argument lookup: columnName(Schema::TT_Nguoc::Ma_mon).
constexpr QLatin1StringView columnName(Column c) { return columns[size_t(c)]; }
} // namespace TT_Nguoc

// Every table with its columns in order, for checks that walk the whole file.
struct TableColumns {
    QLatin1StringView table;
    const QLatin1StringView *columns;
    size_t count;
};
inline constexpr std::array<TableColumns, 12> tables{{
    {Mon::table, Mon::columns.data(), Mon::columns.size()},
    {Chuong_bai::table, Chuong_bai::columns.data(), Chuong_bai::columns.size()},
    {Muc::table, Muc::columns.data(), Muc::columns.size()},
    {Noi_dung::table, Noi_dung::columns.data(), Noi_dung::columns.size()},
    {QLHeThong::table, QLHeThong::columns.data(), QLHeThong::columns.size()},
    {Chon_dung_135::table, Chon_dung_135::columns.data(), Chon_dung_135::columns.size()},
    {Ghep_doi_34::table, Ghep_doi_34::columns.data(), Ghep_doi_34::columns.size()},
    {Ghep_doi_45::table, Ghep_doi_45::columns.data(), Ghep_doi_45::columns.size()},
    {Diem_mon_hoc::table, Diem_mon_hoc::columns.data(), Diem_mon_hoc::columns.size()},
    {Hoc_sinh::table, Hoc_sinh::columns.data(), Hoc_sinh::columns.size()},
    {Diem_TG::table, Diem_TG::columns.data(), Diem_TG::columns.size()},
    {TT_Nguoc::table, TT_Nguoc::columns.data(), TT_Nguoc::columns.size()},
}};

} // namespace Schema
