#pragma once

#include <QIcon>

// The pictures of the main window's tool-strip buttons, drawn by the program.
namespace ToolStripIcons {

enum class Picture { Key, New, Edit, Delete, Lock, Students, Grades, Exit, Requests, DataCopy, Check };

QIcon icon(Picture picture);

} // namespace ToolStripIcons
