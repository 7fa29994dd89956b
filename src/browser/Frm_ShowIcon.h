#pragma once

#include <QImage>
#include <QWidget>

class ImageView;
class QPushButton;

// Shows a subject's icon picture in a plain dialog without a title bar.
class Frm_ShowIcon : public QWidget {
    Q_OBJECT
public:
    explicit Frm_ShowIcon(QWidget *parent = nullptr);
    void setVisible(bool visible) override;

    ImageView *ImgShow;
    QPushButton *Command1;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Command1_Click();

    QImage m_background;
};
