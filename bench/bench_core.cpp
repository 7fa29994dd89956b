// Speed of the database boundary: the TCVN3 codec and the record cursor.
#include "AppState.h"
#include "BenchTiming.h"
#include "Database.h"
#include "RecordCursor.h"
#include "Tcvn3.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

namespace {

QString vietnameseText(qsizetype size)
{
    const QString sentence = QStringLiteral("Dạy học chương trình hoá giúp học sinh tự học từng liều kiến thức. ");
    QString s;
    s.reserve(size + sentence.size());
    while (s.size() < size)
        s += sentence;
    s.truncate(size);
    return s;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    constexpr qsizetype size = 10 * 1024 * 1024;
    const QString text = vietnameseText(size);
    const QByteArray bytes = Tcvn3::encode(text);
    volatile qsizetype sink = 0;

    const double enc = bestSeconds(5, [&] { sink = sink + Tcvn3::encode(text).size(); });
    const double dec = bestSeconds(5, [&] { sink = sink + Tcvn3::decode(bytes).size(); });
    std::printf("tcvn3 encode: %.0f MB/s (10 MB of characters)\n", size / enc / 1e6);
    std::printf("tcvn3 decode: %.0f MB/s (10 MB of bytes)\n", bytes.size() / dec / 1e6);

    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("Database.mdb"));
    Database::createFile(path);
    constexpr int rows = 100000;
    {
        QSqlDatabase db = Database::connection(path);
        db.transaction();
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO Hoc_sinh VALUES (?, ?, ?, ?, ?, ?)"));
        for (int i = 0; i < rows; ++i) {
            q.addBindValue(i + 1);
            q.addBindValue(Tcvn3::toStored(QStringLiteral("Nguyễn Văn Học %1").arg(i)));
            q.addBindValue(Tcvn3::toStored(QStringLiteral("10A%1").arg(i % 9)));
            q.addBindValue(Tcvn3::toStored(QStringLiteral("2026-2029")));
            q.addBindValue(i % 2);
            q.addBindValue(2026);
            q.exec();
        }
        db.commit();
    }
    AppState.DatabaseName = path;
    RecordCursor cursor;
    const double bind = bestSeconds(3, [&] { BindRecordSource(cursor, Query::wholeTable(QStringLiteral("Hoc_sinh"))); });
    const double scan = bestSeconds(3, [&] {
        qsizetype chars = 0;
        for (cursor.moveFirst(); !cursor.atEOF(); cursor.moveNext())
            chars += cursor.text(1).size() + cursor.integer(0);
        sink = sink + chars;
    });
    std::printf("cursor bind of %d rows: %.0f rows/s (%.1f ms)\n", rows, rows / bind, bind * 1e3);
    std::printf("cursor full scan reading two columns: %.0f rows/s (%.1f ms)\n", rows / scan, scan * 1e3);
    const double find = bestSeconds(3, [&] {
        cursor.findFirst({{QStringLiteral("Ten_hoc_sinh"), QStringLiteral("Nguyễn Văn Học %1").arg(rows - 1)}});
    });
    std::printf("cursor FindFirst of the last row by name: %.1f ms\n", find * 1e3);
    return 0;
}
