#include "FrmMain.h"

#include "AppState.h"
#include "ErrorTrap.h"
#include "NodeWalk.h"
#include "Schema.h"

#include <QCheckBox>
#include <QListWidget>

// The main window's four lists: filling them, and finding a node again by its name.

namespace {

// The rows a list shows and the column holding their names.
struct LevelSource {
    // Carries the filter only; the caller sets the columns to read, the name for a list or the
    // wanted field for a lookup.
    Query query;
    QString nameColumn;
};

// Each level down adds one parent code: chapters need the subject, sections the subject and
// chapter, frames all three. A level outside 1 to 4 throws, so no query without a table is ever
// returned.
LevelSource levelSource(int level)
{
    switch (level) {
    case 1:
        return {Query::wholeTable(AppState.TableMon), QStringLiteral("Ten_mon")};
    case 2:
        return {Query::matching(AppState.TableChuongBai, {{QStringLiteral("Ma_mon"), AppState.Ma_mon}}),
                QStringLiteral("Ten_chuong_bai")};
    case 3:
        return {Query::matching(AppState.TableMuc, {{QStringLiteral("Ma_mon"), AppState.Ma_mon},
                                                    {QStringLiteral("Ma_chuong_bai"), AppState.Ma_chuong_bai}}),
                QStringLiteral("Ten_muc")};
    case 4:
        return {Query::matching(AppState.TableNoiDung, {{QStringLiteral("Ma_mon"), AppState.Ma_mon},
                                                        {QStringLiteral("Ma_chuong_bai"), AppState.Ma_chuong_bai},
                                                        {QStringLiteral("Ma_muc"), AppState.Ma_muc}}),
                QStringLiteral("Ten_lieu")};
    default:
        throw AppError(ErrorNumber::FieldNotFound, QStringLiteral("Không có danh sách mức %1").arg(level));
    }
}

// The column a lookup's selector gives, per level.
QString lookupColumn(int level, int kind)
{
    using namespace Schema;
    // The same kind can mean different columns. Kind 1 is the row's own code on every level, but
    // kind 2 is Ly_thuyet for a subject, So_do for a chapter or section and Ten_lieu for a frame.
    switch (level) {
    case 1:
        switch (kind) {
        case 0:
            return columnName(Mon::So_do);
        case 1:
            return columnName(Mon::Ma_mon);
        case 2:
            return columnName(Mon::Ly_thuyet);
        case 3:
            return columnName(Mon::Mat_khau_mon);
        case 5:
            return columnName(Mon::Bieu_tuong);
        case 6:
            return columnName(Mon::Muc_dich);
        }
        // A kind without a case leaves the inner switch and reaches the throw at the end, as kind
        // 4 does for a subject.
        break;
    case 2:
        switch (kind) {
        case 1:
            return columnName(Chuong_bai::Ma_chuong_bai);
        case 2:
            return columnName(Chuong_bai::So_do);
        case 3:
            return columnName(Chuong_bai::Muc_dich);
        }
        break;
    case 3:
        switch (kind) {
        case 1:
            return columnName(Muc::Ma_muc);
        case 2:
            return columnName(Muc::So_do);
        case 3:
            return columnName(Muc::Muc_dich);
        }
        break;
    case 4:
        switch (kind) {
        case 1:
            return columnName(Noi_dung::Ma_lieu);
        case 2:
            return columnName(Noi_dung::Ten_lieu);
        }
        break;
    }
    throw AppError(ErrorNumber::FieldNotFound, QStringLiteral("Không có cột thứ %1 cho mức %2").arg(kind).arg(level));
}

} // namespace

// The text goes into the list as an ordinary item, so AddListItem() can recognise it only by
// comparing with this same string.
QString FrmMain::placeholder(int level)
{
    switch (level) {
    case 1:
        return QStringLiteral("Chưa có môn học nào");
    case 2:
        return QStringLiteral("Chưa có chương nào");
    case 3:
        return QStringLiteral("Chưa có mục nào");
    case 4:
        return QStringLiteral("Chưa có liều nào");
    default:
        return QString();
    }
}

QListWidget *FrmMain::listOf(int level) const
{
    switch (level) {
    case 1:
        return List_Mon;
    case 2:
        return List_Chuong;
    case 3:
        return List_Muc;
    case 4:
        return List_Lieu;
    default:
        return nullptr;
    }
}

bool FrmMain::shows(OnOpening what) const
{
    switch (what) {
    case OnOpening::Icon:
        return Check1->isChecked();
    case OnOpening::Purpose:
        return Check2->isChecked();
    case OnOpening::Diagram:
        return Check->isChecked();
    }
    return false;
}

bool FrmMain::openNode(const QList<int> &rows, const QStringList &names)
{
    return OpenNodeFromLists(*this, rows, names);
}

void FrmMain::FillHierarchyList(int level)
{
    QListWidget *list = listOf(level);
    // Checked before levelSource(), which would throw for the same level, so an unknown level is
    // passed over quietly.
    if (!list)
        return;
    const LevelSource source = levelSource(level);
    AppState.Sql = source.query;
    // Only the name is read, which is why it is column 0 in the loop below.
    AppState.Sql.columns = source.nameColumn;
    RecordCursor &cursor = level == 1 ? Data_MaMon : level == 2 ? Data_Chuong : level == 3 ? Data_Muc : Data_Lieu;
    BindRecordSource(cursor, AppState.Sql);
    QStringList names;
    names.reserve(cursor.recordCount());
    while (!cursor.atEOF()) {
        names << cursor.text(0);
        cursor.moveNext();
    }
    // All names are collected and the cursor closed before the widget changes, so a read that
    // fails leaves the list as it was.
    cursor.close();
    if (names.isEmpty())
        names << placeholder(level);
    list->addItems(names);
}

void FrmMain::AddListItem(int level, const QString &name)
{
    QListWidget *list = listOf(level);
    if (!list)
        return;
    // In an empty chapter list showing only the placeholder, adding a first chapter leaves one
    // item, the new name, instead of two.
    if (list->count() > 0 && list->item(0)->text() == placeholder(level))
        list->clear();
    list->addItem(name);
}

void FrmMain::ClearHierarchyList(int level)
{
    if (QListWidget *list = listOf(level))
        list->clear();
}

QVariant FrmMain::LookupField(int level, const QString &name, int kind)
{
    // Resolved first, so an unsupported pair of level and kind throws before AppState.Sql is
    // replaced.
    const QString column = lookupColumn(level, kind);
    LevelSource source = levelSource(level);
    // The name travels as a bound value, so a quote in it is only data; the
    // first row in stored order with exactly that name is the one.
    source.query.addTerm(source.nameColumn, name);
    source.query.columns = column;
    AppState.Sql = source.query;
    RecordCursor &cursor = level == 1 ? Data_MaMon : level == 2 ? Data_Chuong : level == 3 ? Data_Muc : Data_Lieu;
    BindRecordSource(cursor, AppState.Sql);
    QVariant value;
    // Without a matching row the value stays a null QVariant. When several rows share the name,
    // only the first is read.
    if (!cursor.atEOF()) {
        // Ly_thuyet is returned as a yes/no value, and Bieu_tuong and Muc_dich of a subject as
        // text. Other columns keep the form in which the cursor delivers them.
        if (level == 1 && kind == 2)
            value = cursor.yes(0);
        else if (level == 1 && (kind == 5 || kind == 6))
            value = cursor.text(0);
        else
            value = cursor.field(0);
    }
    cursor.close();
    return value;
}

QVariant FrmMain::SubjectField(const QString &name, int kind)
{
    QVariant value;
    // If the lookup throws, the value stays null, just as for an unknown name. A caller that must
    // tell the two apart uses LookupField() directly.
    Trap([&] { value = LookupField(1, name, kind); });
    return value;
}

QVariant FrmMain::ChapterField(const QString &name, int kind)
{
    QVariant value;
    // Searches only within the subject in AppState.Ma_mon, so the same chapter name in another
    // subject is not found.
    Trap([&] { value = LookupField(2, name, kind); });
    return value;
}

QVariant FrmMain::SectionField(const QString &name, int kind)
{
    QVariant value;
    Trap([&] { value = LookupField(3, name, kind); });
    return value;
}

QVariant FrmMain::FrameField(const QString &name, int kind)
{
    QVariant value;
    // Needs the subject, chapter and section codes in AppState to be current, since all three
    // narrow the search.
    Trap([&] { value = LookupField(4, name, kind); });
    return value;
}
