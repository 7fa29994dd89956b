/*
 * Builds the statistics dialog and fills it for one subject and class. showFor reads the figures
 * through the dialog's own cursor into m_statistics, and both the table and the chart are drawn
 * from that result. Command1_Click exports the same copy without reading again, so the file holds
 * what the window shows. The export button starts disabled and showFor decides whether it can be
 * pressed, so showFor has to run before the dialog is of use.
 */
#include "Frm_ThongKeLieu.h"

#include "AccessibleNames.h"
#include "AppState.h"
#include "ClassFrameStatistics.h"
#include "ErrorTrap.h"
#include "GradeExport.h"
#include "Messages.h"
#include "PassShareChart.h"
#include "SpreadsheetFile.h"
#include "WaitPointer.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

Frm_ThongKeLieu::Frm_ThongKeLieu(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint),
      Label1(new QLabel(this)), Grid(new QTableWidget(this)), Chart(new PassShareChart(this)),
      Command1(new QPushButton(QStringLiteral("Xuất ra tệp..."), this)),
      Command2(new QPushButton(QStringLiteral("Đóng"), this))
{
    setObjectName(QStringLiteral("Frm_ThongKeLieu"));
    setWindowTitle(QStringLiteral("Thống kê liều"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Grid->setObjectName(QStringLiteral("Grid"));
    Chart->setObjectName(QStringLiteral("Chart"));
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2->setObjectName(QStringLiteral("Command2"));

    Grid->setAccessibleName(QStringLiteral("Thống kê từng liều"));
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->verticalHeader()->hide();
    Grid->setColumnCount(int(FrameStatisticHeadings().size()));
    Grid->setHorizontalHeaderLabels(FrameStatisticHeadings());
    Grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    Command1->setToolTip(QStringLiteral("Ghi bảng thống kê ra tệp Excel (.xlsx) hoặc CSV"));
    Command1->setEnabled(false);
    // Push buttons in a QDialog are auto-default, so Enter could press one of them; with this off,
    // Enter neither exports nor closes.
    for (QPushButton *b : {Command1, Command2})
        b->setAutoDefault(false);

    auto *split = new QSplitter(Qt::Vertical, this);
    split->addWidget(Grid);
    split->addWidget(Chart);
    // Extra height is shared three to one between the table and the chart; the user can still drag
    // the splitter.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Label1, 1);
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(split, 1);
    NameControls(this);
    resize(900, 600);

    connect(Command1, &QPushButton::clicked, this, [this] { Trap([this] { Command1_Click(); }); });
    connect(Command2, &QPushButton::clicked, this, [this] { close(); });
}

void Frm_ThongKeLieu::showFor(qint16 subjectCode, const QString &subjectName, const QString &className)
{
    WaitPointer wait;
    // Kept for the export, which runs later and needs both names for the suggested file name and
    // the sheet.
    m_subject = subjectName;
    m_class = className;
    m_statistics = ClassFrameStatistics(Data, AppState.DatabaseName, subjectCode, className);
    // A blank class name is replaced in the label alone; m_class keeps the name as it was passed.
    Label1->setText(QStringLiteral("Môn: %1    Lớp: %2    Số liều: %3")
                        .arg(subjectName, className.trimmed().isEmpty() ? QStringLiteral("(không có lớp)") : className)
                        .arg(m_statistics.frames.size()));
    const int frames = int(m_statistics.frames.size());
    // One row more than there are frames: with 12 frames, rows 0 to 11 show them and row 12 shows
    // the students who finished. With no frames that last row still appears.
    Grid->setRowCount(frames + 1);
    QFont bold = Grid->font();
    bold.setBold(true);
    for (int r = 0; r <= frames; ++r) {
        // Decided before frames is indexed, because on the last row r is one past the end of the
        // vector.
        const bool finishedRow = r == frames;
        const QStringList cells =
            finishedRow ? FinishedCells(m_statistics.finished) : FrameStatisticCells(m_statistics.frames[size_t(r)]);
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            // The first column keeps the default alignment, the others are set to the right so
            // that figures line up.
            if (c > 0)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (!finishedRow && m_statistics.frames[size_t(r)].hardest)
                item->setFont(bold);
            // The table takes ownership of the item and deletes the one it replaces, so showFor
            // can be called again.
            Grid->setItem(r, c, item);
        }
    }
    Grid->resizeColumnsToContents();
    Grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    Chart->setStatistics(m_statistics.frames);
    // With no frames the button goes off again, even if an earlier call had enabled it.
    Command1->setEnabled(frames > 0);
}

void Frm_ThongKeLieu::Command1_Click()
{
    const QString path = ChooseSpreadsheetFile(this, QStringLiteral("Xuất thống kê liều ra tệp"),
                                               QStringLiteral("Thống kê liều %1 %2").arg(m_subject, m_class));
    // An empty path means the choice was cancelled: nothing is written and no notice is shown.
    if (path.isEmpty())
        return;
    // Made after the file dialog has returned, so the user does not choose a name under the wait
    // pointer.
    WaitPointer wait;
    // An exception here skips the notice below and leaves through the Trap around the click.
    WriteSpreadsheet(path, FrameStatisticsTable(m_statistics), m_subject, m_class);
    Messages::notice(QStringLiteral("Đã xuất thống kê liều ra tệp %1").arg(path));
}
