#pragma once

#include <QWidget>

class ImageView;

// The frame's picture, shown to a student studying the frame.
class Frm_HienHinhHoc : public QWidget {
    Q_OBJECT
public:
    explicit Frm_HienHinhHoc(QWidget *parent = nullptr);

    ImageView *IEd_Hinhhoc;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
};
