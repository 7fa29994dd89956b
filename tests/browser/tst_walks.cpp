/*
 * Walks the main window from subject to chapter, section and frame, as an author and as a student,
 * and checks what each click leaves behind. Authoring starts with a password through the fixture's
 * openSubject, and single clicks go down a level; studying starts with a double-click on a
 * subject, which asks for a sign-in, and double-clicks go down. The position is kept in the global
 * AppState codes, checked together with the lists, options, status path and viewers. Message and
 * modal scripts have to be in place before the click that needs them, and settle separates one
 * double-click from the next.
 */
#include "MainWindowFixture.h"

#include "AppError.h"
#include "Frm_MCML.h"
#include "Frm_ShowMucDich.h"
#include "ImageView.h"
#include "RichTextBox.h"

#include <QLabel>

using namespace Fixture;

namespace {

const QString prefix = QStringLiteral("Bạn đang chọn:             ");

// One modal window as the walk showed it.
struct Shown {
    QString name;
    QString title;
    QString content; // purpose text, or "picture" when the diagram was drawn
};

// Drives the modal windows of the study walk: the sign-in stands in for the
// study subsystem's (it opens the subject selected in the list), the viewers
// are recorded.
class StudyScript {
public:
    // Copies name, title and content while the window is open, since the tests look at them after
    // it has gone. The sign-in is a bare QWidget with no class of its own, so it is told by its
    // object name; other windows are recorded with empty content.
    StudyScript()
        : m_script([this](QWidget *w) {
              Shown s{w->objectName(), w->windowTitle(), QString()};
              if (auto *purpose = qobject_cast<Frm_ShowMucDich *>(w))
                  s.content = purpose->RTB_MucDich->text();
              else if (auto *diagram = qobject_cast<Frm_MCML *>(w))
                  s.content = diagram->IEd_MCML->hasPicture() ? QStringLiteral("picture") : QString();
              else if (s.name == QLatin1String("Frm_KTMaHS"))
                  signIn();
              shown << s;
          })
    {
    }

    QList<Shown> shown;
    QStringList names() const
    {
        QStringList out;
        for (const Shown &s : shown)
            out << s.name;
        return out;
    }

private:
    // Does by hand what a successful sign-in leaves behind: the subject's code and kind in
    // AppState and a filled chapter list. It expects an open main window with a subject selected,
    // which the double-click that leads here provides.
    static void signIn()
    {
        FrmMain *main = Windows::find<FrmMain>();
        const QString name = main->List_Mon->currentItem()->text();
        AppState.Ma_mon = qint16(main->SubjectField(name, 1).toInt());
        // The kind is kept as -1 for true and 0 for false; another non-zero number in the field
        // also becomes -1.
        AppState.TheorySubject = main->SubjectField(name, 2).toBool() ? -1 : 0;
        main->List_Chuong->setEnabled(true);
        main->ClearHierarchyList(2);
        main->FillHierarchyList(2);
    }

    // Declared after shown, so it is built last and destroyed first: its handler writes to shown
    // and must not outlive it.
    ModalScript m_script;
};

// A workspace stand-in with its two toolbars, both shown as designed.
QWidget *fakeWorkspace()
{
    // Has no parent, so whoever called the factory takes it over. Neither toolbar is hidden here,
    // so a toolbar found hidden later was hidden by the code under test.
    auto *workspace = new QWidget;
    for (const char *name : {"Picture1", "Picture2"})
        (new QWidget(workspace))->setObjectName(QLatin1String(name));
    return workspace;
}

// Clears the three show/hide boxes, so that the walk shows no viewer and no message.
void hideViewers(FrmMain *w)
{
    for (QCheckBox *box : {w->Check, w->Check1, w->Check2})
        box->setChecked(false);
}

// The study road down to the practice subject's first lesson.
void openPracticeLesson(FrmMain *w)
{
    // A StudyScript must be alive when this is called, because the first double-click opens the
    // modal sign-in. The lesson list is filled by that sign-in, so the second double-click depends
    // on it.
    doubleClick(w->List_Mon, practice);
    settle();
    doubleClick(w->List_Chuong, QStringLiteral("Bài 1"));
    settle();
}

QString missingFileText(const QString &file)
{
    return QStringLiteral("Nên chép File ") + file + QStringLiteral(" đến thư mục ")
           + QDir::toNativeSeparators(QDir::currentPath());
}

} // namespace

class TestWalks : public QObject {
    Q_OBJECT

private slots:
    // Registered once for the whole run. A test that puts another factory under one of these names
    // has to put the old one back.
    void initTestCase()
    {
        Windows::registerFactory(QStringLiteral("Frm_KTMaHS"), [] { return new QWidget; });
        Windows::registerFactory(QStringLiteral("MDISoanBai"), fakeWorkspace);
    }

    // --- authoring walk -------------------------------------------------

    void chapterClickInATheorySubjectListsItsSections()
    {
        MessageScript messages;
        MainWindow main;
        main.openSubject(theory, theoryPassword);
        FrmMain *w = main.w;
        click(w->List_Chuong, QStringLiteral("Chương 1"));
        QCOMPARE(messages.count(), 0);
        // Levels count 1 for subject, 2 for chapter, 3 for section and 4 for frame. A click on a
        // chapter selects level 2, lists the level below and moves the option down to it: Opt_Muc
        // is on, the options for the chapter and the frame are off.
        QCOMPARE(AppState.SelectedLevel, qint16(2));
        QCOMPARE(AppState.Ma_chuong_bai, qint16(1));
        QCOMPARE(items(w->List_Muc), QStringList({"Mục 1.1", "Mục 'nháy'"}));
        QVERIFY(w->List_Muc->isEnabled());
        QVERIFY(w->List_Lieu->isEnabled());
        QCOMPARE(w->List_Lieu->count(), 0);
        QVERIFY(w->Opt_Muc->isEnabled() && w->Opt_Muc->isChecked());
        QVERIFY(!w->Opt_Lieu->isEnabled());
        QVERIFY(!w->Opt_Chuong->isEnabled());
        QVERIFY(!w->Opt_Chuong->isChecked());
    }

    // Rows 1 and 2 carry the same name. The code is looked up by that name, so a click on row 2
    // yields code 2, that of row 1, while the highlight stays on the row clicked.
    void twoSiblingsWithOneNameResolveToTheFirst()
    {
        MessageScript messages;
        MainWindow main;
        main.openSubject(theory, theoryPassword);
        click(main.w->List_Chuong, 2);
        QCOMPARE(main.w->List_Chuong->currentRow(), 2);
        QCOMPARE(AppState.Ma_chuong_bai, qint16(2));
        QCOMPARE(items(main.w->List_Muc), QStringList({"Chưa có mục nào"}));
    }

    // Goes from an empty section to a filled one and then to a frame, in one window, so each click
    // must also replace what the last one listed. The quotes in the first section's name must not
    // break the lookup by name.
    void sectionAndFrameClicks()
    {
        MessageScript messages;
        MainWindow main;
        FrmMain *w = main.w;
        main.openSubject(theory, theoryPassword);
        click(w->List_Chuong, QStringLiteral("Chương 1"));

        click(w->List_Muc, QStringLiteral("Mục 'nháy'"));
        QCOMPARE(AppState.SelectedLevel, qint16(3));
        QCOMPARE(AppState.Ma_muc, qint16(2));
        QCOMPARE(items(w->List_Lieu), QStringList({"Chưa có liều nào"}));
        QVERIFY(!w->Opt_Muc->isEnabled());
        QVERIFY(w->Opt_Lieu->isEnabled() && w->Opt_Lieu->isChecked());

        click(w->List_Muc, QStringLiteral("Mục 1.1"));
        QCOMPARE(AppState.Ma_muc, qint16(1));
        QCOMPARE(items(w->List_Lieu), QStringList({"Liều 1", "Liều 2"}));

        click(w->List_Lieu, QStringLiteral("Liều 2"));
        QCOMPARE(AppState.SelectedLevel, qint16(4));
        QCOMPARE(AppState.Ma_lieu, qint16(2));
        for (QRadioButton *o : {w->Opt_Mon, w->Opt_Chuong, w->Opt_Muc, w->Opt_Lieu})
            QVERIFY(!o->isEnabled() && !o->isChecked());
        QCOMPARE(messages.count(), 0);
    }

    void clickingTheFramePlaceholderStillUnselectsTheOptions()
    {
        MainWindow main;
        FrmMain *w = main.w;
        main.openSubject(theory, theoryPassword);
        click(w->List_Chuong, QStringLiteral("Chương 1"));
        click(w->List_Muc, QStringLiteral("Mục 'nháy'"));
        // A planted code. Still 7 after the click, it shows that the placeholder was not looked up
        // as a frame, although the level did change to 4.
        AppState.Ma_lieu = 7;
        click(w->List_Lieu, QStringLiteral("Chưa có liều nào"));
        QCOMPARE(AppState.SelectedLevel, qint16(4));
        QCOMPARE(AppState.Ma_lieu, qint16(7));
        QVERIFY(!w->Opt_Lieu->isChecked() && !w->Opt_Lieu->isEnabled());
    }

    // A practice subject has no sections: a click on a lesson fills the frame list directly,
    // leaves the section list empty and disabled, and turns on the frame option. Both names hold
    // quotes, which must pass through the lookups unharmed.
    void aLessonLeadsStraightToItsFrames()
    {
        MessageScript messages;
        MainWindow main;
        FrmMain *w = main.w;
        main.openSubject(practice, practicePassword);
        click(w->List_Chuong, QStringLiteral("Bài 'hai'"));
        QCOMPARE(AppState.Ma_chuong_bai, qint16(5));
        QCOMPARE(items(w->List_Lieu), QStringList({"Liều 'bài hai'"}));
        QVERIFY(!w->List_Muc->isEnabled());
        QCOMPARE(w->List_Muc->count(), 0);
        QVERIFY(w->Opt_Lieu->isChecked() && w->Opt_Lieu->isEnabled());
        QVERIFY(!w->Opt_Chuong->isEnabled());
        click(w->List_Lieu, QStringLiteral("Liều 'bài hai'"));
        QCOMPARE(AppState.Ma_lieu, qint16(1));
        QCOMPARE(messages.count(), 0);
    }

    void aKeyboardMoveActsAsAClick()
    {
        MainWindow main;
        FrmMain *w = main.w;
        main.openSubject(theory, theoryPassword);
        click(w->List_Chuong, QStringLiteral("Chương 1"));
        // From row 0 the Down key goes to row 1, chapter 2, which has no sections; the placeholder
        // replaces the two sections listed by the click.
        w->List_Chuong->setFocus();
        QTest::keyClick(w->List_Chuong, Qt::Key_Down);
        QCOMPARE(AppState.Ma_chuong_bai, qint16(2));
        QCOMPARE(items(w->List_Muc), QStringList({"Chưa có mục nào"}));
    }

    void tabbingIntoAListIsNoClick()
    {
        MainWindow main;
        FrmMain *w = main.w;
        main.openSubject(theory, theoryPassword);
        w->activateWindow();
        // The Tab key moves the focus in an active window, and focusWidget names the one with the
        // focus there, so the test waits for activation first.
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->List_Mon->setFocus();
        // Planted before the Tab: if gaining the focus counted as a click on a chapter, the level
        // would turn to 2.
        AppState.SelectedLevel = 1;
        QTest::keyClick(w->List_Mon, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w->List_Chuong);
        QCOMPARE(AppState.SelectedLevel, qint16(1));
        QCOMPARE(AppState.Ma_chuong_bai, qint16(0));
        QCOMPARE(w->List_Muc->count(), 0);
        QVERIFY(w->Opt_Chuong->isChecked());
    }

    void aDoubleClickWhileAuthoringOnlyAddsTheStatusPath()
    {
        StudyScript script;
        MainWindow main;
        FrmMain *w = main.w;
        main.openSubject(theory, theoryPassword);
        doubleClick(w->List_Chuong, QStringLiteral("Chương 1"));
        // Chapter 1 has a purpose and a diagram, which the study walk does show; here neither
        // opens.
        QVERIFY(script.shown.isEmpty());
        QCOMPARE(AppState.Ma_chuong_bai, qint16(1));
        QCOMPARE(w->statusText(), prefix + theory + QStringLiteral(" \\ Chương 1"));
        QCOMPARE(items(w->List_Muc), QStringList({"Mục 1.1", "Mục 'nháy'"}));
    }

    // The path names the subject of the current codes: after studying one
    // subject and opening another for authoring, the other one.
    void theStatusPathFollowsTheCurrentSubject()
    {
        StudyScript script;
        MainWindow main;
        FrmMain *w = main.w;
        doubleClick(w->List_Mon, theory);
        settle();
        QCOMPARE(w->statusText(), prefix + theory);
        main.openSubject(practice, practicePassword);
        QCOMPARE(AppState.Ma_mon, qint16(2));
        QCOMPARE(w->statusText(), prefix + practice);
        doubleClick(w->List_Chuong, QStringLiteral("Bài 1"));
        QCOMPARE(w->statusText(), prefix + practice + QStringLiteral(" \\ Bài 1"));

        // A double-click on the open subject keeps it current.
        {
            // The answer lives just for this double-click, in a block of its own, so that a
            // password asked for later would not be answered by it.
            PasswordAnswers answers({practicePassword});
            doubleClick(w->List_Mon, practice);
        }
        settle();
        QCOMPARE(AppState.Ma_mon, qint16(2));
        QCOMPARE(w->statusText(), prefix + practice);

        // A subject whose password is refused is not current: no path.
        {
            MessageScript messages;
            PasswordAnswers answers({QStringLiteral("sai")});
            click(w->List_Mon, theory);
        }
        settle();
        QCOMPARE(AppState.Ma_mon, qint16(0));
        QCOMPARE(w->statusText(), QString());
    }

    void listClicksHideBothCaptions()
    {
        MainWindow main;
        // Both are shown first, so finding them hidden afterwards is the work of the click.
        // isHidden looks at the label's own flag and not at whether its window is visible.
        main.w->Label6->show();
        main.w->Label7->show();
        click(main.w->List_Mon, 0);
        QVERIFY(main.w->Label6->isHidden() && main.w->Label7->isHidden());
    }

    // --- study walk -----------------------------------------------------

    void subjectDoubleClickSignsIn()
    {
        MessageScript messages;
        StudyScript script;
        MainWindow main;
        FrmMain *w = main.w;
        // Leftovers of an earlier walk, planted to prove that choosing a subject resets the levels
        // below it: 4 must become 0 and the section name empty.
        AppState.Ma_chuong_bai = 4;
        AppState.Ten_muc = QStringLiteral("cũ");
        doubleClick(w->List_Mon, theory);
        QCOMPARE(script.names(), QStringList({"Frm_KTMaHS"}));
        QCOMPARE(w->statusText(), prefix + theory);
        QCOMPARE(AppState.Ten_mon, theory);
        QCOMPARE(AppState.Ten_muc, QString());
        QCOMPARE(AppState.Ma_chuong_bai, qint16(0));
        QCOMPARE(items(w->List_Chuong), QStringList({"Chương 1", "Chương trùng", "Chương trùng"}));
        QCOMPARE(messages.count(), 0);
    }

    void singleClicksInStudyOnlySelect()
    {
        StudyScript script;
        MainWindow main;
        FrmMain *w = main.w;
        doubleClick(w->List_Mon, theory);
        settle();
        click(w->List_Chuong, QStringLiteral("Chương 1"));
        QCOMPARE(AppState.SelectedLevel, qint16(2));
        // The level follows the click but the code stays 0: while studying, a chapter is entered
        // by a double-click, and until then no sections are listed.
        QCOMPARE(AppState.Ma_chuong_bai, qint16(0));
        QCOMPARE(w->List_Muc->count(), 0);
        QCOMPARE(script.names(), QStringList({"Frm_KTMaHS"}));
    }

    void chapterWithPurposeAndDiagram()
    {
        MessageScript messages;
        StudyScript script;
        MainWindow main;
        FrmMain *w = main.w;
        doubleClick(w->List_Mon, theory);
        settle();
        doubleClick(w->List_Chuong, QStringLiteral("Chương 1"));
        QCOMPARE(messages.count(), 0);
        QCOMPARE(script.names(), QStringList({"Frm_KTMaHS", "Frm_ShowMucDich", "Frm_MCML"}));
        QCOMPARE(script.shown[1].title, QStringLiteral("Mục đích chương"));
        QCOMPARE(script.shown[1].content, QStringLiteral("Đọc kỹ"));
        QCOMPARE(script.shown[2].title, QStringLiteral("Sơ đồ chương"));
        QCOMPARE(script.shown[2].content, QStringLiteral("picture"));
        QCOMPARE(AppState.Ma_chuong_bai, qint16(1));
        QCOMPARE(w->statusText(), prefix + theory + QStringLiteral(" \\ Chương 1"));
        QVERIFY(w->List_Muc->isEnabled());
        QCOMPARE(items(w->List_Muc), QStringList({"Mục 1.1", "Mục 'nháy'"}));
    }

    void nullAndEmptyPurposeAndDiagramGiveTheMessages_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("chapter");
        QTest::addColumn<QStringList>("frames");
        // An empty frames list marks the theory row, where the chapter leads to the section
        // placeholder; the practice row leads straight to its frames.
        QTest::newRow("Null") << theory << QStringLiteral("Chương trùng") << QStringList();
        QTest::newRow("empty") << practice << QStringLiteral("Bài 1") << QStringList({"Liều thực hành"});
    }

    void nullAndEmptyPurposeAndDiagramGiveTheMessages()
    {
        QFETCH(QString, subject);
        QFETCH(QString, chapter);
        QFETCH(QStringList, frames);
        MessageScript messages;
        StudyScript script;
        MainWindow main;
        // Chapter 4 is Bài 1, the lesson of the second row. The update must come before the walk
        // reads it, and it does not touch the theory chapter of the first row, whose fields are
        // Null.
        main.db.exec(QStringLiteral("UPDATE Chuong_bai SET Muc_dich = '', So_do = '' WHERE Ma_chuong_bai = 4"));
        FrmMain *w = main.w;
        doubleClick(w->List_Mon, subject);
        settle();
        doubleClick(w->List_Chuong, chapter);
        // Null and an empty text have the same effect: no viewer opens, each missing part gives
        // one message, and the walk still goes down a level.
        QCOMPARE(script.names(), QStringList({"Frm_KTMaHS"}));
        QCOMPARE(messages.count(), 2);
        QCOMPARE(messages.shown[0].title, QStringLiteral("Chưa có mục đích chương"));
        QCOMPARE(messages.shown[0].text, QStringLiteral("Chương này chưa có mục đích chương hãy chọn OK để tiếp tục !"));
        QCOMPARE(messages.shown[0].icon, Messages::Icon::Exclamation);
        QCOMPARE(messages.shown[1].title, QStringLiteral("Chưa có sơ đồ chương bài"));
        QCOMPARE(messages.shown[1].text, QStringLiteral("Chương này chưa có sơ đồ hãy chọn OK để tiếp tục !"));
        if (frames.isEmpty()) {
            QCOMPARE(items(w->List_Muc), QStringList({"Chưa có mục nào"}));
        } else {
            QCOMPARE(items(w->List_Lieu), frames);
            QVERIFY(w->List_Lieu->isEnabled());
            QVERIFY(!w->List_Muc->isEnabled());
            QCOMPARE(w->List_Muc->count(), 0);
        }
    }

    void aMissingDiagramSkipsTheViewerAndTheWalkGoesOn()
    {
        MessageScript messages;
        StudyScript script;
        MainWindow main;
        FrmMain *w = main.w;
        doubleClick(w->List_Mon, theory);
        settle();
        doubleClick(w->List_Chuong, QStringLiteral("Chương 1"));
        settle();
        doubleClick(w->List_Muc, QStringLiteral("Mục 1.1"));
        // The first three windows belong to the chapter. The section adds its purpose, but no
        // second Frm_MCML, because muc.bmp is not in the folder; one message stands in its place
        // and the frames are listed all the same.
        QCOMPARE(script.names(), QStringList({"Frm_KTMaHS", "Frm_ShowMucDich", "Frm_MCML", "Frm_ShowMucDich"}));
        QCOMPARE(script.shown[3].title, QStringLiteral("Mục đích mục"));
        QCOMPARE(script.shown[3].content, QStringLiteral("Mục đích mục"));
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().title, QStringLiteral("Thông báo lỗi"));
        QVERIFY2(messages.last().text.endsWith(QLatin1Char('\n') + missingFileText(QStringLiteral("muc.bmp"))),
                 qPrintable(messages.last().text));
        QCOMPARE(AppState.Ma_muc, qint16(1));
        QCOMPARE(w->statusText(), prefix + theory + QStringLiteral(" \\ Chương 1 \\ Mục 1.1"));
        QVERIFY(w->List_Lieu->isEnabled());
        QCOMPARE(items(w->List_Lieu), QStringList({"Liều 1", "Liều 2"}));
    }

    void sectionWithoutPurposeOrDiagram()
    {
        MessageScript messages;
        StudyScript script;
        MainWindow main;
        FrmMain *w = main.w;
        doubleClick(w->List_Mon, theory);
        settle();
        // With both off the chapter passes without a window or a message, so the two messages
        // counted later come from the section alone. Check governs the diagram and Check2 the
        // purpose.
        w->Check->setChecked(false);
        w->Check2->setChecked(false);
        doubleClick(w->List_Chuong, QStringLiteral("Chương 1"));
        settle();
        w->Check->setChecked(true);
        w->Check2->setChecked(true);
        doubleClick(w->List_Muc, QStringLiteral("Mục 'nháy'"));
        QCOMPARE(script.names(), QStringList({"Frm_KTMaHS"}));
        QCOMPARE(messages.count(), 2);
        QCOMPARE(messages.shown[0].title, QStringLiteral("Chưa có mục đích mục"));
        QCOMPARE(messages.shown[0].text, QStringLiteral("Mục này chưa có mục đích hãy chọn OK để tiếp tục !"));
        QCOMPARE(messages.shown[1].title, QStringLiteral("Chưa có sơ đồ mục"));
        QCOMPARE(messages.shown[1].text, QStringLiteral("Mục này chưa có sơ đồ hãy chọn OK để tiếp tục !"));
        QCOMPARE(items(w->List_Lieu), QStringList({"Chưa có liều nào"}));
    }

    void frameDoubleClickOpensTheWorkspace_data()
    {
        QTest::addColumn<bool>("diagramFile");
        QTest::newRow("frame diagram present") << true;
        QTest::newRow("frame diagram missing") << false;
    }

    void frameDoubleClickOpensTheWorkspace()
    {
        QFETCH(bool, diagramFile);
        MessageScript messages;
        StudyScript script;
        MainWindow main;
        FrmMain *w = main.w;
        // The frame's diagram is looked for under this one name in the database's folder, so
        // writing or leaving out the file is all that separates the two rows.
        if (diagramFile)
            writePicture(main.db.folder(), QStringLiteral("Sodolieu.bmp"));
        doubleClick(w->List_Mon, theory);
        settle();
        w->Check2->setChecked(false);
        w->Check->setChecked(false);
        doubleClick(w->List_Chuong, QStringLiteral("Chương 1"));
        settle();
        doubleClick(w->List_Muc, QStringLiteral("Mục 1.1"));
        settle();
        w->Check->setChecked(true);
        doubleClick(w->List_Lieu, QStringLiteral("Liều 2"));

        const QString path = prefix + theory + QStringLiteral(" \\ Chương 1 \\ Mục 1.1 \\ Liều 2");
        QCOMPARE(w->statusText(), path);
        QCOMPARE(AppState.Ten_lieu, QStringLiteral("Liều 2"));
        QCOMPARE(AppState.Ma_lieu, qint16(2));
        if (diagramFile) {
            QCOMPARE(script.names(), QStringList({"Frm_KTMaHS", "Frm_MCML"}));
            QCOMPARE(script.shown[1].title, QStringLiteral("Sơ đồ liều"));
            QCOMPARE(script.shown[1].content, QStringLiteral("picture"));
            QCOMPARE(messages.count(), 0);
        } else {
            QCOMPARE(script.names(), QStringList({"Frm_KTMaHS"}));
            QCOMPARE(messages.count(), 1);
            QVERIFY(messages.last().text.endsWith(missingFileText(QStringLiteral(" sodolieu.bmp "))));
        }
        QWidget *workspace = Windows::find(QStringLiteral("MDISoanBai"));
        QVERIFY(workspace);
        QVERIFY(workspace->isVisible());
        QCOMPARE(workspace->windowTitle(), path);
        QVERIFY(workspace->findChild<QWidget *>(QStringLiteral("Picture1"))->isHidden());
        QVERIFY(!workspace->findChild<QWidget *>(QStringLiteral("Picture2"))->isHidden());
        QVERIFY(w->windowState() & Qt::WindowMinimized);
    }

    void aPracticeFramePathHasAnEmptySection()
    {
        MessageScript messages;
        StudyScript script;
        MainWindow main;
        FrmMain *w = main.w;
        hideViewers(w);
        openPracticeLesson(w);
        doubleClick(w->List_Lieu, QStringLiteral("Liều thực hành"));
        QCOMPARE(messages.count(), 0);
        QCOMPARE(script.names(), QStringList({"Frm_KTMaHS"}));
        // The section's place in the path stays, with nothing between its two separators, since a
        // lesson has no section.
        QCOMPARE(w->statusText(), prefix + practice + QStringLiteral(" \\ Bài 1 \\  \\ Liều thực hành"));
        QCOMPARE(AppState.Ma_muc, qint16(0));
        QCOMPARE(AppState.Ma_lieu, qint16(1));
        QVERIFY(Windows::find(QStringLiteral("MDISoanBai")));
    }

    void aLessonAfterTheSectionsOfAnotherSubjectLeavesTheSectionListDisabled()
    {
        MessageScript messages;
        StudyScript script;
        MainWindow main;
        FrmMain *w = main.w;
        hideViewers(w);
        doubleClick(w->List_Mon, theory);
        settle();
        doubleClick(w->List_Chuong, QStringLiteral("Chương 1"));
        settle();
        doubleClick(w->List_Muc, QStringLiteral("Mục 1.1"));
        settle();
        // Proves that the section list was on before the change of subject, so that finding it off
        // later is a real change.
        QVERIFY(w->List_Muc->isEnabled() && w->List_Lieu->isEnabled());
        doubleClick(w->List_Mon, practice);
        settle();
        doubleClick(w->List_Chuong, QStringLiteral("Bài 1"));
        QCOMPARE(messages.count(), 0);
        QVERIFY(!w->List_Muc->isEnabled());
        QCOMPARE(w->List_Muc->count(), 0);
        QVERIFY(w->List_Lieu->isEnabled());
        QCOMPARE(items(w->List_Lieu), QStringList({"Liều thực hành"}));
    }

    void doubleClickingAPlaceholderOnlyRecordsThePath()
    {
        MessageScript messages;
        StudyScript script;
        MainWindow main;
        FrmMain *w = main.w;
        doubleClick(w->List_Mon, quoted);
        settle();
        QCOMPARE(items(w->List_Chuong), QStringList({"Chưa có chương nào"}));
        doubleClick(w->List_Chuong, QStringLiteral("Chưa có chương nào"));
        // The path takes the row's text as it is, while the code stays 0 and neither messages nor
        // viewers follow.
        QCOMPARE(w->statusText(), prefix + quoted + QStringLiteral(" \\ Chưa có chương nào"));
        QCOMPARE(AppState.Ma_chuong_bai, qint16(0));
        QCOMPARE(messages.count(), 0);
        QCOMPARE(script.names(), QStringList({"Frm_KTMaHS"}));
        QVERIFY(!w->List_Muc->isEnabled() && !w->List_Lieu->isEnabled());
    }

    void aWorkspaceThatCannotOpenLeavesTheMainWindowUp()
    {
        MessageScript messages;
        StudyScript script;
        MainWindow main;
        FrmMain *w = main.w;
        hideViewers(w);
        openPracticeLesson(w);
        Windows::registerFactory(QStringLiteral("MDISoanBai"), [] () -> QWidget * {
            throw AppError(ErrorNumber::WindowUnavailable, QStringLiteral("không mở được"));
        });
        doubleClick(w->List_Lieu, QStringLiteral("Liều thực hành"));
        // Put back before the first check, because a failing check leaves the function and the
        // throwing factory would stay for later tests.
        Windows::registerFactory(QStringLiteral("MDISoanBai"), fakeWorkspace);
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().title, QStringLiteral("Thông báo lỗi"));
        // The main window may minimise only when the workspace has opened, so a failure leaves it
        // in view with one message.
        QVERIFY(!(w->windowState() & Qt::WindowMinimized));
    }
};

QTEST_MAIN(TestWalks)
#include "tst_walks.moc"
