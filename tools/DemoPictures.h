#pragma once

#include <QDir>
#include <QJsonArray>

// Draws the demo course's diagrams and icons as .bmp files, each only when the
// program folder does not have it yet (a teacher may have replaced it).
void WriteMissingDemoPictures(const QJsonArray &pictures, const QDir &folder);
