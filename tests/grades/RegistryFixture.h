#pragma once

// The student register over a fresh database, driven as a teacher drives it.

#include "AppState.h"
#include "Database.h"
#include "FrmNhap_HS.h"
#include "RegisterGradesWindows.h"
#include "TestSupport.h"
#include "Windows.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace Registry {

// Students 11 "An", 12 "Bình", 13 "Cường", ... in stored order.
inline void addStudents(TempDatabase &db, int count)
{
    static const QStringList names = {"An", "Bình", "Cường", "Dũng", "Đức"};
    for (int i = 0; i < count; ++i)
        db.insert(QStringLiteral("Hoc_sinh"), {11 + i, names.value(i, QStringLiteral("HS %1").arg(i)),
                                                QStringLiteral("10A1"), QStringLiteral("K"), i % 2 == 0 ? 1 : 0, 2026});
}

inline QString bits(std::initializer_list<const QPushButton *> buttons)
{
    QString out;
    for (const QPushButton *b : buttons)
        out += b->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    return out;
}

// The window as one line: the add button's caption, the navigation buttons,
// the other buttons and what the boxes show.
inline QString state(const FrmNhap_HS *w)
{
    return QStringLiteral("%1 nav=%2 add=%3 save=%4 edit=%5 del=%6 find=%7 | %8,%9,%10,%11,%12,%13")
        .arg(w->Cmd5_Nhap_HS->text(), bits({w->Cmd1_Nhap_HS, w->Cmd2_Nhap_HS, w->Cmd3_Nhap_HS, w->Cmd4_Nhap_HS}),
             bits({w->Cmd5_Nhap_HS}), bits({w->Cmd6_Nhap_HS}), bits({w->Command1}), bits({w->Cmd7_Nhap_HS}),
             bits({w->Cmd8_Nhap_HS}), w->MEB_Nhap_HS->text(), w->Text1_Nhap_HS->text())
        .arg(w->Text2_Nhap_HS->text(), w->Text3_nhap_HS->text(), w->Check1_Nhap_HS->text(), w->MEB1_nhap_HS->text());
}

// The register open over a database with some students.
class Window {
public:
    explicit Window(int students = 0)
    {
        RegisterGradesWindows();
        addStudents(db, students);
        Database::closeAll();
    }
    ~Window()
    {
        Windows::closeAll();
        Database::closeAll();
        AppState = AppStateRecord();
    }

    FrmNhap_HS *open()
    {
        w = qobject_cast<FrmNhap_HS *>(Windows::touch(QStringLiteral("FrmNhap_HS")));
        w->show();
        return w;
    }

    int rows(const QString &table = QStringLiteral("Hoc_sinh"))
    {
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
    }

    TempDatabase db;
    FrmNhap_HS *w = nullptr;
};

} // namespace Registry
