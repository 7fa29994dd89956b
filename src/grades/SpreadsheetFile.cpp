/*
 * Asks for a file name and makes sure it ends in .csv or .xlsx.
 */
#include "SpreadsheetFile.h"

#include "SaveFileName.h"

QString ChooseSpreadsheetFile(QWidget *parent, const QString &title, const QString &suggestedName)
{
    QString path = SaveFileName::choose(parent, title, SaveFileName::FileStem(suggestedName + QStringLiteral(".xlsx")),
                                        QStringLiteral("Bảng tính Excel (*.xlsx);;CSV (*.csv)"));
    // The ending is added, not swapped: "marks.xls" becomes "marks.xls.xlsx". An empty path stays
    // empty, so callers can still recognise a cancel.
    if (!path.isEmpty() && !path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive)
        && !path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        path += QStringLiteral(".xlsx");
    return path;
}
