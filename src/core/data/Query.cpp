#include "Query.h"

#include "AppError.h"

#include <QRegularExpression>

namespace {

// Table and column names come from the program, never from a user; refuse
// anything that is not a plain identifier so that a slip can never turn into SQL.
const QString &checkedName(const QString &name)
{
    if (!Query::isPlainName(name))
        throw AppError(ErrorNumber::FieldNotFound, QStringLiteral("Tên bảng hoặc cột không hợp lệ: %1").arg(name));
    return name;
}

} // namespace

Query Query::wholeTable(const QString &table)
{
    Query q;
    q.table = checkedName(table);
    return q;
}

Query Query::matching(const QString &table, std::initializer_list<std::pair<QString, QVariant>> terms,
                      const QString &columns)
{
    Query q = wholeTable(table);
    q.columns = columns;
    for (const auto &[column, value] : terms)
        q.addTerm(column, value);
    return q;
}

void Query::addTerm(const QString &column, const QVariant &value)
{
    if (!condition.isEmpty())
        condition += QStringLiteral(" AND ");
    condition += QStringLiteral("%1.%2 = ?").arg(quoted(table), quoted(checkedName(column)));
    values << value;
}

QString Query::selectText() const
{
    const QString from = quoted(table);
    QString sql = QStringLiteral("SELECT %1.rowid, %2 FROM %1")
                      .arg(from, columns.isEmpty() ? from + QStringLiteral(".*") : columns);
    if (!joins.isEmpty())
        sql += QLatin1Char(' ') + joins;
    if (!condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + condition;
    sql += QStringLiteral(" ORDER BY %1.rowid").arg(from);
    return sql;
}

QString Query::quoted(const QString &name)
{
    // A plain name stays unquoted: a server folds it to its own spelling, as
    // it does in every other statement that names the table or column.
    if (isPlainName(name))
        return name;
    QString inner = name;
    return QLatin1Char('"') + inner.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

bool Query::isPlainName(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return plain.match(name).hasMatch();
}
