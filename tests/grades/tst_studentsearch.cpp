/*
 * Exercises the student search opened from the student register: by whole name, by code, by any
 * part of a name, and what choosing or leaving does to the register. Each test fills a temporary
 * database, opens the register and hands its steps to search(), which runs them on the search
 * window while the click that opened it is still waiting. The steps close the window themselves,
 * and the tests then look at the register, at AppState or at values copied out of the steps.
 */
#include "RegistryFixture.h"

#include "../browser/MainWindowFixture.h"

#include "Frm_TimHS.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QRadioButton>
#include <QTableView>

using namespace Registry;

namespace {

// The rows the search listed: "serial code name", empty rows left out.
QStringList listed(const Frm_TimHS *s)
{
    // Columns 0, 1 and 2 hold serial, code and name. The grid keeps spare rows below the matches,
    // so a row counts only when it has a code.
    const QAbstractItemModel *m = s->Grid1->model();
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r) {
        const QString code = m->index(r, 1).data().toString();
        if (!code.isEmpty())
            out << QStringLiteral("%1 %2 %3").arg(m->index(r, 0).data().toString(), code, m->index(r, 2).data().toString());
    }
    return out;
}

// Opens the search from the register and lets the test act on it.
void search(FrmNhap_HS *w, const std::function<void(Frm_TimHS *)> &steps)
{
    // The script must stand before the click, because the click opens the search and comes back
    // only once it is closed.
    ModalScript script([&](QWidget *window) {
        auto *s = qobject_cast<Frm_TimHS *>(window);
        // A failure here leaves the lambda only: it is recorded, the steps are skipped, and the
        // calling test goes on.
        QVERIFY(s);
        steps(s);
    });
    w->Cmd8_Nhap_HS->click();
}

// The option is clicked rather than set, so that its click handler runs as it does for a user, and
// it comes before the search it governs.
void find(Frm_TimHS *s, QRadioButton *option, const QString &text)
{
    option->click();
    s->Text1->setText(text);
    s->Command1->click();
}

// Only code and name vary; the other columns get the same values for everyone. Codes need not be
// unique: matches() adds 25 twice.
void addNamed(TempDatabase &db, int code, const QString &name)
{
    db.insert(QStringLiteral("Hoc_sinh"), {code, name, QStringLiteral("10A2"), QVariant(), 0, 2025});
}

} // namespace

class TestStudentSearch : public QObject {
    Q_OBJECT

private slots:
    void matches_data()
    {
        QTest::addColumn<int>("option"); // 1 by name, 2 by code, 3 any part
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("rows");
        // The serial counts the matches and is not the place in the table: student 26 is listed as
        // 1 further down.
        QTest::newRow("by name: the whole name, any case")
            << 1 << "Nguyễn Văn An" << QStringList{"1 21 Nguyễn Văn An", "2 22 nguyễn văn an"};
        // The tone mark may stand on either vowel (Thúy or Thuý), and blanks at the ends do not
        // count on either side. The listed name still shows its stored trailing blank.
        QTest::newRow("by name: every spelling of a name")
            << 1 << "trần thuý hoà " << QStringList{"1 26 Trần Thúy Hòa ", "2 27 Trần Thuý Hoà"};
        // Two blanks between the words count as one.
        QTest::newRow("any part: every spelling of a name")
            << 3 << " THÚY  HÒA" << QStringList{"1 26 Trần Thúy Hòa ", "2 27 Trần Thuý Hoà"};
        QTest::newRow("by name: a part finds nothing") << 1 << "Văn An" << QStringList{};
        QTest::newRow("by name: an apostrophe as written") << 1 << "Lê Thị D'Ly" << QStringList{"1 23 Lê Thị D'Ly"};
        QTest::newRow("by code") << 2 << "22" << QStringList{"1 22 nguyễn văn an"};
        QTest::newRow("by code: no number finds nothing") << 2 << "abc" << QStringList{};
        QTest::newRow("by code: two students share a code")
            << 2 << "25" << QStringList{"1 25 Ổn Thị Trùng", "2 25 Lê Trùng"};
        QTest::newRow("any part: no tone marks, any case")
            << 3 << "nguyen van an" << QStringList{"1 21 Nguyễn Văn An", "2 22 nguyễn văn an"};
        // Đ is folded to d and matched inside names, so both the D of D'Ly and the Đ of Đức count.
        // No other name added in matches() has either letter.
        QTest::newRow("any part: Đ finds d") << 3 << "Đ" << QStringList{"1 23 Lê Thị D'Ly", "2 24 Hoàng Đức"};
        QTest::newRow("any part: a capital with a tone mark") << 3 << "on thi" << QStringList{"1 25 Ổn Thị Trùng"};
        QTest::newRow("any part: an apostrophe") << 3 << "d'ly" << QStringList{"1 23 Lê Thị D'Ly"};
    }
    void matches()
    {
        QFETCH(int, option);
        QFETCH(QString, typed);
        QFETCH(QStringList, rows);
        MessageScript messages;
        Window r;
        addNamed(r.db, 21, QStringLiteral("Nguyễn Văn An"));
        addNamed(r.db, 22, QStringLiteral("nguyễn văn an"));
        addNamed(r.db, 23, QStringLiteral("Lê Thị D'Ly"));
        addNamed(r.db, 24, QStringLiteral("Hoàng Đức"));
        addNamed(r.db, 25, QStringLiteral("Ổn Thị Trùng"));
        addNamed(r.db, 25, QStringLiteral("Lê Trùng"));
        // An older file keeps the blank that Telex typed after the name.
        addNamed(r.db, 26, QStringLiteral("Trần Thúy Hòa "));
        addNamed(r.db, 27, QStringLiteral("Trần Thuý Hoà"));
        FrmNhap_HS *w = r.open();
        QStringList got;
        search(w, [&](Frm_TimHS *s) {
            find(s, option == 1 ? s->Option1 : option == 2 ? s->Option2 : s->Option3, typed);
            // The rows are copied here and compared after the window is gone: a failing QCOMPARE
            // inside the steps would return before Command3 closes the window.
            got = listed(s);
            s->Command3->click();
        });
        QCOMPARE(got, rows);
        // Finding nobody is said; letters for a code name the box.
        QCOMPARE(messages.count(), rows.isEmpty() ? 1 : 0);
        // Only the first line of the message is compared. "abc" is the one row where the typed
        // code is no number, so it gets the message about the box instead of the one about no
        // match.
        if (rows.isEmpty())
            QCOMPARE(messages.last().text.section(QLatin1Char('\n'), 0, 0),
                     typed == QLatin1String("abc") ? QStringLiteral("Ô \"Mã học sinh\" cần một số")
                                                   : QStringLiteral("Không tìm thấy học sinh nào như vậy."));
    }

    void designAndPrompts()
    {
        Window r(1);
        FrmNhap_HS *w = r.open();
        search(w, [&](Frm_TimHS *s) {
            QCOMPARE(s->windowTitle(), QStringLiteral("Tìm kiếm học sinh"));
            QVERIFY(s->Option1->isChecked());
            QCOMPARE(s->Label1->text(), QStringLiteral("Hãy nhập vào tên cần tìm"));
            s->Option2->click();
            QCOMPARE(s->Label1->text(), QStringLiteral("Hãy nhập vào mã cần tìm"));
            s->Option3->click();
            QCOMPARE(s->Label1->text(), QStringLiteral("Hãy nhập vào một phần của tên cần tìm"));
            // Going back to the first option shows that its prompt is set by the click too, not
            // just when the window opens.
            s->Option1->click();
            QCOMPARE(s->Label1->text(), QStringLiteral("Hãy nhập vào tên cần tìm"));
            const QAbstractItemModel *m = s->Grid1->model();
            // An unused grid has 99 rows; a longer result makes it grow, as the test with 150
            // students shows.
            QCOMPARE(m->rowCount(), 99);
            QCOMPARE(m->columnCount(), 3);
            QStringList headings;
            for (int c = 0; c < 3; ++c)
                headings << m->headerData(c, Qt::Horizontal).toString();
            QCOMPARE(headings, QStringList({"STT", "Mã HS", "Tên học sinh"}));
            QCOMPARE(Fixture::unnamedControls(s), QStringList{});
            s->Command3->click();
        });
    }

    void everyMatchIsListedAndASecondSearchStartsAfresh()
    {
        Window r;
        // 150 matches are more than the 99 rows the grid starts with. Student i has code 100 + i
        // and serial i + 1, so the last row reads "150 249 Trần Văn Số 149".
        for (int i = 0; i < 150; ++i)
            addNamed(r.db, 100 + i, QStringLiteral("Trần Văn Số %1").arg(i));
        addNamed(r.db, 999, QStringLiteral("Lê Khác"));
        FrmNhap_HS *w = r.open();
        search(w, [&](Frm_TimHS *s) {
            find(s, s->Option3, QStringLiteral("tran van"));
            const QStringList rows = listed(s);
            QCOMPARE(rows.size(), 150);
            QCOMPARE(rows.first(), QStringLiteral("1 100 Trần Văn Số 0"));
            QCOMPARE(rows.last(), QStringLiteral("150 249 Trần Văn Số 149"));
            QCOMPARE(s->Grid1->model()->rowCount(), 150);
            // One match after 150: rows left from the first search would show up in listed(), and
            // the grid has to shrink back to 99 rows.
            find(s, s->Option2, QStringLiteral("999"));
            QCOMPARE(listed(s), QStringList{"1 999 Lê Khác"});
            QCOMPARE(s->Grid1->model()->rowCount(), 99);
            s->Command3->click();
        });
    }

    void chooseShowsTheChosenStudent()
    {
        MessageScript messages;
        Window r(3);
        FrmNhap_HS *w = r.open();
        search(w, [&](Frm_TimHS *s) {
            find(s, s->Option3, QStringLiteral("an"));
            QCOMPARE(listed(s), QStringList{"1 11 An"});
            // The current cell is in the name column; the code is still taken from its row.
            s->Grid1->setCurrentIndex(s->Grid1->model()->index(0, 2));
            s->Command2->click();
            QVERIFY(!s->isVisible());
        });
        // The choice is left in AppState, and the register has moved to the same student.
        QCOMPARE(AppState.SearchStudentCode, 11);
        QCOMPARE(w->Data_Nhap_HS.integer(0), 11);
        // The navigation buttons stay as they were.
        QCOMPARE(state(w), QStringLiteral("Thêm nav=1100 add=1 save=0 edit=1 del=1 find=1 | 11,An,10A1,K,Nam,2026"));
        QCOMPARE(messages.count(), 0);
    }

    void chooseOnAnEmptyRowSaysSo()
    {
        MessageScript messages;
        Window r(3);
        FrmNhap_HS *w = r.open();
        // This is read before Command3 closes the window, as afterwards it would be false in any
        // case.
        bool stillOpen = false;
        search(w, [&](Frm_TimHS *s) {
            s->Command2->click();
            // The first click came with no cell picked, this one with an empty row picked. Each
            // gives the message, hence the count of 2.
            s->Grid1->setCurrentIndex(s->Grid1->model()->index(5, 1));
            s->Command2->click();
            stillOpen = s->isVisible();
            s->Command3->click();
        });
        QVERIFY(stillOpen);
        QCOMPARE(messages.count(), 2);
        QCOMPARE(messages.last().text, QStringLiteral("Bạn chưa chọn đúng hàng !"));
        QCOMPARE(messages.last().title, QStringLiteral("Thông báo"));
    }

    void leavingWithoutChoosingStaysOnTheStudentShown_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Đóng lại") << "button";
        QTest::newRow("the close box") << "close box";
        QTest::newRow("Escape") << "escape";
    }
    void leavingWithoutChoosingStaysOnTheStudentShown()
    {
        QFETCH(QString, how);
        Window r(3);
        FrmNhap_HS *w = r.open();
        // These two clicks bring the register to student 12, the middle one of three, so a jump to
        // either end would be noticed.
        w->Cmd1_Nhap_HS->click();
        w->Cmd3_Nhap_HS->click();
        const QString before = state(w);
        search(w, [&](Frm_TimHS *s) {
            // An empty part is found in every name, so all three students are listed and the
            // window is left with matches nobody chose.
            find(s, s->Option3, QString());
            QCOMPARE(listed(s).size(), 3);
            if (how == QLatin1String("close box"))
                s->close();
            else if (how == QLatin1String("escape"))
                QTest::keyClick(s->Text1, Qt::Key_Escape);
            else
                s->Command3->click();
        });
        // A closed window is deleted by a deferred event, which has to be delivered here before
        // the lookup can find it gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!Windows::find(QStringLiteral("Frm_TimHS")));
        QCOMPARE(state(w), before);
        QCOMPARE(w->Data_Nhap_HS.integer(0), 12);
        // The next step goes on from that student.
        w->Cmd3_Nhap_HS->click();
        QCOMPARE(w->MEB_Nhap_HS->text(), QStringLiteral("13"));
    }
};

QTEST_MAIN(TestStudentSearch)
#include "tst_studentsearch.moc"
