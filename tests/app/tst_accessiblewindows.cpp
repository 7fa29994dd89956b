/*
 * Opens the program's windows one table row at a time and fails when a control in them has no name
 * for a screen reader. Each row carries an opener, a function that takes a running MainWindow,
 * shows one window or several and returns them. The test slot makes a new MainWindow for the row,
 * runs the opener, lets the event loop settle and asks unnamedControls about each returned window.
 * The windows are registered once before the first row, because most openers ask for them by name
 * or type, and they are closed after each row.
 */
#include "../authoring/WorkspaceFixture.h"

#include "Frm_ChangePassWord.h"
#include "Frm_ChonHinh.h"
#include "Frm_KiemTra.h"
#include "Frm_TimKT.h"
#include "RegisterBrowserWindows.h"
#include "Frm_MatKhau.h"
#include "Frm_TimHS.h"
#include "RegisterFeedbackWindows.h"
#include "RegisterGradesWindows.h"
#include "RegisterStudyWindows.h"

#include <functional>

using namespace Fixture;

namespace {

using Opener = std::function<QList<QWidget *>(MainWindow &)>;

// Takes only the registered name, so a window can join the table without its header being included
// here. The list has one item because openers share a signature that allows several windows.
QList<QWidget *> touched(const char *name)
{
    QWidget *w = Windows::touch(QLatin1String(name));
    w->show();
    return {w};
}

template <class W>
QList<QWidget *> made()
{
    QWidget *w = Windows::get<W>();
    w->show();
    return {w};
}

} // namespace

// Lets an Opener travel as a column value through addColumn and QFETCH. The macro specialises a Qt
// template, so it has to stand in the global namespace, outside the unnamed one above.
Q_DECLARE_METATYPE(Opener)

// Every window of the program, as a person meets it: no control that can be
// reached by the keyboard and is enabled goes without a name a screen reader
// can read (a combo box by its label, not by its value). New windows join the
// table.
class TestAccessibleWindows : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        RegisterBrowserWindows();
        RegisterAuthoringWindows();
        RegisterStudyWindows();
        RegisterGradesWindows();
        RegisterFeedbackWindows();
    }

    void cleanup()
    {
        Windows::closeAll();
        settle();
    }

    void everyControlHasAName_data()
    {
        QTest::addColumn<Opener>("open");
        QTest::newRow("FrmMain") << Opener([](MainWindow &main) { return QList<QWidget *>{main.w}; });
        QTest::newRow("workspace for authoring, every child open") << Opener([](MainWindow &main) {
            MDISoanBai *workspace = openExistingFrame(main);
            workspace->SSC_Open1->click();
            workspace->SSC_Open2->click();
            workspace->SSC_Open3->click();
            QList<QWidget *> windows{workspace};
            // The list gets the widget inside each frame, not the QMdiSubWindow around it, so a
            // failure is reported under the child window's own object name.
            for (QMdiSubWindow *frame : workspace->mdiArea()->subWindowList())
                windows << frame->widget();
            // The test editor's own dialogs: the test search and the picture chooser.
            if (auto *editor = qobject_cast<Frm_KiemTra *>(Windows::find(QStringLiteral("Frm_KiemTra")))) {
                // These two take the open editor in their constructors, which a name alone could
                // not pass, so they are made by hand and handed to Windows afterwards.
                for (QWidget *dialog : std::initializer_list<QWidget *>{new Frm_TimKT(*editor), new Frm_ChonHinh(*editor)}) {
                    Windows::adopt(dialog);
                    dialog->show();
                    windows << dialog;
                }
            }
            return windows;
        });
        // Each lambda copies the pointer, not the loop variable. It points at a string literal, so
        // it is still good when the row runs long after this loop has ended.
        for (const char *name : {"Frm_ShowMucDich", "Frm_MCML", "Frm_ShowIcon", "Frm_HienSodo", "Frm_CopyData",
                                 "Frm_YeuCau", "Frm_XemYC", "BangDiem", "Frm_TL", "FrmNhap_HS", "Frm_KTMaHS",
                                 "Frm_HienHinhHoc", "Frm_ChonDung1n", "Frm_Ghep34", "Frm_Ghep45", "Frm_ThongKeLieu", "Frm_PhongMay",
                                 "Frm_KiemTraMon"})
            QTest::newRow(name) << Opener([name](MainWindow &) { return touched(name); });
        QTest::newRow("Frm_MatKhau") << Opener([](MainWindow &) {
            auto *dialog = Windows::get<Frm_MatKhau>();
            dialog->Label1->setText(QStringLiteral("Hãy nhập mật khẩu hệ thống"));
            dialog->show();
            return QList<QWidget *>{dialog};
        });
        QTest::newRow("Frm_ChangePassWord") << Opener([](MainWindow &) { return made<Frm_ChangePassWord>(); });
        QTest::newRow("Frm_TimHS") << Opener([](MainWindow &) { return made<Frm_TimHS>(); });
    }

    void everyControlHasAName()
    {
        QFETCH(Opener, open);
        MessageScript messages;
        messages.answers = {};
        MainWindow main;
        const QList<QWidget *> windows = open(main);
        settle();
        for (QWidget *window : windows) {
            // A null window fails here before it is used. QVERIFY leaves the slot, so the windows
            // after a failing one in the same row are not looked at.
            QVERIFY(window);
            const QStringList unnamed = unnamedControls(window);
            QVERIFY2(unnamed.isEmpty(), qPrintable(window->objectName() + QStringLiteral(": ") + unnamed.join(QStringLiteral(", "))));
        }
    }
};

QTEST_MAIN(TestAccessibleWindows)
#include "tst_accessiblewindows.moc"
