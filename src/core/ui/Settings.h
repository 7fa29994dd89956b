#pragma once

#include <QString>

// The few installation settings a school may set, read from "dayhoc.ini" in the
// program's folder. None is needed to run.
namespace Settings {

// The settings file: dayhoc.ini in the program's folder.
QString filePath();

// Whom users should contact about an error they cannot handle; empty by default.
QString contactLine();

// Whether rich texts are checked for spelling; on unless [ChinhTa] KiemTra=0.
bool spellingChecked();

// The database the program works on: the server named by the MayChu= line of
// the [CoSoDuLieu] section (a libpq connection text, no password), else the
// folder's own file Database.mdb.
QString databaseName();

} // namespace Settings
