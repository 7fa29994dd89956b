#pragma once

#include <QImage>
#include <QWidget>

class QLabel;
class QPushButton;

// Previews a picture that the node editor names.
class Frm_HienSodo : public QWidget {
    Q_OBJECT
public:
    explicit Frm_HienSodo(QWidget *parent = nullptr);

    QLabel *Image_Sodo;
    QPushButton *Cmd_Exit_Image;

    // Loads the picture file (a bare name in the current directory, or a full
    // path) into Image_Sodo. Throws AppError 53 when the file does not exist.
    void loadPicture(const QString &fileName);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void Cmd_Exit_Image_Click();
    // Puts the loaded picture into Image_Sodo at the size the view allows.
    void showPicture();

    QImage m_picture;
};
