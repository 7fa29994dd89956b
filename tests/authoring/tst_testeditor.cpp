/*
 * Drives the test editor window against a temporary database and checks what ends up in the
 * tables, the controls, the message boxes and the global AppState. Most tests build an Editor,
 * which fills AppState, inserts fixture rows and opens the window; they then press its buttons and
 * compare the stored rows and enabled states. Message boxes are answered from a script, and modal
 * dialogs are worked by a callback that has to be in place before the click that opens them.
 * AppState is shared with the window under test: it carries the frame codes in and the held
 * picture paths and open flags out. Closing is part of what is tested, because that is when the
 * pass mark and coefficient are written.
 */
#include "AppState.h"
#include "FolderBrowser.h"
#include "Frm_ChonHinh.h"
#include "Frm_KiemTra.h"
#include "Frm_TimKT.h"
#include "ImageView.h"
#include "PaintProgram.h"
#include "MDISoanBai.h"
#include "RegisterAuthoringWindows.h"
#include "RichTextBox.h"
#include "Rtf.h"
#include "TestPanel.h"
#include "TestPictureSlots.h"
#include "TestSupport.h"
#include "Twips.h"
#include "Windows.h"

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QToolButton>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// Lets a TestKind travel in a QVariant, which the data tables of searchOrder and enlargeAndRestore
// need for their "kind" column and for QFETCH.
Q_DECLARE_METATYPE(TestKind)

namespace {

// The four codes stand in the order Ma_mon, Ma_chuong_bai, Ma_muc, Ma_lieu. Fixture rows for this
// frame therefore begin with 1, 2, 3, 4, and changing a code here means changing those rows too.
const FrameCodes theoryFrame{1, 2, 3, 4};
const FrameCodes practiceFrame{2, 5, 0, 1};

// Writes a 40 by 30 BMP of one colour, so that a test can later tell two files of the same name
// apart by a single pixel. A failed QVERIFY in here marks the test as failed but returns from this
// helper alone; the calling test carries on.
void writePicture(const QString &path, QColor color = Qt::red)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(color);
    QVERIFY(image.save(path, "BMP"));
}

// Rich text is stored as RTF, so the tests compare its plain text. Trimming keeps white space
// around the text out of the comparison.
QString plainOf(const QVariant &stored)
{
    return Rtf::plainText(stored.toByteArray()).trimmed();
}

// A test editor on a frame of a fresh database, opened as the workspace opens it.
struct Editor {
    // Declared before the other members and so destroyed after them. The destructor body closes
    // the windows while this database still exists.
    TempDatabase db;
    // Records each message box and answers it from its answers list. Tests that set no answers
    // depend on Yes being given, as deleteTheFoundTest does when it expects the row to be gone.
    MessageScript messages;
    // Turns null by itself once the window is destroyed. lettersInAMarkNameTheBox uses this to
    // prove that the window survived a refused close.
    QPointer<Frm_KiemTra> w;
    // Both lists keep the emitted values in order, so a test can check the sequence as well as the
    // final state: an add that is confirmed or cancelled leaves false, true in optionsEnabled.
    QList<bool> optionsEnabled;
    QList<int> optionsSelected;

    // The order of steps matters: AppState first, then the fixture rows, then the window, then the
    // connections, and Open last. Open can then read the stored marks, and the signals it emits
    // are already recorded. In the data rows of openingShowsTheStoredMarksDisabled, mode 8 goes
    // with an existing frame, 4 with a new one and 0 with no frame mode.
    explicit Editor(const FrameCodes &codes = theoryFrame, qint16 mode = 8,
                    const std::function<void(TempDatabase &)> &fixture = {})
    {
        AppState.Ma_mon = codes.Ma_mon;
        AppState.Ma_chuong_bai = codes.Ma_chuong_bai;
        AppState.Ma_muc = codes.Ma_muc;
        AppState.Ma_lieu = codes.Ma_lieu;
        AppState.NodeEditMode = mode;
        // An empty std::function converts to false, so a test that needs no rows can leave the
        // argument out.
        if (fixture)
            fixture(db);
        w = new Frm_KiemTra(codes, mode);
        Windows::adopt(w);
        // Connected before Open, because opening already announces a kind: optionsSelected is
        // expected to hold exactly one entry, 1, right afterwards.
        QObject::connect(w, &Frm_KiemTra::kindOptionsEnabled, [this](bool on) { optionsEnabled << on; });
        QObject::connect(w, &Frm_KiemTra::kindSelected, [this](int kind) { optionsSelected << kind; });
        w->Open();
    }
    ~Editor()
    {
        // With this flag set, closing the editor does not ask about the marks. Without it the
        // cleanup would raise one more question and could write a Noi_dung row after the test's
        // own checks.
        AppState.WorkspaceClosing = 1;
        Windows::closeAll();
    }

    QString folder() const { return db.folder(); }
    // Counts the whole table, rows of other frames included. The table name is pasted into the SQL
    // text, so it must be a plain identifier.
    int rows(const QString &table) { return db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt(); }
    // Reads one column of the row with the highest rowid, which in these small fresh tables is the
    // row stored last.
    QVariant value(const QString &table, const QString &column)
    {
        return db.scalar(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid DESC LIMIT 1").arg(column, table));
    }

    TestPanel *panel() const { return w->currentPanel(); }

    // Ticks a picture box and picks a file in the chooser that opens.
    void choosePicture(int slot, const QString &folder, const QString &fileName)
    {
        // Must exist before the click below: the chooser is modal, so the click returns after the
        // dialog has closed, and this callback is what works the dialog in the meantime. A failed
        // QVERIFY inside leaves the callback, not the test.
        ModalScript chooser([&](QWidget *dialog) {
            auto *c = qobject_cast<Frm_ChonHinh *>(dialog);
            QVERIFY(c);
            c->Browser->setFolder(folder);
            c->Text_FileName->setText(fileName);
            c->Command1->click();
        });
        // The slot counts picture boxes across the three kinds: 1 is the choose-correct picture, 2
        // to 4 belong to the 3-4 panel and 5 to 8 to the 4-5 panel. The box has to be unticked
        // beforehand, since clicking a ticked one empties its path.
        w->pictureBox(slot)->click();
    }

    // Fills the choose-correct panel without confirming it. The question offers two answers, so
    // "1" or "2" as the correct one gives a test that can be solved, while "0" provokes the
    // warning in warnBeforeConfirm. An empty string leaves its box empty, which
    // fractionInAWholeNumberBoxWritesNothing uses before typing into it.
    void fillChoose(const QString &number, const QString &correct, const QString &points, bool inUse = true)
    {
        w->Frame_CD1n->richTexts[0]->setText(QStringLiteral("Bộ nhớ nào mất dữ liệu khi tắt máy?\n1. RAM\n2. ROM"));
        w->Frame_CD1n->richTexts[1]->setText(QStringLiteral("RAM mất dữ liệu khi tắt máy."));
        w->Frame_CD1n->numberBox->setText(number);
        w->Frame_CD1n->numberBoxes[0]->setText(correct);
        w->Frame_CD1n->numberBoxes[1]->setText(points);
        w->Frame_CD1n->inUseBox->setChecked(inUse);
    }
};

// Qt reports a widget as disabled when one of its parents is disabled, so this tells whether the
// user can really work the control, not just whether its own flag is set.
bool enabled(QWidget *w)
{
    return w->isEnabled();
}

} // namespace

// Qt Test runs the private slots one after another, and a slot with a matching _data function once
// per data row. Most of them build their own Editor, so rows and windows do not carry over from
// one run to the next.
class TestEditor : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the other slots. hookedToTheWorkspace asks for the workspace window by its
    // name, so the windows have to be registered by then.
    void initTestCase() { RegisterAuthoringWindows(); }

    // The workspace's SSC_Open3 opens the editor inside it; its kind options
    // choose the panel and follow the editor's states.
    void hookedToTheWorkspace()
    {
        TempDatabase db;
        MessageScript messages;
        // A 4-5 test numbered 6, which FindTest(6) finds further down to move the workspace's
        // option from the third kind to the last.
        db.insert(QStringLiteral("Ghep_doi_45"), {1, 2, 3, 4, 6});
        AppState.Ma_mon = 1;
        AppState.Ma_chuong_bai = 2;
        AppState.Ma_muc = 3;
        AppState.Ma_lieu = 4;
        AppState.NodeEditMode = 8;
        AppState.TheorySubject = -1;
        auto *workspace = qobject_cast<MDISoanBai *>(Windows::touch(QStringLiteral("MDISoanBai")));
        workspace->show();
        workspace->Opt_KT4->click(); // no editor yet: nothing to choose
        QVERIFY(!Windows::find<Frm_KiemTra>());
        workspace->SSC_Open3->click();
        auto *editor = Windows::find<Frm_KiemTra>();
        QVERIFY(editor);
        QCOMPARE(messages.count(), 0);
        QCOMPARE(workspace->frameOf(editor), workspace->mdiArea()->activeSubWindow());
        QVERIFY(workspace->frameOf(editor)->isMaximized());
        QVERIFY(workspace->Opt_KT1->isChecked());
        QCOMPARE(editor->codes().Ma_lieu, qint16(4));

        workspace->Opt_KT3->click();
        QCOMPARE(editor->kind(), TestKind::Match34);
        QVERIFY(editor->Frame_GD34->isVisible());
        // While a test is being added its kind must stay fixed, so the workspace's options go
        // grey; cancelling gives them back. The first and the last option are checked here.
        editor->Cmd_Them->click();
        QVERIFY(!workspace->Opt_KT1->isEnabled() && !workspace->Opt_KT4->isEnabled());
        editor->Cmd_Huy->click();
        QVERIFY(workspace->Opt_KT1->isEnabled() && workspace->Opt_KT4->isEnabled());

        // Moving over the editor hides the workspace's button caption.
        workspace->Label7->show();
        // The event is sent straight to the editor's frame, so the check depends neither on where
        // the real mouse pointer is nor on the window having focus.
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(editor->Frame2, &move);
        QVERIFY(workspace->Label7->isHidden());

        // Here control runs the other way: the editor finds a test of another kind and the
        // workspace's option has to follow, though nobody clicked it.
        QVERIFY(editor->FindTest(6));
        QVERIFY(workspace->Opt_KT4->isChecked());
        QCOMPARE(editor->kind(), TestKind::Match45);
        QVERIFY(editor->Command1->isEnabled());

        // Closed by the workspace's close box, the editor asks about its marks.
        workspace->close();
        // Qt carries out a deferred delete from the event loop, which this test does not run.
        // Delivering those events by hand destroys the closed windows, so that the lookup below
        // can come back empty.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The count was still 0 after opening, so the single message is the question about the
        // marks that closing raised.
        QCOMPARE(messages.count(), 1);
        QVERIFY(messages.last().text.contains(QStringLiteral("hệ số + điểm đạt")));
        QVERIFY(!Windows::find<Frm_KiemTra>());
        QCOMPARE(AppState.TestEditorOpen, qint16(0));
        Windows::closeAll();
    }

    // An empty mark text has two uses: it is what the box must show, and it tells the test to
    // insert Null for that mark. The second row has no Noi_dung row at all, which must look the
    // same as Null marks.
    void openingShowsTheStoredMarksDisabled_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("row");
        QTest::addColumn<QString>("passMark");
        QTest::addColumn<QString>("coefficient");
        QTest::addColumn<bool>("search");
        QTest::newRow("existing frame") << 8 << true << "5.5" << "2" << true;
        QTest::newRow("new frame without a row") << 4 << false << "" << "" << true;
        QTest::newRow("Null marks") << 8 << true << "" << "" << true;
        QTest::newRow("no frame mode") << 0 << true << "" << "" << false;
    }

    void openingShowsTheStoredMarksDisabled()
    {
        QFETCH(int, mode);
        QFETCH(bool, row);
        QFETCH(QString, passMark);
        QFETCH(QString, coefficient);
        QFETCH(bool, search);
        // The last two values of the row are the pass mark and the coefficient. They are fixed at
        // 5.5 and 2.0 because one data row alone has non-empty texts; it also shows that 2.0
        // appears as "2", without decimals.
        Editor e(theoryFrame, qint16(mode), [&](TempDatabase &db) {
            if (row)
                db.insert(QStringLiteral("Noi_dung"),
                          {1, 2, 3, 4, QStringLiteral("Liều"), QVariant(), QVariant(),
                           passMark.isEmpty() ? QVariant() : QVariant(5.5),
                           coefficient.isEmpty() ? QVariant() : QVariant(2.0)});
        });
        QCOMPARE(e.w->windowTitle(), QStringLiteral("Soạn thảo bài kiểm tra"));
        QCOMPARE(e.w->Text1->text(), passMark);
        QCOMPARE(e.w->Text11->text(), coefficient);
        QVERIFY(!enabled(e.w->Text1) && !enabled(e.w->Text11));
        QVERIFY(enabled(e.w->Cmd_Them) && enabled(e.w->Cmd_VH) && enabled(e.w->Command7));
        QVERIFY(!enabled(e.w->Cmd_Dy) && !enabled(e.w->Cmd_Huy) && !enabled(e.w->Command1) && !enabled(e.w->Cmd_Xoa));
        QCOMPARE(enabled(e.w->Command6), search);
        QVERIFY(e.w->Frame_CD1n->isVisible() && !e.w->Frame_GD34->isVisible() && !e.w->Frame_GD45->isVisible());
        QVERIFY(!enabled(e.w->Frame_CD1n->richTexts[0]));
        QCOMPARE(AppState.TestEditorOpen, qint16(1));
        // Opening announces the first kind exactly once; a second entry would mean the panel was
        // chosen twice.
        QCOMPARE(e.optionsSelected, QList<int>{1});
        QCOMPARE(e.messages.count(), 0);
    }

    // Follows one add from start to end: the states after the add button, the picture choice, the
    // stored row, and the return to idle with an emptied panel.
    void addChooseTestWithPicture()
    {
        Editor e;
        writePicture(QDir(e.folder()).filePath(QStringLiteral("ram.bmp")));
        e.w->Cmd_Them->click();
        QCOMPARE(e.optionsEnabled, QList<bool>{false});
        QVERIFY(enabled(e.w->Cmd_Dy) && enabled(e.w->Cmd_Huy) && enabled(e.w->Text1) && enabled(e.w->Text11));
        QVERIFY(!enabled(e.w->Cmd_Them) && !enabled(e.w->Command6) && !enabled(e.w->Command7));
        QVERIFY(enabled(e.w->Frame_CD1n->richTexts[0]) && enabled(e.w->Frame_CD1n->inUseBox));

        // Number 3, correct answer 1 and 10 points, with the in-use box ticked by default. These
        // come back below as the tail "3,1,10,-1": a ticked box is stored as -1, not 1.
        e.fillChoose(QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("10"));
        e.choosePicture(1, e.folder(), QStringLiteral("ram.bmp"));
        QCOMPARE(AppState.PictureSlot, qint16(1));
        QVERIFY(e.w->pictureBox(1)->isChecked());
        QVERIFY(e.w->pictureView(1)->hasPicture());
        // What is held and later stored is the full path, not just the file name typed in the
        // chooser.
        const QString chosen = QDir(e.folder()).filePath(QStringLiteral("ram.bmp"));
        QCOMPARE(AppState.ChoosePicturePath, chosen);

        e.w->Cmd_Dy->click();
        QCOMPARE(e.messages.count(), 0);
        QCOMPARE(e.rows(QStringLiteral("Chon_dung_135")), 1);
        // Joining the eight columns compares them in one go. In SQL a Null operand makes the whole
        // joined text Null, so a column left unset fails the comparison too.
        QCOMPARE(e.db.scalar(QStringLiteral("SELECT Ma_mon || ',' || Ma_chuong_bai || ',' || Ma_muc || ',' || Ma_lieu "
                                            "|| ',' || Thu_tu_de || ',' || Cau_dung || ',' || Diem || ',' || Su_dung "
                                            "FROM Chon_dung_135")),
                 QVariant(QStringLiteral("1,2,3,4,3,1,10,-1")));
        QVERIFY(plainOf(e.value(QStringLiteral("Chon_dung_135"), QStringLiteral("Cau_hoi"))).startsWith("Bộ nhớ nào"));
        QCOMPARE(plainOf(e.value(QStringLiteral("Chon_dung_135"), QStringLiteral("Dap_an"))),
                 QStringLiteral("RAM mất dữ liệu khi tắt máy."));
        QCOMPARE(e.value(QStringLiteral("Chon_dung_135"), QStringLiteral("Hinh")).toString(), chosen);

        // Back to idle, the panel empty and disabled.
        QCOMPARE(e.optionsEnabled, (QList<bool>{false, true}));
        QVERIFY(enabled(e.w->Cmd_Them) && enabled(e.w->Command6) && enabled(e.w->Command7));
        QVERIFY(!enabled(e.w->Cmd_Dy) && !enabled(e.w->Cmd_Huy));
        // The held path lives in AppState, outside the panel, so emptying the controls would not
        // be enough: a path left there could be stored with the next test.
        QVERIFY(!e.w->pictureBox(1)->isChecked() && AppState.ChoosePicturePath.isEmpty());
        QVERIFY(!e.w->pictureView(1)->hasPicture());
        QVERIFY(e.w->Frame_CD1n->richTexts[0]->text().isEmpty() && e.w->Frame_CD1n->numberBox->text().isEmpty());
        QVERIFY(!enabled(e.w->Frame_CD1n->richTexts[0]));
    }

    // Cancelling must undo the add completely: no row, an empty and disabled panel, and the kind
    // options enabled again, though the panel had been filled in correctly.
    void addThenCancelWritesNothing()
    {
        Editor e;
        e.w->Cmd_Them->click();
        e.fillChoose(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"));
        e.w->Cmd_Huy->click();
        QCOMPARE(e.rows(QStringLiteral("Chon_dung_135")), 0);
        QCOMPARE(e.optionsEnabled, (QList<bool>{false, true}));
        QVERIFY(enabled(e.w->Cmd_Them) && !enabled(e.w->Cmd_Dy) && !enabled(e.w->Cmd_Huy));
        QVERIFY(e.w->Frame_CD1n->richTexts[0]->text().isEmpty());
        QVERIFY(!enabled(e.w->Frame_CD1n->numberBox));
    }

    // Slots 2 and 3 are the first two pictures of this kind. The third, slot 4, is left out on
    // purpose, so confirming asks one question and the row keeps Null in Hinh_3.
    void match34WithTwoPictures()
    {
        Editor e;
        writePicture(QDir(e.folder()).filePath(QStringLiteral("a.bmp")));
        writePicture(QDir(e.folder()).filePath(QStringLiteral("b.bmp")), Qt::blue);
        e.w->ChooseKind(TestKind::Match34);
        QVERIFY(e.w->Frame_GD34->isVisible() && !e.w->Frame_CD1n->isVisible());
        QCOMPARE(AppState.TestKind, qint16(2));
        e.w->Cmd_Them->click();
        TestPanel *p = e.w->Frame_GD34;
        e.choosePicture(2, e.folder(), QStringLiteral("a.bmp"));
        e.choosePicture(3, e.folder(), QStringLiteral("b.bmp"));
        for (int i = 0; i < 4; ++i)
            p->richTexts[i]->setText(QStringLiteral("Lời %1").arg(i + 1));
        p->numberBox->setText(QStringLiteral("2"));
        p->numberBoxes[0]->setText(QStringLiteral("1"));
        p->numberBoxes[1]->setText(QStringLiteral("2"));
        p->numberBoxes[2]->setText(QStringLiteral("3"));
        e.messages.answers = {Messages::Answer::Yes}; // keep it without its third picture
        e.w->Cmd_Dy->click();
        QCOMPARE(e.messages.count(), 1);
        QCOMPARE(e.messages.last().text, QStringLiteral("Học sinh không thể làm đúng đề này:\nĐề chưa có Hình 3.\n"
                                                        "Bạn vẫn cất đề như vậy không ?"));
        QCOMPARE(e.rows(QStringLiteral("Ghep_doi_34")), 1);
        QCOMPARE(e.value(QStringLiteral("Ghep_doi_34"), QStringLiteral("Hinh_1")).toString(),
                 QDir(e.folder()).filePath(QStringLiteral("a.bmp")));
        QVERIFY(e.value(QStringLiteral("Ghep_doi_34"), QStringLiteral("Hinh_3")).isNull());
        QCOMPARE(plainOf(e.value(QStringLiteral("Ghep_doi_34"), QStringLiteral("Loi_4"))), QStringLiteral("Lời 4"));
        QCOMPARE(e.value(QStringLiteral("Ghep_doi_34"), QStringLiteral("Diem_cap_3")).toInt(), 3);
        // After storing, the boxes and the held paths must both be reset, because the next add
        // starts from them.
        for (QCheckBox *box : p->pictureBoxes)
            QVERIFY(!box->isChecked());
        QVERIFY(AppState.Match34PicturePath1.isEmpty() && AppState.Match34PicturePath2.isEmpty());
    }

    void unticking_clearsTheHeldPath()
    {
        Editor e;
        writePicture(QDir(e.folder()).filePath(QStringLiteral("a.bmp")));
        // Slot 6 is the second picture of the 4-5 kind, which is why the checks look at
        // Match45PicturePath2 and Hinh_2.
        e.w->ChooseKind(TestKind::Match45);
        e.w->Cmd_Them->click();
        e.choosePicture(6, e.folder(), QStringLiteral("a.bmp"));
        QVERIFY(!AppState.Match45PicturePath2.isEmpty());
        // No callback is waiting for a dialog here: unticking must empty the path and the view by
        // itself, without opening the chooser.
        e.w->pictureBox(6)->click();
        QVERIFY(AppState.Match45PicturePath2.isEmpty());
        QVERIFY(!e.w->pictureView(6)->hasPicture());
        e.w->Cmd_Dy->click(); // warned (no pictures, no phrases), Yes keeps it
        QVERIFY(e.value(QStringLiteral("Ghep_doi_45"), QStringLiteral("Hinh_2")).isNull());
    }

    // A practice subject's frames carry section code 0 in every test row.
    void practiceFrameRowsCarrySectionZero()
    {
        Editor e(practiceFrame, 4);
        // Each kind is confirmed with nothing filled in. That raises a warning each time, and the
        // row is stored because no answers are scripted and the question is answered with Yes.
        for (TestKind kind : AllTestKinds) {
            e.w->ChooseKind(kind);
            e.w->Cmd_Them->click();
            e.w->Cmd_Dy->click();
        }
        for (const char *table : {"Chon_dung_135", "Ghep_doi_34", "Ghep_doi_45"}) {
            // The first four values are the practice frame's codes, with 0 as the third. The last
            // two come from the untouched panel: an empty number box is stored as 0 and an
            // unticked in-use box as 0, not as Null.
            QCOMPARE(e.db.scalar(QStringLiteral("SELECT Ma_mon || ',' || Ma_chuong_bai || ',' || Ma_muc || ',' || "
                                                "Ma_lieu || ',' || Thu_tu_de || ',' || Su_dung FROM ")
                                 + QLatin1String(table)),
                     QVariant(QStringLiteral("2,5,0,1,0,0")));
        }
    }

    // "rows" is the number of stored tests expected, and it also tells which state to expect: 1
    // means the editor is idle again, 0 means the add is still open.
    void warnBeforeConfirm_data()
    {
        QTest::addColumn<Messages::Answer>("answer");
        QTest::addColumn<int>("rows");
        QTest::newRow("Yes keeps it as it is") << Messages::Answer::Yes << 1;
        QTest::newRow("No leaves it open for mending") << Messages::Answer::No << 0;
    }

    void warnBeforeConfirm()
    {
        QFETCH(Messages::Answer, answer);
        QFETCH(int, rows);
        Editor e;
        e.w->Cmd_Them->click();
        // The rest of the panel is valid, so the correct answer 0 is the one thing the warning can
        // complain about.
        e.fillChoose(QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("5"));
        e.messages.answers = {answer};
        e.w->Cmd_Dy->click();
        QCOMPARE(e.messages.count(), 1);
        const Messages::Message &m = e.messages.last();
        QCOMPARE(m.title, QStringLiteral("Thông báo"));
        QCOMPARE(m.buttons, Messages::Buttons::YesNo);
        QCOMPARE(m.icon, Messages::Icon::Exclamation);
        QCOMPARE(m.text, QStringLiteral("Học sinh không thể làm đúng đề này:\nCâu đúng là 0: không có câu trả lời nào "
                                        "đúng.\nBạn vẫn cất đề như vậy không ?"));
        QCOMPARE(e.rows(QStringLiteral("Chon_dung_135")), rows);
        // After Yes the confirm button is disabled and the number box empty; after No the button
        // stays enabled and the typed number remains, so that the user can change it and confirm
        // again.
        QCOMPARE(enabled(e.w->Cmd_Dy), rows == 0);
        QCOMPARE(e.w->Frame_CD1n->numberBox->text().isEmpty(), rows == 1);
    }

    void tooLargeNumberWritesNothing()
    {
        Editor e;
        e.w->Cmd_Them->click();
        // 40000 lies above 32767, the top of a 16-bit number. Forced into 16 bits it would turn
        // into -25536, so it has to be refused before anything is written.
        e.fillChoose(QStringLiteral("40000"), QStringLiteral("1"), QStringLiteral("1"));
        e.w->Cmd_Dy->click();
        QCOMPARE(e.messages.count(), 1);
        QCOMPARE(e.messages.last().title, QStringLiteral("Thông báo lỗi"));
        // Only the first line of the message is fixed here, up to and including its line break;
        // the text that follows it is left open.
        QVERIFY(e.messages.last().text.startsWith(
            QStringLiteral("Tràn số: ô \"Thứ tự đề\" chỉ nhận số từ -32768 đến 32767\n")));
        QCOMPARE(e.rows(QStringLiteral("Chon_dung_135")), 0);
        QVERIFY(enabled(e.w->Cmd_Dy));
        QCOMPARE(e.w->Frame_CD1n->numberBox->text(), QStringLiteral("40000"));
    }

    // "2,5" typed in the whole-number "Điểm": refused, naming the box, not
    // stored as 2; the window keeps what was typed.
    void fractionInAWholeNumberBoxWritesNothing()
    {
        Editor e;
        e.w->Cmd_Them->click();
        e.fillChoose(QStringLiteral("1"), QStringLiteral("1"), QString());
        // Typed key by key, not set as text, so that the box's own handling of keys takes part.
        // The comma has to get into the box, or the refusal on confirming would not be tested.
        QTest::keyClicks(e.w->Frame_CD1n->numberBoxes[1], QStringLiteral("2,5"));
        QCOMPARE(e.w->Frame_CD1n->numberBoxes[1]->text(), QStringLiteral("2,5"));
        e.w->Cmd_Dy->click();
        QCOMPARE(e.messages.count(), 1);
        QCOMPARE(e.messages.last().title, QStringLiteral("Thông báo lỗi"));
        QVERIFY2(e.messages.last().text.startsWith(QStringLiteral("Ô \"Điểm\" cần một số nguyên, không nhận 2,5\n")),
                 qPrintable(e.messages.last().text));
        QCOMPARE(e.rows(QStringLiteral("Chon_dung_135")), 0);
        QVERIFY(enabled(e.w->Cmd_Dy));
        QCOMPARE(e.w->Frame_CD1n->numberBoxes[1]->text(), QStringLiteral("2,5"));
    }

    // Tests of different kinds, and of one kind, sharing numbers: the search
    // takes the kinds in order, each in stored order.
    void searchOrder_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<TestKind>("kind");
        QTest::addColumn<QString>("phrase");
        // Number 5 is stored in the three tables and inserted in the reverse of the search order,
        // so the order of insertion cannot explain the result. Number 7 is in both matching
        // tables, and number 9 twice in one of them. The empty phrase marks the choose-correct
        // row, which is recognised by its in-use box.
        QTest::newRow("choose-correct before matching") << 5 << TestKind::Choose << "";
        QTest::newRow("3-4 before 4-5") << 7 << TestKind::Match34 << "ba bon";
        QTest::newRow("first in stored order") << 9 << TestKind::Match45 << "thu nhat";
        QTest::newRow("empty box number 0") << 0 << TestKind::Match45 << "khong so";
    }

    void searchOrder()
    {
        QFETCH(int, number);
        QFETCH(TestKind, kind);
        QFETCH(QString, phrase);
        // Wraps a phrase in a minimal RTF document, the form in which the phrases are stored. The
        // fixture captures it by reference, which holds because the fixture runs inside the Editor
        // constructor.
        auto rtf = [](const QString &text) { return QVariant(QStringLiteral("{\\rtf1 %1}").arg(text)); };
        Editor e(theoryFrame, 8, [&](TempDatabase &db) {
            db.insert(QStringLiteral("Ghep_doi_45"), {1, 2, 3, 4, 5});
            db.insert(QStringLiteral("Ghep_doi_34"), {1, 2, 3, 4, 5});
            db.insert(QStringLiteral("Chon_dung_135"), {1, 2, 3, 4, 5, rtf("cau"), QVariant(), QVariant(), 2, 1, -1});
            db.insert(QStringLiteral("Ghep_doi_45"), {1, 2, 3, 4, 7, QVariant(), QVariant(), QVariant(), QVariant(),
                                                      rtf("bon nam")});
            db.insert(QStringLiteral("Ghep_doi_34"), {1, 2, 3, 4, 7, QVariant(), QVariant(), QVariant(), rtf("ba bon")});
            db.insert(QStringLiteral("Ghep_doi_45"), {1, 2, 3, 4, 9, QVariant(), QVariant(), QVariant(), QVariant(),
                                                      rtf("thu nhat")});
            db.insert(QStringLiteral("Ghep_doi_45"), {1, 2, 3, 4, 9, QVariant(), QVariant(), QVariant(), QVariant(),
                                                      rtf("thu hai")});
            db.insert(QStringLiteral("Ghep_doi_45"), {1, 2, 3, 4, 0, QVariant(), QVariant(), QVariant(), QVariant(),
                                                      rtf("khong so")});
            // Another frame's test with the same number is not this frame's.
            db.insert(QStringLiteral("Chon_dung_135"), {1, 2, 3, 5, 9});
        });
        // For number 9 the foreign choose-correct row would win if the frame codes were ignored,
        // since that kind is searched first. Finding "thu nhat" thus proves both the frame filter
        // and the stored order.
        QVERIFY(e.w->FindTest(qint16(number)));
        QCOMPARE(e.w->kind(), kind);
        QCOMPARE(AppState.TestKind, qint16(kind));
        // AppState marks the loading of a found test; the mark must be back at 0 when the search
        // returns.
        QCOMPARE(AppState.TestLoading, qint16(0));
        QCOMPARE(e.optionsSelected.last(), int(kind));
        QVERIFY(e.w->panel(kind)->isVisible());
        QCOMPARE(e.w->panel(kind)->numberBox->text(), QString::number(number));
        // The choose-correct row was stored with -1 as its last value, so there the ticked in-use
        // box shows that the right row was loaded.
        if (!phrase.isEmpty())
            QCOMPARE(e.w->panel(kind)->richTexts[0]->text(), phrase);
        else
            QVERIFY(e.w->Frame_CD1n->inUseBox->isChecked());
        QVERIFY(enabled(e.w->Command1) && enabled(e.w->Cmd_Xoa) && enabled(e.w->Text1) && enabled(e.w->Text11));
        QVERIFY(enabled(e.w->panel(kind)->numberBox));
    }

    void rewriteTheFoundTest_data()
    {
        QTest::addColumn<Messages::Answer>("answer");
        QTest::addColumn<int>("stored");
        QTest::newRow("Yes rewrites") << Messages::Answer::Yes << 8;
        QTest::newRow("No keeps") << Messages::Answer::No << 3;
    }

    void rewriteTheFoundTest()
    {
        QFETCH(Messages::Answer, answer);
        QFETCH(int, stored);
        Editor e(theoryFrame, 8, [](TempDatabase &db) {
            // Two rows of the same frame and with the same marks, 3, differing in their number. A
            // rewrite that hit the wrong row, or both, would show up in the row numbered 1.
            db.insert(QStringLiteral("Ghep_doi_34"), {1, 2, 3, 4, 1, QVariant(), QVariant(), QVariant(), QVariant(),
                                                      QVariant(), QVariant(), QVariant(), 3, 3, 3, 0});
            db.insert(QStringLiteral("Ghep_doi_34"), {1, 2, 3, 4, 2, QVariant(), QVariant(), QVariant(), QVariant(),
                                                      QVariant(), QVariant(), QVariant(), 3, 3, 3, 0});
        });
        QVERIFY(e.w->FindTest(2));
        e.w->Frame_GD34->numberBoxes[0]->setText(QStringLiteral("8"));
        // The first answer goes to the question about rewriting. The second is for the warning
        // that pupils cannot solve the test, as these rows have no pictures and no phrases.
        e.messages.answers = {answer, Messages::Answer::Yes};
        e.w->Command1->click();
        // Looks at the first message, not the last, because a second question may follow once the
        // rewrite is agreed to.
        QCOMPARE(e.messages.shown.first().text, QStringLiteral("Bạn có chắc chắn sửa không  ?"));
        QCOMPARE(e.messages.shown.first().icon, Messages::Icon::Exclamation);
        QCOMPARE(e.db.scalar(QStringLiteral("SELECT Diem_cap_1 FROM Ghep_doi_34 WHERE Thu_tu_de = 2")).toInt(), stored);
        QCOMPARE(e.db.scalar(QStringLiteral("SELECT Diem_cap_1 FROM Ghep_doi_34 WHERE Thu_tu_de = 1")).toInt(), 3);
        QVERIFY(enabled(e.w->Command1) && enabled(e.w->Cmd_Xoa));
    }

    void deleteTheFoundTest()
    {
        Editor e(theoryFrame, 8, [](TempDatabase &db) {
            db.insert(QStringLiteral("Chon_dung_135"), {1, 2, 3, 4, 1});
            db.insert(QStringLiteral("Chon_dung_135"), {1, 2, 3, 4, 2});
        });
        // Deleting works on the current row, which this search sets. Test 1 of the same frame must
        // survive, so the remaining column is expected to hold "1" alone.
        QVERIFY(e.w->FindTest(2));
        e.w->Cmd_Xoa->click();
        QCOMPARE(e.messages.last().text, QStringLiteral("Bạn có chắc chắn xoá đề này không ?"));
        QCOMPARE(e.db.column(QStringLiteral("SELECT Thu_tu_de FROM Chon_dung_135")), QStringList{QStringLiteral("1")});
        QVERIFY(!enabled(e.w->Command1) && !enabled(e.w->Cmd_Xoa));
        QVERIFY(e.w->Frame_CD1n->numberBox->text().isEmpty() && !enabled(e.w->Frame_CD1n->numberBox));
    }

    // Without a current row "Sửa" and "Xoá" are disabled: a click never rewrites
    // or deletes some other test.
    void noCurrentRowDisablesRewriteAndDelete_data()
    {
        QTest::addColumn<QString>("after");
        QTest::newRow("another kind chosen") << "kind";
        QTest::newRow("a search that found nothing") << "search";
        QTest::newRow("the usage list") << "info";
        QTest::newRow("a new test") << "add";
    }

    // Starts with a found test, so the two buttons are enabled, and then takes one of four ways
    // that lose the current row. A way that kept it would leave the buttons aimed at a test the
    // user no longer has in view.
    void noCurrentRowDisablesRewriteAndDelete()
    {
        QFETCH(QString, after);
        Editor e(theoryFrame, 8, [](TempDatabase &db) {
            db.insert(QStringLiteral("Chon_dung_135"), {1, 2, 3, 4, 1});
            db.insert(QStringLiteral("Ghep_doi_34"), {1, 2, 3, 4, 2});
        });
        QVERIFY(e.w->FindTest(1));
        if (after == QLatin1String("kind")) {
            e.w->ChooseKind(TestKind::Match34);
        } else if (after == QLatin1String("search")) {
            QVERIFY(!e.w->FindTest(42));
        } else if (after == QLatin1String("info")) {
            e.w->Command7->click();
        } else {
            // Adding and then cancelling leads back to the idle state, not back to the test found
            // before.
            e.w->Cmd_Them->click();
            e.w->Cmd_Huy->click();
        }
        QVERIFY(!enabled(e.w->Command1) && !enabled(e.w->Cmd_Xoa));
        // Drops what the step above may have shown, such as the usage list's message, so that the
        // count below speaks for the two clicks alone.
        e.messages.shown.clear();
        // Qt ignores click() on a disabled button, just as it ignores a real mouse click, so no
        // question may appear and the two rows must remain.
        e.w->Command1->click();
        e.w->Cmd_Xoa->click();
        QCOMPARE(e.messages.count(), 0);
        QCOMPARE(e.rows(QStringLiteral("Chon_dung_135")) + e.rows(QStringLiteral("Ghep_doi_34")), 2);
    }

    void usageList_data()
    {
        QTest::addColumn<bool>("anyInUse");
        QTest::addColumn<QString>("text");
        // The numbers follow the order of the kinds, not their size: 3 is the choose-correct test,
        // 1 the 3-4 test and 2 the 4-5 test. Test 1 is stored as not in use, so the second list is
        // 3, 2.
        QTest::newRow("some in use") << true
                                     << "Các đề hiện có:\n 3, 1, 2\nCác đề được sử dụng là các đề số:\n 3, 2";
        QTest::newRow("none in use") << false << "Các đề hiện có:\n 3, 1, 2\nChưa có đề nào được sử dụng!";
    }

    void usageList()
    {
        QFETCH(bool, anyInUse);
        QFETCH(QString, text);
        Editor e(theoryFrame, 8, [&](TempDatabase &db) {
            // The flag applies to tests 2 and 3. Test 8 belongs to section 9 and stays in use in
            // both data rows, so the text saying that none is in use also proves that other frames
            // are left out.
            const QVariant yes = anyInUse ? QVariant(-1) : QVariant(0);
            db.insert(QStringLiteral("Ghep_doi_45"), {1, 2, 3, 4, 2, QVariant(), QVariant(), QVariant(), QVariant(),
                                                      QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                                                      0, 0, 0, 0, yes});
            db.insert(QStringLiteral("Chon_dung_135"),
                      {1, 2, 3, 4, 3, QVariant(), QVariant(), QVariant(), 1, 1, yes});
            db.insert(QStringLiteral("Ghep_doi_34"), {1, 2, 3, 4, 1, QVariant(), QVariant(), QVariant(), QVariant(),
                                                      QVariant(), QVariant(), QVariant(), 0, 0, 0, 0});
            db.insert(QStringLiteral("Chon_dung_135"), {1, 2, 9, 4, 8, QVariant(), QVariant(), QVariant(), 1, 1, -1});
        });
        e.w->Command7->click();
        QCOMPARE(e.messages.count(), 1);
        QCOMPARE(e.messages.last().title, QStringLiteral("Các đề được sử dụng"));
        QCOMPARE(e.messages.last().icon, Messages::Icon::Information);
        QCOMPARE(e.messages.last().text, text);
    }

    void searchDialog_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("found");
        QTest::newRow("a stored number") << "4" << true;
        QTest::newRow("empty box searches 0") << "" << true;
        QTest::newRow("no such test") << "6" << false;
    }

    void searchDialog()
    {
        QFETCH(QString, typed);
        QFETCH(bool, found);
        Editor e(theoryFrame, 8, [](TempDatabase &db) {
            db.insert(QStringLiteral("Chon_dung_135"), {1, 2, 3, 4, 4});
            db.insert(QStringLiteral("Ghep_doi_34"), {1, 2, 3, 4, 0});
        });
        // Taken out of the callback because the dialog belongs to the click below; the comparison
        // is made once that click has returned.
        QString caption;
        ModalScript dialog([&](QWidget *w) {
            auto *d = qobject_cast<Frm_TimKT *>(w);
            QVERIFY(d);
            caption = d->windowTitle();
            QCOMPARE(d->Label1->text(), QStringLiteral("Hãy nhập vào thứ tự đề cần tìm"));
            // For the empty data row this types nothing. The box then counts as 0, and the 3-4
            // test numbered 0 is found.
            QTest::keyClicks(d->MaskEdBox1, typed);
            d->Command1->click();
            // The search closes the dialog whether or not a test was found; a failure is reported
            // by a message instead.
            QVERIFY(!d->isVisible());
        });
        e.w->Command6->click();
        QCOMPARE(caption, QStringLiteral("Tìm một đề kiểm tra"));
        QCOMPARE(enabled(e.w->Command1), found);
        if (found) {
            QCOMPARE(e.messages.count(), 0);
            QCOMPARE(e.w->currentPanel()->numberBox->text(), typed.isEmpty() ? QStringLiteral("0") : typed);
        } else {
            QCOMPARE(e.messages.count(), 1);
            QCOMPARE(e.messages.last().text, QStringLiteral("Không có đề bạn đang tìm  !"));
            QCOMPARE(e.messages.last().title, QStringLiteral("Thông báo"));
            // A failed search leaves the kind chosen at opening in place.
            QCOMPARE(e.w->kind(), TestKind::Choose);
        }
    }

    void foundTestPictures()
    {
        Editor e(theoryFrame, 8, [](TempDatabase &db) {
            QImage image(20, 20, QImage::Format_RGB32);
            image.fill(Qt::green);
            image.save(QDir(db.folder()).filePath(QStringLiteral("mot.bmp")), "BMP");
            // The rows name a folder on another machine's drive, while "mot.bmp" was written to
            // the temporary database's folder. Its picture can therefore show only if it is looked
            // up there by file name.
            db.insert(QStringLiteral("Ghep_doi_34"), {1, 2, 3, 4, 1, QStringLiteral("C:\\DAYHOC\\mot.bmp"),
                                                      QStringLiteral("C:\\DAYHOC\\mat.bmp"), QVariant()});
        });
        QVERIFY(e.w->FindTest(1));
        TestPanel *p = e.w->Frame_GD34;
        QVERIFY(p->pictureBoxes[0]->isChecked() && p->views[0]->hasPicture());
        // The held path is the stored text itself, not the place where the file was found.
        QCOMPARE(AppState.Match34PicturePath1, QStringLiteral("C:\\DAYHOC\\mot.bmp"));
        // A missing file gives the missing-file message; the box stays ticked and
        // the held path keeps the stored path.
        QVERIFY(p->pictureBoxes[1]->isChecked() && !p->views[1]->hasPicture());
        QCOMPARE(AppState.Match34PicturePath2, QStringLiteral("C:\\DAYHOC\\mat.bmp"));
        QCOMPARE(e.messages.count(), 1);
        QCOMPARE(e.messages.last().title, QStringLiteral("Thông báo lỗi"));
        QVERIFY(e.messages.last().text.contains(QStringLiteral("Nên chép File mat.bmp đến thư mục ")));
        // No third picture: its box unticked and its view empty.
        QVERIFY(!p->pictureBoxes[2]->isChecked() && !p->views[2]->hasPicture());
        QVERIFY(AppState.Match34PicturePath3.isEmpty());
    }

    void closingStoresTheMarks_data()
    {
        QTest::addColumn<bool>("row");
        QTest::addColumn<QString>("passMark");
        QTest::addColumn<QString>("coefficient");
        QTest::addColumn<double>("storedPass");
        QTest::addColumn<double>("storedCoefficient");
        // The texts are what the user types and the numbers what the table must hold. A comma
        // counts as the decimal sign, spaces around the number are dropped, and an empty box is
        // stored as 0, not as Null.
        QTest::newRow("existing row") << true << "6.5" << "2" << 6.5 << 2.0;
        QTest::newRow("decimal comma") << true << "6,5" << " 1,5 " << 6.5 << 1.5;
        QTest::newRow("empty boxes store 0") << true << "" << "" << 0.0 << 0.0;
        QTest::newRow("new frame gets a row") << false << "5" << "1" << 5.0 << 1.0;
    }

    void closingStoresTheMarks()
    {
        QFETCH(bool, row);
        QFETCH(QString, passMark);
        QFETCH(QString, coefficient);
        QFETCH(double, storedPass);
        QFETCH(double, storedCoefficient);
        // The mode follows the row: 8 when the frame already has its Noi_dung row, 4 when closing
        // has to create one.
        Editor e(theoryFrame, row ? 8 : 4, [&](TempDatabase &db) {
            if (row)
                db.insert(QStringLiteral("Noi_dung"), {1, 2, 3, 4, QStringLiteral("Liều"), QVariant(),
                                                       QStringLiteral("{\\rtf1 nội dung}"), 3, 3});
        });
        // The marks are typed during an add that is then cancelled. Cancelling drops the test but
        // must keep the marks: they are stored on closing while Chon_dung_135 stays empty.
        e.w->Cmd_Them->click();
        e.w->Text1->setText(passMark);
        e.w->Text11->setText(coefficient);
        e.w->Cmd_Huy->click();
        e.w->close();
        QCOMPARE(e.messages.count(), 1);
        QCOMPARE(e.messages.last().text,
                 QStringLiteral(" Bạn có cất (với liều tạo mới) sửa (với liều đang sửa) hệ số + điểm đạt không ?"));
        QCOMPARE(AppState.TestEditorOpen, qint16(0));
        // One row in both cases: an existing one is updated in place, not joined by a second, and
        // a new frame gets exactly one.
        QCOMPARE(e.rows(QStringLiteral("Noi_dung")), 1);
        QCOMPARE(e.db.scalar(QStringLiteral("SELECT Diem_dat FROM Noi_dung")).toDouble(), storedPass);
        QCOMPARE(e.db.scalar(QStringLiteral("SELECT He_so FROM Noi_dung")).toDouble(), storedCoefficient);
        QCOMPARE(e.db.scalar(QStringLiteral("SELECT Ma_lieu FROM Noi_dung")).toInt(), 4);
        QCOMPARE(e.rows(QStringLiteral("Chon_dung_135")), 0);
    }

    // Letters in a mark box: the message names the box, nothing is written and
    // the window stays with what was typed.
    void lettersInAMarkNameTheBox()
    {
        Editor e(theoryFrame, 8, [&](TempDatabase &db) {
            db.insert(QStringLiteral("Noi_dung"), {1, 2, 3, 4, QStringLiteral("Liều"), QVariant(),
                                                   QStringLiteral("{\\rtf1 nội dung}"), 3, 3});
        });
        e.w->Text1->setText(QStringLiteral("sáu"));
        e.w->close();
        // First comes the question about the marks, answered with Yes, then the error about the
        // letters. The check of the number thus happens after the user has agreed to store.
        QCOMPARE(e.messages.count(), 2);
        QCOMPARE(e.messages.last().title, QStringLiteral("Thông báo lỗi"));
        QVERIFY2(e.messages.last().text.startsWith(QStringLiteral("Ô \"Điểm đạt\" cần một số\n")),
                 qPrintable(e.messages.last().text));
        QCOMPARE(e.db.scalar(QStringLiteral("SELECT Diem_dat FROM Noi_dung")).toDouble(), 3.0);
        // If the close had gone through and left a deferred delete behind, this would carry it out
        // and turn e.w null. Without it the next check could pass on a window already due to
        // vanish.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(e.w);
        QCOMPARE(e.w->Text1->text(), QStringLiteral("sáu"));
        QCOMPARE(AppState.TestEditorOpen, qint16(1));
    }

    // Even without a Noi_dung row for the frame, closing under this flag must neither ask nor
    // create one.
    void closingWhileTheWorkspaceClosesAsksNothing()
    {
        Editor e;
        AppState.WorkspaceClosing = 1;
        e.w->close();
        QCOMPARE(e.messages.count(), 0);
        QCOMPARE(e.rows(QStringLiteral("Noi_dung")), 0);
    }

    void enlargeAndRestore_data()
    {
        QTest::addColumn<TestKind>("kind");
        QTest::addColumn<int>("control"); // Stt: image views first, then phrase boxes
        QTest::addColumn<QRect>("enlarged");
        // Controls are counted from 1. The 3-4 panel has three pictures and four phrases, so 5 is
        // its second phrase; the 4-5 panel has four pictures and five phrases, so 9 is its last.
        QTest::newRow("3-4 phrase") << TestKind::Match34 << 5 << Twips::rect(210, 390, 7800, 4575);
        QTest::newRow("3-4 picture") << TestKind::Match34 << 3 << Twips::rect(210, 390, 7800, 4575);
        QTest::newRow("4-5 picture") << TestKind::Match45 << 2 << Twips::rect(90, 420, 7950, 4545);
        QTest::newRow("4-5 last phrase") << TestKind::Match45 << 9 << Twips::rect(90, 420, 7900, 4545);
    }

    void enlargeAndRestore()
    {
        QFETCH(TestKind, kind);
        QFETCH(int, control);
        QFETCH(QRect, enlarged);
        Editor e;
        e.w->ChooseKind(kind);
        e.w->Cmd_Them->click();
        TestPanel *p = e.w->panel(kind);
        QWidget *c = p->numbered(control);
        // Taken before enlarging, because the second toggle must bring the control back to exactly
        // this place.
        const QRect restored = c->geometry();
        p->toggleEnlarged(c);
        QCOMPARE(c->geometry(), enlarged);
        // Direct children are enough: a widget nested deeper is hidden and shown along with its
        // parent. While one control is enlarged, its siblings must be hidden, or they would lie
        // over it.
        for (QWidget *other : p->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            QCOMPARE(other->isVisible(), other == c);
        p->toggleEnlarged(c);
        QCOMPARE(c->geometry(), restored);
        for (QWidget *other : p->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            QVERIFY(other->isVisible());
    }

    void enlargeChooseBoxes()
    {
        Editor e;
        e.w->Cmd_Them->click();
        RichTextBox *answer = e.w->Frame_CD1n->richTexts[1];
        // Emitting the signal checks that the box is wired to the enlarging, which
        // enlargeAndRestore skips by calling the panel directly.
        emit answer->clicked();
        QCOMPARE(answer->geometry(), Twips::rect(120, 390, 7900, 4575));
        QVERIFY(!e.w->Frame_CD1n->richTexts[0]->isVisible() && !e.w->Frame_CD1n->inUseBox->isVisible());
        emit answer->clicked();
        QCOMPARE(answer->geometry(), Twips::rect(120, 2850, 3735, 2115));
        QVERIFY(e.w->Frame_CD1n->richTexts[0]->isVisible() && e.w->Frame_CD1n->numberBox->isVisible());
    }

    // A larger window gives its panels and boxes the extra room; enlarging and
    // restoring keep working on the larger places.
    void largerWindowGivesTheBoxesTheRoom()
    {
        Editor e;
        // Qt keeps a maximized window at its screen size, so the window is put into its normal
        // state before it is resized.
        e.w->showNormal();
        const QSize design = Twips::size(9615, 5220);
        e.w->resize(design * 2);
        // The panel is laid out again once the resize has been processed, so the check is repeated
        // until it holds or times out. The window is doubled, and asking for 1.9 leaves a little
        // slack for sizes rounded to pixels.
        QTRY_VERIFY(e.w->Frame_CD1n->scale() > 1.9);
        RichTextBox *question = e.w->Frame_CD1n->richTexts[0];
        // The multiplication comes before the division: in whole numbers 19 / 10 alone would be 1,
        // and the check would no longer ask for a larger box.
        QVERIFY(question->width() > Twips::toPixels(3795) * 19 / 10);
        // The button frame must move along to the right of the wider panel while staying inside
        // the window.
        QVERIFY(e.w->Frame2->x() > e.w->Frame_CD1n->geometry().right());
        QVERIFY(e.w->Frame2->geometry().right() <= e.w->width());
        QVERIFY(e.w->Frame_CD1n->geometry().bottom() <= e.w->height());
        e.w->Cmd_Them->click();
        const QRect restored = question->geometry();
        emit question->clicked();
        QVERIFY(question->height() > Twips::toPixels(4575) * 19 / 10);
        QVERIFY(!e.w->Frame_CD1n->richTexts[1]->isVisible());
        emit question->clicked();
        QCOMPARE(question->geometry().topLeft(), restored.topLeft());
        QVERIFY(e.w->Frame_CD1n->richTexts[1]->isVisible());
    }

    void chooserWithoutAFileStaysOpen()
    {
        Editor e;
        e.w->Cmd_Them->click();
        // Noted inside the callback, because the dialog has closed by the time the test can look
        // at it again.
        bool stayed = false;
        ModalScript chooser([&](QWidget *w) {
            auto *c = qobject_cast<Frm_ChonHinh *>(w);
            QCOMPARE(c->windowTitle(), QStringLiteral("Chọn hình"));
            // The name box starts out with the search pattern. Confirming with that still in it
            // counts as having chosen nothing.
            QCOMPARE(c->Text_FileName->text(), PicturePattern);
            c->Command1->click();
            stayed = c->isVisible();
            QCOMPARE(AppState.ChoosePicturePath, QString());
            QVERIFY(e.w->pictureBox(1)->isChecked());
            // Ends the modal dialog; without it the click that opened the chooser would not
            // return. Cancelling must also take back the tick that the click had set.
            c->Command2->click();
        });
        e.w->pictureBox(1)->click();
        QVERIFY(stayed);
        QCOMPARE(e.messages.count(), 1);
        QCOMPARE(e.messages.last().text, QStringLiteral("Bạn chưa chọn hình cho baì kiểm tra !"));
        QVERIFY(!e.w->pictureBox(1)->isChecked());
    }

    void chooserCancelForSlot7()
    {
        Editor e;
        writePicture(QDir(e.folder()).filePath(QStringLiteral("a.bmp")));
        e.w->ChooseKind(TestKind::Match45);
        e.w->Cmd_Them->click();
        // Slot 7 is the third picture of the 4-5 kind. A picture is chosen first, so that the path
        // and the view have something to lose when the choice is cancelled later.
        e.choosePicture(7, e.folder(), QStringLiteral("a.bmp"));
        QCOMPARE(e.w->pictureView(7)->objectName(), QStringLiteral("ImgEdit6"));
        QVERIFY(e.w->pictureView(7)->hasPicture());
        // Put in place before both clicks, but the first one unticks the box and opens no dialog;
        // the second one brings up the chooser that this cancels.
        ModalScript chooser([](QWidget *w) { qobject_cast<Frm_ChonHinh *>(w)->Command2->click(); });
        e.w->pictureBox(7)->click(); // unticked: path emptied
        e.w->pictureBox(7)->click(); // ticked again, then "Huỷ bỏ"
        QCOMPARE(e.w->pictureBox(7)->objectName(), QStringLiteral("Check7"));
        QCOMPARE(e.w->pictureBox(7)->text(), QStringLiteral("Hình 3"));
        QVERIFY(!e.w->pictureBox(7)->isChecked());
        QVERIFY(AppState.Match45PicturePath3.isEmpty());
        QVERIFY(!e.w->pictureView(7)->hasPicture());
    }

    // A file that is no picture gives the error box and the chooser stays open.
    void chooserWithAnUnreadablePicture()
    {
        Editor e;
        QFile bad(QDir(e.folder()).filePath(QStringLiteral("hong.bmp")));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("not a picture");
        // Closing writes the buffered text to disk, so the chooser finds a file that exists but
        // has no picture in it.
        bad.close();
        e.w->Cmd_Them->click();
        bool stayed = false;
        ModalScript chooser([&](QWidget *w) {
            auto *c = qobject_cast<Frm_ChonHinh *>(w);
            c->Text_FileName->setText(QStringLiteral("hong.bmp"));
            c->Command1->click();
            stayed = c->isVisible();
            c->Command2->click();
        });
        e.w->pictureBox(1)->click();
        QVERIFY(stayed);
        QCOMPARE(e.messages.count(), 1);
        QCOMPARE(e.messages.last().title, QStringLiteral("Thông báo lỗi"));
        // The error must differ from the one for a missing file, which advises copying the file
        // into the folder; here the file is present.
        QVERIFY(!e.messages.last().text.contains(QStringLiteral("Nên chép File")));
        QVERIFY(AppState.ChoosePicturePath.isEmpty());
    }

    // A picture chosen outside the program's folder shows at once from there.
    void chooserShowsAPictureFromElsewhere()
    {
        Editor e;
        QTemporaryDir elsewhere;
        writePicture(QDir(elsewhere.path()).filePath(QStringLiteral("ngoai.bmp")));
        e.w->Cmd_Them->click();
        e.choosePicture(1, elsewhere.path(), QStringLiteral("ngoai.bmp"));
        // Choosing alone keeps the outside path; the copying belongs to confirming.
        QCOMPARE(AppState.ChoosePicturePath, QDir(elsewhere.path()).filePath(QStringLiteral("ngoai.bmp")));
        QVERIFY(e.w->pictureView(1)->hasPicture());
        QCOMPARE(e.messages.count(), 0);
    }

    // Stored, a picture from elsewhere is copied into the program's folder and
    // the row names the copy; a different file of that name there is never overwritten.
    void pictureFromElsewhereIsCopiedOnConfirm_data()
    {
        QTest::addColumn<bool>("clash");
        QTest::addColumn<Messages::Answer>("answer");
        QTest::addColumn<QString>("stored"); // file name in the program folder, "" = the chosen path
        QTest::newRow("copied") << false << Messages::Answer::Yes << "ngoai.bmp";
        QTest::newRow("another file of that name: free name") << true << Messages::Answer::Yes << "ngoai_2.bmp";
        // Declining the copy still stores the test, and the row then names the file where it was
        // chosen.
        QTest::newRow("another file of that name: not copied") << true << Messages::Answer::No << "";
    }

    void pictureFromElsewhereIsCopiedOnConfirm()
    {
        QFETCH(bool, clash);
        QFETCH(Messages::Answer, answer);
        QFETCH(QString, stored);
        Editor e;
        QTemporaryDir elsewhere;
        const QString chosen = QDir(elsewhere.path()).filePath(QStringLiteral("ngoai.bmp"));
        writePicture(chosen);
        const QString existing = QDir(e.folder()).filePath(QStringLiteral("ngoai.bmp"));
        // The chosen picture is red and the existing one yellow: the same name with different
        // content, which is the case that raises the question.
        if (clash)
            writePicture(existing, Qt::yellow);
        e.w->Cmd_Them->click();
        e.fillChoose(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"));
        e.choosePicture(1, elsewhere.path(), QStringLiteral("ngoai.bmp"));
        // Without a clash no question comes up, so the answer in the "copied" row goes unused and
        // the message count stays 0.
        e.messages.answers = {answer};
        e.w->Cmd_Dy->click();
        QCOMPARE(e.messages.count(), clash ? 1 : 0);
        const QString expected = stored.isEmpty() ? chosen : QDir(e.folder()).filePath(stored);
        // A stored path may use the platform's own separators, while the paths built with QDir use
        // forward slashes; converting makes the two comparable.
        QCOMPARE(QDir::fromNativeSeparators(e.value(QStringLiteral("Chon_dung_135"), QStringLiteral("Hinh")).toString()),
                 expected);
        QVERIFY(QFileInfo::exists(expected));
        // A yellow pixel proves that the file already in the folder kept its content and was not
        // replaced by the red one.
        if (clash)
            QCOMPARE(ImageView::loadPicture(existing).pixel(0, 0), QColor(Qt::yellow).rgb());
    }

    // "Vhình" starts the paint program, while idle and while adding; a missing
    // painter gives the error box.
    void paintProgram()
    {
        Editor e;
        QTemporaryDir bin;
        QFile painter(QDir(bin.path()).filePath(QStringLiteral("mtpaint")));
        QVERIFY(painter.open(QIODevice::WriteOnly));
        painter.close();
        // The file is empty and is not run; it stands in as a program to be found on the search
        // path, hence the right to execute it.
        painter.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        int started = 0;
        PaintProgram::Environment env;
        env.searchPath = {bin.path()};
        // Counts the launches instead of starting a process. As the counter has just been raised,
        // the result is true and stands for a successful start.
        env.start = [&](const QString &, const QStringList &) { return ++started > 0; };
        PaintProgram::setEnvironment(env);
        e.w->Cmd_VH->click();
        e.w->Cmd_Them->click();
        e.w->Cmd_VH->click();
        QCOMPARE(started, 2);
        env.searchPath = {QDir(bin.path()).filePath(QStringLiteral("none"))};
        PaintProgram::setEnvironment(env);
        e.w->Cmd_VH->click();
        // The environment outlives this test, and its start function refers to the local counter.
        // Resetting it before returning keeps later tests from calling into a variable that no
        // longer exists.
        PaintProgram::setEnvironment({});
        QCOMPARE(e.messages.count(), 1);
        QCOMPARE(e.messages.last().title, QStringLiteral("Thông báo lỗi"));
    }

    // Pins the numbering that the other tests rely on. The names of boxes and views run apart from
    // slot 5 on, because there is no Check4: slot 5 is Check5 with ImgEdit4, and slot 8 is Check8
    // with ImgEdit7.
    void slotsOfThePictureBoxes()
    {
        Editor e;
        const QStringList boxes{"Check_Hinh1n", "Check1", "Check2", "Check3", "Check5", "Check6", "Check7", "Check8"};
        const QStringList views{"IEdit_Anh1n", "ImgEdit1", "ImgEdit2", "ImgEdit3",
                                "ImgEdit4",    "ImgEdit5", "ImgEdit6", "ImgEdit7"};
        for (int slot = 1; slot <= 8; ++slot) {
            QCOMPARE(e.w->pictureBox(slot)->objectName(), boxes[slot - 1]);
            QCOMPARE(e.w->pictureView(slot)->objectName(), views[slot - 1]);
        }
    }

    void everyControlHasAnAccessibleName()
    {
        Editor e;
        for (QWidget *w : e.w->findChildren<QWidget *>()) {
            // The check concerns what the keyboard can reach. A focus policy of zero means no
            // focus, and labels are left out even if they can take it.
            if (!w->focusPolicy() || qobject_cast<QLabel *>(w))
                continue;
            const auto *button = qobject_cast<QAbstractButton *>(w);
            // A button's own text serves as its name, so a button needs a separate accessible name
            // only when it has no text.
            const bool named = !w->accessibleName().isEmpty() || (button && !button->text().isEmpty());
            if (!named && w->parentWidget() && qobject_cast<RichTextBox *>(w->parentWidget()))
                continue; // the box's own editor carries the name
            QVERIFY2(named || !w->accessibleName().isEmpty(), qPrintable(w->objectName()));
        }
    }
};

// Supplies main() with a Qt application object, which widgets need. The moc output has to be
// included below because the class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_MAIN(TestEditor)
#include "tst_testeditor.moc"
