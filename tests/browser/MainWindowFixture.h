#pragma once

// A small curriculum and helpers for driving the main window as a user would.

#include "AppState.h"
#include "Database.h"
#include "FrmMain.h"
#include "Password.h"
#include "TestSupport.h"
#include "Windows.h"

#include <QAccessible>
#include <algorithm>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

namespace Fixture {

// Subjects: a theory subject with a hashed password, a practice subject with a
// legacy plain-text password, and one with an apostrophe and no password.
inline const QString theory = QStringLiteral("Toán học");
inline const QString practice = QStringLiteral("Thể dục");
inline const QString quoted = QStringLiteral("Vẽ d'art");
inline const QString theoryPassword = QStringLiteral("mật khẩu");
inline const QString practicePassword = QStringLiteral("td");
inline const QString systemPassword = QStringLiteral("hệ thống");

inline void writePicture(const QString &folder, const QString &name)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QVERIFY(image.save(QDir(folder).filePath(name), "BMP"));
}

// Fills the database with the curriculum below; pictures chuong1.bmp and
// toan.bmp exist in the program folder, muc.bmp and khongco.bmp do not.
inline void fill(TempDatabase &db)
{
    // Hashing is slow on purpose: make each hash once for the whole test run.
    static const QString theoryHash = PasswordStoredForm(theoryPassword);
    static const QString systemHash = PasswordStoredForm(systemPassword);
    const QVariant null;
    db.insert(QStringLiteral("Mon"), {1, theory, QStringLiteral("C:\\Hinh\\toan.bmp"), true,
                                      theoryHash, null, QStringLiteral("Học đại số")});
    db.insert(QStringLiteral("Mon"), {2, practice, null, false, practicePassword, null, null});
    db.insert(QStringLiteral("Mon"), {3, quoted, null, true, null, null, null});

    db.insert(QStringLiteral("Chuong_bai"),
              {1, 1, QStringLiteral("Chương 1"), QStringLiteral("D:\\x\\chuong1.bmp"), QStringLiteral("Đọc kỹ")});
    db.insert(QStringLiteral("Chuong_bai"), {1, 2, QStringLiteral("Chương trùng"), null, null});
    db.insert(QStringLiteral("Chuong_bai"),
              {1, 3, QStringLiteral("Chương trùng"), QStringLiteral("D:\\y\\khongco.bmp"), QStringLiteral("Thứ hai")});
    db.insert(QStringLiteral("Chuong_bai"), {2, 4, QStringLiteral("Bài 1"), null, QString()});
    db.insert(QStringLiteral("Chuong_bai"), {2, 5, QStringLiteral("Bài 'hai'"), null, null});

    db.insert(QStringLiteral("Muc"),
              {1, 1, 1, QStringLiteral("Mục 1.1"), QStringLiteral("C:\\a\\muc.bmp"), QStringLiteral("Mục đích mục")});
    db.insert(QStringLiteral("Muc"), {1, 1, 2, QStringLiteral("Mục 'nháy'"), null, null});
    db.insert(QStringLiteral("Muc"), {1, 3, 3, QStringLiteral("Mục của chương thứ hai"), null, null});

    db.insert(QStringLiteral("Noi_dung"), {1, 1, 1, 1, QStringLiteral("Liều 1")});
    db.insert(QStringLiteral("Noi_dung"), {1, 1, 1, 2, QStringLiteral("Liều 2")});
    db.insert(QStringLiteral("Noi_dung"), {2, 4, 0, 1, QStringLiteral("Liều thực hành")});
    db.insert(QStringLiteral("Noi_dung"), {2, 5, 0, 1, QStringLiteral("Liều 'bài hai'")});

    db.exec(QStringLiteral("UPDATE QLHeThong SET Mat_khau_he_thong = ?"), {systemHash});

    writePicture(db.folder(), QStringLiteral("chuong1.bmp"));
    writePicture(db.folder(), QStringLiteral("toan.bmp"));
}

inline QStringList items(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

inline int rowOf(const QListWidget *list, const QString &text)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text() == text)
            return i;
    return -1;
}

// A mouse click on the item at a row, as the user makes it.
inline void click(QListWidget *list, int row)
{
    const QRect r = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
}

inline void click(QListWidget *list, const QString &text)
{
    const int row = rowOf(list, text);
    QVERIFY2(row >= 0, qPrintable(text));
    click(list, row);
}

inline void doubleClick(QListWidget *list, const QString &text)
{
    const int row = rowOf(list, text);
    QVERIFY2(row >= 0, qPrintable(text));
    // The sequence a real double-click makes: a click, then the double-click.
    const QPoint at = list->visualItemRect(list->item(row)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
}

// The name a screen reader reads for a control.
inline QString accessibleName(QWidget *control)
{
    QAccessibleInterface *node = QAccessible::queryAccessibleInterface(control);
    return node ? node->text(QAccessible::Name) : QString();
}

// The controls of a window that a person can reach but a screen reader cannot
// name (or names with padding blanks), by object name (class name when it has
// none). A combo box must be named by its label, not by its value.
inline QStringList unnamedControls(QWidget *window)
{
    QStringList unnamed;
    for (QWidget *control : window->findChildren<QWidget *>()) {
        if (control->focusPolicy() == Qt::NoFocus || !control->isVisibleTo(window) || !control->isEnabled())
            continue;
        QString name = accessibleName(control);
        if (qobject_cast<QComboBox *>(control) && control->accessibleName().isEmpty()) {
            const auto labels = control->parentWidget()->findChildren<QLabel *>();
            const bool labelled = std::any_of(labels.begin(), labels.end(), [&](QLabel *l) { return l->buddy() == control; });
            if (!labelled)
                name.clear();
        }
        if (name.isEmpty() || name != name.trimmed())
            unnamed << (control->objectName().isEmpty() ? QString::fromLatin1(control->metaObject()->className())
                                                        : control->objectName());
    }
    return unnamed;
}

// The darkest colour a control draws on its background (its caption's ink);
// the left quarter (a box or button mark) does not count.
inline QColor darkestInk(QWidget *control, const QColor &background)
{
    const QImage shot = control->grab().toImage();
    QColor ink = background;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = shot.width() / 4; x < shot.width(); ++x)
            if (qGray(shot.pixel(x, y)) < qGray(ink.rgb()))
                ink = shot.pixelColor(x, y);
    return ink;
}

// Lets closed windows go, as the event loop does between two user actions.
inline void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Answers the password dialog with a typed text, or cancels it.
inline void answerPassword(QWidget *dialog, const QString &typed)
{
    dialog->findChild<QLineEdit *>(QStringLiteral("Text_Password"))->setText(typed);
    dialog->findChild<QPushButton *>(QStringLiteral("Cmd_Ok"))->click();
}

inline void cancelPassword(QWidget *dialog)
{
    dialog->findChild<QPushButton *>(QStringLiteral("Cmd_Exit"))->click();
}

// Drives the password dialog with one typed answer each time it opens.
class PasswordAnswers {
public:
    explicit PasswordAnswers(QStringList answers)
        : m_script([this, answers](QWidget *w) mutable {
              opened << w->objectName();
              if (w->objectName() == QLatin1String("Frm_MatKhau") && !answers.isEmpty())
                  answerPassword(w, answers.takeFirst());
          })
    {
    }
    QStringList opened;

private:
    ModalScript m_script;
};

// The main window over a fresh database: shown, in its start state.
class MainWindow {
public:
    explicit MainWindow(bool withCurriculum = true)
    {
        if (withCurriculum)
            fill(db);
        Database::closeAll();
        w = Windows::get<FrmMain>();
        w->show();
    }
    ~MainWindow()
    {
        Windows::closeAll();
        Database::closeAll();
        AppState = AppStateRecord();
    }

    void authoring() { w->Opt_Soanbai->click(); }
    void study() { w->Opt_HocTap->click(); }

    // Authoring with the subject's password accepted.
    void openSubject(const QString &subject, const QString &password)
    {
        authoring();
        PasswordAnswers answers({password});
        click(w->List_Mon, subject);
        settle();
    }

    TempDatabase db;
    FrmMain *w = nullptr;
};

} // namespace Fixture
