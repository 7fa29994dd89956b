#include "FrmMain.h"

#include "AppState.h"
#include "ErrorTrap.h"
#include "FrmLogo.h"
#include "Helpers.h"
#include "HoverCaption.h"
#include "Twips.h"
#include "Windows.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QListWidget>
#include <QToolButton>

FrmMain::FrmMain(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FrmMain"));
    setWindowTitle(QStringLiteral("Dạy học chương trình hoá"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(pal);
    Twips::resize(this, 9600, 7200);

    SSC_Exit = new QToolButton(this);
    SSC_Exit->setObjectName(QStringLiteral("SSC_Exit"));
    Twips::place(SSC_Exit, 9000, 120, 375, 375);
    connect(SSC_Exit, &QToolButton::clicked, this, [this] { Trap([this] { SSC_Exit_Click(); }); });

    List_Mon = new QListWidget(this);
    List_Mon->setObjectName(QStringLiteral("List_Mon"));
    Twips::place(List_Mon, 210, 1900, 2205, 3765);

    Trap([this] { load(); });
}

void FrmMain::load()
{
    CenterForm(this);
    AppState.DatabaseName = QStringLiteral("Database.mdb");
    AppState.TableNoiDung = QStringLiteral("Noi_dung");
    AppState.TableMon = QStringLiteral("Mon");
    AppState.TableChuongBai = QStringLiteral("Chuong_bai");
    AppState.TableMuc = QStringLiteral("Muc");
    AppState.TableChonDung135 = QStringLiteral("Chon_dung_135");
    AppState.TableGhepDoi34 = QStringLiteral("Ghep_doi_34");
    AppState.TableGhepDoi45 = QStringLiteral("Ghep_doi_45");
    AppState.TableHocSinh = QStringLiteral("Hoc_sinh");
    AppState.TableDiemMonHoc = QStringLiteral("Diem_mon_hoc");
    AppState.TableMatKhau = QStringLiteral("Mat_khau");
    InitMainWindow();
}

void FrmMain::InitMainWindow()
{
    Trap([this] { FillHierarchyList(1); });
}

void FrmMain::FillHierarchyList(int level)
{
    if (level != 1)
        return;
    AppState.Sql = Query::wholeTable(AppState.TableMon);
    AppState.Sql.columns = QStringLiteral("Ten_mon");
    BindRecordSource(Data_MaMon, AppState.Sql);
    int added = 0;
    while (!Data_MaMon.atEOF()) {
        List_Mon->addItem(Data_MaMon.text(0));
        ++added;
        Data_MaMon.moveNext();
    }
    if (added == 0)
        List_Mon->addItem(QStringLiteral("Chưa có môn học nào"));
    Data_MaMon.close();
}

void FrmMain::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        Trap([] {
            if (FrmLogo *logo = Windows::find<FrmLogo>())
                logo->close();
        });
    }
    QWidget::changeEvent(event);
}

void FrmMain::closeEvent(QCloseEvent *event)
{
    // The program ends only through the exit button.
    event->ignore();
}

void FrmMain::SSC_Exit_Click()
{
    HideHoverCaption(this, QStringLiteral("Label7"));
    QCoreApplication::exit(0);
}
