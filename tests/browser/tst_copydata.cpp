// The data-copy window through its real widgets: two files chosen through the
// file seam, a copy, a picture clash asked, a delete in the target with the
// cascade's question, and the results brought back; and the main window's
// hidden button that opens it.
#include "DeleteNode.h"
#include "ErrorTrap.h"
#include "Frm_CopyData.h"
#include "MainWindowFixture.h"
#include "RegisterBrowserWindows.h"

#include <QHash>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

// Writes five rows: one subject, one chapter, two sections and one frame. The tests expect this
// number in the copy's report, "(5 dòng)", so a row added here changes their texts. Section 2 has
// no frame, and the frame names hinh.bmp without the file being made here.
void fillCourse(DatabaseFile &db, const QString &name)
{
    db.insert(QStringLiteral("Mon"), {1, name, QVariant(), -1, QVariant(), QVariant(), QVariant()});
    db.insert(QStringLiteral("Chuong_bai"), {1, 1, QStringLiteral("Chương 1"), QVariant(), QVariant()});
    db.insert(QStringLiteral("Muc"), {1, 1, 1, QStringLiteral("Mục 1"), QVariant(), QVariant()});
    db.insert(QStringLiteral("Muc"), {1, 1, 2, QStringLiteral("Mục 2"), QVariant(), QVariant()});
    db.insert(QStringLiteral("Noi_dung"), {1, 1, 1, 1, QStringLiteral("Liều 1"), QStringLiteral("hinh.bmp"), QVariant(), 5, 1});
}

// Takes the direct children only, in the order shown; deeper nodes need a call on the child.
QStringList texts(const QTreeWidgetItem *item)
{
    QStringList names;
    for (int i = 0; i < item->childCount(); ++i)
        names << item->child(i)->text(0);
    return names;
}

// The invisible root is the parent of the top-level items, so the same helper reads them too.
QStringList topTexts(const QTreeWidget *tree)
{
    return texts(tree->invisibleRootItem());
}

QStringList lines(const QListWidget *list)
{
    QStringList all;
    for (int i = 0; i < list->count(); ++i)
        all << list->item(i)->text();
    return all;
}

} // namespace

// Both ends of a copy are temporary databases made by the test, and the file dialogs are replaced
// by a function that returns prepared paths. Checks look at the trees and the report list as well
// as at the stored rows.
class TestCopyData : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        // The chooser is static and outlives the window, while the functions set by the tests
        // capture their locals by reference. It has to be emptied before the next test. Closing
        // all connections keeps that test from meeting one that belongs to a finished database.
        Frm_CopyData::setFileChooser({});
        Database::closeAll();
    }

    void copiesDeletesAndMergesThroughTheWindow()
    {
        DatabaseFile source;
        fillCourse(source, QStringLiteral("Tin học"));
        source.exec(QStringLiteral("INSERT INTO Diem_mon_hoc VALUES (11, 1, NULL, '2_7_1')"));
        Fixture::writePicture(source.folder(), QStringLiteral("hinh.bmp"));
        DatabaseFile target;
        // The source has a result of student 11 but no student row; the target gets the student.
        // The merge of results further down depends on this match.
        target.insert(QStringLiteral("Hoc_sinh"), {11, QStringLiteral("HS"), QStringLiteral("6A"), QVariant(), QVariant(), QVariant()});
        QFile other(QDir(target.folder()).filePath(QStringLiteral("hinh.bmp")));
        // The target's folder gets different bytes under the name the frame uses, which is what
        // makes the copy ask. The file is closed before the copy so that the bytes are on disk.
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("another picture");
        other.close();
        MessageScript script;

        Frm_CopyData w;
        w.show();
        QVERIFY2(Fixture::unnamedControls(&w).isEmpty(), qPrintable(Fixture::unnamedControls(&w).join(", ")));
        QStringList titles;
        // Answers go out in the order of the clicks, source first, then target. One dialog more
        // than expected would call takeFirst on an empty list.
        QStringList answers{source.path(), target.path()};
        Frm_CopyData::setFileChooser([&](QWidget *, const QString &title) {
            titles << title;
            return answers.takeFirst();
        });
        // Before any file is chosen the target tree shows the subject placeholder and there is
        // nothing to copy.
        QCOMPARE(topTexts(w.Tree_Dich), QStringList{FrmMain::placeholder(1)});
        QVERIFY(!w.Cmd_Chep->isEnabled());
        QTest::mouseClick(w.Cmd_Nguon, Qt::LeftButton);
        QTest::mouseClick(w.Cmd_Dich, Qt::LeftButton);
        QCOMPARE(titles, (QStringList{QStringLiteral("Chọn tệp dữ liệu nguồn"), QStringLiteral("Chọn tệp dữ liệu đích")}));
        QCOMPARE(topTexts(w.Tree_Nguon), QStringList{QStringLiteral("Tin học")});
        const QTreeWidgetItem *chapter = w.Tree_Nguon->topLevelItem(0)->child(0);
        QCOMPARE(texts(chapter), (QStringList{QStringLiteral("Mục 1"), QStringLiteral("Mục 2")}));
        // Section 2 has no frame, so its only child is the placeholder of level 4.
        QCOMPARE(texts(chapter->child(1)), QStringList{FrmMain::placeholder(4)});
        QCOMPARE(topTexts(w.Tree_Dich), QStringList{FrmMain::placeholder(1)});

        // Copy the subject; the different picture of the same name is asked about.
        w.Tree_Nguon->setCurrentItem(w.Tree_Nguon->topLevelItem(0));
        QVERIFY(w.Cmd_Chep->isEnabled());
        // No means keeping the picture that is already there. The rows are copied all the same, as
        // the report and the count below show.
        script.answers << Messages::Answer::No;
        QTest::mouseClick(w.Cmd_Chep, Qt::LeftButton);
        QCOMPARE(script.count(), 1);
        QCOMPARE(script.last().title, QStringLiteral("Chép dữ liệu"));
        QCOMPARE(script.last().text, QStringLiteral("Thư mục của tệp đích đã có một hình khác tên hinh.bmp.\n"
                                                    "Chép hình này với một tên khác không ? (Không: dùng hình đã có)"));
        QCOMPARE(lines(w.List_KetQua),
                 (QStringList{QStringLiteral("Đã chép Tin học (5 dòng)."), QStringLiteral("Giữ hình hinh.bmp đã có.")}));
        QCOMPARE(topTexts(w.Tree_Dich), QStringList{QStringLiteral("Tin học")});
        QCOMPARE(target.scalar(QStringLiteral("SELECT COUNT(*) FROM Noi_dung")).toInt(), 1);
        // Opened again to read the bytes from disk: the answer No must have left the target's own
        // picture as it was.
        QVERIFY(other.open(QIODevice::ReadOnly));
        QCOMPARE(other.readAll(), QByteArray("another picture"));
        other.close();

        // The results come back for the student the target knows.
        QTest::mouseClick(w.Cmd_ChepKQ, Qt::LeftButton);
        // The other half of the match set up above: the target has student 11 and had no result
        // for the subject, so the result is added with its text unchanged.
        QVERIFY(lines(w.List_KetQua).contains(QStringLiteral("Học sinh 11: thêm kết quả.")));
        QCOMPARE(target.scalar(QStringLiteral("SELECT Ket_qua FROM Diem_mon_hoc WHERE Ma_hoc_sinh = 11")).toString(),
                 QStringLiteral("2_7_1"));

        // Delete a section in the target: the cascade's question, answered No then Yes.
        QTreeWidgetItem *section = w.Tree_Dich->topLevelItem(0)->child(0)->child(0);
        w.Tree_Dich->setCurrentItem(section);
        QVERIFY(w.Cmd_Xoa->isEnabled());
        // The refusal comes first, so that both section rows can be counted again before the
        // delete that really removes one.
        script.answers << Messages::Answer::No;
        QTest::mouseClick(w.Cmd_Xoa, Qt::LeftButton);
        QCOMPARE(script.last().text, DeleteQuestion(3));
        QCOMPARE(script.last().title, QStringLiteral("Delete"));
        QCOMPARE(target.scalar(QStringLiteral("SELECT COUNT(*) FROM Muc")).toInt(), 2);
        script.answers << Messages::Answer::Yes;
        // The selection is not set again: a refused delete has to leave the section current, or
        // this click would have nothing to delete.
        QTest::mouseClick(w.Cmd_Xoa, Qt::LeftButton);
        QCOMPARE(target.scalar(QStringLiteral("SELECT COUNT(*) FROM Muc")).toInt(), 1);
        // The one frame belonged to section 1 and goes with it, which shows that the whole cascade
        // ran and not just a delete of the section row.
        QCOMPARE(target.scalar(QStringLiteral("SELECT COUNT(*) FROM Noi_dung")).toInt(), 0);
        // Walks down from the top again, as the item held in `section` stood for the deleted node.
        QCOMPARE(texts(w.Tree_Dich->topLevelItem(0)->child(0)), QStringList{QStringLiteral("Mục 2")});
        QCOMPARE(lines(w.List_KetQua).last(), QStringLiteral("Đã xoá Mục 1."));
    }

    // The main window's lists show at once what the copy window copies into
    // the program's own file, or deletes from it.
    void copyIntoTheOwnFileRefillsTheMainWindow()
    {
        RegisterBrowserWindows();
        MessageScript script;
        Fixture::MainWindow main;
        DatabaseFile source;
        fillCourse(source, QStringLiteral("Tin học"));
        QDir::setCurrent(main.db.folder());
        QStringList answers{source.path(), main.db.path()};
        Frm_CopyData::setFileChooser([&](QWidget *, const QString &) { return answers.takeFirst(); });
        Frm_CopyData w;
        QTest::mouseClick(w.Cmd_Nguon, Qt::LeftButton);
        QTest::mouseClick(w.Cmd_Dich, Qt::LeftButton);
        // Read after both files are chosen, so that the comparison shows the effect of the copy
        // alone.
        const QStringList before = lines(main.w->List_Mon);
        w.Tree_Nguon->setCurrentItem(w.Tree_Nguon->topLevelItem(0));
        QTest::mouseClick(w.Cmd_Chep, Qt::LeftButton);
        // The test never refills the main window's list itself, so the new last name can come only
        // from the copy window's work.
        QCOMPARE(lines(main.w->List_Mon), before + QStringList{QStringLiteral("Tin học")});

        // The main file already has subjects, and the copied one is listed after them. The last
        // item is therefore the one to delete.
        const int last = w.Tree_Dich->topLevelItemCount() - 1;
        w.Tree_Dich->setCurrentItem(w.Tree_Dich->topLevelItem(last));
        script.answers << Messages::Answer::Yes;
        QTest::mouseClick(w.Cmd_Xoa, Qt::LeftButton);
        // Deleting the copy must also reach the main window at once and leave just the subjects it
        // had before.
        QCOMPARE(lines(main.w->List_Mon), before);
    }

    // A side may be a database on a server, named by its connection text:
    // a file's subject and results go up to a server and come back down to
    // another file; the pictures of a server are this computer's folder's.
    void copiesBetweenAFileAndAServerThroughTheWindow()
    {
        // The engines are named here because the test needs one file, one server and another file,
        // in that order of travel.
        DatabaseFile source(DatabaseFile::Engine::File);
        fillCourse(source, QStringLiteral("Tin học"));
        source.exec(QStringLiteral("INSERT INTO Diem_mon_hoc VALUES (11, 1, NULL, '2_7_1')"));
        Fixture::writePicture(source.folder(), QStringLiteral("hinh.bmp"));
        DatabaseFile server(DatabaseFile::Engine::Server);
        server.insert(QStringLiteral("Hoc_sinh"), {11, QStringLiteral("HS"), QStringLiteral("6A"), QVariant(), QVariant(), QVariant()});
        DatabaseFile back(DatabaseFile::Engine::File);
        QTemporaryDir room;
        // For a server side, pictures are looked up and stored in the current folder, so this has
        // to be an empty one of the test's own. It starts without hinh.bmp, and so the first copy
        // has no clash to ask about.
        QVERIFY(QDir::setCurrent(room.path()));
        MessageScript script;
        // Answers are found by the dialog's title, not by order, so a later step can add more to
        // the same table. The chooser captures the table by reference and sees those additions.
        QHash<QString, QString> answers{{QStringLiteral("Chọn tệp dữ liệu nguồn"), source.path()},
                                        {QStringLiteral("Chọn máy chủ đích"), QStringLiteral("  ") + server.path()}};
        Frm_CopyData::setFileChooser([&](QWidget *, const QString &title) { return answers.value(title); });
        Frm_CopyData w;
        w.show();
        QVERIFY2(Fixture::unnamedControls(&w).isEmpty(), qPrintable(Fixture::unnamedControls(&w).join(", ")));
        QCOMPARE(w.Cmd_DichMayChu->accessibleName(), QStringLiteral("Chọn máy chủ đích"));
        QTest::mouseClick(w.Cmd_Nguon, Qt::LeftButton);
        QTest::mouseClick(w.Cmd_DichMayChu, Qt::LeftButton);
        // The prepared answer starts with two blanks and the stored name has none, so the text is
        // trimmed before it is used.
        QCOMPARE(w.targetFile(), server.path());
        QCOMPARE(w.Lbl_Dich->text(), QStringLiteral("Đích: máy chủ ") + server.path());
        w.Tree_Nguon->setCurrentItem(w.Tree_Nguon->topLevelItem(0));
        QTest::mouseClick(w.Cmd_Chep, Qt::LeftButton);
        QTest::mouseClick(w.Cmd_ChepKQ, Qt::LeftButton);
        QCOMPARE(script.count(), 0);
        // The whole report in order: rows, picture, the one student, then the totals for the
        // subject. An extra line from either copy would fail the comparison.
        QCOMPARE(lines(w.List_KetQua),
                 (QStringList{QStringLiteral("Đã chép Tin học (5 dòng)."), QStringLiteral("Đã chép hình hinh.bmp."),
                              QStringLiteral("Học sinh 11: thêm kết quả."),
                              QStringLiteral("Chép kết quả môn Tin học: 1 học sinh, 0 không đổi, 0 bị từ chối.")}));
        QCOMPARE(topTexts(w.Tree_Dich), QStringList{QStringLiteral("Tin học")});
        QCOMPARE(server.scalar(QStringLiteral("SELECT COUNT(*) FROM Noi_dung")).toInt(), 1);
        QCOMPARE(server.scalar(QStringLiteral("SELECT Ket_qua FROM Diem_mon_hoc WHERE Ma_hoc_sinh = 11")).toString(),
                 QStringLiteral("2_7_1"));
        // The picture that goes with the server's data has landed in the current folder, from
        // where the way back below takes it.
        QVERIFY(QFileInfo(QDir(room.path()).filePath(QStringLiteral("hinh.bmp"))).isFile());

        // The server as the source, another file as the target.
        answers.insert(QStringLiteral("Chọn máy chủ nguồn"), server.path());
        answers.insert(QStringLiteral("Chọn tệp dữ liệu đích"), back.path());
        QTest::mouseClick(w.Cmd_NguonMayChu, Qt::LeftButton);
        QTest::mouseClick(w.Cmd_Dich, Qt::LeftButton);
        QCOMPARE(w.Lbl_Nguon->text(), QStringLiteral("Nguồn: máy chủ ") + server.path());
        w.Tree_Nguon->setCurrentItem(w.Tree_Nguon->topLevelItem(0));
        // The way back: rows come from the server, the picture from the current folder, and both
        // end up with the second file.
        QTest::mouseClick(w.Cmd_Chep, Qt::LeftButton);
        QCOMPARE(script.count(), 0);
        QCOMPARE(back.scalar(QStringLiteral("SELECT COUNT(*) FROM Noi_dung")).toInt(), 1);
        QVERIFY(QFileInfo(QDir(back.folder()).filePath(QStringLiteral("hinh.bmp"))).isFile());

        // What is not a connection text is said so, and the side stays as it was.
        answers.insert(QStringLiteral("Chọn máy chủ đích"), QStringLiteral("Database.mdb"));
        // A file name is not a connection text. The attempt must end in one error box, not in a
        // target that fails at the next copy.
        QTest::mouseClick(w.Cmd_DichMayChu, Qt::LeftButton);
        QCOMPARE(script.count(), 1);
        QCOMPARE(script.last().title, QStringLiteral("Thông báo lỗi"));
        QCOMPARE(script.last().text,
                 ErrorBoxText(QStringLiteral("Database.mdb không phải chuỗi kết nối máy chủ (host=… dbname=… user=… hay "
                                             "postgresql://…)")));
        // The target is still the file chosen before, so a wrong entry does not cost the author
        // the earlier choice.
        QCOMPARE(w.targetFile(), back.path());
    }

    void hiddenButtonShowsOnlyWithTheSystemPassword()
    {
        RegisterBrowserWindows();
        MessageScript script; // any box would be a fault: recorded, never waited on
        Fixture::MainWindow main;
        FrmMain *w = main.w;
        // The button starts out hidden, appears with the system rights and must disappear again
        // when authoring is locked.
        QVERIFY(w->SSC_XemYC->isHidden());
        w->GrantSystemRights();
        QVERIFY(w->SSC_XemYC->isVisible());
        QVERIFY(w->SSC_XemYC->isEnabled());
        // Its own picture and a hover caption that names it.
        QCOMPARE(w->SSC_XemYC->accessibleName(), QStringLiteral("Chép dữ liệu giữa các cơ sở dữ liệu"));
        QTest::mouseMove(w->SSC_XemYC, QPoint(5, 5));
        // The caption may come only after the move event has been handled, so the check is
        // repeated for a while instead of being made once.
        QTRY_VERIFY(w->Label7->isVisible());
        QCOMPARE(w->Label7->text(), QStringLiteral(" Chép dữ liệu giữa các cơ sở dữ liệu "));
        w->LockAuthoring();
        QVERIFY(w->SSC_XemYC->isHidden());
        // The lock just above has hidden the button again, so the rights are granted a second time
        // before it is clicked.
        w->GrantSystemRights();
        bool opened = false;
        // The window opens modally and the click does not return until it is closed, so the script
        // both notes which window came up and closes it.
        ModalScript modal([&](QWidget *window) {
            opened = window->objectName() == QLatin1String("Frm_CopyData");
            window->close();
        });
        QTest::mouseClick(w->SSC_XemYC, Qt::LeftButton);
        // Without this the test would also pass if the click had opened some other window, or
        // none.
        QVERIFY(opened);
        QCOMPARE(script.count(), 0);
    }
};

QTEST_MAIN(TestCopyData)
#include "tst_copydata.moc"
