/*
 * Keeps a file name and the picture last decoded as separate state: setImage() changes only the
 * name, and display() reads the file and asks for a repaint. Painting and pictureRect() work from
 * the decoded picture, so drawing never touches the disk. Mouse events go out as clicked() and
 * mouseMoved().
 */
#include "ImageView.h"

#include "AppError.h"
#include "AppState.h"
#include "Helpers.h"
#include "Server.h"
#include "Twips.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>

ImageView::ImageView(QWidget *parent) : QWidget(parent)
{
    // Without tracking, Qt sends move events only while a button is held, and mouseMoved() would
    // miss a plain hover.
    setMouseTracking(true);
}

void ImageView::setImage(const QString &fileName)
{
    m_fileName = fileName;
}

QImage ImageView::loadPicture(const QString &fileName)
{
    // A name alone is the program folder's picture; on a server, the server's
    // copy brought into that folder when it lacks it or holds another.
    const QString path = QFileInfo(fileName).isAbsolute() ? fileName
                         : Server::isServer(AppState.DatabaseName) ? ProgramFolderFile(fileName)
                                                                   : QDir::current().filePath(fileName);
    const QFileInfo info(path);
    if (fileName.isEmpty() || !info.exists() || !info.isFile())
        throw AppError(ErrorNumber::FileNotFound, QStringLiteral("Không tìm thấy tệp"));
    QImageReader reader(path);
    // The content decides the format, so a picture with the wrong extension still loads.
    reader.setDecideFormatFromContent(true);
    const QImage picture = reader.read();
    if (picture.isNull())
        throw AppError(ErrorNumber::InvalidPicture, QStringLiteral("Hình không hợp lệ"));
    return picture;
}

void ImageView::display()
{
    // When this throws, the picture shown before stays.
    m_picture = loadPicture(m_fileName);
    update();
}

void ImageView::clearDisplay()
{
    m_picture = QImage();
    update();
}

QRect ImageView::pictureRect() const
{
    if (m_picture.isNull())
        return {};
    QSize size = m_picture.size();
    // A 400x200 picture in a 200x200 view is drawn at 200x100; a 100x50 one keeps its size.
    if (size.width() > width() || size.height() > height())
        size = size.scaled(this->size(), Qt::KeepAspectRatio);
    return {QPoint(0, 0), size};
}

void ImageView::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(pictureRect(), m_picture);
}

void ImageView::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
}

void ImageView::mouseReleaseEvent(QMouseEvent *event)
{
    // Dragging out of the view before letting go cancels the click.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        emit clicked();
}

void ImageView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    emit mouseMoved(event->buttons(), event->modifiers(), Twips::fromPixels(p.x()), Twips::fromPixels(p.y()));
}

