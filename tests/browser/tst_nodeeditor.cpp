#include "MainWindowFixture.h"

#include "FolderBrowser.h"
#include "FrmTaoTen_MCM.h"
#include "Frm_HienSodo.h"
#include "ReadableText.h"
#include "Twips.h"

#include <QAccessible>
#include "NodeEditorRules.h"
#include "PaintProgram.h"
#include "Tcvn3.h"

#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace Fixture;

namespace {

QString passwordOf(const QString &subject)
{
    // The names and passwords come from the fixture, so the answer given at the prompt fits the
    // subject that was clicked.
    if (subject == theory)
        return theoryPassword;
    if (subject == practice)
        return practicePassword;
    // For another subject the answer is a null string, which reads as an empty password.
    return QString();
}

// Walks the main window as an author: "subject:<name>", "system",
// "chapter:<name>", "section:<name>", "frame:<name>".
void run(MainWindow &main, const QStringList &steps)
{
    // Tests call run() several times on one window, and a later call may go on from the selection
    // of an earlier one: newChapterAndSectionCodesSpanAllSubjects passes just "chapter:Chương 1"
    // because its subject is already chosen.
    main.authoring();
    for (const QString &step : steps) {
        // Only the first colon separates, so a name may hold colons itself. Without one indexOf
        // gives -1, and left(-1) returns the whole string: "system" becomes the kind, with an
        // empty name.
        const int colon = step.indexOf(QLatin1Char(':'));
        const QString kind = step.left(colon);
        const QString name = colon < 0 ? QString() : step.mid(colon + 1);
        if (kind == QLatin1String("subject")) {
            // The answers object is made before the click and lives to the end of this branch, so
            // its password is there during the click and does not serve a later step.
            PasswordAnswers answers({passwordOf(name)});
            click(main.w->List_Mon, name);
        } else if (kind == QLatin1String("system")) {
            PasswordAnswers answers({systemPassword});
            main.w->SSC_KeySystem->click();
        } else if (kind == QLatin1String("chapter")) {
            click(main.w->List_Chuong, name);
        } else if (kind == QLatin1String("section")) {
            click(main.w->List_Muc, name);
        } else if (kind == QLatin1String("frame")) {
            click(main.w->List_Lieu, name);
        } else {
            // A misspelt step is recorded as a failure, but QFAIL leaves just this helper: the
            // remaining steps are skipped while the calling test runs on.
            QFAIL(qPrintable(step));
        }
    }
}

// What the picture viewer showed while it was open.
struct Viewer {
    // Counts the viewers; the two fields below keep what the last of them showed.
    int shown = 0;
    QString caption;
    bool hasPicture = false;
};

// Opens the node editor with the new or the edit button and lets `act` work in
// it; a picture viewer opened meanwhile is recorded and closed.
void withEditor(MainWindow &main, bool edit, const std::function<void(FrmTaoTen_MCM *)> &act,
                Viewer *viewer = nullptr)
{
    // The script has to be in place before the button is clicked at the end, because act runs
    // while that click is being handled. Callers rely on this when they read the locals filled by
    // act right after withEditor returns. If no editor opens, act is not called at all, which is
    // why tests count the calls or start their flags at false.
    ModalScript script([&](QWidget *w) {
        if (auto *editor = qobject_cast<FrmTaoTen_MCM *>(w)) {
            // When act clicks the preview button, the viewer comes up while act is still running,
            // and this same lambda is entered again for it through the branch below.
            act(editor);
        } else if (auto *v = qobject_cast<Frm_HienSodo *>(w)) {
            // A test that does not care about the viewer passes no record; the viewer is still
            // closed below, so that the click that opened it can return.
            if (viewer) {
                ++viewer->shown;
                viewer->caption = v->windowTitle();
                viewer->hasPicture = !v->Image_Sodo->pixmap().isNull();
            }
            v->Cmd_Exit_Image->click();
        }
    });
    (edit ? main.w->SSC_Sua : main.w->SSC_New)->click();
}

void clickFile(FrmTaoTen_MCM *editor, const QString &name)
{
    // The name must match one item and no more. The check also guards found.first(), which must
    // not be called on an empty list.
    const QList<QListWidgetItem *> found = editor->File->findItems(name, Qt::MatchExactly);
    QVERIFY2(found.size() == 1, qPrintable(name));
    // visualItemRect is given in the coordinates of the viewport, so the click goes to the
    // viewport and not to the list widget around it.
    QTest::mouseClick(editor->File->viewport(), Qt::LeftButton, {},
                      editor->File->visualItemRect(found.first()).center());
}

// The enabled groups as letters: Password, Theory, option Frame, pIctures, pUrpose.
QString enabledGroups(const FrmTaoTen_MCM *e)
{
    // One letter or dash per group, at a fixed place: "P-FIU" means that all groups but the theory
    // box are enabled. The same form is used for the expected strings in modes_data and
    // dialogState_data.
    QString s;
    s += e->Text_Matkhau->isEnabled() ? QLatin1Char('P') : QLatin1Char('-');
    s += e->Check->isEnabled() ? QLatin1Char('T') : QLatin1Char('-');
    s += e->Frame->isEnabled() ? QLatin1Char('F') : QLatin1Char('-');
    // The six picture controls count as one group and must agree. With File enabled but Drive
    // disabled, for example, both flags are false and the group reads "?", which matches no
    // expected string, so a half enabled group fails the test.
    const bool pictures = e->Text_FileName->isEnabled() && e->File->isEnabled() && e->Dir->isEnabled()
                          && e->Drive->isEnabled() && e->Cmd_Sd->isEnabled() && e->Cmd_Xsd->isEnabled();
    const bool noPictures = !e->Text_FileName->isEnabled() && !e->File->isEnabled() && !e->Dir->isEnabled()
                            && !e->Drive->isEnabled() && !e->Cmd_Sd->isEnabled() && !e->Cmd_Xsd->isEnabled();
    s += pictures ? QLatin1Char('I') : noPictures ? QLatin1Char('-') : QLatin1Char('?');
    s += e->Text_MucDich->isEnabled() ? QLatin1Char('U') : QLatin1Char('-');
    return s;
}

// Returns the first row of the query with its columns in order. A failed query and an empty result
// both give an empty list, and value(n) on that is an invalid QVariant; a test that expects nulls
// must therefore also check a column that is not null.
QVariantList row(TempDatabase &db, const QString &sql)
{
    QVariantList values;
    QSqlQuery q(Database::connection(db.path()));
    if (!q.exec(sql) || !q.next())
        return values;
    for (int i = 0; i < q.record().count(); ++i) {
        // The server's hidden row identity is no column of the table.
        if (q.record().fieldName(i) == QLatin1String("rowid"))
            continue;
        // A null is stored as a plain QVariant, whatever type the driver gives it, so that a whole
        // row can be compared with a list that has QVariant() in the place of its nulls.
        values << (q.isNull(i) ? QVariant() : q.value(i));
    }
    return values;
}

// The table name goes into the SQL as it stands, so it must be a literal of the test.
int count(TempDatabase &db, const QString &table)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
}

// Gives the form a text has in its column. Expected values pass through it where a test reads a
// column directly; the lists of the window hold the readable text and are compared without it.
QString stored(const QString &text)
{
    return Tcvn3::toStored(text);
}

// Windows closed by the user are deleted once the event loop comes round.
bool isLoaded(const QString &name)
{
    // The null receiver runs the pending deletions of all objects; without this a window closed a
    // moment ago would still be found by its name.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return Windows::find(name) != nullptr;
}

// The editor's file list opens in the folder of the temporary database, where the fixture's
// toan.bmp and chuong1.bmp lie. A picture clicked there is expected in AppState and in the row
// under this full path.
QString programFolderFile(const TempDatabase &db, const QString &name)
{
    return QDir(db.folder()).filePath(name);
}

// A stand-in for the authoring workspace, with its study toolbar.
QWidget *fakeWorkspace()
{
    // The toolbar carries the object name by which aFrameGoesOnToTheWorkspace finds it again to
    // see that it was hidden.
    auto *w = new QWidget;
    auto *toolbar = new QWidget(w);
    toolbar->setObjectName(QStringLiteral("Picture2"));
    return w;
}

} // namespace

// Qt runs a slot once for each row of the slot with the same name and "_data", and a test builds
// its window and database anew on each run, so rows written in one run are not seen in the next.
// AppState and the registered window factories are global and are not part of that fresh start; a
// test that depends on them sets them itself.
class TestNodeEditor : public QObject {
    Q_OBJECT

private slots:
    // Runs after every test function and data row, also when a check failed and returned early. It
    // takes away the environment of paintProgram, whose start function refers to a local variable
    // of that test and must not be called once the test has ended.
    void cleanup() { PaintProgram::setEnvironment({}); }

    // Modes 1 to 4 create a subject, chapter, section or frame, and 5 to 8 edit them in the same
    // order, so an edit mode is the matching new mode plus 4. The password and the option frame
    // belong to subjects, the theory box to a new subject alone, and pictures and purpose to all
    // but frames.
    void modes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("enabled");
        QTest::newRow("1 new subject") << 1 << "Tạo một môn mới" << "Tên môn học" << "PTFIU";
        QTest::newRow("2 new chapter") << 2 << "Tạo một chương hoặc bài mới" << "Tên chương hoặc bài"
                                       << "---IU";
        QTest::newRow("3 new section") << 3 << "Tạo một mục mới" << "Tên mục" << "---IU";
        QTest::newRow("4 new frame") << 4 << "Tạo một liều mới" << "Tên liều" << "-----";
        QTest::newRow("5 edit subject") << 5 << "Sửa môn học" << "Tên môn học" << "P-FIU";
        QTest::newRow("6 edit chapter") << 6 << "Sửa một chương hoặc bài" << "Tên chương hoặc bài"
                                        << "---IU";
        QTest::newRow("7 edit section") << 7 << "Sửa một mục" << "Tên mục" << "---IU";
        QTest::newRow("8 edit frame") << 8 << "Sửa một liều" << "Tên liều" << "-----";
    }

    // Asks LayoutOf directly, without a window; dialogState checks that the real controls follow
    // the same table.
    void modes()
    {
        QFETCH(int, mode);
        QFETCH(QString, caption);
        QFETCH(QString, label);
        QFETCH(QString, enabled);
        const NodeEditorLayout l = LayoutOf(mode);
        QCOMPARE(l.caption, caption);
        QCOMPARE(l.nameLabel, label);
        // Built in the letter order of enabledGroups. The leading QString makes the sums join
        // strings; two plain literals could not be added.
        const QString groups = QString(l.password ? "P" : "-") + (l.theory ? "T" : "-") + (l.optionFrame ? "F" : "-")
                               + (l.pictures ? "I" : "-") + (l.purpose ? "U" : "-");
        QCOMPARE(groups, enabled);
    }

    // The selected option names the level that the new button creates, while the edit button works
    // on the node chosen last, one level higher. With the frame option in a theory subject, new
    // gives 4 and edit gives 7, the section; a practice subject has no sections, so there edit
    // gives 6, the lesson. With no option a frame is selected: there is nothing to create (0), and
    // edit gives 8.
    void modeOfTheButtons_data()
    {
        QTest::addColumn<QString>("options"); // Mon Chuong Muc Lieu as 1/0
        QTest::addColumn<bool>("theorySubject");
        QTest::addColumn<int>("newMode");
        QTest::addColumn<int>("editMode");
        QTest::newRow("Opt_Mon") << "1000" << false << 1 << 5;
        // Mode 0 means that the button does nothing. After a subject's own password a chapter can
        // be added, but the subject itself cannot be edited; that takes the system password, as in
        // the "1000" row.
        QTest::newRow("Opt_Chuong") << "0100" << true << 2 << 0;
        QTest::newRow("Opt_Muc, theory") << "0010" << true << 3 << 6;
        QTest::newRow("Opt_Lieu, theory") << "0001" << true << 4 << 7;
        QTest::newRow("Opt_Lieu, practice") << "0001" << false << 4 << 6;
        QTest::newRow("none") << "0000" << true << 0 << 8;
    }

    void modeOfTheButtons()
    {
        QFETCH(QString, options);
        QFETCH(bool, theorySubject);
        QFETCH(int, newMode);
        QFETCH(int, editMode);
        const auto on = [&](int i) { return options.at(i) == QLatin1Char('1'); };
        // The kind of the subject is passed to EditNodeMode alone, since the level of a new node
        // follows from the option by itself.
        QCOMPARE(NewNodeMode(on(0), on(1), on(2), on(3)), newMode);
        QCOMPARE(EditNodeMode(on(0), on(1), on(2), on(3), theorySubject), editMode);
    }

    // The steps of a row lead to the mode in its fourth column. New nodes expect empty fields and
    // paths, edited ones the values of the fixture's row. Paths such as C:\Hinh\toan.bmp are
    // expected back unchanged, though they do not point into the test's folder.
    void dialogState_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("enabled");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("purpose");
        QTest::addColumn<bool>("theoryTicked");
        QTest::addColumn<QString>("diagram");
        QTest::addColumn<QString>("icon");

        QTest::newRow("new subject") << QStringList{"system"} << false << 1 << "Tạo một môn mới" << "Tên môn học"
                                     << "PTFIU" << "" << "" << true << "" << "";
        QTest::newRow("new chapter") << QStringList{"subject:" + theory} << false << 2
                                     << "Tạo một chương hoặc bài mới" << "Tên chương hoặc bài" << "---IU" << ""
                                     << "" << true << "" << "";
        QTest::newRow("new section") << QStringList{"subject:" + theory, "chapter:Chương 1"} << false << 3
                                     << "Tạo một mục mới" << "Tên mục" << "---IU" << "" << "" << true << "" << "";
        QTest::newRow("new frame, theory")
            << QStringList{"subject:" + theory, "chapter:Chương 1", "section:Mục 1.1"} << false << 4
            << "Tạo một liều mới" << "Tên liều" << "-----" << "" << "" << true << "" << "";
        // A practice lesson holds its frames directly, so no section step comes before the new
        // button.
        QTest::newRow("new frame, practice") << QStringList{"subject:" + practice, "chapter:Bài 1"} << false << 4
                                             << "Tạo một liều mới" << "Tên liều" << "-----" << "" << "" << true
                                             << "" << "";
        QTest::newRow("edit theory subject")
            << QStringList{"subject:" + theory, "system"} << true << 5 << "Sửa môn học" << "Tên môn học" << "P-FIU"
            << theory << "Học đại số" << true << "C:\\Hinh\\toan.bmp" << "";
        // The one row with the theory box not ticked: the box shows the subject's kind here, and
        // in the modes where it has no meaning it stays ticked, even for a lesson of this practice
        // subject.
        QTest::newRow("edit practice subject")
            << QStringList{"subject:" + practice, "system"} << true << 5 << "Sửa môn học" << "Tên môn học"
            << "P-FIU" << practice << "" << false << "" << "";
        QTest::newRow("edit chapter, theory")
            << QStringList{"subject:" + theory, "chapter:Chương 1"} << true << 6 << "Sửa một chương hoặc bài"
            << "Tên chương hoặc bài" << "---IU" << "Chương 1" << "Đọc kỹ" << true << "D:\\x\\chuong1.bmp" << "";
        QTest::newRow("edit lesson, practice")
            << QStringList{"subject:" + practice, "chapter:Bài 1"} << true << 6 << "Sửa một chương hoặc bài"
            << "Tên chương hoặc bài" << "---IU" << "Bài 1" << "" << true << "" << "";
        QTest::newRow("edit section")
            << QStringList{"subject:" + theory, "chapter:Chương 1", "section:Mục 1.1"} << true << 7 << "Sửa một mục"
            << "Tên mục" << "---IU" << "Mục 1.1" << "Mục đích mục" << true << "C:\\a\\muc.bmp" << "";
        QTest::newRow("edit frame")
            << QStringList{"subject:" + theory, "chapter:Chương 1", "section:Mục 1.1", "frame:Liều 2"} << true << 8
            << "Sửa một liều" << "Tên liều" << "-----" << "Liều 2" << "" << true << "" << "";
    }

    void dialogState()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, edit);
        QFETCH(int, mode);
        QFETCH(QString, caption);
        QFETCH(QString, label);
        QFETCH(QString, enabled);
        QFETCH(QString, name);
        QFETCH(QString, purpose);
        QFETCH(bool, theoryTicked);
        QFETCH(QString, diagram);
        QFETCH(QString, icon);

        MessageScript messages;
        MainWindow main;
        run(main, steps);
        // Stale paths are planted before the editor opens. It has to replace both, with empty
        // strings for a new node and with the node's own paths for an edited one, or the picture
        // of an earlier node could end up in this one.
        AppState.DiagramPath = QStringLiteral("cũ.bmp");
        AppState.IconPath = QStringLiteral("cũ.bmp");
        int opened = 0;
        withEditor(main, edit, [&](FrmTaoTen_MCM *e) {
            ++opened;
            QCOMPARE(AppState.NodeEditMode, qint16(mode));
            QCOMPARE(e->windowTitle(), caption);
            QCOMPARE(e->Lbl_ten->text(), label);
            QCOMPARE(enabledGroups(e), enabled);
            QVERIFY(e->Text_name->isEnabled());
            for (QPushButton *b : {e->Cmd_Dy, e->Cmd_Hb, e->Command1})
                QVERIFY(b->isEnabled());
            QCOMPARE(e->Cmd_Dy->text(), QStringLiteral("Đồng ý"));
            QCOMPARE(e->Cmd_Hb->text(), QStringLiteral("Huỷ bỏ"));
            QCOMPARE(e->Cmd_Sd->text(), QStringLiteral("Tạo sơ đồ"));
            QCOMPARE(e->Cmd_Xsd->text(), QStringLiteral("Xem sơ đồ"));
            QCOMPARE(e->Command1->text(), QStringLiteral("Huỷ sơ đồ"));
            // The diagram option is selected at the start, so a file clicked without touching the
            // options becomes the diagram and not the icon.
            QVERIFY(e->Option1->isChecked());
            QCOMPARE(e->Option1->text(), QStringLiteral("Lưu đồ"));
            QCOMPARE(e->Option2->text(), QStringLiteral("Biểu tượng"));
            QCOMPARE(e->Text_name->text(), name);
            QCOMPARE(e->Text_Matkhau->text(), QString());
            QCOMPARE(e->Text_Matkhau->echoMode(), QLineEdit::Password);
            QCOMPARE(e->Text_MucDich->toPlainText(), purpose);
            QCOMPARE(e->Check->isChecked(), theoryTicked);
            QCOMPARE(e->Check->text(), TheoryCaption(theoryTicked));
            // The box shows the pattern even for a node that has a diagram. The chosen path is
            // kept in AppState, which is checked further down.
            QCOMPARE(e->Text_FileName->text(), QStringLiteral("*.bmp"));
            QCOMPARE(e->File->objectName(), QStringLiteral("File"));
            QCOMPARE(e->Dir->objectName(), QStringLiteral("Dir"));
            QCOMPARE(e->Drive->objectName(), QStringLiteral("Drive"));
            QCOMPARE(e->Browser->folder(), QDir(main.db.folder()).absolutePath());
            QVERIFY(!e->File->findItems(QStringLiteral("toan.bmp"), Qt::MatchExactly).isEmpty());
            QCOMPARE(e->Text_MucDich->font().family(), QStringLiteral(".VnTime"));
            QCOMPARE(AppState.DiagramPath, diagram);
            QCOMPARE(AppState.IconPath, icon);
        });
        // All the checks above sit in the callback, so without this count a window that never
        // opened would pass.
        QCOMPARE(opened, 1);
        QCOMPARE(messages.count(), 0);
        QVERIFY(!isLoaded(QStringLiteral("FrmTaoTen_MCM")));
    }

    // Three ways to find nothing to work on. With a frame selected no level option is on, so new
    // has no level to create; after a subject's own password edit has mode 0; and in a section
    // without frames the list shows a placeholder line, which can be clicked but stands for no
    // frame. The first two stay silent, the third is explained to the author.
    void nothingToDo_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("message");
        QTest::newRow("new, no level option") << QStringList{"subject:" + theory, "chapter:Chương 1",
                                                             "section:Mục 1.1", "frame:Liều 1"}
                                              << false << "";
        QTest::newRow("edit right after a subject password") << QStringList{"subject:" + theory} << true << "";
        QTest::newRow("edit the frame placeholder")
            << QStringList{"subject:" + theory, "chapter:Chương 1", "section:Mục 'nháy'", "frame:Chưa có liều nào"}
            << true << "Bạn chưa có liều nào để sửa  !";
    }

    void nothingToDo()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, edit);
        QFETCH(QString, message);
        MessageScript messages;
        MainWindow main;
        run(main, steps);
        int opened = 0;
        withEditor(main, edit, [&](FrmTaoTen_MCM *) { ++opened; });
        QCOMPARE(opened, 0);
        // An empty expected message means that the click must pass without any message box, not
        // that the text goes unchecked.
        if (message.isEmpty()) {
            QCOMPARE(messages.count(), 0);
        } else {
            QCOMPARE(messages.count(), 1);
            QCOMPARE(messages.last().title, QStringLiteral("Thông báo"));
            QCOMPARE(messages.last().text, message);
        }
    }

    void nothingUnderADeletedNode_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("section of a deleted chapter") << QStringList{"subject:" + theory, "chapter:Chương 1"};
        QTest::newRow("frame of a deleted section")
            << QStringList{"subject:" + theory, "chapter:Chương 1", "section:Mục 1.1"};
        QTest::newRow("frame of a deleted lesson") << QStringList{"subject:" + practice, "chapter:Bài 1"};
    }

    // Once the selected node is deleted its list has no selection; the level
    // option below it stays selected, but a new node is no longer made under it.
    void nothingUnderADeletedNode()
    {
        QFETCH(QStringList, steps);
        MessageScript messages;
        MainWindow main;
        run(main, steps);
        main.w->SSC_Delete->click();
        // The one message belongs to the deletion. The count is checked again after the new
        // button, to show that the button adds none of its own.
        QCOMPARE(messages.count(), 1);
        // Counted after the deletion, so that the rows it removed do not matter and just a row
        // added by the new button would change the sum.
        const int rows = count(main.db, "Muc") + count(main.db, "Noi_dung");
        QStringList lists;
        for (int level = 1; level <= 4; ++level)
            lists << items(main.w->listOf(level)).join(QLatin1Char('/'));
        int opened = 0;
        // If the editor did open, the callback would fill in a name and confirm it, so that an
        // orphan row would show up in the counts below and not just the open window.
        withEditor(main, false, [&](FrmTaoTen_MCM *e) {
            ++opened;
            e->Text_name->setText(QStringLiteral("Mồ côi"));
            e->Cmd_Dy->click();
        });
        QCOMPARE(opened, 0);
        QCOMPARE(messages.count(), 1);
        QCOMPARE(count(main.db, "Muc") + count(main.db, "Noi_dung"), rows);
        for (int level = 1; level <= 4; ++level)
            QCOMPARE(items(main.w->listOf(level)).join(QLatin1Char('/')), lists.at(level - 1));
    }

    // Tab leaves the purpose box for the next control; no tab goes into the purpose.
    void tabLeavesThePurpose()
    {
        MessageScript messages;
        MainWindow main;
        run(main, {"system"});
        withEditor(main, false, [&](FrmTaoTen_MCM *e) {
            e->Text_MucDich->setPlainText(QStringLiteral("Mục đích"));
            e->Text_MucDich->setFocus();
            // A QPlainTextEdit takes Tab as text unless told otherwise, so an unchanged purpose
            // shows that the key was used to move on.
            QTest::keyClick(e->Text_MucDich, Qt::Key_Tab);
            QCOMPARE(e->Text_MucDich->toPlainText(), QStringLiteral("Mục đích"));
            e->Cmd_Hb->click();
        });
    }

    // Fills in every field of a new subject and reads the row back. By the checks below, its
    // columns are the code, the name, the diagram, the theory flag, the password, the icon and the
    // purpose, numbered 0 to 6.
    void newSubjectWritesItsRow()
    {
        MessageScript messages;
        MainWindow main;
        run(main, {"system"});
        withEditor(main, false, [&](FrmTaoTen_MCM *e) {
            // The blanks around the name and the password are typed on purpose: the row must hold
            // "Tin học", and "bí mật" without its blanks must match the stored hash.
            e->Text_name->setText(QStringLiteral("  Tin học "));
            e->Text_Matkhau->setText(QStringLiteral(" bí mật "));
            e->Text_MucDich->setPlainText(QStringLiteral("Dòng một\nDòng hai"));
            // The box starts ticked, so one click makes this a practice subject. It is stored as
            // 0; a ticked box is stored as -1.
            e->Check->click();
            QCOMPARE(e->Check->text(), QStringLiteral("Môn thực hành"));
            clickFile(e, QStringLiteral("toan.bmp"));
            QCOMPARE(e->Text_FileName->text(), QStringLiteral("toan.bmp"));
            // From here a clicked file is the icon. The diagram chosen before must survive the
            // change: toan.bmp is expected in column 2 and chuong1.bmp in column 5.
            e->Option2->click();
            clickFile(e, QStringLiteral("chuong1.bmp"));
            e->Cmd_Dy->click();
            // The window may still be asked after it has closed, because its deletion waits for
            // the event loop.
            QVERIFY(!e->isVisible());
        });
        QCOMPARE(messages.count(), 0);
        // The fixture has three subjects, so the new one is the fourth row and gets code 4.
        const QVariantList r = row(main.db, QStringLiteral("SELECT * FROM Mon WHERE rowid = 4"));
        QCOMPARE(r.value(0).toInt(), 4);
        QCOMPARE(r.value(1).toString(), stored(QStringLiteral("Tin học")));
        QCOMPARE(r.value(2).toString(), programFolderFile(main.db, QStringLiteral("toan.bmp")));
        QCOMPARE(r.value(3).toInt(), 0);
        QVERIFY(IsPasswordHash(r.value(4).toString()));
        QVERIFY(PasswordMatches(QStringLiteral("bí mật"), r.value(4).toString()));
        QCOMPARE(r.value(5).toString(), programFolderFile(main.db, QStringLiteral("chuong1.bmp")));
        QCOMPARE(r.value(6).toString(), stored(QStringLiteral("Dòng một\nDòng hai")));
        QCOMPARE(items(main.w->List_Mon).last(), QStringLiteral("Tin học"));
        QCOMPARE(AppState.NodeEditMode, qint16(1));
    }

    void newSubjectWithoutChoicesStoresNulls()
    {
        MessageScript messages;
        MainWindow main;
        // Editing a subject with a diagram first: its paths must not carry over.
        run(main, {"subject:" + theory, "system"});
        // Opening the theory subject loads its diagram path into AppState, and cancelling writes
        // nothing. The new subject below then starts with that path left behind from the first
        // editor.
        withEditor(main, true, [&](FrmTaoTen_MCM *e) { e->Cmd_Hb->click(); });
        QCOMPARE(count(main.db, "Mon"), 3);
        withEditor(main, false, [&](FrmTaoTen_MCM *e) {
            e->Text_name->setText(QStringLiteral("Sinh học"));
            e->Cmd_Dy->click();
        });
        const QVariantList r = row(main.db, QStringLiteral("SELECT * FROM Mon WHERE Ma_mon = 4"));
        QCOMPARE(r.value(1).toString(), stored(QStringLiteral("Sinh học")));
        // Diagram, password, icon and purpose have to be null, not empty strings. A missing row
        // would look null too; the check of the name above rules that out.
        for (int column : {2, 4, 5, 6})
            QVERIFY2(r.value(column).isNull(), qPrintable(QString::number(column)));
        QCOMPARE(r.value(3).toInt(), -1);
    }

    void theFirstSubjectOfAnEmptyDatabase()
    {
        MessageScript messages;
        MainWindow main(false);
        // The "system" step answers with systemPassword, so this window, built without the usual
        // subjects, gets that password first, in the form in which it is stored.
        main.db.exec(QStringLiteral("UPDATE QLHeThong SET Mat_khau_he_thong = ?"), {PasswordStoredForm(systemPassword)});
        run(main, {"system"});
        // The list of an empty table is not empty but shows a placeholder. The first subject has
        // to take its place instead of being added after it, and its code starts at 1.
        QCOMPARE(items(main.w->List_Mon), QStringList{QStringLiteral("Chưa có môn học nào")});
        withEditor(main, false, [&](FrmTaoTen_MCM *e) {
            e->Text_name->setText(QStringLiteral("Môn đầu"));
            e->Cmd_Dy->click();
        });
        QCOMPARE(main.db.scalar(QStringLiteral("SELECT Ma_mon FROM Mon")).toInt(), 1);
        QCOMPARE(items(main.w->List_Mon), QStringList{QStringLiteral("Môn đầu")});
    }

    // Codes of chapters and sections count on over the whole table and do not restart under each
    // parent. With five chapters in the fixture, the next one gets 6 in the practice subject and
    // the one after it gets 7 in the theory subject; with three sections the next gets 4.
    void newChapterAndSectionCodesSpanAllSubjects()
    {
        MessageScript messages;
        MainWindow main;
        run(main, {"subject:" + practice});
        withEditor(main, false, [&](FrmTaoTen_MCM *e) {
            e->Text_name->setText(QStringLiteral("Bài ba"));
            e->Text_MucDich->setPlainText(QStringLiteral("Chạy"));
            clickFile(e, QStringLiteral("chuong1.bmp"));
            e->Cmd_Dy->click();
        });
        // The row belongs to subject 2 although its code follows the last chapter of all subjects.
        // The diagram is stored with its full path and the texts in their stored form.
        QCOMPARE(row(main.db, QStringLiteral("SELECT * FROM Chuong_bai WHERE rowid = 6")),
                 (QVariantList{2, 6, stored(QStringLiteral("Bài ba")),
                               programFolderFile(main.db, QStringLiteral("chuong1.bmp")), stored("Chạy")}));
        QCOMPARE(items(main.w->List_Chuong), QStringList({"Bài 1", "Bài 'hai'", "Bài ba"}));

        // The next chapter, in another subject, follows the last chapter of any subject.
        run(main, {"subject:" + theory});
        withEditor(main, false, [&](FrmTaoTen_MCM *e) {
            e->Text_name->setText(QStringLiteral("Chương mới"));
            e->Cmd_Dy->click();
        });
        const QVariantList chapter = row(main.db, QStringLiteral("SELECT * FROM Chuong_bai WHERE rowid = 7"));
        QCOMPARE(chapter.value(0).toInt(), 1);
        QCOMPARE(chapter.value(1).toInt(), 7);
        // Neither a picture nor a purpose was given, and both columns must be null.
        QVERIFY(chapter.value(3).isNull());
        QVERIFY(chapter.value(4).isNull());

        // Sections likewise follow the last section of the whole table.
        run(main, {"chapter:Chương 1"});
        withEditor(main, false, [&](FrmTaoTen_MCM *e) {
            e->Text_name->setText(QStringLiteral("Mục mới"));
            e->Cmd_Dy->click();
        });
        QCOMPARE(row(main.db, QStringLiteral("SELECT Ma_mon, Ma_chuong_bai, Ma_muc, Ten_muc FROM Muc WHERE rowid = 4")),
                 (QVariantList{1, 1, 4, stored(QStringLiteral("Mục mới"))}));
        QCOMPARE(items(main.w->List_Muc).last(), QStringLiteral("Mục mới"));
    }

    // The text in the file box has the last word for a new chapter: with the pattern back in the
    // box, the path already put into AppState by the click is not written.
    void aChapterWithThePatternInTheBoxHasNoDiagram()
    {
        MessageScript messages;
        MainWindow main;
        run(main, {"subject:" + theory});
        withEditor(main, false, [&](FrmTaoTen_MCM *e) {
            clickFile(e, QStringLiteral("toan.bmp"));
            QCOMPARE(AppState.DiagramPath, programFolderFile(main.db, QStringLiteral("toan.bmp")));
            // Blanks around the pattern must not turn it into a file name.
            e->Text_FileName->setText(QStringLiteral(" *.bmp "));
            e->Text_name->setText(QStringLiteral("Chương không sơ đồ"));
            e->Cmd_Dy->click();
        });
        // This would be null for a missing row too, so the next line makes sure that the chapter
        // was written.
        QVERIFY(main.db.scalar(QStringLiteral("SELECT So_do FROM Chuong_bai WHERE Ma_chuong_bai = 6")).isNull());
        QVERIFY(main.db.scalar(QStringLiteral("SELECT 1 FROM Chuong_bai WHERE Ma_chuong_bai = 6")).isValid());
    }

    // One row for each of the eight modes. Subjects, chapters and sections share a title, while
    // frames have their own title and a text with two blanks before the exclamation mark; the
    // texts are compared exactly, so those blanks count.
    void aBlankNameIsRefused_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        const QString edited = QStringLiteral("Bạn soạn thảo lỗi");
        QTest::newRow("new subject") << QStringList{"system"} << false << "Tên của môn học không thể trống !"
                                     << edited;
        QTest::newRow("edit subject") << QStringList{"subject:" + theory, "system"} << true
                                      << "Tên của môn học không thể trống !" << edited;
        QTest::newRow("new chapter") << QStringList{"subject:" + theory} << false
                                     << "Tên của chương (bài) không thể trống !" << edited;
        QTest::newRow("edit chapter") << QStringList{"subject:" + theory, "chapter:Chương 1"} << true
                                      << "Tên của chương (bài) không thể trống !" << edited;
        QTest::newRow("new section") << QStringList{"subject:" + theory, "chapter:Chương 1"} << false
                                     << "Tên của mục không thể trống !" << edited;
        QTest::newRow("edit section") << QStringList{"subject:" + theory, "chapter:Chương 1", "section:Mục 1.1"}
                                      << true << "Tên của mục không thể trống !" << edited;
        QTest::newRow("new frame") << QStringList{"subject:" + theory, "chapter:Chương 1", "section:Mục 1.1"}
                                   << false << "Tên liều không thể trống  !" << "Lỗi tên liều";
        QTest::newRow("edit frame")
            << QStringList{"subject:" + theory, "chapter:Chương 1", "section:Mục 1.1", "frame:Liều 1"} << true
            << "Tên liều không thể trống  !" << "Lỗi tên liều";
    }

    void aBlankNameIsRefused()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, edit);
        QFETCH(QString, text);
        QFETCH(QString, title);
        MessageScript messages;
        MainWindow main;
        run(main, steps);
        QStringList lists;
        for (int level = 1; level <= 4; ++level)
            lists << items(main.w->listOf(level)).join(QLatin1Char('/'));
        // Frames are left out of the sum, since the editor does not write them; for the frame rows
        // the window that stays open shows the refusal.
        const int rows = count(main.db, "Mon") + count(main.db, "Chuong_bai") + count(main.db, "Muc");
        // Both flags start at false, so the test also fails when the editor does not open.
        bool stillOpen = false;
        bool nameFocused = false;
        withEditor(main, edit, [&](FrmTaoTen_MCM *e) {
            e->activateWindow();
            e->Text_name->setText(QStringLiteral("   "));
            // The focus is put on the button first. Finding it on the name box afterwards proves
            // that the refusal moved it there, ready for the correction.
            e->Cmd_Dy->setFocus();
            e->Cmd_Dy->click();
            stillOpen = e->isVisible();
            nameFocused = e->focusWidget() == e->Text_name;
        });
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().text, text);
        QCOMPARE(messages.last().title, title);
        QCOMPARE(messages.last().icon, Messages::Icon::Exclamation);
        QVERIFY(stillOpen);
        QVERIFY(nameFocused);
        QCOMPARE(count(main.db, "Mon") + count(main.db, "Chuong_bai") + count(main.db, "Muc"), rows);
        for (int level = 1; level <= 4; ++level)
            QCOMPARE(items(main.w->listOf(level)).join(QLatin1Char('/')), lists.at(level - 1));
        // The main window is minimized when a frame goes on to the workspace, so this shows that a
        // refused frame did not get that far.
        QVERIFY(!main.w->isMinimized());
    }

    // Uses the same eight situations. The text and title columns are not fetched by this test,
    // because its message is the same at every level.
    void anUnstorableCharacterIsRefused_data() { aBlankNameIsRefused_data(); }

    void anUnstorableCharacterIsRefused()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, edit);
        MessageScript messages;
        MainWindow main;
        run(main, steps);
        const QString before = items(main.w->listOf(std::min<int>(int(steps.size()) + (edit ? 0 : 1), 4))).join(u'/');
        const int rows = count(main.db, "Mon") + count(main.db, "Chuong_bai") + count(main.db, "Muc");
        bool stillOpen = false;
        bool nameFocused = false;
        withEditor(main, edit, [&](FrmTaoTen_MCM *e) {
            e->activateWindow();
            // The letters and the digit can be stored, the euro sign cannot. The message must
            // single out that one character and name it with its code point, U+20AC.
            e->Text_name->setText(QStringLiteral("Giá 5€"));
            e->Cmd_Dy->setFocus();
            e->Cmd_Dy->click();
            stillOpen = e->isVisible();
            nameFocused = e->focusWidget() == e->Text_name;
        });
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().title, QStringLiteral("Thông báo"));
        QCOMPARE(messages.last().text,
                 QStringLiteral("Ký tự \"€\" (U+20AC) không lưu được trong cơ sở dữ liệu. Hãy sửa lại."));
        // As with a blank name, the editor stays open with the name box focused, so that the
        // author can correct the text instead of typing it again.
        QVERIFY(stillOpen);
        QVERIFY(nameFocused);
        QCOMPARE(count(main.db, "Mon") + count(main.db, "Chuong_bai") + count(main.db, "Muc"), rows);
        QCOMPARE(items(main.w->listOf(std::min<int>(int(steps.size()) + (edit ? 0 : 1), 4))).join(u'/'), before);
        QVERIFY(!main.w->isMinimized());
    }

    void typedDashesAndQuotesAreStoredPlainly()
    {
        MessageScript messages;
        MainWindow main;
        run(main, {"system"});
        QString shown;
        withEditor(main, false, [&](FrmTaoTen_MCM *e) {
            // Each character arrives as a key press with its own text, because the replacement has
            // to happen while typing: the box must already show a hyphen for the dash before
            // anything is confirmed. The purpose below is set as a whole, and its curly quotes and
            // ellipsis must be plain in the row.
            for (QChar c : QStringLiteral("Ấn Độ – Việt Nam")) {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
                QApplication::sendEvent(e->Text_name, &press);
            }
            shown = e->Text_name->text();
            e->Text_MucDich->setPlainText(QStringLiteral("“Học” … sử"));
            e->Cmd_Dy->click();
        });
        QCOMPARE(shown, QStringLiteral("Ấn Độ - Việt Nam"));
        QCOMPARE(messages.count(), 0);
        // The highest rowid is the subject just added. Its texts are turned back from the stored
        // form, so the comparison is made with readable text.
        const QVariantList r = row(main.db, QStringLiteral("SELECT * FROM Mon ORDER BY rowid DESC LIMIT 1"));
        QCOMPARE(Tcvn3::fromStored(r.value(1).toString()), QStringLiteral("Ấn Độ - Việt Nam"));
        QCOMPARE(Tcvn3::fromStored(r.value(6).toString()), QStringLiteral("\"Học\" ... sử"));
        QCOMPARE(items(main.w->List_Mon).last(), QStringLiteral("Ấn Độ - Việt Nam"));
    }

    // A name keeps no blank around it and one between its words, in the list,
    // in its row and on the way to the workspace.
    void namesAreStoredWithoutStrayBlanks_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("table"); // empty for a frame: its name goes on to the workspace
        const QStringList frame{"subject:" + theory, "chapter:Chương 1", "section:Mục 1.1"};
        QTest::newRow("new subject") << QStringList{"system"} << false << "Mon";
        QTest::newRow("edit chapter") << QStringList{"subject:" + theory, "chapter:Chương 1"} << true << "Chuong_bai";
        QTest::newRow("new section") << QStringList{"subject:" + theory, "chapter:Chương 1"} << false << "Muc";
        QTest::newRow("new frame") << frame << false << "";
        QTest::newRow("edit frame") << QStringList(frame) + QStringList{"frame:Liều 2"} << true << "";
    }

    void namesAreStoredWithoutStrayBlanks()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, edit);
        QFETCH(QString, table);
        // The frame rows go on to this window when they are confirmed, and without a factory they
        // would end in an error message. The rows for the other levels do not open it.
        Windows::registerFactory(QStringLiteral("MDISoanBai"), fakeWorkspace);
        MessageScript messages;
        MainWindow main;
        run(main, steps);
        const QString name = QStringLiteral("Trần Thúy Hòa");
        withEditor(main, edit, [&](FrmTaoTen_MCM *e) {
            // The outer blanks go, and the three between the first two words become one.
            e->Text_name->setText(QStringLiteral("  Trần   Thúy Hòa "));
            e->Cmd_Dy->click();
        });
        QCOMPARE(messages.count(), 0);
        // For a frame there is no row to look at: the editor puts the cleaned name into AppState
        // for the workspace, and the test ends here.
        if (table.isEmpty()) {
            QCOMPARE(AppState.FrameName, name);
            return;
        }
        const int level = table == QLatin1String("Mon") ? 1 : table == QLatin1String("Chuong_bai") ? 2 : 3;
        QVERIFY2(items(main.w->listOf(level)).contains(name), qPrintable(items(main.w->listOf(level)).join(u'/')));
        const QString column = level == 1 ? QStringLiteral("Ten_mon") : level == 2 ? QStringLiteral("Ten_chuong_bai")
                                                                                 : QStringLiteral("Ten_muc");
        // The expected text is made from the encoded bytes themselves, one character for each
        // byte, and must be found in exactly one row.
        QCOMPARE(main.db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(table, column),
                                {QString::fromLatin1(Tcvn3::encode(name))})
                     .toInt(),
                 1);
    }

    void anUnstorablePasswordIsRefused()
    {
        MessageScript messages;
        MainWindow main;
        run(main, {"system"});
        const int subjects = count(main.db, "Mon");
        withEditor(main, false, [&](FrmTaoTen_MCM *e) {
            e->Text_name->setText(QStringLiteral("Tin học"));
            // The password passes the same check as the texts, although it is its hash that gets
            // stored. The name is valid here, so the message can come from the password alone.
            e->Text_Matkhau->setText(QStringLiteral("☃1"));
            e->Cmd_Dy->click();
            QVERIFY(e->isVisible());
        });
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().text,
                 QStringLiteral("Ký tự \"☃\" (U+2603) không lưu được trong cơ sở dữ liệu. Hãy sửa lại."));
        QCOMPARE(count(main.db, "Mon"), subjects);
    }

    void codesEndAt32767()
    {
        MessageScript messages;
        MainWindow main;
        // 32767 is the largest signed 16-bit number. The next code is the last one plus 1, so
        // after this row a new subject would need 32768.
        main.db.insert(QStringLiteral("Mon"), {32767, QStringLiteral("Môn cuối")});
        run(main, {"system"});
        const QStringList before = items(main.w->List_Mon);
        bool stillOpen = false;
        withEditor(main, false, [&](FrmTaoTen_MCM *e) {
            e->Text_name->setText(QStringLiteral("Môn thừa"));
            e->Cmd_Dy->click();
            stillOpen = e->isVisible();
        });
        QVERIFY(stillOpen);
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().title, QStringLiteral("Thông báo lỗi"));
        // The three subjects of the fixture and the one inserted above, but not the refused one.
        QCOMPARE(count(main.db, "Mon"), 4);
        QCOMPARE(items(main.w->List_Mon), before);

        // A frame code beyond the limit opens nothing either.
        main.db.insert(QStringLiteral("Noi_dung"), {1, 1, 1, 32767, QStringLiteral("Liều cuối")});
        run(main, {"subject:" + theory, "chapter:Chương 1", "section:Mục 1.1"});
        withEditor(main, false, [&](FrmTaoTen_MCM *e) {
            e->Text_name->setText(QStringLiteral("Liều thừa"));
            e->Cmd_Dy->click();
            stillOpen = e->isVisible();
        });
        QVERIFY(stillOpen);
        QCOMPARE(messages.count(), 2);
        QCOMPARE(messages.last().title, QStringLiteral("Thông báo lỗi"));
    }

    // The last column says whether a hash is stored after the edit. The fixture keeps the theory
    // password as a hash and the practice password as plain text. An edit that leaves the box
    // empty or blank keeps either form as it is, while a newly typed password is trimmed and
    // stored as a hash.
    void editSubjectPassword_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("matches");
        QTest::addColumn<bool>("hashed");
        QTest::newRow("left empty keeps the hash") << theory << "" << theoryPassword << true;
        QTest::newRow("blanks keep it too") << theory << "   " << theoryPassword << true;
        QTest::newRow("typed replaces it") << theory << " mới " << "mới" << true;
        QTest::newRow("left empty keeps a plain one") << practice << "" << practicePassword << false;
        QTest::newRow("typed replaces a plain one by its hash") << practice << "khác" << "khác" << true;
    }

    void editSubjectPassword()
    {
        QFETCH(QString, subject);
        QFETCH(QString, typed);
        QFETCH(QString, matches);
        QFETCH(bool, hashed);
        MessageScript messages;
        MainWindow main;
        // The subject is chosen with its own password first; the system password after it makes
        // the subject itself editable.
        run(main, {"subject:" + subject, "system"});
        withEditor(main, true, [&](FrmTaoTen_MCM *e) {
            // The kind of a subject is fixed once it exists.
            QVERIFY(!e->Check->isEnabled());
            // The name changes in every row, so that the subject is really written, also where the
            // password has to stay as it was.
            e->Text_name->setText(subject + QStringLiteral(" (sửa)"));
            e->Text_Matkhau->setText(typed);
            e->Cmd_Dy->click();
        });
        QCOMPARE(messages.count(), 0);
        const QString code = subject == theory ? QStringLiteral("1") : QStringLiteral("2");
        const QString password = main.db.scalar("SELECT Mat_khau_mon FROM Mon WHERE Ma_mon = " + code).toString();
        // PasswordMatches takes both stored forms, so the check of the form itself needs the line
        // below.
        QVERIFY(PasswordMatches(matches, password));
        QCOMPARE(IsPasswordHash(password), hashed);
        QCOMPARE(main.db.scalar("SELECT Ten_mon FROM Mon WHERE Ma_mon = " + code).toString(),
                 stored(subject + QStringLiteral(" (sửa)")));
        // The codes 1 and 2 are also the first two places of the list, so the renamed subject must
        // still stand at its old place.
        QCOMPARE(items(main.w->List_Mon).at(code.toInt() - 1), subject + QStringLiteral(" (sửa)"));
        QCOMPARE(count(main.db, "Mon"), 3);
    }

    void editSubjectWritesItsFields()
    {
        MessageScript messages;
        MainWindow main;
        run(main, {"subject:" + theory, "system"});
        withEditor(main, true, [&](FrmTaoTen_MCM *e) {
            // An emptied purpose must become null in the row, not an empty string.
            e->Text_MucDich->setPlainText(QString());
            e->Option2->click();
            clickFile(e, QStringLiteral("chuong1.bmp"));
            e->Option1->click();
            // Forgets the picture of the selected option, here the diagram. The icon chosen just
            // before has to stay, so column 2 is expected null and column 5 filled.
            e->Command1->click();
            QCOMPARE(e->Text_FileName->text(), QStringLiteral("*.bmp"));
            e->Cmd_Dy->click();
        });
        const QVariantList r = row(main.db, QStringLiteral("SELECT * FROM Mon WHERE Ma_mon = 1"));
        QCOMPARE(r.value(1).toString(), stored(theory));
        QVERIFY(r.value(2).isNull());
        QCOMPARE(r.value(3).toInt(), -1);
        QCOMPARE(r.value(5).toString(), programFolderFile(main.db, QStringLiteral("chuong1.bmp")));
        QVERIFY(r.value(6).isNull());
        // The main window's Data_MaMon must not stay open once the editor is done.
        QVERIFY(!main.w->Data_MaMon.isOpen());
    }

    void editChapterAndSectionReplaceTheirItem()
    {
        MessageScript messages;
        MainWindow main;
        // The single quotes of this name, like the double quotes typed below, have to pass through
        // the lists and the SQL unchanged.
        run(main, {"subject:" + theory, "chapter:Chương 1", "section:Mục 'nháy'"});
        withEditor(main, true, [&](FrmTaoTen_MCM *e) {
            QCOMPARE(e->Text_name->text(), QStringLiteral("Mục 'nháy'"));
            e->Text_name->setText(QStringLiteral(" Mục \"kép\" "));
            e->Text_MucDich->setPlainText(QStringLiteral("Mới"));
            clickFile(e, QStringLiteral("toan.bmp"));
            e->Cmd_Dy->click();
        });
        QCOMPARE(row(main.db, QStringLiteral("SELECT * FROM Muc WHERE Ma_muc = 2")),
                 (QVariantList{1, 1, 2, stored(QStringLiteral("Mục \"kép\"")),
                               programFolderFile(main.db, QStringLiteral("toan.bmp")), stored("Mới")}));
        // The item is renamed at its place and not added again: the list still has two lines, with
        // the edited one second.
        QCOMPARE(items(main.w->List_Muc), QStringList({"Mục 1.1", "Mục \"kép\""}));
        QVERIFY(!main.w->Data_Muc.isOpen());

        run(main, {"subject:" + theory, "chapter:Chương 1"});
        // No picture is touched this time. The file box shows the pattern, but unlike in a new
        // chapter this does not drop the diagram: the row keeps D:\x\chuong1.bmp, while the
        // emptied purpose becomes null.
        withEditor(main, true, [&](FrmTaoTen_MCM *e) {
            e->Text_name->setText(QStringLiteral("Chương một"));
            e->Text_MucDich->setPlainText(QString());
            e->Cmd_Dy->click();
        });
        QCOMPARE(row(main.db, QStringLiteral("SELECT * FROM Chuong_bai WHERE Ma_chuong_bai = 1")),
                 (QVariantList{1, 1, stored(QStringLiteral("Chương một")), QStringLiteral("D:\\x\\chuong1.bmp"),
                               QVariant()}));
        // The two chapters of equal name below the edited one stay as they were, and the table
        // still has its five rows.
        QCOMPARE(items(main.w->List_Chuong), QStringList({"Chương một", "Chương trùng", "Chương trùng"}));
        QCOMPARE(count(main.db, "Chuong_bai"), 5);
    }

    void cancellingWritesNothing_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("edit");
        QTest::newRow("new subject") << QStringList{"system"} << false;
        QTest::newRow("edit subject") << QStringList{"subject:" + theory, "system"} << true;
        QTest::newRow("edit chapter") << QStringList{"subject:" + theory, "chapter:Chương 1"} << true;
    }

    void cancellingWritesNothing()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, edit);
        MessageScript messages;
        MainWindow main;
        run(main, steps);
        // The names of all subjects and chapters in the order of their rows: an added row, a lost
        // one and a changed name would each make the lists differ.
        const QStringList before = main.db.column(QStringLiteral("SELECT Ten_mon FROM Mon ORDER BY rowid")) +
                                   main.db.column(QStringLiteral("SELECT Ten_chuong_bai FROM Chuong_bai ORDER BY rowid"));
        const QStringList subjects = items(main.w->List_Mon);
        withEditor(main, edit, [&](FrmTaoTen_MCM *e) {
            e->Text_name->setText(QStringLiteral("Bỏ đi"));
            e->Cmd_Hb->click();
            QVERIFY(!e->isVisible());
        });
        QCOMPARE(main.db.column(QStringLiteral("SELECT Ten_mon FROM Mon ORDER BY rowid")) +
                     main.db.column(QStringLiteral("SELECT Ten_chuong_bai FROM Chuong_bai ORDER BY rowid")),
                 before);
        QCOMPARE(items(main.w->List_Mon), subjects);
        QCOMPARE(messages.count(), 0);
    }

    // Unlike chapters and sections, frames are numbered within their section. Section 1.1 has two
    // frames, so the next is 3; an empty section starts at 1; a practice lesson has one frame and
    // no section, so its next frame is 2 with section code 0.
    void newFrameCodes_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("section");
        QTest::newRow("after the section's last frame")
            << QStringList{"subject:" + theory, "chapter:Chương 1", "section:Mục 1.1"} << 3 << 1;
        QTest::newRow("first frame of a section")
            << QStringList{"subject:" + theory, "chapter:Chương 1", "section:Mục 'nháy'"} << 1 << 2;
        QTest::newRow("practice lesson") << QStringList{"subject:" + practice, "chapter:Bài 1"} << 2 << 0;
    }

    void newFrameCodes()
    {
        QFETCH(QStringList, steps);
        QFETCH(int, code);
        QFETCH(int, section);
        MessageScript messages;
        MainWindow main;
        run(main, steps);
        withEditor(main, false, [&](FrmTaoTen_MCM *e) {
            e->Text_name->setText(QStringLiteral(" Liều mới "));
            e->Cmd_Dy->click();
        });
        // The codes are read from AppState, where the editor leaves them for the workspace.
        // Whether the workspace then opens does not matter to this test, so the messages are not
        // counted.
        QCOMPARE(int(AppState.Ma_lieu), code);
        QCOMPARE(int(AppState.Ma_muc), section);
        QCOMPARE(AppState.FrameName, QStringLiteral("Liều mới"));
        QCOMPARE(AppState.NodeEditMode, qint16(4));
    }

    // Runs before the workspace stand-in is registered below.
    void aFrameWithoutTheWorkspaceShowsTheErrorBox()
    {
        if (Windows::hasFactory(QStringLiteral("MDISoanBai")))
            QSKIP("the workspace is provided");
        MessageScript messages;
        MainWindow main;
        run(main, {"subject:" + theory, "chapter:Chương 1", "section:Mục 1.1"});
        const int frames = count(main.db, "Noi_dung");
        bool stillOpen = false;
        withEditor(main, false, [&](FrmTaoTen_MCM *e) {
            e->Text_name->setText(QStringLiteral("Liều mới"));
            e->Cmd_Dy->click();
            stillOpen = e->isVisible();
        });
        // The failure leaves the author in front of the open editor, with the main window not
        // minimized and no frame written.
        QVERIFY(stillOpen);
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().title, QStringLiteral("Thông báo lỗi"));
        QVERIFY(!main.w->isMinimized());
        QCOMPARE(count(main.db, "Noi_dung"), frames);
    }

    // A new frame in section 1.1 gets the next code, 3, while an edited frame keeps its own, 2.
    void aFrameGoesOnToTheWorkspace_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("code");
        QTest::newRow("new frame") << QStringList{"subject:" + theory, "chapter:Chương 1", "section:Mục 1.1"}
                                   << false << 4 << 3;
        QTest::newRow("edit frame")
            << QStringList{"subject:" + theory, "chapter:Chương 1", "section:Mục 1.1", "frame:Liều 2"} << true << 8
            << 2;
    }

    void aFrameGoesOnToTheWorkspace()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, edit);
        QFETCH(int, mode);
        QFETCH(int, code);
        // Replaces the real authoring window, so that the test can follow the way from the editor
        // to the workspace without it.
        Windows::registerFactory(QStringLiteral("MDISoanBai"), fakeWorkspace);
        MessageScript messages;
        MainWindow main;
        run(main, steps);
        const int frames = count(main.db, "Noi_dung");
        withEditor(main, edit, [&](FrmTaoTen_MCM *e) {
            e->Text_name->setText(QStringLiteral("Liều đặt tên"));
            e->Cmd_Dy->click();
        });
        QCOMPARE(messages.count(), 0);
        QCOMPARE(AppState.NodeEditMode, qint16(mode));
        QCOMPARE(int(AppState.Ma_lieu), code);
        QCOMPARE(AppState.FrameName, QStringLiteral("Liều đặt tên"));
        QWidget *workspace = Windows::find(QStringLiteral("MDISoanBai"));
        QVERIFY(workspace);
        QVERIFY(workspace->isVisible());
        // isHidden asks whether the toolbar itself was hidden; a toolbar not yet visible for some
        // other reason would not be enough.
        QVERIFY(workspace->findChild<QWidget *>(QStringLiteral("Picture2"))->isHidden());
        QVERIFY(main.w->isMinimized());
        QVERIFY(!isLoaded(QStringLiteral("FrmTaoTen_MCM")));
        // Confirming the editor writes no frame row. The name and the code go on through AppState,
        // as checked above.
        QCOMPARE(count(main.db, "Noi_dung"), frames);
    }

    // The caption of a new subject's picture takes in the name typed in the editor, "Tin", joined
    // without a blank. An edited subject has fixed captions, one for the diagram and another for
    // the icon. Where there is no picture, the message depends on the level and on the option.
    void preview_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("option"); // "1" or "2"
        QTest::addColumn<QString>("file");   // file to click first, or ""
        QTest::addColumn<int>("viewerShown");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("title");   // message title, "" for none
        QTest::addColumn<QString>("message"); // message text or its start

        QTest::newRow("new subject, nothing chosen") << QStringList{"system"} << false << "1" << "" << 0 << ""
                                                     << "Lỗi chọn sơ đồ" << "Bạn chưa chọn sơ đồ  !";
        QTest::newRow("new subject, chosen") << QStringList{"system"} << false << "1" << "toan.bmp" << 1
                                             << "Sơ đồ môn họcTin" << "" << "";
        QTest::newRow("new subject, icon chosen") << QStringList{"system"} << false << "2" << "chuong1.bmp" << 1
                                                  << "Sơ đồ môn họcTin" << "" << "";
        // The stored path is C:\Hinh\toan.bmp, yet the viewer must show a picture: a file of that
        // name lies in the test's folder. The section's muc.bmp has no such file, so its row
        // expects advice on where to copy it.
        QTest::newRow("edit subject, diagram") << QStringList{"subject:" + theory, "system"} << true << "1" << ""
                                               << 1 << "Sơ đồ môn học" << "" << "";
        QTest::newRow("edit subject, no icon") << QStringList{"subject:" + theory, "system"} << true << "2" << ""
                                               << 0 << "" << "Thông báo" << "Chưa có biểu tượng môn học";
        QTest::newRow("edit subject, no diagram") << QStringList{"subject:" + practice, "system"} << true << "1"
                                                  << "" << 0 << "" << "Thông báo" << "Chưa có sơ đồ môn học";
        QTest::newRow("edit subject, icon chosen") << QStringList{"subject:" + practice, "system"} << true << "2"
                                                   << "toan.bmp" << 1 << "Biểu tượng môn học" << "" << "";
        QTest::newRow("new chapter, none") << QStringList{"subject:" + theory} << false << "1" << "" << 0 << ""
                                           << "Thông báo" << "Chưa có sơ đồ chương bài";
        QTest::newRow("edit chapter, diagram") << QStringList{"subject:" + theory, "chapter:Chương 1"} << true
                                               << "1" << "" << 1 << "Sơ đồ" << "" << "";
        QTest::newRow("new section, none") << QStringList{"subject:" + theory, "chapter:Chương 1"} << false << "1"
                                           << "" << 0 << "" << "Thông báo" << "Chưa có sơ đồ mục";
        QTest::newRow("edit section, missing file")
            << QStringList{"subject:" + theory, "chapter:Chương 1", "section:Mục 1.1"} << true << "1" << "" << 0
            << "" << "Thông báo lỗi" << "Nên chép File muc.bmp đến thư mục ";
    }

    void preview()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, edit);
        QFETCH(QString, option);
        QFETCH(QString, file);
        QFETCH(int, viewerShown);
        QFETCH(QString, caption);
        QFETCH(QString, title);
        QFETCH(QString, message);
        MessageScript messages;
        MainWindow main;
        run(main, steps);
        Viewer viewer;
        QString diagram;
        QString icon;
        withEditor(
            main, edit,
            [&](FrmTaoTen_MCM *e) {
                // Set before the preview, since a new subject's viewer shows this name in its
                // caption.
                e->Text_name->setText(QStringLiteral("Tin"));
                (option == QLatin1String("1") ? e->Option1 : e->Option2)->click();
                if (!file.isEmpty())
                    clickFile(e, file);
                // The viewer opens within this click and is closed by withEditor, so the paths
                // noted next are those left after the viewing.
                e->Cmd_Xsd->click();
                diagram = AppState.DiagramPath;
                icon = AppState.IconPath;
            },
            &viewer);
        QCOMPARE(viewer.shown, viewerShown);
        if (viewerShown) {
            QCOMPARE(viewer.caption, caption);
            QVERIFY(viewer.hasPicture);
        }
        QVERIFY(!isLoaded(QStringLiteral("Frm_HienSodo")));
        if (title.isEmpty()) {
            QCOMPARE(messages.count(), 0);
        } else {
            QCOMPARE(messages.count(), 1);
            QCOMPARE(messages.last().title, title);
            // The advice about a missing file is one line inside a longer message and ends with a
            // folder that changes from run to run, so it is enough that a line starts with the
            // expected text. Other messages must match in full.
            QVERIFY2(messages.last().text == message || messages.last().text.contains(QLatin1Char('\n') + message),
                     qPrintable(messages.last().text));
        }
        if (!file.isEmpty()) {
            // Viewing keeps the chosen picture where the option put it.
            const QString chosen = programFolderFile(main.db, file);
            QCOMPARE(option == QLatin1String("1") ? diagram : icon, chosen);
            // For a new subject the other picture must still be empty. An edited one may have its
            // own, so it is not checked there.
            if (!edit)
                QCOMPARE(option == QLatin1String("1") ? icon : diagram, QString());
        }
    }

    void forgettingThePicture_data()
    {
        QTest::addColumn<bool>("diagramOption");
        QTest::newRow("diagram") << true;
        QTest::newRow("icon") << false;
    }

    // Both pictures are chosen first, then one is forgotten, so the test sees that the button
    // clears the path of the selected option and leaves the other.
    void forgettingThePicture()
    {
        QFETCH(bool, diagramOption);
        MessageScript messages;
        MainWindow main;
        run(main, {"system"});
        withEditor(main, false, [&](FrmTaoTen_MCM *e) {
            e->Option1->click();
            clickFile(e, QStringLiteral("toan.bmp"));
            e->Option2->click();
            clickFile(e, QStringLiteral("chuong1.bmp"));
            (diagramOption ? e->Option1 : e->Option2)->click();
            e->Command1->click();
            QCOMPARE(e->Text_FileName->text(), QStringLiteral("*.bmp"));
        });
        // Each comparison covers both rows: with the diagram option the diagram must be empty and
        // the icon not, and with the icon option the reverse.
        QCOMPARE(AppState.DiagramPath.isEmpty(), diagramOption);
        QCOMPARE(AppState.IconPath.isEmpty(), !diagramOption);
    }

    void changingTheFolderResetsTheFileBox()
    {
        MessageScript messages;
        MainWindow main;
        // The folder is made without pictures, so the file list must be empty after the change; a
        // file left in the list or in the box would belong to the old folder.
        QDir(main.db.folder()).mkdir(QStringLiteral("hinh"));
        run(main, {"system"});
        withEditor(main, false, [&](FrmTaoTen_MCM *e) {
            clickFile(e, QStringLiteral("toan.bmp"));
            e->Browser->setFolder(QDir(main.db.folder()).filePath(QStringLiteral("hinh")));
            QCOMPARE(e->Text_FileName->text(), QStringLiteral("*.bmp"));
            QCOMPARE(e->File->count(), 0);
        });
    }

    void paintProgram()
    {
        MessageScript messages;
        MainWindow main;
        run(main, {"subject:" + theory});
        QStringList started;
        PaintProgram::Environment e;
        // The shell stands for a painting program that can be found. It is not run, because the
        // start function below just notes the call and reports success.
        e.programs = {QStringLiteral("sh")};
        e.start = [&](const QString &program, const QStringList &) {
            started << program;
            return true;
        };
        PaintProgram::setEnvironment(e);
        withEditor(main, false, [&](FrmTaoTen_MCM *editor) { editor->Cmd_Sd->click(); });
        QCOMPARE(started.size(), 1);
        QCOMPARE(messages.count(), 0);

        // This name cannot be found, so start must not be called again: the count stays at 1 and
        // the author gets the error box instead.
        e.programs = {QStringLiteral("no-such-painter-anywhere")};
        PaintProgram::setEnvironment(e);
        withEditor(main, false, [&](FrmTaoTen_MCM *editor) { editor->Cmd_Sd->click(); });
        QCOMPARE(started.size(), 1);
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().title, QStringLiteral("Thông báo lỗi"));
    }

    void enterMovesOnOnlyFromSingleLineBoxes()
    {
        MessageScript messages;
        MainWindow main;
        run(main, {"system"});
        withEditor(main, false, [&](FrmTaoTen_MCM *e) {
            e->activateWindow();
            e->Text_name->setFocus();
            // In a one-line box Enter goes to the next control, here the password, and does not
            // confirm the editor.
            QTest::keyClick(e->Text_name, Qt::Key_Return);
            QCOMPARE(e->focusWidget(), static_cast<QWidget *>(e->Text_Matkhau));
            // The purpose box keeps Enter as a line break: a blank typed next
            // goes on with the purpose instead of pressing a button.
            e->Text_MucDich->setFocus();
            QTest::keyClicks(e->Text_MucDich, QStringLiteral("mot"));
            // Both the Enter of the number pad and the main Return key are pressed, hence the two
            // line breaks in the expected text.
            QTest::keyClick(e->Text_MucDich, Qt::Key_Enter);
            QTest::keyClick(e->Text_MucDich, Qt::Key_Return);
            QCOMPARE(e->focusWidget(), static_cast<QWidget *>(e->Text_MucDich));
            QTest::keyClicks(e->Text_MucDich, QStringLiteral(" hai"));
            QCOMPARE(e->Text_MucDich->toPlainText(), QStringLiteral("mot\n\n hai"));
            QVERIFY(e->isVisible());
        });
        QCOMPARE(messages.count(), 0);
    }

    // At the design size every control stands at its design place; a larger
    // editor gives the room to the file and folder lists and the purpose box,
    // and the buttons stay below them.
    void aLargerEditorGivesTheRoomToItsListsAndPurpose()
    {
        MessageScript messages;
        MainWindow main;
        run(main, {"system"});
        withEditor(main, false, [&](FrmTaoTen_MCM *e) {
            QCOMPARE(e->size(), Twips::size(9420, 4800));
            QCOMPARE(e->File->geometry(), Twips::rect(120, 1560, 2220, 2550));
            QCOMPARE(e->Dir->geometry(), Twips::rect(2460, 1170, 2640, 2550));
            QCOMPARE(e->Text_MucDich->geometry(), Twips::rect(5220, 1170, 4080, 2940));
            QCOMPARE(e->Cmd_Dy->geometry(), Twips::rect(120, 4260, 1335, 375));
            // The design size is also the smallest one, so the layout has to deal with growth
            // alone.
            QVERIFY(e->minimumSize() == e->size());

            const QRect name = e->Text_name->geometry();
            e->resize(e->width() + 300, e->height() + 200);
            for (QWidget *grown : {static_cast<QWidget *>(e->File), static_cast<QWidget *>(e->Dir),
                                   static_cast<QWidget *>(e->Text_MucDich)}) {
                // The 300 extra pixels are shared by three columns, 100 for each; 99 leaves room
                // for rounding. The base is the design width of the file list, the narrowest of
                // the three, so one lower bound serves them all.
                QVERIFY2(grown->width() >= Twips::toPixels(2220) + 99, qPrintable(grown->objectName()));
                QVERIFY(grown->geometry().right() < e->width());
            }
            // The columns stand side by side, so the file list gets the 200 extra pixels of height
            // in full, and the buttons below move down by the same amount.
            QCOMPARE(e->File->height(), Twips::toPixels(2550) + 200);
            QCOMPARE(e->Text_MucDich->width(), Twips::toPixels(4080) + 100);
            // The purpose box ends at 5220 + 4080 = 9300 of 9420 twips, and this margin must stay
            // the same. QRect::right() is the last pixel inside the box, which explains the extra
            // 1.
            QCOMPARE(e->Text_MucDich->geometry().right(), e->width() - 1 - (Twips::toPixels(9420) - Twips::toPixels(9300)));
            QVERIFY(e->Dir->x() > e->File->geometry().right());
            QVERIFY(e->Text_MucDich->x() > e->Dir->geometry().right());
            // The folder list ends at 1170 + 2550 = 3720 twips in the design and the drive box
            // starts at 3795. The bracket is therefore -75, and subtracting it keeps the gap of 75
            // twips below the grown list.
            QCOMPARE(e->Drive->y(), e->Dir->geometry().bottom() + 1 - Twips::toPixels(2550 + 1170 - 3795));
            QCOMPARE(e->Cmd_Dy->y(), Twips::toPixels(4260) + 200);
            QVERIFY(e->Cmd_Dy->y() > e->File->geometry().bottom());
            QCOMPARE(e->Label_MucDich->x(), e->Text_MucDich->x());
            // The upper part of the editor does not take part in the growth.
            QCOMPARE(e->Text_name->geometry(), name);
        });
        QCOMPARE(messages.count(), 0);
    }

    // Editing a subject, its kind shows in the disabled theory box: readable.
    void disabledLabelsAndBoxesAreReadable()
    {
        MessageScript messages;
        MainWindow main;
        run(main, {"subject:" + theory, "system"});
        withEditor(main, true, [&](FrmTaoTen_MCM *e) {
            QVERIFY(!e->Check->isEnabled());
            const QColor background = e->palette().color(QPalette::Window);
            // What the screen shows: the ink of the disabled caption.
            const QColor ink = darkestInk(e->Check, background);
            QVERIFY2(ContrastRatio(ink, background) >= 4.5, qPrintable(ink.name()));
            for (QWidget *w : {static_cast<QWidget *>(e->Check), static_cast<QWidget *>(e->Option1),
                               static_cast<QWidget *>(e->Option2), static_cast<QWidget *>(e->Lbl_ten)}) {
                const QPalette pal = w->palette();
                // The disabled colours are read from the palette, so the controls that are enabled
                // at the moment are covered too. Three roles are checked, since styles differ in
                // the one they use for a caption.
                for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
                    QVERIFY2(ContrastRatio(pal.color(QPalette::Disabled, role), background) >= 4.5,
                             qPrintable(w->objectName()));
            }
        });
    }

    void everyControlHasAName()
    {
        MessageScript messages;
        MainWindow main;
        run(main, {"system"});
        withEditor(main, false, [&](FrmTaoTen_MCM *e) {
            // Finds controls without a name anywhere in the editor; the lines below then check the
            // wording of some of them. The name box is called after the label of the mode, here
            // that of a new subject.
            QCOMPARE(unnamedControls(e), QStringList());
            const auto nameOf = accessibleName;
            QCOMPARE(nameOf(e->Text_name), QStringLiteral("Tên môn học"));
            QCOMPARE(nameOf(e->Text_Matkhau), QStringLiteral("Mật khẩu"));
            QCOMPARE(nameOf(e->File), QStringLiteral("Các tệp tin sơ đồ"));
            QCOMPARE(nameOf(e->Dir), QStringLiteral("Trong thư mục"));
            QCOMPARE(nameOf(e->Text_MucDich), QStringLiteral("Mục đích môn - chương - mục"));
            QCOMPARE(nameOf(e->Cmd_Xsd), QStringLiteral("Xem sơ đồ"));
        });
    }

    // Clicks the box twice to see the caption change in both directions, as the caption and not
    // just the tick tells the kind of subject.
    void theTheoryBoxCaptionFollowsIt()
    {
        MessageScript messages;
        MainWindow main;
        run(main, {"system"});
        withEditor(main, false, [&](FrmTaoTen_MCM *e) {
            QCOMPARE(e->Check->text(), QStringLiteral("Môn lý thuyết"));
            e->Check->click();
            QCOMPARE(e->Check->text(), QStringLiteral("Môn thực hành"));
            e->Check->click();
            QCOMPARE(e->Check->text(), QStringLiteral("Môn lý thuyết"));
        });
    }
};

// QTEST_MAIN creates the QApplication that the windows need. The .moc file has to be included
// after the class, because a class with Q_OBJECT in a source file gets its meta-object code from
// there.
QTEST_MAIN(TestNodeEditor)
#include "tst_nodeeditor.moc"
