/*
 * Shows two course databases as trees side by side and copies nodes, deletes them, merges results
 * or exports a subject. A real row carries its level and four codes as item data, which nodeOf
 * turns back into NodeCodes; placeholder rows carry none, so they cannot be acted on. Opening a
 * side fills its tree first and records the database in m_source or m_target only after that has
 * worked. The buttons and actions depend on those two names and on the current rows. After a copy
 * or a deletion the target is opened again, so the tree shows what is now stored.
 */
#include "Frm_CopyData.h"

#include "AppError.h"
#include "AppState.h"
#include "CourseNodes.h"
#include "DeleteNode.h"
#include "DataCopy.h"
#include "Database.h"
#include "ErrorTrap.h"
#include "FrmMain.h"
#include "Messages.h"
#include "ResultsFile.h"
#include "ResultsMerge.h"
#include "Server.h"
#include "Settings.h"
#include "Store.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// A row without this value is a placeholder or a student row. nodeOf and fill both rely on that.
constexpr int LevelRole = Qt::UserRole;
constexpr int CodeRole = Qt::UserRole + 1; // + 0..3: Ma_mon, Ma_chuong_bai, Ma_muc, Ma_lieu

// One replacement chooser for the whole program, asked for files and servers alike. While it is
// empty, the real dialogs are used. Being local to the function, it is created on first use.
Frm_CopyData::FileChooser &chooser()
{
    static Frm_CopyData::FileChooser c;
    return c;
}

// Empty until setWebExport is called; as long as it is, the export button stays disabled.
Frm_CopyData::SubjectCommand &webExport()
{
    static Frm_CopyData::SubjectCommand c;
    return c;
}

// Codes not given become 0: a chapter with the codes 3 and 2 is stored as 3, 2, 0, 0. The item has
// no parent yet, so the caller has to attach it to a tree or another item, which then owns it.
QTreeWidgetItem *nodeItem(int level, const QList<int> &codes, const QString &name)
{
    auto *item = new QTreeWidgetItem(QStringList{name});
    item->setData(0, LevelRole, level);
    for (int i = 0; i < 4; ++i)
        item->setData(0, CodeRole + i, i < codes.size() ? codes[i] : 0);
    return item;
}

QTreeWidgetItem *placeholderItem(int level)
{
    auto *item = new QTreeWidgetItem(QStringList{FrmMain::placeholder(level)});
    // Enabled but not selectable, so the text looks normal while the user cannot select the row.
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}

} // namespace

Frm_CopyData::Frm_CopyData(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_CopyData"));
    setWindowTitle(QStringLiteral("Chép dữ liệu"));
    resize(760, 560);

    auto *grid = new QGridLayout(this);
    // Builds one side and assigns its widgets to the members passed by reference. Both sides have
    // the same structure and differ in column, names and captions.
    auto makeSide = [&](int column, QLabel *&label, QPushButton *&choose, QPushButton *&server, QTreeWidget *&tree,
                        const QString &name, const QString &caption, const QString &treeName) {
        label = new QLabel(caption, this);
        label->setObjectName(QStringLiteral("Lbl_") + name);
        choose = new QPushButton(QStringLiteral("Chọn tệp..."), this);
        choose->setObjectName(QStringLiteral("Cmd_") + name);
        // The colon is cut off for the spoken name: "Nguồn:" becomes "nguồn".
        choose->setAccessibleName(QStringLiteral("Chọn tệp ") + caption.chopped(1).toLower());
        server = new QPushButton(QStringLiteral("Máy chủ..."), this);
        server->setObjectName(QStringLiteral("Cmd_") + name + QStringLiteral("MayChu"));
        server->setAccessibleName(QStringLiteral("Chọn máy chủ ") + caption.chopped(1).toLower());
        tree = new QTreeWidget(this);
        tree->setObjectName(QStringLiteral("Tree_") + name);
        tree->setHeaderHidden(true);
        tree->setAccessibleName(treeName);
        auto *row = new QHBoxLayout;
        row->addWidget(label, 1);
        row->addWidget(choose);
        row->addWidget(server);
        grid->addLayout(row, 0, column);
        grid->addWidget(tree, 1, column);
    };
    makeSide(0, Lbl_Nguon, Cmd_Nguon, Cmd_NguonMayChu, Tree_Nguon, QStringLiteral("Nguon"), QStringLiteral("Nguồn:"),
             QStringLiteral("Dữ liệu nguồn"));
    makeSide(1, Lbl_Dich, Cmd_Dich, Cmd_DichMayChu, Tree_Dich, QStringLiteral("Dich"), QStringLiteral("Đích:"),
             QStringLiteral("Dữ liệu đích"));

    auto *buttons = new QHBoxLayout;
    auto makeButton = [&](QPushButton *&button, const QString &name, const QString &caption) {
        button = new QPushButton(caption, this);
        button->setObjectName(name);
        buttons->addWidget(button);
    };
    makeButton(Cmd_Chep, QStringLiteral("Cmd_Chep"), QStringLiteral("Chép"));
    makeButton(Cmd_Xoa, QStringLiteral("Cmd_Xoa"), QStringLiteral("Xoá"));
    makeButton(Cmd_ChepKQ, QStringLiteral("Cmd_ChepKQ"), QStringLiteral("Chép kết quả"));
    Cbo_ChuanWeb = new QComboBox(this);
    Cbo_ChuanWeb->setObjectName(QStringLiteral("Cbo_ChuanWeb"));
    Cbo_ChuanWeb->setAccessibleName(QStringLiteral("Chuẩn SCORM của gói web"));
    // The second text is the item's data, which exportWeb passes on; the visible caption can
    // change without affecting it.
    Cbo_ChuanWeb->addItem(QStringLiteral("SCORM 1.2"), QStringLiteral("1.2"));
    Cbo_ChuanWeb->addItem(QStringLiteral("SCORM 2004 (4th Edition)"), QStringLiteral("2004"));
    buttons->addWidget(Cbo_ChuanWeb);
    makeButton(Cmd_XuatWeb, QStringLiteral("Cmd_XuatWeb"), QStringLiteral("Xuất gói web..."));
    buttons->addStretch(1);
    makeButton(Cmd_Dong, QStringLiteral("Cmd_Dong"), QStringLiteral("Đóng"));
    grid->addLayout(buttons, 2, 0, 1, 2);

    List_KetQua = new QListWidget(this);
    List_KetQua->setObjectName(QStringLiteral("List_KetQua"));
    List_KetQua->setAccessibleName(QStringLiteral("Kết quả"));
    grid->addWidget(List_KetQua, 3, 0, 1, 2);
    // The trees take most of the extra room, the result list the rest.
    grid->setRowStretch(1, 3);
    grid->setRowStretch(3, 1);

    // Each side takes a file or a server's connection text; no answer leaves it as it was.
    const auto opens = [this](QPushButton *button, QString (Frm_CopyData::*ask)(const QString &), const QString &title,
                              void (Frm_CopyData::*open)(const QString &)) {
        connect(button, &QPushButton::clicked, this, [this, ask, title, open] {
            Trap([&] {
                const QString database = (this->*ask)(title);
                if (!database.isEmpty())
                    (this->*open)(database);
            });
        });
    };
    opens(Cmd_Nguon, &Frm_CopyData::chooseFile, QStringLiteral("Chọn tệp dữ liệu nguồn"), &Frm_CopyData::openSource);
    opens(Cmd_Dich, &Frm_CopyData::chooseFile, QStringLiteral("Chọn tệp dữ liệu đích"), &Frm_CopyData::openTarget);
    opens(Cmd_NguonMayChu, &Frm_CopyData::chooseServer, QStringLiteral("Chọn máy chủ nguồn"), &Frm_CopyData::openSource);
    opens(Cmd_DichMayChu, &Frm_CopyData::chooseServer, QStringLiteral("Chọn máy chủ đích"), &Frm_CopyData::openTarget);
    connect(Cmd_Chep, &QPushButton::clicked, this, [this] { Trap([this] { copySelected(); }); });
    connect(Cmd_Xoa, &QPushButton::clicked, this, [this] { Trap([this] { deleteSelected(); }); });
    connect(Cmd_ChepKQ, &QPushButton::clicked, this, [this] { Trap([this] { mergeResults(); }); });
    connect(Cmd_XuatWeb, &QPushButton::clicked, this, [this] { Trap([this] { exportWeb(); }); });
    connect(Cmd_Dong, &QPushButton::clicked, this, &QDialog::close);
    connect(Tree_Nguon, &QTreeWidget::currentItemChanged, this, [this] { updateButtons(); });
    connect(Tree_Dich, &QTreeWidget::currentItemChanged, this, [this] { updateButtons(); });

    // Until files are chosen both sides show the empty placeholder.
    Tree_Nguon->addTopLevelItem(placeholderItem(1));
    Tree_Dich->addTopLevelItem(placeholderItem(1));
    // With no source and no target yet, this disables all the actions.
    updateButtons();
}

void Frm_CopyData::setFileChooser(FileChooser c)
{
    chooser() = std::move(c);
}

void Frm_CopyData::setWebExport(SubjectCommand command)
{
    webExport() = std::move(command);
}

// An empty answer means that nothing was chosen, and the caller then leaves the side as it was.
QString Frm_CopyData::chooseFile(const QString &title)
{
    if (chooser())
        return chooser()(this, title);
    return QFileDialog::getOpenFileName(this, title, AppState.AppPath,
                                        QStringLiteral("Tệp dữ liệu (*.mdb);;Tệp kết quả của gói web (*.json);;Mọi tệp (*)"));
}

// Returns checked connection text, or an empty string when the user gives up or enters only
// spaces. Other text that is not a connection is refused with an exception, which the button's
// Trap receives, so the side keeps its database.
QString Frm_CopyData::chooseServer(const QString &title)
{
    QString text;
    if (chooser()) {
        text = chooser()(this, title);
    } else {
        // The program's own server is the likely one.
        const QString own = Settings::databaseName();
        bool given = false;
        text = QInputDialog::getText(this, title,
                                     QStringLiteral("Chuỗi kết nối của máy chủ (như dòng MayChu= của dayhoc.ini):"),
                                     QLineEdit::Normal, Server::isServer(own) ? own : QString(), &given);
        if (!given)
            return {};
    }
    text = text.trimmed();
    if (!text.isEmpty() && !Server::isServer(text))
        throw AppError(ErrorNumber::DatabaseError,
                       QStringLiteral("%1 không phải chuỗi kết nối máy chủ (host=… dbname=… user=… hay postgresql://…)")
                           .arg(text));
    return text;
}

namespace {

// How a side names its database: a file by its path, a server by its connection text.
QString shownName(const QString &database)
{
    return Server::isServer(database) ? QStringLiteral("máy chủ ") + Server::displayName(database)
                                      : QDir::toNativeSeparators(database);
}

} // namespace

// Turns a tree row back into codes. A null item, a placeholder or a student row gives the default
// node, which callers recognise by level 0, so they can pass the current item without testing it
// first.
NodeCodes Frm_CopyData::nodeOf(const QTreeWidgetItem *item)
{
    NodeCodes node;
    if (!item || !item->data(0, LevelRole).isValid())
        return node;
    node.level = item->data(0, LevelRole).toInt();
    node.Ma_mon = qint16(item->data(0, CodeRole).toInt());
    node.Ma_chuong_bai = qint16(item->data(0, CodeRole + 1).toInt());
    node.Ma_muc = qint16(item->data(0, CodeRole + 2).toInt());
    node.Ma_lieu = qint16(item->data(0, CodeRole + 3).toInt());
    return node;
}

void Frm_CopyData::openSource(const QString &file)
{
    if (IsResultsFile(file)) {
        // A results file from a web package: its subject and student, whose
        // results "Chép kết quả" brings in as a database's.
        const ResultsFile results = ReadResultsFile(file);
        Tree_Nguon->clear();
        // The code 0 is a filler, since merging a results file works from the file itself. Level 1
        // is what counts here, because it lets the row enable the merge button.
        QTreeWidgetItem *subject = nodeItem(1, {0}, results.subject);
        auto *student = new QTreeWidgetItem(QStringList{QStringLiteral("Học sinh %1: %2").arg(results.student).arg(results.results)});
        student->setFlags(Qt::ItemIsEnabled);
        subject->addChild(student);
        Tree_Nguon->addTopLevelItem(subject);
        Tree_Nguon->expandAll();
    } else {
        fill(Tree_Nguon, file);
    }
    // Set only once the tree is filled, so that a failed opening keeps the former name and tree
    // together.
    m_source = file;
    Lbl_Nguon->setText(QStringLiteral("Nguồn: ") + shownName(file));
    // Needed even though clearing the tree may already have triggered an update, as that one still
    // saw the old m_source.
    updateButtons();
}

void Frm_CopyData::openTarget(const QString &file)
{
    fill(Tree_Dich, file);
    m_target = file;
    Lbl_Dich->setText(QStringLiteral("Đích: ") + shownName(file));
    updateButtons();
}

// Builds the whole tree in loose items and exchanges it for the old one at the end, so a database
// that cannot be read leaves the tree as it was. Each node is attached by looking up its parent's
// codes, which means that parents have to come before their children in the list.
void Frm_CopyData::fill(QTreeWidget *tree, const QString &file)
{
    QList<QTreeWidgetItem *> subjects;
    QHash<int, QTreeWidgetItem *> subjectItems;
    QHash<int, bool> theory;
    QHash<QPair<int, int>, QTreeWidgetItem *> chapterItems;
    QHash<QList<int>, QTreeWidgetItem *> sectionItems;
    for (const CourseNode &node : ReadCourseNodes(file)) {
        const QList<int> &chain = node.codes;
        switch (node.level) {
        case 1: {
            QTreeWidgetItem *item = nodeItem(1, chain, node.name);
            subjects << item;
            subjectItems.insert(chain[0], item);
            theory.insert(chain[0], node.theory);
            break;
        }
        case 2:
            // A node whose parent is not found is left out. The item is made only inside the test,
            // so none remains without an owner.
            if (QTreeWidgetItem *parent = subjectItems.value(chain[0])) {
                QTreeWidgetItem *item = nodeItem(2, chain, node.name);
                parent->addChild(item);
                chapterItems.insert({chain[0], chain[1]}, item);
            }
            break;
        case 3:
            if (QTreeWidgetItem *parent = chapterItems.value({chain[0], chain[1]})) {
                QTreeWidgetItem *item = nodeItem(3, chain, node.name);
                parent->addChild(item);
                // The key is the full list of codes and is later looked up with the first three
                // codes of a frame, so a section's list has to hold exactly three.
                sectionItems.insert(chain, item);
            }
            break;
        case 4: {
            // A practice subject's lessons hold their frames directly.
            QTreeWidgetItem *parent = chain[2] == 0 ? chapterItems.value({chain[0], chain[1]})
                                                    : sectionItems.value(chain.mid(0, 3));
            if (parent)
                parent->addChild(nodeItem(4, chain, node.name));
            break;
        }
        }
    }
    // An empty level shows the main window's placeholder.
    for (QTreeWidgetItem *subject : std::as_const(subjects)) {
        if (subject->childCount() == 0)
            subject->addChild(placeholderItem(2));
        const bool isTheory = theory.value(subject->data(0, CodeRole).toInt());
        for (int i = 0; i < subject->childCount(); ++i) {
            QTreeWidgetItem *chapter = subject->child(i);
            // The second test passes over the placeholder that may just have been added to the
            // subject, which must not get a child of its own. An empty chapter shows the section
            // placeholder in a theory subject and the frame placeholder otherwise.
            if (chapter->childCount() == 0 && chapter->data(0, LevelRole).isValid())
                chapter->addChild(placeholderItem(isTheory ? 3 : 4));
            // Runs for theory subjects only, because in the others the children of a chapter are
            // already frames.
            for (int j = 0; isTheory && j < chapter->childCount(); ++j) {
                QTreeWidgetItem *section = chapter->child(j);
                if (section->childCount() == 0 && section->data(0, LevelRole).isValid())
                    section->addChild(placeholderItem(4));
            }
        }
    }
    // Deletes the old items, so pointers to rows taken before a refill are no longer valid. The
    // tree takes ownership of the new ones.
    tree->clear();
    if (subjects.isEmpty())
        tree->addTopLevelItem(placeholderItem(1));
    else
        tree->addTopLevelItems(subjects);
}

// Has to follow each change of source, target or current row. Copying and merging need both sides,
// deleting needs the target alone and exporting the source alone. A results file can only be
// merged, as it holds no course to copy or export.
void Frm_CopyData::updateButtons()
{
    const bool both = !m_source.isEmpty() && !m_target.isEmpty();
    Cmd_Chep->setEnabled(both && !IsResultsFile(m_source) && nodeOf(Tree_Nguon->currentItem()).level > 0);
    Cmd_ChepKQ->setEnabled(both && nodeOf(Tree_Nguon->currentItem()).level > 0);
    Cmd_Xoa->setEnabled(!m_target.isEmpty() && nodeOf(Tree_Dich->currentItem()).level > 0);
    Cmd_XuatWeb->setEnabled(!m_source.isEmpty() && !IsResultsFile(m_source) && nodeOf(Tree_Nguon->currentItem()).level > 0 && webExport());
}

void Frm_CopyData::copySelected()
{
    // The conditions of the button are tested again, so that a call without a usable row does
    // nothing.
    const NodeCodes node = nodeOf(Tree_Nguon->currentItem());
    if (node.level == 0 || m_source.isEmpty() || m_target.isEmpty())
        return;
    // The current row of the target tells where the copy goes.
    NodeCodes under = nodeOf(Tree_Dich->currentItem());
    if (node.level == 1)
        under = NodeCodes{}; // a subject always goes in at the top
    const QString name = Tree_Nguon->currentItem()->text(0);
    const bool targetOnServer = Server::isServer(m_target);
    // The function passed in is asked when the target already has a different picture of that
    // name. Yes copies the picture under a free name; no keeps the existing one.
    const CopyReport report = CopyNode(m_source, node, m_target, under, [targetOnServer](const QString &fileName) {
        // A server's pictures are those of this computer's program folder.
        const QString folder = targetOnServer ? QStringLiteral("Thư mục chương trình trên máy này")
                                              : QStringLiteral("Thư mục của tệp đích");
        const bool other = Messages::ask(
            QStringLiteral("%1 đã có một hình khác tên %2.\n"
                           "Chép hình này với một tên khác không ? (Không: dùng hình đã có)")
                .arg(folder, fileName),
            QStringLiteral("Chép dữ liệu"), Messages::Icon::Question);
        return other ? PictureClash::CopyUnderFreeName : PictureClash::KeepTarget;
    });
    List_KetQua->addItem(QStringLiteral("Đã chép %1 (%2 dòng).").arg(name).arg(report.rows));
    for (const QString &picture : report.picturesCopied)
        List_KetQua->addItem(QStringLiteral("Đã chép hình %1.").arg(picture));
    for (const QString &picture : report.picturesRenamed)
        List_KetQua->addItem(QStringLiteral("Đã chép hình %1.").arg(picture));
    for (const QString &picture : report.picturesKept)
        List_KetQua->addItem(QStringLiteral("Giữ hình %1 đã có.").arg(picture));
    for (const QString &picture : report.picturesMissing)
        List_KetQua->addItem(QStringLiteral("Không tìm thấy hình %1.").arg(picture));
    openTarget(m_target);
    // When both sides show the same database, the source tree is out of date as well. Refilling
    // drops the current row, so the buttons wait for a new selection.
    if (m_source == m_target)
        openSource(m_source);
}

void Frm_CopyData::deleteSelected()
{
    QTreeWidgetItem *item = Tree_Dich->currentItem();
    const NodeCodes node = nodeOf(item);
    if (node.level == 0 || m_target.isEmpty())
        return;
    // Asked before anything is touched; on a no, the database and both trees stay as they are.
    if (!Messages::ask(DeleteQuestion(node.level), QStringLiteral("Delete"), Messages::Icon::Exclamation))
        return;
    // Copied now because openTarget deletes the item.
    const QString name = item->text(0);
    DeleteNodeOfCopy(Store::of(m_target), node);
    List_KetQua->addItem(QStringLiteral("Đã xoá %1.").arg(name));
    openTarget(m_target);
    if (m_source == m_target)
        openSource(m_source);
}

void Frm_CopyData::mergeResults()
{
    const QTreeWidgetItem *item = Tree_Nguon->currentItem();
    if (nodeOf(item).level == 0 || m_source.isEmpty() || m_target.isEmpty())
        return;
    // Results belong to a whole subject, so any row inside it will do: from a frame the loop
    // climbs through section and chapter to the top.
    while (item->parent())
        item = item->parent();
    // A results file names its subject itself, while in a database the subject is picked by the
    // name on the top row.
    const MergeReport report = IsResultsFile(m_source) ? MergeResultsFile(m_source, m_target)
                                                       : MergeResults(m_source, m_target, item->text(0));
    for (const QString &line : report.merged)
        List_KetQua->addItem(line);
    for (const QString &line : report.refused)
        List_KetQua->addItem(line);
    // The sum of the run, after one line for each merged or refused entry. Unchanged students
    // appear only as a number here. The trees are not refilled, so the item is still valid.
    List_KetQua->addItem(QStringLiteral("Chép kết quả môn %1: %2 học sinh, %3 không đổi, %4 bị từ chối.")
                             .arg(item->text(0))
                             .arg(report.merged.size())
                             .arg(report.unchanged)
                             .arg(report.refused.size()));
}

void Frm_CopyData::exportWeb()
{
    const QTreeWidgetItem *item = Tree_Nguon->currentItem();
    if (nodeOf(item).level == 0 || m_source.isEmpty() || !webExport())
        return;
    // A package always holds a whole subject, whichever of its rows is current.
    while (item->parent())
        item = item->parent();
    // The command gets this dialog, the source, the subject's name and the chosen standard as
    // "1.2" or "2004". The target plays no part.
    webExport()(this, m_source, item->text(0), Cbo_ChuanWeb->currentData().toString());
}
