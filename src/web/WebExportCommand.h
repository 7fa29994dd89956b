#pragma once

#include <QString>
#include <functional>

class QWidget;

// "Xuất gói web...": asks where the package goes, exports the subject with a
// progress bar and says what the package holds and which pictures were missing.
void ExportWebPackageCommand(QWidget *parent, const QString &databaseFile, const QString &subjectName);

// The one way the command asks for the package's file, so that tests can answer
// in place of the file dialog. An empty answer means the user cancelled.
using PackageFileChooser = std::function<QString(QWidget *parent, const QString &suggested)>;
void SetPackageFileChooser(PackageFileChooser chooser);

// Hooks the command into the data copy window.
void RegisterWebWindows();
