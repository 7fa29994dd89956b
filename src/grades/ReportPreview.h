#pragma once

#include "ReportRenderer.h"

class QWidget;

// The report engine's own window: a print preview titled "In đến máy in"
// (objectName Report1) over the whole screen, from which the teacher prints on
// a printer or saves the report as a PDF file. Returns when it closes.
void ShowReportPreview(QWidget *parent, const ReportDefinition &definition, const ReportData &data);
