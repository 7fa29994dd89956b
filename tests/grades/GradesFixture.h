#pragma once

// A small class register with results texts written directly, the two report
// definitions in the program folder, and helpers for driving the grade table.

#include "AppState.h"
#include "BangDiem.h"
#include "Database.h"
#include "GradeTableModel.h"
#include "RegisterGradesWindows.h"
#include "TestSupport.h"
#include "Windows.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QtTest>

#include <functional>

namespace Fixture {

inline const QString subject = QStringLiteral("Tin học cơ sở");
inline const QString quotedSubject = QStringLiteral("Toán 'đại'");

// 10A1: An (four entries, 7.25 / 7.625 with four frames), Bình (four entries),
// Cường (no results). 10A2: Dung. No class: Đức (three entries).
inline void fill(TempDatabase &db)
{
    const QVariant null;
    db.insert(QStringLiteral("Mon"), {1, subject, null, true, null, null, null});
    db.insert(QStringLiteral("Mon"), {2, quotedSubject, null, true, null, null, null});
    db.insert(QStringLiteral("Hoc_sinh"), {1001, QStringLiteral("Nguyễn Văn An"), QStringLiteral("10A1"), null, 1, 2026});
    db.insert(QStringLiteral("Hoc_sinh"), {1002, QStringLiteral("Trần Thị Bình"), QStringLiteral("10A1"), null, 0, 2026});
    db.insert(QStringLiteral("Hoc_sinh"), {1003, QStringLiteral("Lê Hoàng Cường"), QStringLiteral("10A1"), null, 1, 2026});
    db.insert(QStringLiteral("Hoc_sinh"), {1004, QStringLiteral("Phạm Thị Dung"), QStringLiteral("10A2"), null, 0, 2026});
    db.insert(QStringLiteral("Hoc_sinh"), {1005, QStringLiteral("Hoàng Văn Đức"), null, null, 1, 2026});
    db.insert(QStringLiteral("Diem_mon_hoc"), {1001, 1, null, QStringLiteral("1_6_1 2_8_2 1_7_1 1_8_1")});
    db.insert(QStringLiteral("Diem_mon_hoc"), {1002, 1, null, QStringLiteral("1_10_1 1_7_1 1_9_1 1_5_3")});
    db.insert(QStringLiteral("Diem_mon_hoc"), {1004, 1, null, QStringLiteral("2_7_1")});
    db.insert(QStringLiteral("Diem_mon_hoc"), {1005, 1, null, QStringLiteral("1_5_1 1__1 1_6_1")});
    db.insert(QStringLiteral("Diem_mon_hoc"), {1001, 2, null, QStringLiteral("2_9_1")});
    for (const char *name : {"BangA4.rpt", "BangA3.rpt"}) {
        QVERIFY(QFile::copy(QStringLiteral(DAYHOC_SOURCE_DIR "/data/") + QLatin1String(name),
                            QDir(db.folder()).filePath(QLatin1String(name))));
    }
    Database::closeAll();
}

inline int scratchRows(TempDatabase &db)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM Diem_TG")).toInt();
}

// The grade table over the fixture, shown.
class GradeTable {
public:
    // `more` adds to the fixture before the window opens.
    explicit GradeTable(const std::function<void(TempDatabase &)> &more = {})
    {
        fill(db);
        if (more) {
            more(db);
            Database::closeAll();
        }
        RegisterGradesWindows();
        w = qobject_cast<BangDiem *>(Windows::touch(QStringLiteral("BangDiem")));
        w->show();
    }
    ~GradeTable()
    {
        Windows::closeAll();
        Database::closeAll();
        AppState = AppStateRecord();
    }

    // Chooses the subject and class as typed texts and builds the grid.
    void build(const QString &subjectName, const QString &className)
    {
        w->Combo1->setEditText(subjectName);
        w->Combo2->setEditText(className);
        w->Command1->click();
    }
    const GradeTableModel &grid() const { return *w->gridModel(); }
    QString cell(int row, int column) const { return grid().index(row, column).data().toString(); }
    QStringList headings() const
    {
        QStringList h;
        for (int c = 0; c < grid().columnCount(); ++c)
            h << grid().headerData(c, Qt::Horizontal).toString();
        return h;
    }

    TempDatabase db;
    BangDiem *w = nullptr;
};

} // namespace Fixture
