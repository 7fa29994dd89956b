/*
 * Checks the names that assistive programs read for a window's controls. Captions are first tested
 * as plain text, then a small window is laid out by hand and passed to NameControls, and the names
 * are read back through Qt's accessibility interface. A control without a caption takes its name
 * from a nearby label or its tooltip, so the geometry has to be set before that call. Later
 * changes of a caption or label must show without calling it again.
 */
#include "AccessibleNames.h"

#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace {

// Reads the name as a screen reader would get it, not the accessibleName property, so names worked
// out on request count too. The widget must not be null.
QString nameOf(QWidget *w)
{
    return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
}

} // namespace

class TestAccessibleNames : public QObject {
    Q_OBJECT

private slots:
    void accessibleCaption_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("name");
        QTest::newRow("padded") << " Thoát hệ thống " << "Thoát hệ thống";
        QTest::newRow("trailing blank") << "Xoá: Môn-Chương-Mục-Liều " << "Xoá: Môn-Chương-Mục-Liều";
        // Qt normally takes an ampersand as the mark of a shortcut key. Here it must survive, and
        // just the outer blanks go.
        QTest::newRow("an ampersand in a caption is text") << " Truy nhập hệ thống & tạo môn mới "
                                                          << "Truy nhập hệ thống & tạo môn mới";
        QTest::newRow("plain") << "Đồng ý" << "Đồng ý";
    }

    void accessibleCaption()
    {
        QFETCH(QString, caption);
        QFETCH(QString, name);
        QCOMPARE(AccessibleCaption(caption), name);
    }

    void namesAWindowsControls()
    {
        QWidget window;
        window.resize(400, 300);
        auto *nameLabel = new QLabel(QStringLiteral("Tên môn học"), &window);
        // The label ends at y 27 and its field starts at y 28 with the same left edge: the case of
        // a label above its control.
        nameLabel->setGeometry(10, 10, 200, 17);
        auto *name = new QLineEdit(&window);
        name->setGeometry(10, 28, 200, 23);
        auto *listTitle = new QLabel(QStringLiteral("Danh sách mục "), &window);
        listTitle->setGeometry(220, 10, 150, 17);
        auto *list = new QListWidget(&window);
        list->setGeometry(220, 30, 150, 200);
        auto *leftLabel = new QLabel(QStringLiteral("Lớp"), &window);
        // The label ends at x 50 and the field starts at x 60, with their tops 2 pixels apart: the
        // case of a label to the left.
        leftLabel->setGeometry(10, 100, 40, 17);
        auto *klass = new QLineEdit(&window);
        klass->setGeometry(60, 98, 100, 23);
        auto *tipped = new QLineEdit(&window);
        // Placed far below the labels, so the tooltip is what remains to name it, without its
        // outer blanks.
        tipped->setGeometry(10, 260, 100, 23);
        tipped->setToolTip(QStringLiteral(" Số thứ tự "));
        auto *padded = new QCheckBox(QStringLiteral("Hiện/ẩn mục đích "), &window);
        padded->setGeometry(10, 150, 150, 20);
        auto *changing = new QCheckBox(QStringLiteral("Môn lý thuyết"), &window);
        changing->setGeometry(10, 180, 150, 20);
        auto *icon = new QToolButton(&window);
        icon->setGeometry(200, 260, 25, 25);
        icon->setToolTip(QStringLiteral("Mở tệp "));
        auto *named = new QPushButton(QStringLiteral("x"), &window);
        // A name set beforehand must win over the caption x.
        named->setAccessibleName(QStringLiteral("Đóng lại"));

        NameControls(&window);

        QCOMPARE(nameOf(name), QStringLiteral("Tên môn học"));
        QCOMPARE(nameOf(list), QStringLiteral("Danh sách mục"));
        QCOMPARE(nameOf(klass), QStringLiteral("Lớp"));
        QCOMPARE(nameOf(tipped), QStringLiteral("Số thứ tự"));
        QCOMPARE(nameOf(padded), QStringLiteral("Hiện/ẩn mục đích"));
        QCOMPARE(nameOf(icon), QStringLiteral("Mở tệp"));
        QCOMPARE(nameOf(named), QStringLiteral("Đóng lại"));
        // Names that follow their captions and labels.
        changing->setText(QStringLiteral("Môn thực hành"));
        QCOMPARE(nameOf(changing), QStringLiteral("Môn thực hành"));
        // The field's name comes from the label's present text, not from a copy made when
        // NameControls ran.
        nameLabel->setText(QStringLiteral("Tên mục"));
        QCOMPARE(nameOf(name), QStringLiteral("Tên mục"));
    }
};

QTEST_MAIN(TestAccessibleNames)
#include "tst_accessiblenames.moc"
