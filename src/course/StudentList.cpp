/*
 * Turns the CSV text of a class list into student rows, each with a verdict, and turns register
 * rows back into such text. PlanClassList drives a ClassListReader: readHeader must run first,
 * because it fills m_at, the field position of each column, which next uses to pick cells. Each
 * record then goes through a chain of checks in which the first refusal found is the one kept.
 * Codes of accepted lines are remembered in m_lineOfCode, so a later repeat is caught. The
 * database is not touched here: the codes already in use come in as TakenCodes.
 */
#include "StudentList.h"

#include "Csv.h"
#include "PlainText.h"
#include "StudentCode.h"
#include "ToneFolding.h"

namespace {

// The order is shared: these values index m_at, ListLine::cells and exportHeaders, and
// ClassListText writes its fields in the same order. ColumnCount is 6 and must stay equal to the
// size of m_at.
enum Column { Code, Name, Class, Course, Sex, Year, ColumnCount };

// The header cells each column is known by, folded and without blanks or marks:
// the register's own labels, the table's column names and plain English.
const QHash<QString, int> &headerNames()
{
    // Keys must have the form ClassListColumn produces, or they are never found: "Mã học sinh" is
    // looked up as "mahocsinh".
    static const QHash<QString, int> names = {
        {QStringLiteral("mahocsinh"), Code}, {QStringLiteral("mahs"), Code},       {QStringLiteral("ma"), Code},
        {QStringLiteral("maso"), Code},      {QStringLiteral("code"), Code},       {QStringLiteral("studentcode"), Code},
        {QStringLiteral("tenhocsinh"), Name}, {QStringLiteral("ten"), Name},       {QStringLiteral("hoten"), Name},
        {QStringLiteral("hovaten"), Name},   {QStringLiteral("tenhs"), Name},      {QStringLiteral("name"), Name},
        {QStringLiteral("lop"), Class},      {QStringLiteral("class"), Class},
        {QStringLiteral("khoahoc"), Course}, {QStringLiteral("khoa"), Course},     {QStringLiteral("course"), Course},
        {QStringLiteral("gioitinh"), Sex},   {QStringLiteral("phai"), Sex},        {QStringLiteral("sex"), Sex},
        {QStringLiteral("gender"), Sex},
        {QStringLiteral("namnhaphoc"), Year}, {QStringLiteral("nam"), Year},       {QStringLiteral("year"), Year},
    };
    return names;
}

// Indexed by Column: the header row of an export and also the column labels in refusal messages.
const QStringList &exportHeaders()
{
    static const QStringList headers = {QStringLiteral("Mã học sinh"), QStringLiteral("Tên học sinh"),
                                        QStringLiteral("Lớp"),         QStringLiteral("Khoá học"),
                                        QStringLiteral("Giới tính"),   QStringLiteral("Năm nhập học")};
    return headers;
}

// Accepts ASCII digits only, so a sign, a decimal point, a blank inside or a digit of another
// script fails. Empty text fails too, so callers deal with an empty cell first.
bool allDigits(const QString &s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Gives the reason, or an empty text with the code set. For an empty cell the code is left as it
// was.
QString codeRefusal(const QString &cell, qint32 &code)
{
    if (cell.isEmpty())
        return QStringLiteral("Thiếu mã học sinh");
    // StudentCodeOf takes a leading number and rounds it, so without the digit test "12a" would
    // pass as 12. Leading zeros are accepted up to twelve characters: "00000042" gives 42, while
    // "123456789" passes the length test and still becomes 0.
    code = allDigits(cell) && cell.size() <= 12 ? StudentCodeOf(cell) : 0;
    if (code == 0)
        return QStringLiteral("Mã học sinh phải là số từ 1 đến %1").arg(HighestStudentCode);
    return {};
}

// The first control character of a record's cells (NUL, bell, escape, DEL …);
// a line break inside a quoted cell is the cell's own business.
QString controlRefusal(const Csv::Record &r)
{
    for (const QString &f : r.fields) {
        for (QChar c : f) {
            const char16_t u = c.unicode();
            if (u == u'\n' || u == u'\r')
                continue;
            // Covers the codes below a blank, DEL and the range 0x80 to 0x9F. A tab is refused as
            // well and is shown as U+0009.
            if (u < 0x20 || (u >= 0x7F && u < 0xA0))
                return QStringLiteral("Dòng có ký tự điều khiển U+%1, không ghi vào sổ được")
                    .arg(QString::number(u, 16).toUpper().rightJustified(4, u'0'));
            if (u == 0xFFFD) // a byte the file's reading could not read
                return QStringLiteral("Dòng có byte không đọc được theo bảng mã của tệp, không ghi vào sổ được");
        }
    }
    return {};
}

} // namespace

QList<StudentRow> ListPlan::addedRows() const
{
    QList<StudentRow> rows;
    for (const ListLine &l : lines)
        if (l.added())
            rows.append(l.row);
    return rows;
}

int ListPlan::refusedCount() const
{
    int n = 0;
    for (const ListLine &l : lines)
        n += l.added() ? 0 : 1;
    return n;
}

// An unknown header gives -1, which readHeader takes as a column to leave out.
int ClassListColumn(const QString &header)
{
    QString key = FoldTones(header);
    key.removeIf([](QChar c) { return !c.isLetterOrNumber(); });
    return headerNames().value(key, -1);
}

// On false, sex keeps the value it had.
bool ReadSex(const QString &cell, QVariant &sex)
{
    const QString s = FoldTones(cell);
    if (s.isEmpty())
        sex = QVariant();
    else if (s == QLatin1String("nam") || s == QLatin1String("1"))
        sex = 1;
    else if (s == QLatin1String("nu") || s == QLatin1String("0"))
        sex = 0;
    else
        return false;
    return true;
}

bool ReadYear(const QString &cell, QVariant &year)
{
    const QString s = cell.trimmed();
    if (s.isEmpty()) {
        year = QVariant();
        return true;
    }
    // The length limit also keeps toInt far from overflow.
    if (!allDigits(s) || s.size() > 4)
        return false;
    year = s.toInt();
    return true;
}

ListPlan PlanClassList(const QString &csvText, const TakenCodes &taken)
{
    ListPlan plan;
    Csv::Records records(Csv::onePiece(csvText));
    ClassListReader list(records);
    plan.error = list.readHeader();
    // A header error leaves the plan without lines, so callers must look at the error before they
    // count anything.
    if (!plan.error.isEmpty())
        return plan;
    while (std::optional<ListLine> l = list.next(taken))
        plan.lines.append(std::move(*l));
    return plan;
}

// A record whose fields are all blank counts as empty, so a line of bare separators is skipped
// too.
std::optional<Csv::Record> ClassListReader::nextNotBlank()
{
    for (;;) {
        std::optional<Csv::Record> r = m_records.next();
        if (!r)
            return r;
        for (const QString &f : std::as_const(r->fields))
            if (!f.trimmed().isEmpty())
                return r;
    }
}

QString ClassListReader::readHeader()
{
    const std::optional<Csv::Record> header = nextNotBlank();
    if (!header)
        return QStringLiteral("Tệp không có dòng nào");
    if (header->unclosedQuote)
        return QStringLiteral("Dòng tiêu đề có dấu ngoặc kép không được đóng");
    // m_at starts out as zeros, which would mean the first field; -1 marks a column the file
    // lacks.
    m_at.fill(-1);
    for (int i = 0; i < header->fields.size(); ++i) {
        const int column = ClassListColumn(header->fields.at(i));
        if (column < 0)
            continue;
        // Two different labels for one column clash as well, for example "Lớp" and "class".
        if (m_at[size_t(column)] >= 0)
            return QStringLiteral("Dòng tiêu đề có hai cột \"%1\"").arg(exportHeaders().at(column));
        m_at[size_t(column)] = i;
    }
    if (m_at[Code] < 0 || m_at[Name] < 0)
        return QStringLiteral("Dòng đầu phải là dòng tiêu đề có cột \"Mã học sinh\" và cột \"Tên học sinh\"");
    return {};
}

std::optional<ListLine> ClassListReader::next(const TakenCodes &taken)
{
    const std::optional<Csv::Record> record = nextNotBlank();
    if (!record)
        return std::nullopt;
    const Csv::Record &r = *record;
    ListLine l;
    l.line = r.line;
    // Such a record is refused before its fields are matched to columns: the cells are kept raw
    // and the row keeps its defaults.
    l.refusal = r.unclosedQuote ? QStringLiteral("Dấu ngoặc kép mở trên dòng này không được đóng") : controlRefusal(r);
    if (!l.refusal.isEmpty()) {
        l.cells = r.fields;
        return l;
    }
    // Every cell goes into a one-line name.
    for (int c = 0; c < ColumnCount; ++c) {
        // A column the file lacks, or a record too short to reach it, gives an empty cell, so the
        // cells can be indexed by Column from here on.
        const int i = m_at[size_t(c)];
        l.cells << (i >= 0 && i < r.fields.size() ? PlainText::nameForm(r.fields.at(i)) : QString());
    }
    StudentRow &row = l.row;
    row.name = l.cells[Name];
    row.className = l.cells[Class];
    row.course = l.cells[Course];
    l.refusal = codeRefusal(l.cells[Code], row.code);
    if (l.refusal.isEmpty() && row.name.isEmpty())
        l.refusal = QStringLiteral("Thiếu tên học sinh");
    if (l.refusal.isEmpty()) {
        if (taken.students.contains(row.code))
            l.refusal = QStringLiteral("Mã đã có trong sổ học sinh");
        else if (taken.leftovers.contains(row.code))
            l.refusal = QStringLiteral("Mã còn kết quả hoặc yêu cầu của một học sinh đã xoá");
        else if (m_lineOfCode.contains(row.code))
            l.refusal = QStringLiteral("Mã trùng với dòng %1").arg(m_lineOfCode.value(row.code));
    }
    for (int c : {Name, Class, Course}) {
        const QString unstorable = PlainText::firstUnstorable(l.cells[c]);
        if (l.refusal.isEmpty() && !unstorable.isEmpty())
            l.refusal = PlainText::unstorableMessage(unstorable);
        // The size counts UTF-16 units: 255 fits, 256 is refused.
        if (l.refusal.isEmpty() && l.cells[c].size() > StudentTextRoom)
            l.refusal = QStringLiteral("\"%1\" dài %2 ký tự, sổ học sinh chỉ chứa được %3")
                            .arg(exportHeaders().at(c))
                            .arg(l.cells[c].size())
                            .arg(StudentTextRoom);
    }
    if (l.refusal.isEmpty() && !ReadSex(l.cells[Sex], row.sex))
        l.refusal = QStringLiteral("Giới tính phải là \"Nam\" hoặc \"Nữ\"");
    if (l.refusal.isEmpty() && !ReadYear(l.cells[Year], row.year))
        l.refusal = QStringLiteral("Năm nhập học phải là số có nhiều nhất bốn chữ số");
    if (l.refusal.isEmpty())
        m_lineOfCode.insert(row.code, l.line);
    return l;
}

QString ClassListText(const QList<StudentRow> &rows)
{
    QString text = Csv::line(exportHeaders()) + QStringLiteral("\r\n");
    for (const StudentRow &r : rows) {
        // Null must be tested first, since a Null variant converts to 0 and an unknown sex would
        // be written as "Nữ", an unknown year as 0.
        const QString sex = r.sex.isNull() ? QString() : r.sex.toInt() != 0 ? QStringLiteral("Nam") : QStringLiteral("Nữ");
        const QString year = r.year.isNull() ? QString() : QString::number(r.year.toInt());
        text += Csv::line({QString::number(r.code), r.name, r.className, r.course, sex, year}) + QStringLiteral("\r\n");
    }
    return text;
}
