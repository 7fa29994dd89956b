/*
 * Checks the current subject and lists each problem found, with a way to open the place to be
 * mended. Command1_Click reads the outline, runs the check and fills List1 from m_problems in the
 * same order, so a list row is also an index into that vector. openLine uses this index together
 * with the outline of the same check to ask the main window for the node.
 */
#include "Frm_KiemTraMon.h"

#include "AccessibleNames.h"
#include "AppState.h"
#include "ErrorTrap.h"
#include "HomeWindow.h"
#include "Helpers.h"
#include "Messages.h"
#include "Server.h"
#include "WaitPointer.h"
#include "Windows.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

Frm_KiemTraMon::Frm_KiemTraMon(QWidget *parent)
    : QWidget(parent, Qt::Window), Label1(new QLabel(this)), List1(new QListWidget(this)),
      Command1(new QPushButton(QStringLiteral("Kiểm tra lại"), this)),
      Command2(new QPushButton(QStringLiteral("Đóng"), this))
{
    setObjectName(QStringLiteral("Frm_KiemTraMon"));
    setWindowTitle(QStringLiteral("Kiểm tra môn học"));
    // The window deletes itself when closed, so it must be created with new and not used after
    // closing.
    setAttribute(Qt::WA_DeleteOnClose);
    Label1->setObjectName(QStringLiteral("Label1"));
    List1->setObjectName(QStringLiteral("List1"));
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2->setObjectName(QStringLiteral("Command2"));
    Label1->setWordWrap(true);
    Label1->setBuddy(List1);
    List1->setAccessibleName(QStringLiteral("Các điều cần sửa"));
    List1->setToolTip(QStringLiteral("Nhấp đúp (hoặc Enter) để mở liều, mục hay chương đó"));
    List1->setWordWrap(true);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(List1, 1);
    layout->addLayout(buttons);
    NameControls(this);
    resize(720, 420);

    connect(Command1, &QPushButton::clicked, this, [this] { Trap([this] { Command1_Click(); }); });
    connect(Command2, &QPushButton::clicked, this, [this] { close(); });
    connect(List1, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { Trap([&] { openLine(List1->row(item)); }); });
    // The first check runs during construction, after the labels and the list it fills are in
    // place.
    Trap([this] { Command1_Click(); });
}

void Frm_KiemTraMon::keyPressEvent(QKeyEvent *event)
{
    // A plain QWidget does not close on Escape as a QDialog does, so it is handled here.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Frm_KiemTraMon::Command1_Click()
{
    WaitPointer wait;
    List1->clear();
    m_outline = ReadSubjectOutline(Data, AppState.DatabaseName, AppState.Ma_mon);
    // Where missing things are looked for depends on the database: a server database is asked
    // itself, otherwise the program's folder is searched.
    m_problems = CheckCourse(m_outline, Server::isServer(AppState.DatabaseName) ? MissingForDatabase(AppState.DatabaseName)
                                                                           : MissingFromFolder(ProgramFolder()));
    // The first node of the outline supplies the subject's name; an outline without nodes gives an
    // empty name.
    const QString subject = m_outline.nodes.empty() ? QString() : m_outline.nodes.front().name;
    if (m_problems.empty()) {
        Label1->setText(QStringLiteral("Môn %1: không thấy điều gì cản trở học sinh (%2 liều).")
                            .arg(subject)
                            .arg(m_outline.frames.size()));
        return;
    }
    Label1->setText(QStringLiteral("Môn %1: %2 điều cần sửa (%3 liều). Nhấp đúp vào một dòng để mở nơi cần sửa.")
                        .arg(subject)
                        .arg(m_problems.size())
                        .arg(m_outline.frames.size()));
    // One line per problem, in vector order. Sorting or filtering the list would make openLine
    // open the wrong node.
    for (const CourseProblem &p : m_problems)
        List1->addItem(ProblemLine(p));
    List1->setCurrentRow(0);
}

void Frm_KiemTraMon::openLine(int row)
{
    // A row outside the last check's problems is ignored, including the -1 that QListWidget::row
    // returns for an item it does not hold.
    if (row < 0 || row >= int(m_problems.size()))
        return;
    const CourseProblem &p = m_problems[size_t(row)];
    HomeWindow *main = HomeWindow::find();
    // The tests run from left to right, so openNode is reached only for a level other than 1, with
    // a main window present and the checked subject still the current one. If another subject was
    // chosen since the check, the outline's list rows would point into the wrong lists, so the
    // notice is shown instead.
    if (p.level == 1 || !main || AppState.Ma_mon != m_outline.subject
        || !main->openNode(m_outline.listRows(p.level, p.node), m_outline.listNames(p.level, p.node))) {
        Messages::notice(p.level == 1 ? QStringLiteral("Môn học được sửa bằng nút \"Sửa\" với mật khẩu hệ thống.")
                                      : QStringLiteral("Không mở được nơi này từ các danh sách của cửa sổ chính: bạn hãy chọn môn này trong \"Soạn bài\" "
                                               "(một nút chưa có tên thì không chọn được trong danh sách)."));
    }
}
