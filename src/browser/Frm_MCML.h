#pragma once

#include <QWidget>

class ImageView;
class QPushButton;

// Shows a diagram picture in a window that can be resized; the picture keeps
// filling the window.
class Frm_MCML : public QWidget {
    Q_OBJECT
public:
    explicit Frm_MCML(QWidget *parent = nullptr);

    ImageView *IEd_MCML;
    QPushButton *Cmd_Dong;

    // The image view's size for a window of the given size, in twips.
    static QSize ImageViewSize(QSize windowTwips);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void Cmd_Dong_Click();
};
