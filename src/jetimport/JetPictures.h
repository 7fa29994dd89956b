#pragma once

#include "JetImport.h"

#include <QStringList>

namespace JetPictures {

// Copies the .bmp files that stored picture paths name (stored form, as rows
// hold them) from the old program folder into the new one, by the file name
// the program opens them by. A file already there is never overwritten.
JetImport::PictureCounts copy(const QStringList &storedPaths, const QString &fromFolder, const QString &toFolder);

} // namespace JetPictures
