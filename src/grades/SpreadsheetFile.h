#pragma once

#include <QString>

class QWidget;

// Where a table goes, asked through the save-name seam with a suggested name
// (without ending): "" when the teacher cancels; a name that is neither .csv nor
// .xlsx becomes a workbook.
QString ChooseSpreadsheetFile(QWidget *parent, const QString &title, const QString &suggestedName);
