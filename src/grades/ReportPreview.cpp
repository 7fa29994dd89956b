/*
 * Shows one report in a modal print preview and adds a toolbar action that saves it as a PDF file.
 * The printer takes the definition's page layout first; after that, each time the preview asks for
 * its pages, PaintReport draws them afresh from the definition and the data. The PDF action hands
 * the same two inputs to WriteReportPdf, so preview, print and file come from one painting
 * routine.
 */
#include "ReportPreview.h"

#include "ErrorTrap.h"
#include "Messages.h"
#include "SaveFileName.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QGuiApplication>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QToolBar>

void ShowReportPreview(QWidget *parent, const ReportDefinition &definition, const ReportData &data)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(definition.pageLayout());
    printer.setDocName(QStringLiteral("%1 - %2").arg(data.subject, data.className));

    QPrintPreviewDialog preview(&printer, parent);
    preview.setObjectName(QStringLiteral("Report1"));
    preview.setWindowTitle(QStringLiteral("In đến máy in"));
    if (QScreen *screen = QGuiApplication::primaryScreen())
        preview.setGeometry(QRect(QPoint(0, 0), screen->size()));
    // The handlers hold the local printer, the definition and the data by reference, which works
    // because the dialog is shown modally and ends with this function.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&](QPrinter *target) {
        Trap([&] {
            QPainter painter(target);
            PaintReport(painter, *target, definition, data);
        });
    });

    if (QToolBar *tools = preview.findChild<QToolBar *>()) {
        // The zoom and page fields stand without labels: they carry their names.
        for (QComboBox *zoom : tools->findChildren<QComboBox *>())
            zoom->setAccessibleName(QStringLiteral("Tỉ lệ thu phóng"));
        // The search also finds the line edit inside a zoom box; having a combo box as parent
        // tells it from the page field.
        for (QLineEdit *page : tools->findChildren<QLineEdit *>())
            page->setAccessibleName(qobject_cast<QComboBox *>(page->parentWidget()) ? QStringLiteral("Tỉ lệ thu phóng")
                                                                                    : QStringLiteral("Trang số"));
        QAction *pdf = tools->addAction(QStringLiteral("Lưu PDF..."));
        pdf->setObjectName(QStringLiteral("SavePdf"));
        pdf->setToolTip(QStringLiteral("Lưu bảng điểm thành tệp PDF"));
        QObject::connect(pdf, &QAction::triggered, &preview, [&] {
            Trap([&] {
                QString path = SaveFileName::choose(&preview, QStringLiteral("Lưu bảng điểm thành tệp PDF"),
                                                    SaveFileName::FileStem(printer.docName()) + QStringLiteral(".pdf"),
                                                    QStringLiteral("PDF (*.pdf)"));
                if (path.isEmpty())
                    return;
                if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
                    path += QStringLiteral(".pdf");
                // The file is laid out from the definition, not from the printer, so a page setup
                // changed in the preview does not carry over to it.
                WriteReportPdf(path, definition, data);
                Messages::notice(QStringLiteral("Đã lưu bảng điểm vào tệp %1").arg(path));
            });
        });
    }
    Modal::show(&preview);
}
