/*
 * Shows how the students of one class stand in a subject and keeps the table current while the
 * window is open. showFor sets the class and subject, creates the watch and the change listener,
 * and starts the clock. From then on a recorded change, by way of a short delay, or the clock
 * leads to refresh, which reads the database and rebuilds the grid. Hiding the window ends this
 * until showFor is called again.
 */
#include "Frm_PhongMay.h"

#include "AccessibleNames.h"
#include "AppError.h"
#include "AppState.h"
#include "ResultsChanges.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// The column of the marks: its text says why a row stands out.
constexpr int MarksColumn = 5;
} // namespace

// Sets up both timers but starts neither; that is left to showFor.
Frm_PhongMay::Frm_PhongMay(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint),
      Label1(new QLabel(this)), Grid(new QTableWidget(this)), Label2(new QLabel(this)),
      Command1(new QPushButton(QStringLiteral("Đóng"), this))
{
    setObjectName(QStringLiteral("Frm_PhongMay"));
    setWindowTitle(QStringLiteral("Phòng máy"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Grid->setObjectName(QStringLiteral("Grid"));
    Label2->setObjectName(QStringLiteral("Label2"));
    Command1->setObjectName(QStringLiteral("Command1"));

    Grid->setAccessibleName(QStringLiteral("Học sinh trong phòng máy"));
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->verticalHeader()->hide();
    Grid->setColumnCount(int(RoomHeadings().size()));
    Grid->setHorizontalHeaderLabels(RoomHeadings());
    Grid->horizontalHeader()->setStretchLastSection(true);
    Label2->setAccessibleName(QStringLiteral("Lần đọc gần nhất"));
    // Keeps Enter from pressing the close button by default.
    Command1->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Label1, 1);
    buttons->addWidget(Command1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(Grid, 1);
    layout->addWidget(Label2);
    NameControls(this);
    resize(900, 600);

    // Each change restarts the 100 ms wait, so changes at 0, 40 and 80 ms give one read at about
    // 180 ms.
    m_soon.setSingleShot(true);
    m_soon.setInterval(100);
    connect(&m_soon, &QTimer::timeout, this, [this] { refresh(); });
    m_clock.setInterval(15000);
    connect(&m_clock, &QTimer::timeout, this, [this] { refresh(); });
    connect(Command1, &QPushButton::clicked, this, [this] { close(); });
}

// Defined here because the unique_ptr needs the full ResultsChanges type, which the header only
// declares.
Frm_PhongMay::~Frm_PhongMay() = default;

// May be called again for another class: the new watch starts from the present moment and the old
// listener is replaced.
void Frm_PhongMay::showFor(qint16 subjectCode, const QString &subjectName, const QString &className)
{
    m_subject = subjectCode;
    m_subjectName = subjectName;
    m_class = className;
    m_watch = std::make_unique<RoomWatch>(QDateTime::currentDateTime());
    m_changes = std::make_unique<ResultsChanges>(AppState.DatabaseName);
    // The connection ends with the listener object, so replacing or resetting m_changes needs no
    // disconnect.
    connect(m_changes.get(), &ResultsChanges::changed, this, [this] { m_soon.start(); });
    m_clock.start();
    refresh();
}

void Frm_PhongMay::hideEvent(QHideEvent *event)
{
    // A closed view listens no more.
    m_changes.reset();
    // Stopping m_soon too drops a read that was already waiting.
    m_clock.stop();
    m_soon.stop();
    QDialog::hideEvent(event);
}

void Frm_PhongMay::refresh()
{
    if (!m_watch)
        return;
    // One moment serves both the marks and the time shown below the table.
    const QDateTime now = QDateTime::currentDateTime();
    std::vector<RoomRow> rows;
    QStringList frames;
    try {
        // The frames are read first, as the watch needs their number. Both reads finish before the
        // grid is touched, so a failure leaves the table whole.
        frames = RoomFrameNames(Data, AppState.DatabaseName, m_subject);
        rows = m_watch->rows(RoomStudents(Data, AppState.DatabaseName, m_subject, m_class), int(frames.size()), now);
    } catch (const AppError &e) {
        // The room goes on; the table stays as last read and says why.
        Label2->setText(QStringLiteral("Chưa đọc lại được: %1").arg(e.description()));
        return;
    }
    int marked = 0;
    Grid->setRowCount(int(rows.size()));
    QFont bold = Grid->font();
    bold.setBold(true);
    for (int r = 0; r < int(rows.size()); ++r) {
        const QStringList cells = RoomCells(rows[size_t(r)], frames);
        const bool stands = !cells.value(MarksColumn).isEmpty();
        // The bool adds 0 or 1: three rows with text in the marks column give 3.
        marked += stands;
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            if (stands) {
                item->setFont(bold);
                item->setForeground(QColor(0xb0, 0x00, 0x00));
            }
            // The table takes ownership of the item and deletes the one it replaces.
            Grid->setItem(r, c, item);
        }
    }
    Grid->resizeColumnsToContents();
    Label1->setText(QStringLiteral("Môn: %1    Lớp: %2    Số học sinh: %3    Cần chú ý: %4")
                        .arg(m_subjectName, m_class.trimmed().isEmpty() ? QStringLiteral("(không có lớp)") : m_class)
                        .arg(rows.size())
                        .arg(marked));
    Label2->setText(QStringLiteral("Đọc lúc %1").arg(now.toString(QStringLiteral("HH:mm:ss"))));
}
