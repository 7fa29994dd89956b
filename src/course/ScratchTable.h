#pragma once

#include "ReportAverages.h"

#include <QString>
#include <vector>

class RecordCursor;

// The scratch table Diem_TG that the printed report is shown over. It is empty
// between two prints: one transaction empties it, writes the rows, reads back
// what the report shows and empties it again, so a failed print never leaves
// rows behind for the next one to add to.
std::vector<ReportRow> StageReportRows(RecordCursor &cursor, const QString &database, const std::vector<ReportRow> &rows);

// Empties the scratch table in one transaction.
void EmptyScratchTable(RecordCursor &cursor, const QString &database);
