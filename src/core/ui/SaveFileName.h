#pragma once

#include <QString>
#include <functional>

class QWidget;

// The one way the program asks where to save a file, so that tests can
// answer in place of the file dialog. An empty answer means the teacher cancelled.
namespace SaveFileName {

using Chooser = std::function<QString(QWidget *parent, const QString &title, const QString &suggested,
                                      const QString &filter)>;

QString choose(QWidget *parent, const QString &title, const QString &suggested, const QString &filter);

// A subject or class name made fit to stand in a suggested file name: the
// characters a file name cannot hold become "-".
QString FileStem(const QString &text);

// Replaces the dialog (tests); an empty function restores it.
void setChooser(Chooser chooser);

} // namespace SaveFileName
