/*
 * Double-clicks subjects in the main window's list, answers the sign-in dialog from a script, and
 * checks what follows: the windows and messages in order, the chapter list, and the student and
 * subject left in AppState. A SignIn object does the answering and the recording for as long as it
 * lives, so it has to exist before the double-click. addSubjects puts the subjects and the student
 * into the fixture's database first. signIn() runs the table of typed codes; the other tests look
 * at message texts, repeated sign-ins and a student table that can't be read.
 */
#include "../browser/MainWindowFixture.h"

#include "Frm_KTMaHS.h"
#include "Frm_MCML.h"
#include "Frm_ShowIcon.h"
#include "Frm_ShowMucDich.h"
#include "ImageView.h"
#include "RegisterBrowserWindows.h"
#include "RegisterStudyWindows.h"
#include "RichTextBox.h"

#include <QLabel>

using namespace Fixture;

namespace {

// Subjects of this test beside the fixture's: one with every picture in the
// program folder, one whose icon and diagram files are missing.
const QString complete = QStringLiteral("Tin học");
const QString missing = QStringLiteral("Hình thiếu");

constexpr int known = 1001;

// A student signing in at each subject double-click with a typed code (or
// cancelling): every window and message is recorded in the order shown, windows
// as "name: caption (what it showed)", messages as "box: title".
class SignIn {
public:
    // The callback gets the windows as they are shown. The sign-in dialog is filled in and closed
    // by a button, and goes into captions instead of events; other windows become an entry in
    // events.
    explicit SignIn(const QString &typed, bool cancel = false)
        : m_windows([this, typed, cancel](QWidget *w) {
              if (auto *signIn = qobject_cast<Frm_KTMaHS *>(w)) {
                  // Each dialog adds one entry, so comparing captions with a list of one also
                  // proves that the code was asked for once.
                  captions << signIn->windowTitle() + QLatin1Char('|') + signIn->Label1->text() + QLatin1Char('|')
                                  + signIn->Cmd_DongY->text() + QLatin1Char('|') + signIn->Cmd_Huy->text();
                  masked = signIn->Text_MaHS->echoMode() == QLineEdit::Password;
                  unnamed = unnamedControls(signIn);
                  signIn->Text_MaHS->setText(typed);
                  (cancel ? signIn->Cmd_Huy : signIn->Cmd_DongY)->click();
                  return;
              }
              QString entry = w->objectName() + QStringLiteral(": ") + w->windowTitle();
              // With an empty window title the entry keeps both blanks, as in "Frm_ShowIcon:
              // (picture)".
              if (auto *icon = qobject_cast<Frm_ShowIcon *>(w))
                  entry += icon->ImgShow->hasPicture() ? QStringLiteral(" (picture)") : QStringLiteral(" (empty)");
              if (auto *diagram = qobject_cast<Frm_MCML *>(w))
                  entry += diagram->IEd_MCML->hasPicture() ? QStringLiteral(" (picture)") : QStringLiteral(" (empty)");
              if (auto *purpose = qobject_cast<Frm_ShowMucDich *>(w))
                  entry += QStringLiteral(" (") + purpose->RTB_MucDich->text().trimmed() + QLatin1Char(')');
              events << entry;
          })
    {
        // The presenter is shared by the whole program and holds this object's address, so the
        // destructor must take it out. Two SignIn objects must not overlap either, since the end
        // of one removes the presenter of the other; hence the separate blocks in the tests below.
        Messages::setPresenter([this](const Messages::Message &m) {
            events << QStringLiteral("box: ") + m.title;
            texts << m.text;
            return Messages::Answer::Ok;
        });
    }
    ~SignIn() { Messages::setPresenter({}); }

    QStringList events;
    QStringList texts;
    QStringList captions;
    bool masked = false;
    QStringList unnamed;

private:
    // Declared last, so it is built after the lists its callback fills and destroyed before them.
    ModalScript m_windows;
};

// Adds the subjects, the pictures and the student, and lists the subjects again.
void addSubjects(MainWindow &main)
{
    TempDatabase &db = main.db;
    const QVariant null;
    // The third value is the diagram's path and the sixth the icon's. Their folders don't matter:
    // the picture is looked for by its file name alone in the program folder.
    db.insert(QStringLiteral("Mon"), {4, complete, QStringLiteral("C:\\Hinh\\toan.bmp"), false, null,
                                      QStringLiteral("D:\\bt\\bieutuong.bmp"), QStringLiteral("Tin học văn phòng")});
    // Neither file is written, and the purpose is null, so each of the three viewers has something
    // to complain about. The true marks a theory subject, which AppState.TheorySubject shows as
    // -1.
    db.insert(QStringLiteral("Mon"), {5, missing, QStringLiteral("D:\\y\\  khongco.bmp  "), true, null,
                                      QStringLiteral("E:\\mat.bmp"), null});
    db.insert(QStringLiteral("Chuong_bai"), {4, 6, QStringLiteral("Bài Word"), null, null});
    writePicture(db.folder(), QStringLiteral("bieutuong.bmp"));
    db.insert(QStringLiteral("Hoc_sinh"), {known, QStringLiteral("Nguyễn Văn An"), QStringLiteral("10A1"), null, 1, 2026});
    // The new subjects were inserted behind the window's back; without filling the list again a
    // double-click could not find them.
    main.w->ClearHierarchyList(1);
    main.w->FillHierarchyList(1);
}

// The end of the message depends on the folder the test runs in, so it is built from the current
// path, with the separators the platform shows.
QString missingFileText(const QString &file)
{
    return QStringLiteral("Hoặc chép File ") + file + QStringLiteral(" đến thư mục ")
           + QDir::toNativeSeparators(QDir::currentPath());
}

} // namespace

// Checks the sign-in from the outside, through the main window's lists and AppState. The windows
// are registered once for all tests, while each test and data row makes its own MainWindow.
class TestSignIn : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The sign-in shows the subject in the browser's viewers, found by name.
        RegisterBrowserWindows();
        RegisterStudyWindows();
    }

    void signIn_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("viewers"); // the three show/hide boxes ticked
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QStringList>("chapters");
        QTest::addColumn<int>("student");
        QTest::addColumn<int>("subjectCode");
        QTest::addColumn<int>("theory");
        // A refused code gives this one message and leaves the student, the subject code and the
        // chapter list empty, whatever the boxes say.
        const QStringList refused = {"box: Chưa đăng ký học"};
        QTest::newRow("known code, every picture there")
            << complete << "1001" << true
            << QStringList{"Frm_ShowIcon:  (picture)", "Frm_ShowMucDich: Mục đích của môn học (Tin học văn phòng)",
                           "Frm_MCML: Sơ đồ môn học (picture)"}
            << QStringList{"Bài Word"} << known << 4 << 0;
        // Unticked boxes suppress the messages about missing pictures as well as the viewers, but
        // the sign-in itself goes on.
        QTest::newRow("known code, boxes unticked: no viewer, no message")
            << complete << "1001" << false << QStringList{} << QStringList{"Bài Word"} << known << 4 << 0;
        QTest::newRow("a subject without icon, purpose and diagram: three messages in order")
            << practice << "1001" << true
            << QStringList{"box: Chưa có biểu tượng môn", "box: Chưa có mục đích môn", "box: Chưa có sơ đồ môn"}
            << QStringList{"Bài 1", "Bài 'hai'"} << known << 2 << 0;
        // A missing file does not stop the sign-in: the student and the subject are set, and the
        // list shows a line saying there are no chapters yet.
        QTest::newRow("missing icon and diagram files: the message, no viewer, the next step")
            << missing << "1001" << true
            << QStringList{"box: Thông báo lỗi", "box: Chưa có mục đích môn", "box: Thông báo lỗi"}
            << QStringList{"Chưa có chương nào"} << known << 5 << -1;
        // Blanks around the code are ignored.
        QTest::newRow("a theory subject") << theory << " 1001 " << false << QStringList{}
                                          << QStringList{"Chương 1", "Chương trùng", "Chương trùng"} << known << 1
                                          << -1;
        QTest::newRow("unknown code") << complete << "1002" << true << refused << QStringList{} << 0 << 0 << 0;
        QTest::newRow("code that is no number") << complete << "abc" << true << refused << QStringList{} << 0 << 0
                                                << 0;
        QTest::newRow("empty code") << complete << "" << true << refused << QStringList{} << 0 << 0 << 0;
        QTest::newRow("digits then letters read as the digits")
            << complete << "1001xyz" << false << QStringList{} << QStringList{"Bài Word"} << known << 4 << 0;
    }
    void signIn()
    {
        QFETCH(QString, subject);
        QFETCH(QString, typed);
        QFETCH(bool, viewers);
        QFETCH(QStringList, events);
        QFETCH(QStringList, chapters);
        QFETCH(int, student);
        QFETCH(int, subjectCode);
        QFETCH(int, theory);
        MainWindow main;
        addSubjects(main);
        main.study();
        for (QCheckBox *box : {main.w->Check, main.w->Check1, main.w->Check2})
            box->setChecked(viewers);
        // Made before the double-click, because the dialog waits for an answer and the script has
        // to be ready to give it.
        SignIn signIn(typed);
        doubleClick(main.w->List_Mon, subject);
        settle();
        QCOMPARE(signIn.events, events);
        QCOMPARE(items(main.w->List_Chuong), chapters);
        // The line that stands for "no chapters" counts as an item, so the list is enabled for
        // that subject too; it is disabled only after a refusal.
        QCOMPARE(main.w->List_Chuong->isEnabled(), !chapters.isEmpty());
        QCOMPARE(AppState.Ma_hoc_sinh, student);
        QCOMPARE(int(AppState.Ma_mon), subjectCode);
        QCOMPARE(int(AppState.TheorySubject), theory);
        QVERIFY(!Windows::find(QStringLiteral("Frm_KTMaHS")));
        QCOMPARE(signIn.captions, QStringList{"Mã học sinh|Mã học sinh|Đồng ý|Huỷ bỏ"});
        QVERIFY(signIn.masked);
        QCOMPARE(signIn.unnamed, QStringList{});
    }

    void messagesSayWhatToDo()
    {
        MainWindow main;
        addSubjects(main);
        main.study();
        {
            SignIn signIn(QStringLiteral("7"));
            doubleClick(main.w->List_Mon, complete);
            settle();
            QCOMPARE(signIn.texts,
                     QStringList{"Bạn không đăng ký học ở đây hãy\n liên hệ với thầy cô giáo bộ môn"});
        }
        {
            SignIn signIn(QString::number(known));
            doubleClick(main.w->List_Mon, missing);
            settle();
            QCOMPARE(signIn.texts.size(), 3);
            // Compares from the last line break on: the bare file name, "mat.bmp" for the stored
            // "E:\mat.bmp", and the folder to copy it to.
            QVERIFY2(signIn.texts[0].endsWith(QLatin1Char('\n') + missingFileText(QStringLiteral("mat.bmp"))),
                     qPrintable(signIn.texts[0]));
            QCOMPARE(signIn.texts[1], QStringLiteral("Môn này chưa có mục đích môn môn hãy chọn OK để tiếp tục !"));
            // The blanks around the stored file name are not part of the message.
            QVERIFY2(signIn.texts[2].endsWith(QLatin1Char('\n') + missingFileText(QStringLiteral("khongco.bmp"))),
                     qPrintable(signIn.texts[2]));
        }
        {
            SignIn signIn(QString::number(known));
            doubleClick(main.w->List_Mon, practice);
            settle();
            QCOMPARE(signIn.texts,
                     QStringList({"Môn này chưa có biểu tượng môn hãy chọn OK để tiếp tục !",
                                  "Môn này chưa có mục đích môn môn hãy chọn OK để tiếp tục !",
                                  "Môn này chưa có sơ đồ môn hãy chọn OK để tiếp tục !"}));
        }
    }

    void everySubjectAsksAgainAndCancelKeepsTheStudent()
    {
        MainWindow main;
        addSubjects(main);
        main.study();
        // With the boxes unticked a successful sign-in opens no viewers, so the steps below deal
        // with the student and the chapters alone.
        hideViewers(main.w);
        {
            SignIn signIn(QString::number(known));
            doubleClick(main.w->List_Mon, complete);
            settle();
        }
        QCOMPARE(AppState.Ma_hoc_sinh, known);
        {
            // The valid code is typed here too, but the cancel button is pressed, so the code must
            // not count.
            SignIn signIn(QString::number(known), true);
            doubleClick(main.w->List_Mon, theory);
            settle();
            QCOMPARE(signIn.events, QStringList{});
        }
        // Cancelling keeps the student of the last sign-in but drops the subject and its chapters.
        QCOMPARE(AppState.Ma_hoc_sinh, known);
        QCOMPARE(int(AppState.Ma_mon), 0);
        QCOMPARE(main.w->List_Chuong->count(), 0);
        QVERIFY(!main.w->List_Chuong->isEnabled());
        {
            SignIn signIn(QStringLiteral("1002"));
            doubleClick(main.w->List_Mon, complete);
            settle();
        }
        // A refused code, unlike a cancel, also clears the student who was signed in before.
        QCOMPARE(AppState.Ma_hoc_sinh, 0);
        QCOMPARE(main.w->List_Chuong->count(), 0);
    }

    void aStudentTableThatCannotBeReadCountsAsNotRegistered()
    {
        MainWindow main;
        addSubjects(main);
        // Makes the lookup of the student fail instead of finding nothing: the error is shown
        // first, then the same refusal as for an unknown code.
        main.db.exec(QStringLiteral("DROP TABLE Hoc_sinh"));
        main.study();
        SignIn signIn(QString::number(known));
        doubleClick(main.w->List_Mon, complete);
        settle();
        QCOMPARE(signIn.events, QStringList({"box: Thông báo lỗi", "box: Chưa đăng ký học"}));
        QCOMPARE(AppState.Ma_hoc_sinh, 0);
    }

private:
    static void hideViewers(FrmMain *w)
    {
        for (QCheckBox *box : {w->Check, w->Check1, w->Check2})
            box->setChecked(false);
    }
};

QTEST_MAIN(TestSignIn)
#include "tst_signin.moc"
