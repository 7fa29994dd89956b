#pragma once

#include "AppState.h"
#include "AutoDrag.h"
#include "MatchTestWindow.h"
#include "RichTextBox.h"
#include "TestSupport.h"

#include <QDir>
#include <QImage>
#include <QTest>
#include <QTextEdit>

// A theory subject with one frame of coefficient 2 under study by student 7,
// and pictures p1.bmp … p4.bmp in the program folder.
namespace StudyFixture {

inline QString rtf(const QString &text)
{
    return QStringLiteral("{\\rtf1\\ansi ") + text + QLatin1Char('}');
}

inline void makeFrame(TempDatabase &db, double coefficient = 2)
{
    db.insert(QStringLiteral("Mon"), {1, QStringLiteral("Tin học"), QVariant(), -1});
    db.insert(QStringLiteral("Noi_dung"), {1, 1, 1, 1, QStringLiteral("Liều một"), QStringLiteral("C:\\Bai\\p1.bmp"),
                                           rtf(QStringLiteral("Noi dung")), 5, coefficient});
    for (int i = 1; i <= 4; ++i) {
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(QColor(40 * i, 80, 120));
        picture.save(QDir(db.folder()).filePath(QStringLiteral("p%1.bmp").arg(i)), "BMP");
    }
    AppState.Ma_hoc_sinh = 7;
    AppState.Ma_mon = 1;
    AppState.Ma_chuong_bai = 1;
    AppState.Ma_muc = 1;
    AppState.Ma_lieu = 1;
    AppState.TheorySubject = -1;
}

inline void addChoose(TempDatabase &db, const QString &question, int right, QVariant points, bool inUse = true,
                      const QVariant &picture = QVariant())
{
    db.insert(QStringLiteral("Chon_dung_135"),
              {1, 1, 1, 1, 1, rtf(question), QVariant(), picture, right, points, inUse ? -1 : 0});
}

inline void add34(TempDatabase &db, QList<int> points, bool inUse = true,
                  QStringList pictures = {QStringLiteral("C:\\p1.bmp"), QStringLiteral("C:\\p2.bmp"),
                                          QStringLiteral("C:\\p3.bmp")})
{
    QVariantList row = {1, 1, 1, 1, 1};
    for (const QString &p : pictures)
        row << p;
    for (int k = 1; k <= 4; ++k)
        row << rtf(QStringLiteral("Loi %1").arg(k));
    for (int p : points)
        row << p;
    row << (inUse ? -1 : 0);
    db.insert(QStringLiteral("Ghep_doi_34"), row);
}

inline void add45(TempDatabase &db, QList<int> points, bool inUse = true)
{
    QVariantList row = {1, 1, 1, 1, 1};
    for (int k = 1; k <= 4; ++k)
        row << QStringLiteral("C:\\p%1.bmp").arg(k);
    for (int k = 1; k <= 5; ++k)
        row << rtf(QStringLiteral("Loi %1").arg(k));
    for (int p : points)
        row << p;
    row << (inUse ? -1 : 0);
    db.insert(QStringLiteral("Ghep_doi_45"), row);
}

inline QString results(TempDatabase &db)
{
    return db.scalar(QStringLiteral("SELECT Ket_qua FROM Diem_mon_hoc WHERE Ma_hoc_sinh=7 AND Ma_mon=1")).toString();
}

// The phrase box showing stored phrase k (0-based) of the matching test shown.
int boxShowing(const MatchTestWindow *w, int k)
{
    for (int i = 0; i <= w->state().pictures; ++i) {
        if (w->state().order[i] == k)
            return i;
    }
    return -1;
}

// The user's hand: a press on a phrase box that is released over the target
// (the box itself for a plain click).
inline void dragTo(RichTextBox *box, QWidget *target, QPoint at = QPoint(5, 5))
{
    AutoDrag::setDriver([&](QWidget *) { AutoDrag::drop(target, at); });
    QTest::mousePress(box->editor()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    AutoDrag::setDriver({});
}

// A click on the phrase first, then the drag onto the target.
inline void place(RichTextBox *box, QWidget *target)
{
    dragTo(box, box);
    dragTo(box, target);
}

} // namespace StudyFixture
