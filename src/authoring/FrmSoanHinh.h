#pragma once

#include "TestQueries.h"

#include <QWidget>

class FolderBrowser;
class ImageView;
class QLabel;
class QPushButton;

// The frame picture window: the teacher browses the disks for a .bmp picture,
// shows it, removes it, or starts the paint program to draw one. The chosen path
// is held in AppState.FramePicturePath until this window's closing question or
// the workspace's save and exit commands write it to the frame's row.
class FrmSoanHinh : public QWidget {
    Q_OBJECT
public:
    explicit FrmSoanHinh(QWidget *parent = nullptr);

    // Shows the held picture (AppState.FramePicturePath), or empties the view.
    void showHeldPicture();

    QLabel *Label1 = nullptr;
    ImageView *ImgEdit = nullptr;
    FolderBrowser *browser = nullptr; // Text_FileName, File, Dir, Drive
    QPushButton *SSC_ChonH = nullptr;
    QPushButton *SSC_HChon = nullptr;
    QPushButton *SSC_HP = nullptr;

    void SSC_ChonH_Click();
    void SSC_HChon_Click();
    void SSC_HP_Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void displayPicture(const QString &path);
    void placeControls();

    FrameCodes m_codes;
};
