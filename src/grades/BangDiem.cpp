/*
 * Shows the results of one class in one subject as a grid and a chart, and starts the report, the
 * export and two further windows from them. Command1_Click is the build step: it reads the two
 * boxes, fills the model, remembers subject and class in the m_built fields, and enables the
 * buttons that depend on a grid. Report rows are computed from the model's grid for a chosen frame
 * count and feed the chart, the printout and the export alike. Store changes trigger the same
 * build again while a grid is shown.
 */
#include "BangDiem.h"

#include "AppError.h"
#include "AppState.h"
#include "ErrorTrap.h"
#include "FrameOrder.h"
#include "Frm_TL.h"
#include "Frm_PhongMay.h"
#include "Frm_ThongKeLieu.h"
#include "GradeBands.h"
#include "GradeChart.h"
#include "GradeExport.h"
#include "SpreadsheetFile.h"
#include "GradeTableModel.h"
#include "GradeTableQueries.h"
#include "Helpers.h"
#include "Messages.h"
#include "ReportPreview.h"
#include "ResultsText.h"
#include "Schema.h"
#include "ScratchTable.h"
#include "Store.h"
#include "Twips.h"
#include "WaitPointer.h"
#include "Windows.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <optional>

BangDiem::BangDiem(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      Label1(new QLabel(QStringLiteral("Chọn môn:"), this)), Combo1(new QComboBox(this)),
      Label2(new QLabel(QStringLiteral("Chọn lớp:"), this)), Combo2(new QComboBox(this)),
      Command1(new QPushButton(QStringLiteral("In ra màn hình"), this)),
      Command2(new QPushButton(QStringLiteral("In đến máy in"), this)),
      Command4(new QPushButton(QStringLiteral("Xuất ra tệp..."), this)),
      Command5(new QPushButton(QStringLiteral("Thống kê liều"), this)),
      Command6(new QPushButton(QStringLiteral("Phòng máy"), this)),
      Command3(new QPushButton(QStringLiteral("Đóng"), this)), Grid(new QTableView(this)), Chart(new GradeChart(this)),
      Lbl_DiemLMS(new QLabel(this)),
      m_model(new GradeTableModel(this))
{
    setObjectName(QStringLiteral("BangDiem"));
    setWindowTitle(QStringLiteral("Bảng điểm học sinh"));
    const std::pair<QObject *, const char *> named[] = {
        {Label1, "Label1"},     {Combo1, "Combo1"},     {Label2, "Label2"}, {Combo2, "Combo2"},
        {Command1, "Command1"}, {Command2, "Command2"}, {Command4, "Command4"}, {Command5, "Command5"}, {Command6, "Command6"}, {Command3, "Command3"},
        {Grid, "Grid"},         {Chart, "Chart"},       {Lbl_DiemLMS, "Lbl_DiemLMS"}};
    for (const auto &[control, name] : named)
        control->setObjectName(QLatin1String(name));

    for (QComboBox *box : {Combo1, Combo2}) {
        // The teacher may type a name as well as pick one; NoInsert keeps typed text out of the
        // list, so the choices remain those read from the database.
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setMinimumWidth(Twips::toPixels(3600));
    }
    Label1->setBuddy(Combo1);
    Label2->setBuddy(Combo2);
    Combo1->setAccessibleName(QStringLiteral("Chọn môn"));
    Combo2->setAccessibleName(QStringLiteral("Chọn lớp"));
    Command4->setToolTip(QStringLiteral("Ghi bảng điểm ra tệp Excel (.xlsx) hoặc CSV"));
    Command5->setToolTip(QStringLiteral("Từng liều của môn: điểm trung bình, tỉ lệ đạt, số lần làm, nơi học sinh dừng"));
    Command6->setToolTip(QStringLiteral("Từng học sinh của lớp lúc này: liều đang học, kết quả cuối, ai đang vướng"));
    // These four work on a built grid, so they wait until Command1_Click has produced one.
    for (QPushButton *b : {Command2, Command4, Command5, Command6})
        b->setEnabled(false);
    for (QPushButton *b : {Command1, Command2, Command4, Command5, Command6, Command3})
        b->setAutoDefault(false);

    Grid->setModel(m_model);
    Grid->setAccessibleName(QStringLiteral("Bảng điểm"));
    Grid->verticalHeader()->hide();
    // One rectangular block at a time: copySelection relies on this when it takes just the first
    // range of the selection.
    Grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Thousands of rows and columns stay quick: every row has the same height.
    Grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The cells hold a few digits: narrow columns show more frames at once.
    Grid->horizontalHeader()->setDefaultSectionSize(Twips::toPixels(780));

    // Ctrl+C copies the selected cells, so a teacher can paste them into a spreadsheet.
    auto *copy = new QAction(QStringLiteral("Chép các ô đã chọn"), Grid);
    copy->setObjectName(QStringLiteral("CopyCells"));
    copy->setShortcut(QKeySequence::Copy);
    // The shortcut acts only while the grid has the focus, so Ctrl+C in the editable boxes still
    // copies their own text.
    copy->setShortcutContext(Qt::WidgetShortcut);
    Grid->addAction(copy);
    connect(copy, &QAction::triggered, this, [this] { Trap([this] { copySelection(); }); });

    auto *choices = new QHBoxLayout;
    for (auto [label, box] : {std::pair{Label1, Combo1}, std::pair{Label2, Combo2}}) {
        auto *column = new QVBoxLayout;
        column->addWidget(label);
        column->addWidget(box);
        choices->addLayout(column);
    }
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {Command1, Command2, Command4, Command5, Command6, Command3})
        buttons->addWidget(b);
    choices->addStretch(1);
    choices->addLayout(buttons);
    auto *split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(Grid);
    split->addWidget(Chart);
    // Extra width is shared 3 to 1 between the grid and the chart.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addWidget(split, 1);
    Lbl_DiemLMS->setAccessibleName(QStringLiteral("Điểm trên LMS"));
    Lbl_DiemLMS->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    layout->addWidget(Lbl_DiemLMS);
    // Must come after setModel, which gives the view a new selection model; a connection made
    // earlier would listen to the replaced one.
    connect(Grid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { showLmsScore(); });

    connect(Command1, &QPushButton::clicked, this, [this] { Trap([this] { Command1_Click(); }); });
    // Results recorded or merged while the table is open show when it next paints.
    connect(&Store::of(AppState.DatabaseName), &Store::changed, this, [this](const Changes &changes) {
        // Rebuilds only when a grid is already shown, and skips a change that touches Diem_TG even
        // if it touches the other tables too. The zero timer puts the rebuild off until control is
        // back in the event loop, so it does not run in the middle of the code that announced the
        // change.
        if ((changes.touches(Schema::Diem_mon_hoc::table) || changes.touches(Schema::Hoc_sinh::table))
            && !changes.touches(Schema::Diem_TG::table) && m_model->rowCount() > 0)
            QTimer::singleShot(0, this, [this] { Trap([this] { Command1_Click(); }); });
    });
    connect(Command2, &QPushButton::clicked, this, [this] { Trap([this] { Command2_Click(); }); });
    connect(Command3, &QPushButton::clicked, this, [this] { Trap([this] { Command3_Click(); }); });
    connect(Command4, &QPushButton::clicked, this, [this] { Trap([this] { Command4_Click(); }); });
    connect(Command5, &QPushButton::clicked, this, [this] { Trap([this] { Command5_Click(); }); });
    connect(Command6, &QPushButton::clicked, this, [this] { Trap([this] { Command6_Click(); }); });
    setWindowState(Qt::WindowMaximized);
    Trap([this] { load(); });
}

void BangDiem::load()
{
    // Starts from an empty grid, which also clears the score line through showLmsScore.
    showGrid({});

    const QStringList subjects = SubjectNames(Data, AppState.DatabaseName);
    Combo1->addItems(subjects);
    if (!subjects.isEmpty())
        Combo1->setEditText(subjects.first());
    const QStringList classes = ClassNames(Data, AppState.DatabaseName);
    Combo2->addItems(classes);
    if (!classes.isEmpty())
        Combo2->setEditText(classes.first());
}

void BangDiem::showGrid(GradeGrid grid)
{
    m_model->setGrid(std::move(grid));
    Grid->setColumnWidth(0, Twips::toPixels(900));
    Grid->setColumnWidth(1, Twips::toPixels(2000));
    // Comes after setGrid, because the score line must be worked out from the rows now in the
    // model, not from those just replaced.
    showLmsScore();
}

void BangDiem::showLmsScore()
{
    const QModelIndex current = Grid->currentIndex();
    const std::vector<GradeRow> &rows = m_model->grid().rows;
    // With no current cell, or a row beyond the present grid, there is no student to describe and
    // the line goes blank.
    if (!current.isValid() || current.row() >= int(rows.size())) {
        Lbl_DiemLMS->clear();
        return;
    }
    const GradeRow &row = rows[size_t(current.row())];
    // Weighs the student's entries with the frame limits of the built subject. No value means
    // there was nothing to weigh, which is worded differently from a score of 0.
    const std::optional<double> share = WeightedShare(ResultsText::Entries(row.resultsText), m_frameLimits);
    Lbl_DiemLMS->setText(share ? QStringLiteral("Điểm trên LMS (gói web) của %1: %2 / 100").arg(row.name, QString::number(*share))
                               : QStringLiteral("Điểm trên LMS (gói web) của %1: môn không có câu hỏi nào cho điểm").arg(row.name));
}

void BangDiem::Command1_Click()
{
    // Held in an optional so that the wait pointer can be ended before a message box opens, not
    // just at the end of the function.
    std::optional<WaitPointer> wait(std::in_place);
    // The old grid and chart go first: if the build stops below, no results of the earlier choice
    // remain on screen beside the new names.
    showGrid({});
    Chart->clear();

    const std::optional<qint16> subject = SubjectCode(Data, AppState.DatabaseName, Combo1->currentText());
    if (!subject) {
        wait.reset();
        Messages::notice(QStringLiteral("Không có môn học này !"), QStringLiteral("Thông báo'"));
        return;
    }
    // A class typed in other letters ("10a1") is the register's own.
    if (const std::optional<QString> known = ClassNamed(Data, AppState.DatabaseName, Combo2->currentText()))
        Combo2->setEditText(*known);
    std::vector<StudentResults> students = ClassResults(Data, AppState.DatabaseName, *subject, Combo2->currentText());
    if (students.empty()) {
        // Without students there is nothing to print, export or look into, so the buttons that an
        // earlier build enabled are turned off again.
        for (QPushButton *b : {Command2, Command4, Command5, Command6})
            b->setEnabled(false);
        wait.reset();
        Messages::notice(QStringLiteral("Không có học sinh nào !"));
        return;
    }
    // Needed before the new grid is shown: showGrid and the setCurrentIndex after it both lead to
    // showLmsScore, which would otherwise use the limits of the previous subject.
    m_frameLimits = SubjectFrameLimits(Data, AppState.DatabaseName, FrameOrder::SubjectFrames(Data, AppState.DatabaseName, *subject));
    showGrid(BuildGradeGrid(std::move(students)));
    // Makes the first student current, so that the score line has someone to show. NoUpdate leaves
    // the cell unselected.
    Grid->selectionModel()->setCurrentIndex(m_model->index(0, 1), QItemSelectionModel::NoUpdate);
    // The boxes can be edited after the build, so the subject and class of the grid are kept apart
    // for Command5_Click and Command6_Click.
    m_builtSubject = *subject;
    m_builtSubjectName = Combo1->currentText();
    m_builtClass = Combo2->currentText();
    for (QPushButton *b : {Command2, Command4, Command5, Command6})
        b->setEnabled(true);
    // A student whose sums do not fit is shown unranked here; printing or
    // exporting names the student in the error box.
    const int frames = chartFrameCount();
    std::vector<ReportRow> rows;
    for (const GradeRow &row : m_model->grid().rows) {
        // Computed row by row, so that one failing student costs the chart only that student; an
        // empty ReportRow takes the place and the others still count.
        try {
            rows.push_back(ComputeReportRow(row, frames, Combo1->currentText(), Combo2->currentText()));
        } catch (const AppError &) {
            rows.push_back({});
        }
    }
    showChart(rows, frames);
}

std::vector<ReportRow> BangDiem::reportRows(int frameCount) const
{
    // Unlike the loop in Command1_Click, nothing is caught here: an error stops the printing or
    // export that asked for the rows.
    return ComputeReportRows(m_model->grid(), frameCount, Combo1->currentText(), Combo2->currentText());
}

int BangDiem::chartFrameCount() const
{
    // An unacceptable stored count, such as the -1 that Command2_Click treats as no answer, falls
    // back to the entry count of the grid.
    return FrameCountAccepted(AppState.ReportFrameCount) ? AppState.ReportFrameCount : m_model->grid().entryCount;
}

void BangDiem::showChart(const std::vector<ReportRow> &rows, int frameCount)
{
    Chart->setSpread(SpreadOf(rows, InstalledGradeBands(ProgramFolder())), frameCount);
}

void BangDiem::Command2_Click()
{
    auto *question = Windows::get<Frm_TL>();
    // The subject's own number of frames is the likely answer.
    if (const std::optional<qint16> subject = SubjectCode(Data, AppState.DatabaseName, Combo1->currentText()))
        question->offerCount(SubjectFrameCount(Data, AppState.DatabaseName, *subject));
    Modal::show(question);
    // The question window leaves its answer in AppState; -1 ends the printing before anything is
    // computed.
    const int frames = AppState.ReportFrameCount;
    if (frames == -1)
        return;

    std::optional<WaitPointer> wait(std::in_place);
    const std::vector<ReportRow> rows = reportRows(frames);
    // Some students may have another number of entries than the teacher entered, so the averages
    // are confirmed first. The wait pointer is lifted for the question and set again if printing
    // goes on.
    if (!EveryRowHasFrameCount(m_model->grid(), frames)) {
        wait.reset();
        if (!Messages::ask(FrameCountQuestion(), FrameCountQuestionTitle(), Messages::Icon::Exclamation)) {
            EmptyScratchTable(Data1, AppState.DatabaseName);
            return;
        }
        wait.emplace();
    }

    // Loaded before the rows are staged, so a report definition that fails to load leaves no new
    // staged rows behind.
    const ReportDefinition definition = LoadReportDefinition(ProgramFolderFile(ReportFileName(AppState.ReportPaper)));
    ReportData data{Combo1->currentText(), Combo2->currentText(), StageReportRows(Data1, AppState.DatabaseName, rows), InstalledGradeBands(ProgramFolder())};
    // The chart is redrawn from the rows about to be printed, so both use the frame count just
    // given.
    showChart(data.rows, frames);
    // The preview waits for the teacher, so the wait pointer ends before it opens.
    wait.reset();
    ShowReportPreview(this, definition, data);
}

void BangDiem::copySelection()
{
    const QItemSelection selection = Grid->selectionModel()->selection();
    if (selection.isEmpty())
        return;
    // The first range is the whole selection, since the grid permits only contiguous ones.
    const QItemSelectionRange &range = selection.first();
    QGuiApplication::clipboard()->setText(
        m_model->cellsAsText(range.top(), range.left(), range.bottom(), range.right()));
}

void BangDiem::Command3_Click()
{
    close();
}

void BangDiem::Command4_Click()
{
    const QString path =
        ChooseSpreadsheetFile(this, QStringLiteral("Xuất bảng điểm ra tệp"),
                              QStringLiteral("Bảng điểm %1 %2").arg(Combo1->currentText(), Combo2->currentText()));
    // An empty path means that no file was chosen; nothing is computed or written.
    if (path.isEmpty())
        return;
    WaitPointer wait;
    // Uses the same frame count as the chart, so the exported averages agree with a chart built
    // for that count.
    const ExportTable table =
        GradeExportTable(m_model->grid(), reportRows(chartFrameCount()), InstalledGradeBands(ProgramFolder()));
    WriteSpreadsheet(path, table, Combo1->currentText(), Combo2->currentText());
    Messages::notice(QStringLiteral("Đã xuất bảng điểm ra tệp %1").arg(path));
}

void BangDiem::Command5_Click()
{
    auto *statistics = Windows::get<Frm_ThongKeLieu>();
    // Passes the names remembered at the build, not the box texts, so the statistics match the
    // grid even after the teacher has typed another class.
    statistics->showFor(m_builtSubject, m_builtSubjectName, m_builtClass);
    Modal::show(statistics);
}

void BangDiem::Command6_Click()
{
    auto *room = Windows::get<Frm_PhongMay>();
    room->showFor(m_builtSubject, m_builtSubjectName, m_builtClass);
    Modal::show(room);
}
