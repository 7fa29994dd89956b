/*
 * Signs a student in by code and opens the subject selected in the main window. Confirming turns
 * the typed text into a code, looks the student up and keeps the result in AppState; 0 ends with a
 * message, and anything else leads to openSubject, which reads the subject's columns, closes the
 * dialog, shows what the main window's boxes ask for and fills the second list. Work wrapped in
 * step() reports its error and lets the next step run, while errors thrown outside it end the
 * opening. The steps share the last picture name, used in error messages, and the last error
 * number, used to recognise a missing picture file.
 */
#include "Frm_KTMaHS.h"

#include "AppError.h"
#include "AppState.h"
#include "ErrorTrap.h"
#include "HomeWindow.h"
#include "Helpers.h"
#include "ImageView.h"
#include "MaskedEntry.h"
#include "Messages.h"
#include "RichTextBox.h"
#include "StudentCode.h"
#include "Twips.h"
#include "Windows.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// The kinds of the main window's subject look-up used here.
enum SubjectKind { DiagramPath = 0, Code = 1, Theory = 2, IconPath = 5, Purpose = 6 };

// A viewer window of the browser, reached through the window registry, with
// its picture box.
Frm_KTMaHS::PictureViewer pictureViewer(const QString &window, const QString &view)
{
    QWidget *w = Windows::touch(window);
    auto *image = w->findChild<ImageView *>(view);
    // The view is found by object name as well as type, so a renamed view stops here instead of
    // being used as a null pointer.
    if (!image)
        throw AppError(ErrorNumber::WindowUnavailable, QStringLiteral("Cửa sổ %1 không có ô hình %2").arg(window, view));
    return {w, image};
}

QString currentSubject(const HomeWindow &main)
{
    const QListWidgetItem *item = main.listOf(1)->currentItem();
    // With no current row the name is empty, and the look-ups run with that empty name.
    return item ? item->text() : QString();
}

} // namespace

Frm_KTMaHS::Frm_KTMaHS(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      Label1(new QLabel(QStringLiteral("Mã học sinh"), this)), Text_MaHS(new QLineEdit(this)),
      Cmd_DongY(new QPushButton(QStringLiteral("Đồng ý"), this)), Cmd_Huy(new QPushButton(QStringLiteral("Huỷ bỏ"), this))
{
    setObjectName(QStringLiteral("Frm_KTMaHS"));
    setWindowTitle(QStringLiteral("Mã học sinh"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Text_MaHS->setObjectName(QStringLiteral("Text_MaHS"));
    Cmd_DongY->setObjectName(QStringLiteral("Cmd_DongY"));
    Cmd_Huy->setObjectName(QStringLiteral("Cmd_Huy"));
    Label1->setBuddy(Text_MaHS);
    Text_MaHS->setAccessibleName(Label1->text());
    MaskEntryWithX(Text_MaHS);
    Cmd_DongY->setDefault(true);
    // A focused auto-default button would take Enter for itself; without this, Enter on the cancel
    // button would not confirm.
    Cmd_Huy->setAutoDefault(false);
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(grey);

    Twips::place(Label1, 240, 180, 4200, 285);
    Twips::place(Text_MaHS, 240, 510, 4200, 345);
    Twips::place(Cmd_DongY, 840, 1080, 1335, 405);
    Twips::place(Cmd_Huy, 2520, 1080, 1335, 405);
    Twips::resize(this, 4725, 1860);
    setFixedSize(size());

    connect(Cmd_DongY, &QPushButton::clicked, this, [this] { Trap([this] { Cmd_DongY_Click(); }); });
    connect(Cmd_Huy, &QPushButton::clicked, this, [this] { Trap([this] { Cmd_Huy_Click(); }); });
    Trap([this] { CenterForm(this); });
}

void Frm_KTMaHS::reportStep(int number, const QString &description)
{
    // Kept until showPicture resets it: a later step that succeeds does not clear it.
    m_errorNumber = number;
    Messages::show({Messages::Icon::Exclamation, QStringLiteral("Thông báo lỗi"),
                    description + QLatin1Char('\n') + QStringLiteral("Hoặc chép File ") + m_lastPicture
                        + QStringLiteral(" đến thư mục ") + QDir::toNativeSeparators(QDir::currentPath()),
                    Messages::Buttons::Ok});
}

template <class F>
bool Frm_KTMaHS::step(F &&body)
{
    // AppError comes first so that its own number is kept; other standard exceptions count as
    // DatabaseError. Anything else passes through to the caller.
    try {
        std::forward<F>(body)();
        return true;
    } catch (const AppError &e) {
        reportStep(e.number(), e.description());
    } catch (const std::exception &e) {
        reportStep(ErrorNumber::DatabaseError, QString::fromUtf8(e.what()));
    }
    return false;
}

void Frm_KTMaHS::Cmd_DongY_Click()
{
    m_lastPicture.clear();
    m_errorNumber = 0;
    qint32 code = 0;
    // If the text gives no code, the error is shown and the look-up below still runs, with code 0.
    step([&] { code = StudentCodeOf(Text_MaHS->text()); });
    // Reset before the look-up, so that a throw leaves 0 and not the student of an earlier
    // sign-in.
    AppState.Ma_hoc_sinh = 0;
    // A lookup that fails counts as no student: the box says why.
    Trap([&] { AppState.Ma_hoc_sinh = FindStudent(AppState.DatabaseName, code); });
    if (AppState.Ma_hoc_sinh == 0) {
        close();
        Messages::show({Messages::Icon::Exclamation, QStringLiteral("Chưa đăng ký học"),
                        QStringLiteral("Bạn không đăng ký học ở đây hãy") + QLatin1Char('\n')
                            + QStringLiteral(" liên hệ với thầy cô giáo bộ môn"),
                        Messages::Buttons::Ok});
        return;
    }
    HomeWindow *main = HomeWindow::find();
    if (!main)
        throw AppError(ErrorNumber::WindowUnavailable, QStringLiteral("Cửa sổ chính chưa được mở"));
    openSubject(*main, currentSubject(*main));
}

void Frm_KTMaHS::openSubject(HomeWindow &main, const QString &name)
{
    // A theory subject is -1 and any other 0. The steps below write only -1, so the 0 must be set
    // first.
    AppState.TheorySubject = 0;
    step([&] { AppState.Ma_mon = qint16(main.LookupField(1, name, Code).toInt()); });
    // A subject whose kind cannot be read is opened as a theory subject.
    if (!step([&] {
            if (main.LookupField(1, name, Theory).toBool())
                AppState.TheorySubject = -1;
        }))
        AppState.TheorySubject = -1;
    // The steps after this still use the object, so closing must not destroy it before they end.
    close();
    if (main.shows(HomeWindow::OnOpening::Icon))
        showIcon(main, name);
    if (main.shows(HomeWindow::OnOpening::Purpose))
        showPurpose(main, name);
    if (main.shows(HomeWindow::OnOpening::Diagram))
        showDiagram(main, name);
    step([&] {
        main.listOf(2)->setEnabled(true);
        main.ClearHierarchyList(2);
        main.FillHierarchyList(2);
    });
}

// The viewer comes from a callback so that its window is reached only when there is a path to
// show. The callback runs outside step(): an error in it skips the remaining steps, the chapter
// list included, and ends in the button's Trap. A failed path look-up leaves the path empty, so
// its error box is followed by the "none" message.
void Frm_KTMaHS::showPicture(HomeWindow &main, const QString &name, int kind, const QString &none,
                             const QString &noneTitle, const std::function<PictureViewer()> &viewerOf)
{
    QString path;
    step([&] { path = main.LookupField(1, name, kind).toString(); });
    if (path.isEmpty()) {
        Messages::notice(none, noneTitle);
    } else {
        // Set before the viewer is reached and the image loaded, so that an error in loading names
        // this file.
        m_lastPicture = FileNameOf(path).trimmed();
        const PictureViewer viewer = viewerOf();
        step([&] {
            viewer.view->setImage(FileNameOf(path));
            viewer.view->display();
        });
        // Only a missing file keeps the viewer from being shown; after any other loading error it
        // still opens.
        if (m_errorNumber != ErrorNumber::FileNotFound)
            Modal::show(viewer.window);
        else
            viewer.window->close();
    }
    // Without this reset, a missing icon file would make showDiagram close its viewer even when
    // the diagram had loaded well.
    m_errorNumber = 0;
}

void Frm_KTMaHS::showIcon(HomeWindow &main, const QString &name)
{
    showPicture(main, name, IconPath, QStringLiteral("Môn này chưa có biểu tượng môn hãy chọn OK để tiếp tục !"),
                QStringLiteral("Chưa có biểu tượng môn"), [] {
                    return pictureViewer(QStringLiteral("Frm_ShowIcon"), QStringLiteral("ImgShow"));
                });
}

void Frm_KTMaHS::showPurpose(HomeWindow &main, const QString &name)
{
    QString purpose;
    step([&] { purpose = main.LookupField(1, name, Purpose).toString(); });
    if (purpose.isEmpty()) {
        Messages::notice(QStringLiteral("Môn này chưa có mục đích môn môn hãy chọn OK để tiếp tục !"),
                         QStringLiteral("Chưa có mục đích môn"));
        return;
    }
    QWidget *viewer = Windows::touch(QStringLiteral("Frm_ShowMucDich"));
    // A failure here is reported, and the viewer is still shown below.
    step([&] {
        viewer->setWindowTitle(QStringLiteral("Mục đích của môn học"));
        if (auto *text = viewer->findChild<RichTextBox *>(QStringLiteral("RTB_MucDich")))
            text->setTextRTF(purpose);
    });
    Modal::show(viewer);
}

void Frm_KTMaHS::showDiagram(HomeWindow &main, const QString &name)
{
    showPicture(main, name, DiagramPath, QStringLiteral("Môn này chưa có sơ đồ môn hãy chọn OK để tiếp tục !"),
                QStringLiteral("Chưa có sơ đồ môn"), [] {
                    const PictureViewer viewer = pictureViewer(QStringLiteral("Frm_MCML"), QStringLiteral("IEd_MCML"));
                    viewer.window->setWindowTitle(QStringLiteral("Sơ đồ môn học"));
                    return viewer;
                });
}

void Frm_KTMaHS::Cmd_Huy_Click()
{
    close();
}

void Frm_KTMaHS::reject()
{
    Trap([this] { Cmd_Huy_Click(); });
}

// QDialog::closeEvent calls reject(), which here calls close() again, and the window would stay
// open. Going to QWidget breaks that circle.
void Frm_KTMaHS::closeEvent(QCloseEvent *event)
{
    // Not the dialog's own close step, which would only hide the window.
    QWidget::closeEvent(event);
}
