// "Xuất gói web..." in the data copy window: the selected source subject goes,
// as the SCORM version chosen beside the button, into a package chosen through
// the file seam, with the progress bar and a
// notice of what the package holds; a missing picture and a frame no student
// can pass are named; cancelling the file choice writes nothing.
#include "Database.h"
#include "Frm_CopyData.h"
#include "SaveFileName.h"
#include "TestSupport.h"
#include "WebExportCommand.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

class TestWebExportWindow : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        // Both choosers outlive the test function, and the lambdas set below refer to its locals,
        // so they must not stay set once it has returned.
        Frm_CopyData::setFileChooser({});
        SaveFileName::setChooser({});
        Database::closeAll();
    }

    void exportsTheSelectedSubject()
    {
        DatabaseFile source;
        source.insert(QStringLiteral("Mon"), {1, QStringLiteral("Tin học"), QVariant(), 0, QVariant(), QVariant(), QVariant()});
        source.insert(QStringLiteral("Chuong_bai"), {1, 1, QStringLiteral("Bài 1"), QVariant(), QVariant()});
        source.insert(QStringLiteral("Noi_dung"), {1, 1, 0, 1, QStringLiteral("Liều 1"), QStringLiteral("C:\\Hinh\\hinh.bmp"), QVariant(), 5, 1});
        // Neither stored path exists as written. hinh.bmp is saved beside the database below and
        // found there by its file name; mat.bmp is nowhere, so the notice has to name it.
        source.insert(QStringLiteral("Noi_dung"), {1, 1, 0, 2, QStringLiteral("Liều 2"), QStringLiteral("D:\\mat.bmp"), QVariant(), 5, 2});
        // The only question. Frame 1 asks for 5 points but can give just 2, and frame 2 has no
        // question at all: the two reasons the notice gives for a subject no student can finish.
        source.insert(QStringLiteral("Chon_dung_135"), {1, 1, 0, 1, 1, QStringLiteral("Câu hỏi"), QVariant(), QVariant(), 1, 2, -1});
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        QVERIFY(picture.save(QDir(source.folder()).filePath(QStringLiteral("hinh.bmp")), "BMP"));
        MessageScript script;
        RegisterWebWindows();

        Frm_CopyData w;
        w.show();
        w.openSource(source.path());
        // Nothing is selected in the source tree yet, so there is no subject to export.
        QVERIFY(!w.Cmd_XuatWeb->isEnabled());
        w.Tree_Nguon->setCurrentItem(w.Tree_Nguon->topLevelItem(0)->child(0)); // a lesson: its subject is exported
        QVERIFY(w.Cmd_XuatWeb->isEnabled());

        const QString zip = QDir(source.folder()).filePath(QStringLiteral("goi.zip"));
        QStringList asked;
        // Notes what the window asks for and answers with an empty name, which stands for a
        // cancelled choice.
        SaveFileName::setChooser([&](QWidget *, const QString &title, const QString &name, const QString &filter) {
            asked << title << name << filter;
            return QString();
        });
        QTest::mouseClick(w.Cmd_XuatWeb, Qt::LeftButton);
        // The suggested file is named after the subject, in the folder of the source database,
        // although a lesson is what is selected.
        QCOMPARE(asked, (QStringList{QStringLiteral("Xuất gói web"), QDir(source.folder()).filePath(QStringLiteral("Tin học.zip")),
                                     QStringLiteral("Gói web (*.zip)")}));
        QCOMPARE(script.count(), 0);
        QVERIFY(!QFile::exists(zip));

        // From here on each export goes to this same file.
        SaveFileName::setChooser([&](QWidget *, const QString &, const QString &, const QString &) { return zip; });
        QTest::mouseClick(w.Cmd_XuatWeb, Qt::LeftButton);
        QCOMPARE(script.count(), 1);
        QCOMPARE(script.last().title, QStringLiteral("Thông báo"));
        // Two frames, one test and one picture. The missing picture is given by its bare name,
        // without the drive stored with it.
        QCOMPARE(script.last().text, QStringLiteral("Đã xuất gói web %1: 2 liều, 1 bài kiểm tra, 1 hình.\n"
                                                    "Thiếu hình (không có trong gói): mat.bmp\n"
                                                    "Không học sinh nào học hết được môn này: kết quả lấy theo thứ tự "
                                                    "liều, và các liều sau không qua được.\n"
                                                    "Bài 1 \\ Liều 1: điểm đạt 5 lớn hơn tổng điểm 2 của các đề đang dùng\n"
                                                    "Bài 1 \\ Liều 2: không có đề nào được sử dụng: học sinh không qua "
                                                    "được liều này")
                                         .arg(QDir::toNativeSeparators(zip)));
        // unzip -Z1 prints the names alone, one to a line, in the order they have in the package.
        // The test needs the unzip program on the machine.
        QProcess list;
        list.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), zip});
        QVERIFY(list.waitForFinished(30000));
        // The whole list is compared, so an extra entry or another order fails too. The BMP
        // picture goes in as a PNG, and mat.bmp has no entry.
        QCOMPARE(QString::fromUtf8(list.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                 (QStringList{QStringLiteral("index.html"), QStringLiteral("imsmanifest.xml"), QStringLiteral("imscp_rootv1p1p2.xsd"),
                              QStringLiteral("adlcp_rootv1p2.xsd"), QStringLiteral("imsmd_rootv1p2p1.xsd"), QStringLiteral("ims_xml.xsd"),
                              QStringLiteral("hinh/hinh.png")}));

        // SCORM 2004 chosen beside the button: its manifest and schemas.
        QCOMPARE(w.Cbo_ChuanWeb->accessibleName(), QStringLiteral("Chuẩn SCORM của gói web"));
        // SCORM 1.2 is the choice until the user changes it, so the export above was made with it.
        QCOMPARE(w.Cbo_ChuanWeb->currentText(), QStringLiteral("SCORM 1.2"));
        w.Cbo_ChuanWeb->setFocus();
        // Chosen by key, as a user without a mouse would do it.
        QTest::keyClick(w.Cbo_ChuanWeb, Qt::Key_Down);
        QCOMPARE(w.Cbo_ChuanWeb->currentText(), QStringLiteral("SCORM 2004 (4th Edition)"));
        // Writes over the first package, so what is read below must come from this export.
        QTest::mouseClick(w.Cmd_XuatWeb, Qt::LeftButton);
        QCOMPARE(script.count(), 2);
        QProcess manifest;
        // With -p unzip writes the manifest itself to its output and leaves no file behind.
        manifest.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, QStringLiteral("imsmanifest.xml")});
        QVERIFY(manifest.waitForFinished(30000));
        QVERIFY(manifest.readAllStandardOutput().contains("<schemaversion>2004 4th Edition</schemaversion>"));
        // The same QProcess can be started again because its first run has finished.
        list.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), zip});
        QVERIFY(list.waitForFinished(30000));
        // One schema that the first package did not have is enough to show that the set was
        // changed along with the manifest.
        QVERIFY(QString::fromUtf8(list.readAllStandardOutput()).split(QLatin1Char('\n')).contains(QStringLiteral("imscp_v1p1.xsd")));
    }
};

QTEST_MAIN(TestWebExportWindow)
#include "tst_webexportwindow.moc"
