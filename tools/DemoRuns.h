#pragma once

#include <QJsonObject>
#include <QString>

// Records the demo runs (data/demo-runs.json) through the result recording, in
// the order given, so that the results texts read exactly as runs in the
// program make them: each run names its student, the subject, the frame by its
// place among the subject's frames and the score; the coefficient is the
// frame's own. All runs are one transaction; a run the recording would refuse
// stops the build.
void RecordDemoRuns(const QString &databaseFile, const QJsonObject &runs);
