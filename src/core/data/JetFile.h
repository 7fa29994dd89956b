#pragma once

#include <QString>

// True when the file's first bytes are those of a Jet file, the database of the
// older program (Access 97, 2000 and later; also the ACE files of Access 2007).
bool IsJetFile(const QString &path);
