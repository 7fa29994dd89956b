/*
 * Builds Qt's own dialogs and menus and looks for the expected Vietnamese texts on them, so that a
 * text left untranslated is noticed. The texts are installed once, before the first test, and each
 * test then makes its own window and gathers the texts of its actions or labels. A failed search
 * prints what was found instead.
 */
#include "QtTexts.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

QStringList actionTexts(const QWidget *w)
{
    QStringList texts;
    // The search goes through children at every depth, as toolbars and menus own their actions.
    // Actions without text, such as separators, are left out.
    for (const QAction *a : w->findChildren<QAction *>())
        if (!a->text().isEmpty())
            texts << a->text();
    return texts;
}

QStringList labelTexts(const QWidget *w)
{
    QStringList texts;
    for (const QLabel *l : w->findChildren<QLabel *>())
        texts << l->text();
    return texts;
}

} // namespace

// Qt's own windows as the program shows them, once their Vietnamese texts are installed.
class TestQtTexts : public QObject {
    Q_OBJECT

private slots:
    // This must come before any window is built, since the dialogs take their texts while they are
    // being made.
    void initTestCase() { InstallQtTexts(); }

    void printPreviewToolbar_data()
    {
        QTest::addColumn<QString>("text");
        for (const char *t : {"Trang trước", "Trang sau", "Trang đầu", "Trang cuối", "Phóng to", "Thu nhỏ", "Vừa trang",
                              "Vừa chiều rộng", "Khổ dọc", "Khổ ngang", "Thiết lập trang", "In"})
            QTest::newRow(t) << QString::fromUtf8(t);
    }

    void printPreviewToolbar()
    {
        QFETCH(QString, text);
        QPrinter printer;
        QPrintPreviewDialog preview(&printer);
        QVERIFY2(actionTexts(&preview).contains(text), qPrintable(actionTexts(&preview).join(QLatin1String(", "))));
    }

    void saveDialog()
    {
        QFileDialog dialog(nullptr, QStringLiteral("Lưu PDF"));
        // A native dialog belongs to the system and has no Qt labels to search, so Qt's own is
        // asked for.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        const QStringList labels = labelTexts(&dialog);
        for (const char *t : {"Tìm trong:", "&Tên tệp:", "Kiểu tệp:"})
            QVERIFY2(labels.contains(QString::fromUtf8(t)), qPrintable(labels.join(QLatin1String(", "))));
    }

    // The file dialog's list names a folder's kind in Vietnamese too.
    void fileKinds()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("con")));
        QFileSystemModel model;
        // The model reads the folder in the background, so the row is waited for before its data
        // is taken. Column 2 holds the kind of entry.
        const QModelIndex root = model.setRootPath(dir.path());
        QTRY_COMPARE(model.rowCount(root), 1);
        QCOMPARE(model.index(0, 2, root).data().toString(), QStringLiteral("Thư mục"));
    }

    void fontDialog()
    {
        QFontDialog dialog;
        dialog.setOption(QFontDialog::DontUseNativeDialog);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Chọn phông chữ"));
        QVERIFY(labelTexts(&dialog).contains(QStringLiteral("&Phông chữ")));
    }

    void contextMenuOfATextBox()
    {
        QLineEdit box;
        box.setText(QStringLiteral("chữ"));
        box.selectAll();
        // The caller owns the menu that createStandardContextMenu returns, hence the smart
        // pointer.
        const std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
        QStringList texts;
        // A menu text may carry its shortcut after a tab, so only the part before the tab is
        // compared.
        for (const QAction *a : menu->actions())
            texts << a->text().section(QLatin1Char('\t'), 0, 0);
        for (const char *t : {"&Cắt", "Sao &chép", "&Dán", "Chọn tất cả"})
            QVERIFY2(texts.contains(QString::fromUtf8(t)), qPrintable(texts.join(QLatin1String(", "))));
    }
};

QTEST_MAIN(TestQtTexts)
#include "tst_qttexts.moc"
