/*
 * Builds a real main window for each test, drives it with synthetic mouse, tooltip and click
 * events or with direct calls, and compares the resulting widgets with expected values. Positions
 * and sizes are written in twips and pass through the Twips helpers, so the expectations follow
 * the same rounding to pixels as the layout they check. The hierarchy tests treat levels 1 to 4 as
 * subject, chapter, section and frame. Lookups below the subject level depend on the codes in the
 * global AppState, which a test must set after building the window and before the lookup. Where
 * message boxes matter, a MessageScript is created ahead of the window.
 */
#include "MainWindowFixture.h"

#include "ReadableText.h"
#include "Twips.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QToolTip>
#include <functional>

#include <QLabel>
#include <QMouseEvent>
#include <QStatusBar>

using namespace Fixture;

namespace {

// Sends the move straight to the widget and returns once it has been handled, so a caller can
// check visibility on the next line without spinning the event loop. The position is in the
// widget's own pixels. No button is held, which makes it a hover: Qt hands such a move only to
// widgets that have mouse tracking on, so these tests also depend on tracking being enabled.
void moveMouse(QWidget *widget, QPoint pos)
{
    QMouseEvent event(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// The point, in pixels inside a control, that lies nearest to a twip position.
QPoint pixelsAt(int xTwips, int yTwips)
{
    return {Twips::toPixels(xTwips), Twips::toPixels(yTwips)};
}

} // namespace

// Each private slot is one test, and Qt Test calls a slot ending in _data first to supply the rows
// for its namesake. The object has no fields; every test creates its window as a local, so widgets
// changed by one test are gone before the next begins.
class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void startState()
    {
        // Created before the window, so that a message box raised during construction would still
        // be counted by the check for zero below.
        MessageScript script;
        MainWindow main;
        FrmMain *w = main.w;

        QCOMPARE(script.count(), 0);
        QCOMPARE(w->windowTitle(), QStringLiteral("Dạy học chương trình hoá"));
        QVERIFY(w->Opt_HocTap->isChecked());
        QVERIFY(!w->Opt_Soanbai->isChecked());
        QCOMPARE(AppState.AuthoringMode, qint16(0));
        for (QRadioButton *option : {w->Opt_Mon, w->Opt_Chuong, w->Opt_Muc, w->Opt_Lieu}) {
            QVERIFY(!option->isEnabled());
            QVERIFY(!option->isChecked());
        }
        // These act on the hierarchy and start disabled, in contrast to the three in the next
        // loop, which must be usable at once. The object name goes into the message because a
        // failure inside a loop would not otherwise say which button it was.
        for (QToolButton *button : {w->SSC_New, w->SSC_Sua, w->SSC_Delete, w->SSC_MatKhau, w->SSC_XemYC, w->SSC_NhapHS})
            QVERIFY2(!button->isEnabled(), qPrintable(button->objectName()));
        for (QToolButton *button : {w->SSC_KeySystem, w->Diem, w->SSC_Exit})
            QVERIFY(button->isEnabled());
        // isHidden() asks whether the widget itself was hidden, whatever its parents do, whereas
        // !isVisible() would also pass if only the window were not showing.
        QVERIFY(w->SSC_XemYC->isHidden());
        for (QCheckBox *box : {w->Check, w->Check1, w->Check2})
            QVERIFY(box->isChecked());
        QCOMPARE(w->Check->text(), QStringLiteral("Hiện/ẩn các sơ đồ "));
        QCOMPARE(w->Check1->text(), QStringLiteral("Hiện/ẩn biểu tượng môn"));
        QCOMPARE(w->Check2->text(), QStringLiteral("Hiện/ẩn mục đích "));
        QVERIFY(w->List_Mon->isEnabled());
        for (QListWidget *list : {w->List_Chuong, w->List_Muc, w->List_Lieu}) {
            QVERIFY(!list->isEnabled());
            QCOMPARE(list->count(), 0);
        }
        // The comparison covers order as well as content, and later tests rely on it: row 0 is the
        // theory subject and row 2 the quoted one.
        QCOMPARE(items(w->List_Mon), QStringList({theory, practice, quoted}));
        // QString compares null and empty as equal, so an empty status text of either kind passes.
        QCOMPARE(w->statusText(), QString());
        QVERIFY(w->Label6->isHidden());
        QVERIFY(w->Label7->isHidden());
    }

    void layout()
    {
        MainWindow main;
        FrmMain *w = main.w;
        // Left edges of the four lists in twips, indexed by level - 1. With the width of 2205 they
        // leave uneven gaps: 210 + 2205 = 2415, so 135 before 2550, then 105 before 4860 and 135
        // before 7200.
        const int lefts[] = {210, 2550, 4860, 7200};
        for (int level = 1; level <= 4; ++level) {
            QListWidget *list = w->listOf(level);
            QCOMPARE(list->x(), Twips::toPixels(lefts[level - 1]));
            QCOMPARE(list->size(), Twips::size(2205, 3765));
            QCOMPARE(list->palette().color(QPalette::Base), QColor(0x80, 0x80, 0x80));
        }
        for (const char *title : {"Danh sách môn học", "Danh sách Chương (bài)", "Danh sách mục", "Danh sách liều"}) {
            bool found = false;
            // The titles are found by their text among all labels of the window, so moving one to
            // another parent inside it does not break this check.
            for (QLabel *label : w->findChildren<QLabel *>())
                found = found || label->text() == QString::fromUtf8(title);
            QVERIFY2(found, title);
        }
        for (QToolButton *button : {w->SSC_KeySystem, w->SSC_New, w->SSC_Sua, w->SSC_Delete, w->SSC_MatKhau,
                                    w->SSC_NhapHS, w->Diem, w->SSC_Exit}) {
            // Checks the parent as well as the size: captions are placed in the coordinates of the
            // button's parent, so a button moved off the strip would also shift where its caption
            // lands.
            QCOMPARE(button->size(), Twips::size(375, 375));
            QVERIFY(!button->icon().isNull());
            QCOMPARE(button->parentWidget(), w->Picture1);
        }
        QCOMPARE(w->Picture1->height(), Twips::toPixels(1305));
        QCOMPARE(w->Opt_Soanbai->text(), QStringLiteral("Soạn bài"));
        QCOMPARE(w->Opt_HocTap->text(), QStringLiteral("Học tập"));
        QCOMPARE(w->Opt_Chuong->text(), QStringLiteral("Chương hoặc bài"));
        // QRect::bottom() is y + height - 1, so a bar touching the lower edge of the window
        // reports height() - 1 and not height().
        QVERIFY(w->StatusBar1->geometry().bottom() == w->height() - 1);
    }

    // A large window gives its extra room to the four lists, in equal shares:
    // they keep their designed gaps, their titles stand above them, and the
    // status bar stays at the bottom.
    void aLargeWindowGivesTheRoomToTheLists()
    {
        MainWindow main;
        FrmMain *w = main.w;
        w->resize(1280, 1024);
        // Confirms that the resize took effect in full; if a size limit had cut it down, the
        // checks on shares and edges below would be measuring some other window.
        QCOMPARE(w->size(), QSize(1280, 1024));
        int listsWidth = 0;
        for (int level = 1; level <= 4; ++level) {
            QListWidget *list = w->listOf(level);
            listsWidth += list->width();
            // Widths are whole pixels, so four equal shares of the room may differ by one pixel
            // where the division leaves a remainder. Heights are not divided between the lists and
            // must match exactly.
            QVERIFY(qAbs(list->width() - w->List_Mon->width()) <= 1);
            QCOMPARE(list->height(), w->List_Mon->height());
            QCOMPARE(list->y(), Twips::toPixels(2160));
            if (level > 1) {
                // QRect::right() is the last pixel inside the list, so one is added to get the
                // first free pixel; without it each gap would come out one pixel too wide.
                const int gap = list->x() - (w->listOf(level - 1)->geometry().right() + 1);
                // Each entry is a list's design left minus the design right edge of the list
                // before it. For level 2, index 1 gives 2550 - 2415 = 135 twips. Entry 0 is only a
                // filler, as the first list has no left neighbour.
                const int designGap = Twips::toPixels(QList<int>{0, 2550 - 2415, 4860 - 4755, 7200 - 7065}[level - 1]);
                QVERIFY(qAbs(gap - designGap) <= 1);
            }
            QLabel *title = nullptr;
            // Finds the title through its buddy link and not its text, so this also checks that
            // each list has a label tied to it. Qt uses the same link to name the list for
            // assistive tools.
            for (QLabel *label : w->findChildren<QLabel *>())
                if (label->buddy() == list)
                    title = label;
            QVERIFY(title);
            QCOMPARE(title->x(), list->x());
            QCOMPARE(title->width(), list->width());
            QVERIFY(title->geometry().bottom() < list->y());
        }
        // Matching widths alone would also pass if the lists had not grown, so their sum must
        // exceed 0.6 of the window: more than 768 of the 1280 pixels.
        QVERIFY2(listsWidth > 0.6 * w->width(), qPrintable(QString::number(listsWidth)));
        QVERIFY(w->List_Lieu->geometry().right() < w->width());
        QCOMPARE(w->StatusBar1->geometry().bottom(), w->height() - 1);
        QCOMPARE(w->StatusBar1->width(), w->width());
        QVERIFY(w->List_Mon->geometry().bottom() < w->StatusBar1->y());
        // The height must grow by over 400 pixels beyond the design height of 3765 twips, so the
        // vertical room cannot just be left blank below the lists.
        QVERIFY(w->List_Mon->height() > Twips::toPixels(3765) + 400);
        QCOMPARE(w->Picture1->width(), w->width());
        QCOMPARE(w->Check2->pos(), Twips::point(3000, 1440));

        // Back at the design size, the design places hold again.
        w->resize(Twips::size(9600, 7200));
        // Exact equality, with no tolerance: growing and shrinking must not leave rounding drift
        // behind. A layout that scaled from the current geometry instead of the design values
        // could fail here.
        for (int level = 1; level <= 4; ++level)
            QCOMPARE(w->listOf(level)->geometry(), Twips::rect(QList<int>{210, 2550, 4860, 7200}[level - 1], 2160, 2205, 3765));
    }

    void aLongNameShowsWholeInAToolTip()
    {
        MainWindow main;
        FrmMain *w = main.w;
        const QString longName = QStringLiteral("Tin học cơ sở cho các lớp học buổi tối và cuối tuần");
        w->List_Mon->addItem(longName);
        // Sends the help event that Qt would send after a hover delay, so the test need not wait.
        // It goes to the viewport, because that is the widget holding the items and
        // visualItemRect() gives its coordinates. The result is an empty string when no tooltip is
        // showing.
        const auto toolTipAt = [&](int row) {
            const QPoint at(30, w->List_Mon->visualItemRect(w->List_Mon->item(row)).center().y());
            QHelpEvent help(QEvent::ToolTip, at, w->List_Mon->viewport()->mapToGlobal(at));
            QApplication::sendEvent(w->List_Mon->viewport(), &help);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        // Row 0 is a name that fits, so it must give no tooltip. It is asked first because
        // QToolTip is shared by the whole application, and a tip left from the long name could
        // still be visible. The long name is row 3, after the three subjects already in the list.
        QCOMPARE(toolTipAt(0), QString());
        QCOMPARE(toolTipAt(3), longName);
        QToolTip::hideText();
    }

    void captionsStayInsideTheWindow()
    {
        MainWindow main;
        FrmMain *w = main.w;
        const QString longName = QStringLiteral("Một liều có cái tên rất dài, dài hơn cả danh sách của nó nhiều lần");
        // This list starts disabled and empty, so the test enables it and selects an item by hand.
        // The caption shows the selected item, so hovering alone would not bring it up. It is the
        // rightmost of the lists, where a long caption is most likely to run past the edge.
        w->List_Lieu->setEnabled(true);
        w->List_Lieu->addItem(longName);
        w->List_Lieu->setCurrentRow(0);
        const QPoint over(30, w->List_Lieu->visualItemRect(w->List_Lieu->item(0)).center().y());
        moveMouse(w->List_Lieu->viewport(), over);
        QVERIFY(w->Label6->isVisible());
        QCOMPARE(w->Label6->text(), longName);
        // Both edges are checked, since pulling a wide caption left to save its right edge could
        // push its start below zero.
        QVERIFY(w->Label6->x() >= 0);
        QVERIFY(w->Label6->geometry().right() < w->width());
    }

    // Screen readers and every client of the desktop's accessibility bus find
    // each tool strip button by its caption without the padding blanks.
    void toolStripButtonsHaveAccessibleNames_data()
    {
        // Each row pairs an object name with the name expected in the accessibility tree. The
        // names match the texts in buttonCaptions_data once leading and trailing blanks are
        // removed: " Thoát hệ thống " becomes "Thoát hệ thống".
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("name");
        QTest::newRow("SSC_KeySystem") << "SSC_KeySystem" << "Truy nhập hệ thống & tạo môn mới";
        QTest::newRow("SSC_New") << "SSC_New" << "Tạo mới: Môn-Chương-Mục-Liều";
        QTest::newRow("SSC_Sua") << "SSC_Sua" << "Sửa: Môn-Chương-Mục-Liều";
        QTest::newRow("SSC_Delete") << "SSC_Delete" << "Xoá: Môn-Chương-Mục-Liều";
        QTest::newRow("SSC_MatKhau") << "SSC_MatKhau" << "Thiết lập mật khẩu môn - Hệ thống";
        QTest::newRow("SSC_NhapHS") << "SSC_NhapHS" << "Nhập học sinh";
        QTest::newRow("Diem") << "Diem" << "Bảng điểm - In bảng điểm";
        QTest::newRow("SSC_Exit") << "SSC_Exit" << "Thoát hệ thống";
    }

    void toolStripButtonsHaveAccessibleNames()
    {
        QFETCH(QString, button);
        QFETCH(QString, name);
        MainWindow main;
        QList<QAccessibleInterface *> found;
        // Walks the tree from the window down, collecting buttons with the wanted name. It is a
        // std::function because the lambda calls itself, which a variable declared auto could not
        // do here. A child may come back null and is skipped, and the walk goes on below a match
        // so that a duplicate deeper down is found too.
        std::function<void(QAccessibleInterface *)> walk = [&](QAccessibleInterface *node) {
            for (int i = 0; i < node->childCount(); ++i) {
                QAccessibleInterface *child = node->child(i);
                if (!child)
                    continue;
                if (child->role() == QAccessible::Button && child->text(QAccessible::Name) == name)
                    found << child;
                walk(child);
            }
        };
        walk(QAccessible::queryAccessibleInterface(main.w));
        // Exactly one match is required, so two buttons sharing a name fail as surely as none.
        // QCOMPARE leaves the test on failure, so first() is never called on an empty list.
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first()->object()->objectName(), button);
    }

    // Every control a person can reach has a name, and the lists are named by their titles.
    void everyControlHasAName()
    {
        MainWindow main;
        QCOMPARE(unnamedControls(main.w), QStringList());
        QCOMPARE(accessibleName(main.w->List_Chuong), QStringLiteral("Danh sách Chương (bài)"));
        // The visible text of this box ends in a blank, as startState checks, while its accessible
        // name must not.
        QCOMPARE(accessibleName(main.w->Check2), QStringLiteral("Hiện/ẩn mục đích"));
    }

    // Disabled options and captions can still be read on the grey strip.
    void disabledTextIsReadable()
    {
        MainWindow main;
        const QColor grey = main.w->palette().color(QPalette::Window);
        // Pins the background first, because every ratio up to the list check is measured against
        // it.
        QCOMPARE(grey, QColor(0xC0, 0xC0, 0xC0));
        QVERIFY(!main.w->Opt_Mon->isEnabled());
        for (QWidget *control : {static_cast<QWidget *>(main.w->Opt_Mon), static_cast<QWidget *>(main.w->Opt_Lieu)}) {
            const QPalette pal = control->palette();
            // Both text roles must pass, because which of them paints the text is up to the widget
            // and the style.
            QVERIFY(ContrastRatio(pal.color(QPalette::Disabled, QPalette::WindowText), grey) >= 4.5);
            QVERIFY(ContrastRatio(pal.color(QPalette::Disabled, QPalette::ButtonText), grey) >= 4.5);
        }
        // A palette states which colours are on offer, not what the style really draws, so two of
        // the options are also measured by their darkest ink against the grey.
        for (QWidget *control : {static_cast<QWidget *>(main.w->Opt_Mon), static_cast<QWidget *>(main.w->Opt_Chuong)}) {
            const QColor ink = darkestInk(control, grey);
            QVERIFY2(ContrastRatio(ink, grey) >= 4.5, qPrintable(ink.name()));
        }
        const QPalette list = main.w->List_Mon->palette();
        QVERIFY(ContrastRatio(list.color(QPalette::Text), list.color(QPalette::Base)) >= 4.5);
    }

    void closingByTheFrameIsRefused()
    {
        MainWindow main;
        // close() sends the same close event as the window frame does and returns false when the
        // window ignores it. Visibility is checked separately, as the window must also stay on
        // screen.
        QVERIFY(!main.w->close());
        QVERIFY(main.w->isVisible());
    }

    void emptyTablesShowTheirPlaceholders()
    {
        MessageScript script;
        // With false the tables hold no rows. The subject list has its placeholder straight after
        // construction, while levels 2 to 4 are filled below by explicit calls.
        MainWindow main(false);
        QCOMPARE(items(main.w->List_Mon), QStringList({"Chưa có môn học nào"}));
        // Parent codes are set so that the lower levels have something to look under; an empty
        // result must then give the placeholder and no message box.
        AppState.Ma_mon = 1;
        AppState.Ma_chuong_bai = 1;
        for (int level = 2; level <= 4; ++level)
            main.w->FillHierarchyList(level);
        QCOMPARE(items(main.w->List_Chuong), QStringList({"Chưa có chương nào"}));
        QCOMPARE(items(main.w->List_Muc), QStringList({"Chưa có mục nào"}));
        QCOMPARE(items(main.w->List_Lieu), QStringList({"Chưa có liều nào"}));
        QCOMPARE(script.count(), 0);
    }

    void addListItemReplacesOnlyThePlaceholder()
    {
        MainWindow main(false);
        main.w->AddListItem(1, QStringLiteral("Môn mới"));
        QCOMPARE(items(main.w->List_Mon), QStringList({"Môn mới"}));
        // This text is the placeholder of level 2, not of level 1. In the subject list it counts
        // as an ordinary name, so it is added after "Môn mới" and replaces nothing.
        main.w->AddListItem(1, QStringLiteral("Chưa có chương nào"));
        QCOMPARE(items(main.w->List_Mon), QStringList({"Môn mới", "Chưa có chương nào"}));
        main.w->AddListItem(2, QStringLiteral("Chương mới"));
        QCOMPARE(items(main.w->List_Chuong), QStringList({"Chương mới"}));
    }

    void clearHierarchyList()
    {
        MainWindow main;
        // 0 and 5 lie just outside the levels 1 to 4. They must be ignored, which the three
        // subjects still in the list show; level 1 then empties the list completely.
        main.w->ClearHierarchyList(0);
        main.w->ClearHierarchyList(5);
        QCOMPARE(main.w->List_Mon->count(), 3);
        main.w->ClearHierarchyList(1);
        QCOMPARE(main.w->List_Mon->count(), 0);
    }

    void missingTableShowsTheErrorBox()
    {
        MessageScript script;
        MainWindow main;
        // Removing the table makes the query itself fail, which is different from finding no row:
        // an unknown name returns null silently in the lookups test, while this must return an
        // invalid QVariant and also show one box.
        main.db.exec(QStringLiteral("DROP TABLE Chuong_bai"));
        AppState.Ma_mon = 1;
        QCOMPARE(main.w->ChapterField(QStringLiteral("Chương 1"), 1), QVariant());
        QCOMPARE(script.count(), 1);
        QCOMPARE(script.last().title, QStringLiteral("Thông báo lỗi"));
        // Two line breaks mean that the message has three lines.
        QCOMPARE(script.last().text.count(QLatin1Char('\n')), 2);
    }

    void lookups_data()
    {
        // The meaning of kind depends on the level. Kind 1 is the code at all four, but kind 2 is
        // the theory flag for a subject, the diagram for a chapter or section and the name for a
        // frame. The subject rows also use 0 for the diagram, 3 for the password, 5 for the icon
        // and 6 for the purpose.
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVariant>("value");
        // Stands for both a missing row and a Null that must stay Null, such as a diagram or
        // password. An icon or purpose that is Null is expected as QVariant(QString()) instead,
        // which holds a string and so is not null in Qt 6.
        const QVariant null;
        QTest::newRow("subject code") << 1 << theory << 1 << QVariant(1);
        QTest::newRow("subject diagram") << 1 << theory << 0 << QVariant(QStringLiteral("C:\\Hinh\\toan.bmp"));
        QTest::newRow("subject diagram Null stays Null") << 1 << practice << 0 << null;
        QTest::newRow("theory subject") << 1 << theory << 2 << QVariant(true);
        QTest::newRow("practice subject") << 1 << practice << 2 << QVariant(false);
        QTest::newRow("legacy password") << 1 << practice << 3 << QVariant(QStringLiteral("td"));
        QTest::newRow("no password") << 1 << quoted << 3 << null;
        QTest::newRow("icon Null reads empty") << 1 << practice << 5 << QVariant(QString());
        QTest::newRow("purpose") << 1 << theory << 6 << QVariant(QStringLiteral("Học đại số"));
        QTest::newRow("purpose Null reads empty") << 1 << quoted << 6 << QVariant(QString());
        QTest::newRow("apostrophe in a subject name") << 1 << quoted << 1 << QVariant(3);
        QTest::newRow("unknown subject") << 1 << QStringLiteral("Không có") << 1 << null;
        QTest::newRow("name matched whole") << 1 << QStringLiteral("Toán") << 1 << null;
        QTest::newRow("chapter code") << 2 << QStringLiteral("Chương 1") << 1 << QVariant(1);
        // Two chapters under subject 1 may share a name; the lookup must then settle on code 2,
        // the first of them.
        QTest::newRow("siblings with one name: the first") << 2 << QStringLiteral("Chương trùng") << 1 << QVariant(2);
        QTest::newRow("chapter diagram") << 2 << QStringLiteral("Chương 1") << 2
                                         << QVariant(QStringLiteral("D:\\x\\chuong1.bmp"));
        QTest::newRow("chapter purpose") << 2 << QStringLiteral("Chương 1") << 3 << QVariant(QStringLiteral("Đọc kỹ"));
        // "Bài 1" belongs to another subject, and the test fixes the subject code at 1, so the
        // name must not be found. The section row further down checks the same limit for chapters.
        QTest::newRow("chapter of another subject") << 2 << QStringLiteral("Bài 1") << 1 << null;
        QTest::newRow("section code") << 3 << QStringLiteral("Mục 'nháy'") << 1 << QVariant(2);
        QTest::newRow("section diagram") << 3 << QStringLiteral("Mục 1.1") << 2
                                         << QVariant(QStringLiteral("C:\\a\\muc.bmp"));
        QTest::newRow("section of another chapter") << 3 << QStringLiteral("Mục của chương thứ hai") << 1 << null;
        QTest::newRow("frame code") << 4 << QStringLiteral("Liều 2") << 1 << QVariant(2);
        QTest::newRow("frame name") << 4 << QStringLiteral("Liều 2") << 2 << QVariant(QStringLiteral("Liều 2"));
    }

    void lookups()
    {
        QFETCH(int, level);
        QFETCH(QString, name);
        QFETCH(int, kind);
        QFETCH(QVariant, value);
        MessageScript script;
        MainWindow main;
        // The codes limit the search to subject 1, chapter 1 and section 1. They are set for every
        // row, though a subject lookup is by name alone.
        AppState.Ma_mon = 1;
        AppState.Ma_chuong_bai = 1;
        AppState.Ma_muc = 1;
        QVariant got;
        switch (level) {
        case 1:
            got = main.w->SubjectField(name, kind);
            break;
        case 2:
            got = main.w->ChapterField(name, kind);
            break;
        case 3:
            got = main.w->SectionField(name, kind);
            break;
        case 4:
            got = main.w->FrameField(name, kind);
            break;
        }
        // Holds for the rows with unknown names as well: finding nothing is a normal result, not
        // an error to report.
        QCOMPARE(script.count(), 0);
        // Null is compared first, because toString() turns both a null and an empty value into an
        // empty string and would hide the difference the rows are there to check.
        QCOMPARE(got.isNull(), value.isNull());
        // A database may return a flag as a number, and 1 would read "1" against "true" as text,
        // so flags are compared as booleans. Other values are compared as text, which lets integer
        // types of different widths match.
        if (value.typeId() == QMetaType::Bool)
            QCOMPARE(got.toBool(), value.toBool());
        else if (!value.isNull())
            QCOMPARE(got.toString(), value.toString());
        // A lookup must not leave these recordsets open, whether or not it found a row.
        QVERIFY(!main.w->Data_MaMon.isOpen() && !main.w->Data_Chuong.isOpen());
    }

    void buttonCaptions_data()
    {
        // dx and dy are twips from the button's top left corner to the caption's. Most captions
        // hang 400 below their button, some shifted left by a negative dx; the one for SSC_Exit
        // stands 400 to the right at the same height. The padding blanks are part of the expected
        // text.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("dy");
        QTest::newRow("SSC_KeySystem") << "SSC_KeySystem" << " Truy nhập hệ thống & tạo môn mới " << -70 << 400;
        QTest::newRow("SSC_New") << "SSC_New" << "Tạo mới: Môn-Chương-Mục-Liều " << 375 << 400;
        QTest::newRow("SSC_Sua") << "SSC_Sua" << "Sửa: Môn-Chương-Mục-Liều " << 375 << 400;
        QTest::newRow("SSC_Delete") << "SSC_Delete" << "Xoá: Môn-Chương-Mục-Liều " << -300 << 400;
        QTest::newRow("SSC_MatKhau") << "SSC_MatKhau" << "Thiết lập mật khẩu môn - Hệ thống" << -1400 << 400;
        QTest::newRow("SSC_NhapHS") << "SSC_NhapHS" << "Nhập học sinh " << -375 << 400;
        QTest::newRow("Diem") << "Diem" << "Bảng điểm - In bảng điểm " << -1475 << 400;
        QTest::newRow("SSC_Exit") << "SSC_Exit" << " Thoát hệ thống " << 400 << 0;
    }

    void buttonCaptions()
    {
        QFETCH(QString, button);
        QFETCH(QString, caption);
        QFETCH(int, dx);
        QFETCH(int, dy);
        MessageScript script;
        MainWindow main;
        auto *b = main.w->findChild<QToolButton *>(button);
        QVERIFY(b);
        b->setEnabled(true); // as a password enables it
        // 180 twips is close to the middle of a 375 twip button, well inside the area that shows a
        // caption.
        moveMouse(b, pixelsAt(180, 180));
        QLabel *label = main.w->Label7;
        QVERIFY(label->isVisible());
        QCOMPARE(label->text(), caption);
        // Caption and button must share a parent, otherwise their x and y would have different
        // origins and the comparisons below would mean nothing.
        QCOMPARE(label->parentWidget(), b->parentWidget());
        // The button's design place, recovered from its pixels, within rounding;
        // a caption that would run off the window's edge stands inside it.
        const int left = Twips::fromPixels(b->x());
        const int top = Twips::fromPixels(b->y());
        // The furthest left edge at which the whole caption still fits in its parent. The expected
        // place is the smaller of this and left + dx, so only a caption that would overrun is
        // moved.
        const int rightmost = Twips::fromPixels(label->parentWidget()->width() - label->width());
        QVERIFY(qAbs(Twips::fromPixels(label->x()) - std::min(left + dx, rightmost)) <= 15);
        QVERIFY(label->geometry().right() < main.w->width());
        QVERIFY(qAbs(Twips::fromPixels(label->y()) - (top + dy)) <= 15);
        QCOMPARE(label->height(), Twips::toPixels(255));
        // The width follows the text, so a long caption is not cut off, while the height is fixed.
        QCOMPARE(label->width(), label->sizeHint().width());

        // Moving over the strip itself, and any click of a button, hide it.
        moveMouse(main.w->Picture1, QPoint(2, 2));
        QVERIFY(label->isHidden());
        moveMouse(b, pixelsAt(180, 180));
        QVERIFY(label->isVisible());
        // Diem is enabled from the start, and click() does nothing on a disabled button. For most
        // rows it is not the button under the mouse, so the caption must go whichever button is
        // clicked.
        main.w->Diem->click();
        QVERIFY(label->isHidden());
    }

    void buttonCaptionBounds_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<bool>("shown");
        // Mouse positions in pixels; what counts is the position in twips.
        for (int px : {1, 2, 3, 4, 5, 20, 21, 22, 23, 24}) {
            const int t = Twips::fromPixels(px);
            // Both bounds are strict, and the other coordinate stays at 180 so that one axis is
            // tested at a time. At 15 twips to the pixel, 3 pixels are 45 and show nothing, 4 are
            // 60 and do; 21 are 315 and show, 22 are 330 and do not. Working from t keeps the rows
            // right at other resolutions.
            const bool inside = 50 < t && t < 325;
            QTest::addRow("x %d twips", t) << px << Twips::toPixels(180) << inside;
            QTest::addRow("y %d twips", t) << Twips::toPixels(180) << px << inside;
        }
    }

    void buttonCaptionBounds()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(bool, shown);
        MainWindow main;
        main.w->SSC_New->setEnabled(true);
        // Shows the caption first, so that a row expecting none proves that the move hid it and
        // not merely that it never appeared.
        moveMouse(main.w->SSC_New, pixelsAt(180, 180));
        QVERIFY(main.w->Label7->isVisible());
        moveMouse(main.w->SSC_New, QPoint(x, y));
        QCOMPARE(main.w->Label7->isVisible(), shown);
    }

    void aDisabledButtonShowsNoCaption()
    {
        MainWindow main;
        QVERIFY(!main.w->SSC_New->isEnabled());
        moveMouse(main.w->SSC_New, pixelsAt(180, 180));
        QVERIFY(main.w->Label7->isHidden());
        // Nor does one shown before stay over it.
        moveMouse(main.w->Diem, pixelsAt(180, 180));
        QVERIFY(main.w->Label7->isVisible());
        // SSC_Delete is disabled too. A disabled widget does not handle mouse moves itself, so
        // hiding the caption cannot be left to the button's own mouse handling.
        moveMouse(main.w->SSC_Delete, pixelsAt(180, 180));
        QVERIFY(main.w->Label7->isHidden());
    }

    void listCaptionShowsTheSelectedItemBelowTheList()
    {
        MainWindow main;
        QListWidget *list = main.w->List_Mon;
        // Nothing is selected yet, so there is no text to show even though the mouse is well
        // inside the list.
        moveMouse(list->viewport(), QPoint(30, 30));
        QVERIFY(main.w->Label6->isHidden());

        // Selects row 2 but hovers over row 0: the caption must name the selected item, not the
        // one under the mouse.
        list->setCurrentRow(2);
        const QPoint overFirst = list->visualItemRect(list->item(0)).center();
        moveMouse(list->viewport(), overFirst);
        QLabel *label = main.w->Label6;
        QVERIFY(label->isVisible());
        QCOMPARE(label->text(), quoted);
        // The caption lines up with the left of the list and starts 50 twips below its bottom:
        // 2160 + 3765 + 50 = 5975.
        QCOMPARE(label->pos(), Twips::point(210, 2160 + 3765 + 50));

        // Near the list's edge the caption goes again.
        moveMouse(list->viewport(), QPoint(1, overFirst.y()));
        QVERIFY(label->isHidden());

        // Moving over the window's background hides both captions.
        moveMouse(list->viewport(), overFirst);
        moveMouse(main.w->Diem, pixelsAt(180, 180));
        QVERIFY(label->isVisible() && main.w->Label7->isVisible());
        // A point 5 pixels below the strip and 2 from the right edge, above the lists at 2160
        // twips, so it falls on bare background.
        moveMouse(main.w, QPoint(main.w->width() - 2, Twips::toPixels(1305) + 5));
        QVERIFY(label->isHidden() && main.w->Label7->isHidden());
    }

    void listCaptionBounds_data()
    {
        // Positions are relative to the whole list, 2205 by 3765 twips. The pairs close in on the
        // limits: on the right the caption still shows at 1935 but not at 1980, at the bottom at
        // 3690 but not at 3720. The margin is thus wider on the right than at the bottom.
        QTest::addColumn<int>("xTwips");
        QTest::addColumn<int>("yTwips");
        QTest::addColumn<bool>("shown");
        QTest::newRow("inside") << 1000 << 1000 << true;
        QTest::newRow("near the left") << 30 << 1000 << false;
        QTest::newRow("near the right") << 1980 << 1000 << false;
        QTest::newRow("right bound inside") << 1935 << 1000 << true;
        QTest::newRow("near the bottom") << 1000 << 3720 << false;
        QTest::newRow("bottom bound inside") << 1000 << 3690 << true;
    }

    void listCaptionBounds()
    {
        QFETCH(int, xTwips);
        QFETCH(int, yTwips);
        QFETCH(bool, shown);
        MainWindow main;
        QListWidget *list = main.w->List_Mon;
        // A selection is needed, or the caption would stay hidden in every row and the inside
        // cases would fail.
        list->setCurrentRow(0);
        // The list's own coordinates; its viewport sits inside its frame.
        const QPoint inList = pixelsAt(xTwips, yTwips);
        // The event goes to the viewport, whose origin is offset by the frame, so the point is
        // converted first. Without this the rows near a limit would be tested a little off their
        // stated place.
        moveMouse(list->viewport(), list->viewport()->mapFrom(list, inList));
        QCOMPARE(main.w->Label6->isVisible(), shown);
    }
};

// Supplies a main() with a QApplication, which widgets need. The .moc include after it is required
// because a Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
