/*
 * Reads the course tree of a database into one flat list, with one query for each of the four
 * levels. Nodes hold no link to their parent: its codes are the node's own without the last.
 */
#include "CourseNodes.h"

#include "DataCopy.h"
#include "Database.h"
#include "Tcvn3.h"

namespace {

// Reads a level's rows: its code columns, then the name (and a subject's kind).
void readLevel(std::vector<CourseNode> &nodes, QSqlDatabase db, int level, const QString &sql)
{
    QSqlQuery q = BoundQuery(db, sql, {}, sql);
    while (q.next()) {
        CourseNode node;
        node.level = level;
        // The level doubles as the column layout, so the queries must keep their column order: at
        // level 3, columns 0 to 2 are codes and column 3 is the name.
        for (int i = 0; i < level; ++i)
            node.codes << q.value(i).toInt();
        node.name = Tcvn3::fromStored(q.value(level).toString());
        if (level == 1)
            node.theory = q.value(2).toInt() != 0;
        nodes.push_back(std::move(node));
    }
}

} // namespace

std::vector<CourseNode> ReadCourseNodes(const QString &databaseFile)
{
    QSqlDatabase db = Database::connection(databaseFile);
    std::vector<CourseNode> nodes;
    readLevel(nodes, db, 1, QStringLiteral("SELECT Ma_mon, Ten_mon, Ly_thuyet FROM Mon ORDER BY rowid"));
    readLevel(nodes, db, 2, QStringLiteral("SELECT Ma_mon, Ma_chuong_bai, Ten_chuong_bai FROM Chuong_bai ORDER BY rowid"));
    readLevel(nodes, db, 3, QStringLiteral("SELECT Ma_mon, Ma_chuong_bai, Ma_muc, Ten_muc FROM Muc ORDER BY rowid"));
    readLevel(nodes, db, 4,
              QStringLiteral("SELECT Ma_mon, Ma_chuong_bai, Ma_muc, Ma_lieu, Ten_lieu FROM Noi_dung ORDER BY rowid"));
    return nodes;
}
