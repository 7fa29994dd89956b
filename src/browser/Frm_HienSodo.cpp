#include "Frm_HienSodo.h"

#include "ErrorTrap.h"
#include "ImageView.h"
#include "Twips.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

Frm_HienSodo::Frm_HienSodo(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      Image_Sodo(new QLabel(this)), Cmd_Exit_Image(new QPushButton(QStringLiteral("Thoát"), this))
{
    setObjectName(QStringLiteral("Frm_HienSodo"));
    Image_Sodo->setObjectName(QStringLiteral("Image_Sodo"));
    Cmd_Exit_Image->setObjectName(QStringLiteral("Cmd_Exit_Image"));
    setWindowTitle(QStringLiteral("Sơ đồ"));
    setBackgroundRole(QPalette::Window);
    Image_Sodo->setGeometry(Twips::rect(480, 60, 6015, 6525));
    Image_Sodo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Cmd_Exit_Image->setGeometry(Twips::rect(8430, 6330, 1215, 375));
    connect(Cmd_Exit_Image, &QPushButton::clicked, this, [this] { Trap([&] { Cmd_Exit_Image_Click(); }); });
    setWindowState(Qt::WindowMaximized);
}

void Frm_HienSodo::loadPicture(const QString &fileName)
{
    const QImage picture = ImageView::loadPicture(fileName);
    Image_Sodo->setPixmap(QPixmap::fromImage(picture));
}

void Frm_HienSodo::Cmd_Exit_Image_Click()
{
    Image_Sodo->clear();
    close();
}
