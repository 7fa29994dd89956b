/*
 * Lets a teacher pick a question bank file, preview it and write its usable questions into one
 * frame. The state shared by the steps is m_bank: the preview step replaces it with what
 * QuestionBank::Read makes of the file, showBank() copies it into the table and the summary line,
 * and the import step hands its questions to ImportBankTests. The import button opens only when
 * showBank() counts at least one question to take, so a preview must come before an import. Slots
 * that can fail run inside Trap.
 */
#include "Frm_NhapDe.h"

#include "AppError.h"
#include "AppState.h"
#include "ErrorTrap.h"
#include "Helpers.h"
#include "Messages.h"
#include "ProgramFolderPicture.h"
#include "TestBank.h"
#include "Twips.h"
#include "WaitPointer.h"

#include <QAbstractTableModel>
#include <QCloseEvent>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using QuestionBank::Becomes;

// The preview: one question a row, with the test it becomes or why not.
class BankQuestionsModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Takes its own copy of the list, so the dialog's m_bank still holds the questions when the
    // import needs them.
    void setQuestions(QList<QuestionBank::Question> questions)
    {
        // The reset makes the view drop its old indexes; without it the table would go on asking
        // for rows of the previous bank.
        beginResetModel();
        m_questions = std::move(questions);
        endResetModel();
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_questions.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 3; }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // at() does no bounds handling of its own: the row must lie within rowCount(), as it does
        // for indexes the view makes.
        const QuestionBank::Question &q = m_questions.at(index.row());
        // A question left out is red in all three columns; for an accepted one this role falls
        // through to the empty answer below, which means the default colour.
        if (role == Qt::ForegroundRole && q.becomes == Becomes::Nothing)
            return QColor(0xA0, 0x10, 0x10);
        if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
            return {};
        switch (index.column()) {
        case 0:
            return QString::number(index.row() + 1);
        case 1:
            return q.name;
        default:
            return QuestionBank::BecomesText(q);
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        static const QStringList headings = {QStringLiteral("Câu"), QStringLiteral("Câu hỏi"),
                                             QStringLiteral("Thành đề")};
        return headings.value(section);
    }

private:
    QList<QuestionBank::Question> m_questions;
};

namespace {

constexpr int designWidth = 9240;
constexpr int designHeight = 6120;

QPushButton *button(QWidget *parent, const char *name, const QString &caption)
{
    // In a dialog, push buttons answer Return by default. Here Return in the path field must run
    // the preview and press no button besides.
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

QString formatName(QuestionBank::Format format)
{
    // Without a default label the compiler can warn when a new format is not handled; Unknown ends
    // in the empty string.
    switch (format) {
    case QuestionBank::Format::Aiken:
        return QStringLiteral("Aiken");
    case QuestionBank::Format::Gift:
        return QStringLiteral("GIFT");
    case QuestionBank::Format::MoodleXml:
        return QStringLiteral("Moodle XML");
    case QuestionBank::Format::Unknown:
        break;
    }
    return QString();
}

} // namespace

Frm_NhapDe::Frm_NhapDe(const FrameCodes &frame, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      Label1(new QLabel(QStringLiteral("Tệp ngân hàng câu hỏi (Aiken, GIFT, Moodle XML)"), this)),
      Text_TenTep(new QLineEdit(this)), Cmd_ChonTep(button(this, "Cmd_ChonTep", QStringLiteral("Chọn tệp..."))),
      Cmd_XemTruoc(button(this, "Cmd_XemTruoc", QStringLiteral("Xem trước"))), Label2(new QLabel(this)),
      Grid_CauHoi(new QTableView(this)), Cmd_NhapVao(button(this, "Cmd_NhapVao", QStringLiteral("Nhập vào liều"))),
      Cmd_Dong(button(this, "Cmd_Dong", QStringLiteral("Đóng"))), m_frame(frame),
      m_questions(new BankQuestionsModel(this))
{
    setObjectName(QStringLiteral("Frm_NhapDe"));
    setWindowTitle(QStringLiteral("Nhập đề từ ngân hàng câu hỏi"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Text_TenTep->setObjectName(QStringLiteral("Text_TenTep"));
    Label2->setObjectName(QStringLiteral("Label2"));
    Grid_CauHoi->setObjectName(QStringLiteral("Grid_CauHoi"));
    Label1->setBuddy(Text_TenTep);
    Text_TenTep->setAccessibleName(Label1->text());
    Grid_CauHoi->setAccessibleName(QStringLiteral("Các câu hỏi của ngân hàng"));
    Label2->setWordWrap(true);
    Cmd_NhapVao->setEnabled(false);

    Grid_CauHoi->setModel(m_questions);
    Grid_CauHoi->verticalHeader()->hide();
    Grid_CauHoi->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid_CauHoi->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid_CauHoi->setWordWrap(true);
    Grid_CauHoi->horizontalHeader()->setStretchLastSection(true);
    Grid_CauHoi->setColumnWidth(0, Twips::toPixels(555));
    Grid_CauHoi->setColumnWidth(1, Twips::toPixels(3600));

    Twips::resize(this, designWidth, designHeight);
    // The design size is also the smallest, so the subtractions in resizeEvent() stay positive: at
    // height 6120 the grid gets 6120 - 1455 - 615 = 4050 twips.
    setMinimumSize(size());

    connect(Cmd_ChonTep, &QPushButton::clicked, this, [this] { Trap([this] { Cmd_ChonTep_Click(); }); });
    connect(Cmd_XemTruoc, &QPushButton::clicked, this, [this] { Trap([this] { Cmd_XemTruoc_Click(); }); });
    connect(Text_TenTep, &QLineEdit::returnPressed, this, [this] { Trap([this] { Cmd_XemTruoc_Click(); }); });
    connect(Cmd_NhapVao, &QPushButton::clicked, this, [this] { Trap([this] { Cmd_NhapVao_Click(); }); });
    connect(Cmd_Dong, &QPushButton::clicked, this, &QWidget::close);
    Trap([this] { CenterForm(this); });
}

void Frm_NhapDe::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The extra room goes to the list of questions.
    const int w = Twips::fromPixels(width());
    // Sizes go back to twips because the places below mix them with design constants. At width
    // 9240 the path field ends at 6000, and the two buttons start at 6120 and 7680, with gaps of
    // 120.
    const int h = Twips::fromPixels(height());
    Twips::place(Label1, 120, 120, w - 240, 255);
    Twips::place(Text_TenTep, 120, 420, w - 3240 - 120, 345);
    Twips::place(Cmd_ChonTep, w - 3000 - 120, 405, 1440, 375);
    Twips::place(Cmd_XemTruoc, w - 1440 - 120, 405, 1440, 375);
    Twips::place(Label2, 120, 900, w - 240, 495);
    Twips::place(Grid_CauHoi, 120, 1455, w - 240, h - 1455 - 615);
    Twips::place(Cmd_NhapVao, w - 3000 - 120, h - 495, 1440, 375);
    Twips::place(Cmd_Dong, w - 1440 - 120, h - 495, 1440, 375);
}

void Frm_NhapDe::Cmd_ChonTep_Click()
{
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Chọn ngân hàng câu hỏi"), QDir::currentPath(),
        QStringLiteral("Ngân hàng câu hỏi (*.txt *.gift *.xml);;Mọi tệp (*)"));
    // An empty path means the choice was cancelled; the preview shown before stays.
    if (path.isEmpty())
        return;
    Text_TenTep->setText(QDir::toNativeSeparators(path));
    Cmd_XemTruoc_Click();
}

void Frm_NhapDe::Cmd_XemTruoc_Click()
{
    // The old bank is cleared and shown as cleared before the file is opened. If opening fails,
    // the exception leaves no questions of an earlier file on view beside the new path.
    m_bank = QuestionBank::Bank();
    showBank();
    const QString path = QDir::fromNativeSeparators(Text_TenTep->text().trimmed());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(ErrorNumber::FileNotFound, QStringLiteral("Không mở được tệp %1").arg(Text_TenTep->text()));
    const WaitPointer wait;
    m_bank = QuestionBank::Read(file.readAll());
    showBank();
}

void Frm_NhapDe::showBank()
{
    m_questions->setQuestions(m_bank.questions);
    // Word wrap alone does not make rows taller; their heights must be worked out again for each
    // new list.
    Grid_CauHoi->resizeRowsToContents();
    const QuestionBank::BankCounts n = QuestionBank::CountsOf(m_bank);
    // Three cases: a reading error replaces the summary, an unknown format without an error (the
    // cleared bank) leaves the line blank, and anything else is summed up. With 10 questions, 8
    // taken and 2 left out, the line gives 10, 8 and 2 after the format name.
    if (!m_bank.error.isEmpty()) {
        Label2->setText(m_bank.error);
    } else if (m_bank.format == QuestionBank::Format::Unknown) {
        Label2->clear();
    } else {
        QString text = QStringLiteral("%1: %2 câu hỏi; sẽ nhập %3 đề, %4 câu không nhập được")
                           .arg(formatName(m_bank.format))
                           .arg(m_bank.questions.size())
                           .arg(n.taken)
                           .arg(n.leftOut);
        if (n.warned > 0)
            text += QStringLiteral(", %1 câu có lưu ý").arg(n.warned);
        text += QLatin1Char('.');
        for (const QString &w : m_bank.warnings)
            text += QLatin1Char(' ') + w;
        Label2->setText(text);
    }
    // The count alone decides: questions left out do not block the import of the others.
    Cmd_NhapVao->setEnabled(n.taken > 0);
}

void Frm_NhapDe::Cmd_NhapVao_Click()
{
    // Declared outside the block so that the result outlives the wait pointer, which ends before
    // the message appears. If the import throws, nothing below runs: the dialog stays open with
    // its button enabled.
    BankImport imported;
    {
        const WaitPointer wait;
        imported = ImportBankTests(AppState.DatabaseName, ProgramFolder(), m_frame, m_bank.questions);
    }
    // Disabled before the message and the closing, so the same bank cannot be sent a second time
    // from this preview.
    Cmd_NhapVao->setEnabled(false);
    const QString text = ImportReport(m_bank, imported);
    Messages::notice(text);
    close();
}

// Escape arrives here; going through close() gives it the same path as the close button and the
// title bar.
void Frm_NhapDe::reject()
{
    close();
}

// QDialog's handler calls reject(), which here calls close() again while a close is already
// running; the window would remain visible and the event would be refused.
void Frm_NhapDe::closeEvent(QCloseEvent *event)
{
    // Not the dialog's own close step, which would only hide the window.
    QWidget::closeEvent(event);
}
