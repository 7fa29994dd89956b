/*
 * Replays mode switches and password prompts on a real main window and checks what the resulting
 * state enables. In the table-driven test, run() turns step strings into clicks, rightsOf() reads
 * the controls back into one Rights value, and that value is compared as a whole together with the
 * titles of the message boxes shown. The other tests look closer at the prompt, at AppState and at
 * database errors. A password script has to exist before the click that opens the prompt, because
 * the checks right after the click already rely on the prompt having been answered.
 */
#include "MainWindowFixture.h"

#include <QLabel>
#include <QStatusBar>

using namespace Fixture;

namespace {

// What a state of the main window enables, read from its controls.
struct Rights {
    QString levelOptions; // Opt_Mon, Opt_Chuong, Opt_Muc, Opt_Lieu as describeOptions gives them
    int editButtons = 0;  // how many of SSC_New, SSC_Sua, SSC_Delete, SSC_MatKhau, SSC_XemYC are enabled
    bool students = false;    // SSC_NhapHS
    // Letters are appended in the order C, U, L, so an expected value must keep that order: "CL"
    // matches, "LC" would not.
    QString lists;            // enabled lower lists: C, U (sections), L

    // QCOMPARE decides with this operator. A new field has to be added here, in rightsOf() and in
    // toString(), otherwise a difference in it passes unnoticed or is not printed.
    bool operator==(const Rights &o) const
    {
        return levelOptions == o.levelOptions && editButtons == o.editButtons && students == o.students
               && lists == o.lists;
    }
};

// Level options as four letters: '-' disabled, 'e' enabled, 'X' enabled and
// selected, 'x' disabled but selected.
QString describeOptions(const FrmMain *w)
{
    QString out;
    // The position gives the option: "-X--" means that Opt_Chuong is enabled and selected while
    // the other three are disabled. A lower-case x keeps apart a selection that survives on a
    // disabled option.
    for (const QRadioButton *o : {w->Opt_Mon, w->Opt_Chuong, w->Opt_Muc, w->Opt_Lieu})
        out += o->isChecked() ? (o->isEnabled() ? QLatin1Char('X') : QLatin1Char('x'))
                              : (o->isEnabled() ? QLatin1Char('e') : QLatin1Char('-'));
    return out;
}

Rights rightsOf(const FrmMain *w)
{
    Rights r;
    r.levelOptions = describeOptions(w);
    const QList<QToolButton *> edit = {w->SSC_New, w->SSC_Sua, w->SSC_Delete, w->SSC_MatKhau, w->SSC_XemYC};
    // Only the number is kept, so a result of 4 instead of 5 tells that one button differs but not
    // which one.
    r.editButtons = int(std::count_if(edit.begin(), edit.end(), [](QToolButton *b) { return b->isEnabled(); }));
    r.students = w->SSC_NhapHS->isEnabled();
    if (w->List_Chuong->isEnabled())
        r.lists += QLatin1Char('C');
    if (w->List_Muc->isEnabled())
        r.lists += QLatin1Char('U');
    if (w->List_Lieu->isEnabled())
        r.lists += QLatin1Char('L');
    return r;
}

} // namespace

// Makes Rights usable as a test data column and in QFETCH. The macro specialises a Qt template, so
// it has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Rights)

namespace QTest {
// Lets a failed QCOMPARE print both states instead of only reporting that they differ. The
// specialisation must come before the first comparison of two Rights values.
template <>
inline char *toString(const Rights &r)
{
    // The UTF-8 buffer is a temporary that dies with this statement, so a copy is returned; Qt
    // Test releases it with delete[], which matches qstrdup().
    return qstrdup(QStringLiteral("options %1, edit %2, students %3, lists '%4'")
                       .arg(r.levelOptions)
                       .arg(r.editButtons)
                       .arg(r.students)
                       .arg(r.lists)
                       .toUtf8()
                       .constData());
}
} // namespace QTest

class TestModes : public QObject {
    Q_OBJECT

private:
    // Runs steps: "authoring", "study", "system:<typed>", "system-cancel",
    // "subject:<name>:<typed>", "chapter:<name>".
    static void run(MainWindow &main, const QStringList &steps)
    {
        for (const QString &step : steps) {
            // "subject:A:" yields three parts with an empty last one, which types an empty
            // password. A missing part also reads as empty through value(). A name or password
            // containing a colon would be cut at it.
            const QStringList parts = step.split(QLatin1Char(':'));
            if (step == QLatin1String("authoring")) {
                main.authoring();
            } else if (step == QLatin1String("study")) {
                main.study();
            } else if (parts[0] == QLatin1String("system")) {
                // The script lives until the end of this branch, so an answer that no prompt asked
                // for, as in study mode, is dropped with the step and cannot reach a later prompt.
                PasswordAnswers answers({parts.value(1)});
                main.w->SSC_KeySystem->click();
            } else if (step == QLatin1String("system-cancel")) {
                ModalScript script([](QWidget *w) { cancelPassword(w); });
                main.w->SSC_KeySystem->click();
            } else if (parts[0] == QLatin1String("subject")) {
                PasswordAnswers answers({parts.value(2)});
                click(main.w->List_Mon, parts[1]);
            } else if (parts[0] == QLatin1String("chapter")) {
                click(main.w->List_Chuong, parts[1]);
            } else {
                // QFAIL returns from run() only: the test is marked as failed, but the calling
                // function goes on with its next statement.
                QFAIL(qPrintable(step));
            }
            settle();
        }
    }

private slots:
    // A row holds the steps, the rights expected after the last one, and the titles of the message
    // boxes in the order they appear. A window without any step is in study mode, so rows that
    // need author rights begin with "authoring".
    void stateTable_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<Rights>("rights");
        QTest::addColumn<QStringList>("messages");
        const QString sys = QStringLiteral("system:") + systemPassword;
        const QString subj = QStringLiteral("subject:") + theory + QLatin1Char(':') + theoryPassword;
        const QString wrongSys = QStringLiteral("system:sai");
        const QString wrongSubj = QStringLiteral("subject:") + theory + QStringLiteral(":sai");
        const QStringList none;
        const QStringList refusedSys = {QStringLiteral("Nhầm mật khẩu hệ thống")};
        const QStringList refusedSubj = {QStringLiteral("Nhầm mật khẩu")};

        QTest::newRow("study") << QStringList{} << Rights{"----", 0, false, ""} << none;
        QTest::newRow("authoring, no password yet") << QStringList{"authoring"} << Rights{"----", 0, false, ""}
                                                    << none;
        // The system password selects the subject level and is the one that opens SSC_NhapHS; the
        // lower lists stay disabled.
        QTest::newRow("system password accepted")
            << QStringList{"authoring", sys} << Rights{"X---", 5, true, ""} << none;
        // A subject password selects the chapter level instead. The chapter and frame lists are
        // enabled, the section list is not, hence "CL" without U.
        QTest::newRow("subject password accepted")
            << QStringList{"authoring", subj} << Rights{"-X--", 5, false, "CL"} << none;
        QTest::newRow("legacy plain-text subject password")
            << QStringList{"authoring", "subject:" + practice + ":" + practicePassword}
            << Rights{"-X--", 5, false, "CL"} << none;
        // Nothing follows the last colon, so the prompt gets an empty entry, which matches a
        // subject that has no password. The next row types "x" for the same subject and is
        // refused.
        QTest::newRow("subject without password, empty entry")
            << QStringList{"authoring", "subject:" + quoted + ":"} << Rights{"-X--", 5, false, "CL"} << none;
        QTest::newRow("subject without password, a text typed")
            << QStringList{"authoring", "subject:" + quoted + ":x"} << Rights{"----", 0, false, ""} << refusedSubj;
        QTest::newRow("system password refused")
            << QStringList{"authoring", wrongSys} << Rights{"----", 0, false, ""} << refusedSys;
        QTest::newRow("subject password refused")
            << QStringList{"authoring", wrongSubj} << Rights{"----", 0, false, ""} << refusedSubj;
        QTest::newRow("system password cancelled")
            << QStringList{"authoring", "system-cancel"} << Rights{"----", 0, false, ""} << none;
        QTest::newRow("refusal withdraws the system rights; Opt_Mon stays")
            << QStringList{"authoring", sys, wrongSys} << Rights{"X---", 0, false, ""} << refusedSys;
        // Compare the row above: a refused system password leaves Opt_Mon enabled and selected
        // ("X---"), while a refused subject password also takes that away ("----"). Both bring the
        // edit buttons from 5 to 0.
        QTest::newRow("subject refused after the system password")
            << QStringList{"authoring", sys, wrongSubj} << Rights{"----", 0, false, ""} << refusedSubj;
        QTest::newRow("subject click after the system password asks again")
            << QStringList{"authoring", sys, subj} << Rights{"-X--", 5, false, "CL"} << none;
        // The chapter click fills the section list. Choosing another subject has to return to
        // "-X--", and stateTable() also demands that the section list is empty again.
        QTest::newRow("another subject after the sections of a theory chapter")
            << QStringList{"authoring", subj, "chapter:Chương 1", "subject:" + practice + ":" + practicePassword}
            << Rights{"-X--", 5, false, "CL"} << none;
        QTest::newRow("system refused after a subject password")
            << QStringList{"authoring", subj, wrongSys} << Rights{"----", 0, false, ""} << refusedSys;
        QTest::newRow("system accepted after a subject password")
            << QStringList{"authoring", subj, sys} << Rights{"X---", 5, true, ""} << none;
        QTest::newRow("back to study withdraws everything")
            << QStringList{"authoring", sys, "study"} << Rights{"----", 0, false, ""} << none;
        QTest::newRow("study after a subject clears the lists")
            << QStringList{"authoring", subj, "study"} << Rights{"----", 0, false, ""} << none;
        QTest::newRow("the system password is not asked in study")
            << QStringList{sys} << Rights{"----", 0, false, ""} << none;
        QTest::newRow("outer spaces are ignored")
            << QStringList{"authoring", "system:  " + systemPassword + " "} << Rights{"X---", 5, true, ""} << none;
    }

    void stateTable()
    {
        QFETCH(QStringList, steps);
        QFETCH(Rights, rights);
        QFETCH(QStringList, messages);
        // Built before the window and destroyed after it, so a box raised while the window is set
        // up or torn down still meets the script.
        MessageScript script;
        MainWindow main;
        run(main, steps);
        QCOMPARE(rightsOf(main.w), rights);
        QStringList titles;
        for (const Messages::Message &m : script.shown) {
            titles << m.title;
            // The refusals share one text and icon; which password was wrong can be told from the
            // title alone.
            QCOMPARE(m.text, QStringLiteral("Bạn không nhớ mật khẩu !"));
            QCOMPARE(m.icon, Messages::Icon::Exclamation);
        }
        // Comparing whole lists checks order and number too, so an extra box fails the row just as
        // a missing one does.
        QCOMPARE(titles, messages);
        QVERIFY(main.w->List_Mon->isEnabled());
        for (QToolButton *b : {main.w->Diem, main.w->SSC_KeySystem, main.w->SSC_Exit})
            QVERIFY(b->isEnabled());
        // An enabled chapter list may hold rows, so only a disabled one has to be empty. The
        // section and frame lists must be empty in every row, even where L is enabled, because no
        // row ends with a chapter chosen.
        if (!rights.lists.contains(QLatin1Char('C')))
            QCOMPARE(main.w->List_Chuong->count(), 0);
        QCOMPARE(main.w->List_Muc->count(), 0);
        QCOMPARE(main.w->List_Lieu->count(), 0);
        QVERIFY(!Windows::find(QStringLiteral("Frm_MatKhau")));
    }

    void switchingModeSetsTheModeAndEmptiesTheStatusBar()
    {
        MainWindow main;
        // The text is set before each switch so that an empty status bar afterwards proves that
        // the switch cleared it.
        main.w->setStatusText(QStringLiteral("x"));
        main.authoring();
        QCOMPARE(AppState.AuthoringMode, qint16(1));
        QCOMPARE(main.w->statusText(), QString());
        main.w->setStatusText(QStringLiteral("x"));
        main.study();
        QCOMPARE(AppState.AuthoringMode, qint16(0));
        QCOMPARE(main.w->statusText(), QString());
        QCOMPARE(items(main.w->List_Mon), QStringList({theory, practice, quoted}));
    }

    void systemPasswordDialog()
    {
        MainWindow main;
        main.authoring();
        QString prompt, title;
        bool masked = false;
        // The lambda runs while the prompt is open. What it captures is compared after the click,
        // since a failed comparison inside it would leave only the lambda, here before the prompt
        // is answered.
        ModalScript script([&](QWidget *w) {
            title = w->windowTitle();
            prompt = w->findChild<QLabel *>(QStringLiteral("Label1"))->text();
            auto *entry = w->findChild<QLineEdit *>(QStringLiteral("Text_Password"));
            masked = entry->echoMode() == QLineEdit::Password && entry->text().isEmpty();
            QCOMPARE(w->findChild<QPushButton *>(QStringLiteral("Cmd_Ok"))->text(), QStringLiteral("Đồng ý"));
            QCOMPARE(w->findChild<QPushButton *>(QStringLiteral("Cmd_Exit"))->text(), QStringLiteral("Huỷ bỏ"));
            answerPassword(w, systemPassword);
        });
        main.w->SSC_KeySystem->click();
        QCOMPARE(title, QStringLiteral("Mật khẩu"));
        QCOMPARE(prompt, QStringLiteral("Bạn hãy cho biết mật khẩu hệ thống"));
        QVERIFY(masked);
        // 0 marks the system password; a subject prompt sets 1, as
        // subjectPasswordMakesTheSubjectCurrent() checks.
        QCOMPARE(AppState.PasswordKind, qint16(0));
        QCOMPARE(AppState.TheorySubject, qint16(0));
        QVERIFY(!main.w->Data_CacBang.isOpen());
    }

    void subjectPasswordMakesTheSubjectCurrent_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("theorySubject");
        QTest::addColumn<QStringList>("chapters");
        // -1 stands for a theory subject and 0 for a practice one. Two chapters with the same name
        // both stay in the list, and a subject without chapters shows one placeholder row instead
        // of an empty list.
        QTest::newRow("theory") << theory << theoryPassword << 1 << -1
                                << QStringList({"Chương 1", "Chương trùng", "Chương trùng"});
        QTest::newRow("practice") << practice << practicePassword << 2 << 0 << QStringList({"Bài 1", "Bài 'hai'"});
        QTest::newRow("apostrophe, no chapters") << quoted << "" << 3 << -1 << QStringList({"Chưa có chương nào"});
    }

    void subjectPasswordMakesTheSubjectCurrent()
    {
        QFETCH(QString, subject);
        QFETCH(QString, typed);
        QFETCH(int, code);
        QFETCH(int, theorySubject);
        QFETCH(QStringList, chapters);
        MessageScript messages;
        MainWindow main;
        // Left-over codes from an earlier choice: the zeros checked below can then only come from
        // choosing the subject.
        AppState.Ma_chuong_bai = 9;
        AppState.Ma_lieu = 9;
        main.authoring();
        QString prompt;
        ModalScript script([&](QWidget *w) {
            prompt = w->findChild<QLabel *>(QStringLiteral("Label1"))->text();
            answerPassword(w, typed);
        });
        click(main.w->List_Mon, subject);
        QCOMPARE(messages.count(), 0);
        QCOMPARE(prompt, QStringLiteral("Bạn hãy vào mật khẩu của môn"));
        QCOMPARE(AppState.PasswordKind, qint16(1));
        QCOMPARE(AppState.SelectedLevel, qint16(1));
        QCOMPARE(int(AppState.Ma_mon), code);
        QCOMPARE(int(AppState.TheorySubject), theorySubject);
        QCOMPARE(AppState.Ma_chuong_bai, qint16(0));
        QCOMPARE(AppState.Ma_lieu, qint16(0));
        QCOMPARE(items(main.w->List_Chuong), chapters);
    }

    void clickingTheSubjectPlaceholderAsksNothing()
    {
        // With false the database has no subjects, so row 0 is the placeholder. The script is
        // there only to record a prompt, and none may open.
        MainWindow main(false);
        main.authoring();
        PasswordAnswers answers({QString()});
        click(main.w->List_Mon, 0);
        QVERIFY(answers.opened.isEmpty());
    }

    void eachKeyboardMoveInTheSubjectListAsksItsPassword()
    {
        MessageScript messages;
        MainWindow main;
        main.authoring();
        // The answers are used up in order: "sai" for the click on the first subject, which is
        // refused, then the right password when the Down key moves to the second. The opened count
        // going from 1 to 2 shows that one key press asks exactly once.
        PasswordAnswers answers({QStringLiteral("sai"), practicePassword});
        click(main.w->List_Mon, theory);
        QCOMPARE(answers.opened.size(), 1);
        main.w->List_Mon->setFocus();
        QTest::keyClick(main.w->List_Mon, Qt::Key_Down);
        QCOMPARE(answers.opened.size(), 2);
        QCOMPARE(main.w->List_Mon->currentItem()->text(), practice);
        QCOMPARE(AppState.Ma_mon, qint16(2));
        QCOMPARE(items(main.w->List_Chuong), QStringList({"Bài 1", "Bài 'hai'"}));
    }

    void aTableErrorGrantsNothingAndKeepsTheDialogOpen()
    {
        MessageScript messages;
        MainWindow main;
        main.authoring();
        // Without its row there is no system password to compare with, so the prompt has to report
        // an error rather than treat the empty entry as a match.
        main.db.exec(QStringLiteral("DELETE FROM QLHeThong"));
        bool stillOpen = false;
        ModalScript script([&](QWidget *w) {
            answerPassword(w, QString());
            // Visibility is read inside the script, right after the answer; once the click has
            // returned it would no longer tell whether the error itself closed the prompt.
            stillOpen = w->isVisible();
        });
        main.w->SSC_KeySystem->click();
        QVERIFY(stillOpen);
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().title, QStringLiteral("Thông báo lỗi"));
        QVERIFY(!main.w->SSC_New->isEnabled());
        QVERIFY(!main.w->Opt_Mon->isEnabled());
    }

    void aNullSystemPasswordIsMatchedByAnEmptyEntry()
    {
        MessageScript messages;
        MainWindow main;
        main.db.exec(QStringLiteral("UPDATE QLHeThong SET Mat_khau_he_thong = NULL"));
        // The single blank is trimmed to an empty entry, which matches NULL. The second run()
        // stays in authoring mode and types "x", so the refusal must also take back the right just
        // granted.
        run(main, {QStringLiteral("authoring"), QStringLiteral("system: ")});
        QVERIFY(main.w->SSC_NhapHS->isEnabled());
        run(main, {QStringLiteral("system:x")});
        QVERIFY(!main.w->SSC_NhapHS->isEnabled());
    }

    void hideDel()
    {
        MainWindow main;
        run(main, {QStringLiteral("authoring"), QStringLiteral("system:") + systemPassword});
        main.w->HideDel();
        QCOMPARE(describeOptions(main.w), QStringLiteral("----"));
        // SSC_XemYC is left out of this loop, so the test says nothing about it. SSC_NhapHS must
        // survive the call.
        for (QToolButton *b : {main.w->SSC_New, main.w->SSC_Sua, main.w->SSC_Delete, main.w->SSC_MatKhau})
            QVERIFY(!b->isEnabled());
        QVERIFY(main.w->SSC_NhapHS->isEnabled());
    }
};

// The class has Q_OBJECT inside a .cpp file, so its meta-object code is included below; without it
// the test would not link.
QTEST_MAIN(TestModes)
#include "tst_modes.moc"
