#pragma once

#include <QString>

class QWidget;

// "Xuất gói web...": asks where the package goes (SaveFileName), exports the
// subject for SCORM `scorm` ("1.2" or "2004") with a progress bar and says what
// the package holds, which pictures were missing and what would stop students.
void ExportWebPackageCommand(QWidget *parent, const QString &databaseFile, const QString &subjectName, const QString &scorm);

// Hooks the command into the data copy window.
void RegisterWebWindows();
