#pragma once

#include "TwipsPlacement.h"

#include <QImage>
#include <QString>
#include <QWidget>

// The image view: shows the .bmp pictures of frames, tests, diagrams and icons.
// A picture larger than the view is scaled down to fit, keeping its proportions;
// a smaller one is shown at its own size.
class ImageView : public QWidget, public TwipsPlacement<ImageView> {
    Q_OBJECT
public:
    explicit ImageView(QWidget *parent = nullptr);

    // A bare file name is taken in the current directory (the program's folder);
    // a full path as it is.
    void setImage(const QString &fileName);
    QString image() const { return m_fileName; }

    // Draws the picture set last. Throws AppError 53 when the file does not
    // exist and InvalidPicture when it is not a readable picture.
    void display();
    // Empties the view.
    void clearDisplay();

    bool hasPicture() const { return !m_picture.isNull(); }
    const QImage &picture() const { return m_picture; }
    // Where the picture is drawn inside the view, in pixels.
    QRect pictureRect() const;


    // Reads a picture file, throwing the errors of display().
    static QImage loadPicture(const QString &path);

signals:
    void clicked();
    // Buttons, modifier keys and the point in twips inside the view.
    void mouseMoved(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int xTwips, int yTwips);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QString m_fileName;
    QImage m_picture;
    bool m_pressed = false;
};
