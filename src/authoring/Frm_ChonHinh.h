#pragma once

#include <QPointer>
#include <QWidget>

class FolderBrowser;
class Frm_KiemTra;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The picture chooser of the test editor: the teacher picks the .bmp file of
// the picture slot AppState.PictureSlot; the slot's held path takes its full
// path and the slot's view shows it.
class Frm_ChonHinh : public QWidget {
    Q_OBJECT
public:
    explicit Frm_ChonHinh(Frm_KiemTra &editor);

    QLabel *Label1;
    QLineEdit *Text_FileName;
    QListWidget *File;
    QLabel *Label2;
    QListWidget *Dir;
    QComboBox *Drive;
    QPushButton *Command1;
    QPushButton *Command2;
    FolderBrowser *Browser;

protected:
    // It closes only through its two buttons.
    void closeEvent(QCloseEvent *event) override;

private:
    void Command1_Click();
    void Command2_Click();

    QPointer<Frm_KiemTra> m_editor;
};
