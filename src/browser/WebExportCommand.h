#pragma once

#include <QString>

class QWidget;

// "Xuất gói web...": asks where the package goes (SaveFileName), exports the
// subject with a progress bar and says what the package holds and which
// pictures were missing.
void ExportWebPackageCommand(QWidget *parent, const QString &databaseFile, const QString &subjectName);

// Hooks the command into the data copy window.
void RegisterWebWindows();
