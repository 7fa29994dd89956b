#pragma once

#include <QDir>
#include <QJsonObject>
#include <QString>

// Writes the demo course's tests (data/demo-tests.json) into a database that
// already holds the demo frames: each entry names its frame by Ten_lieu, and
// its questions, answers and phrases are paragraphs as DemoFrameText reads
// them. Pictures are named as the demo stores them (pictureFolder + file).
void WriteDemoTests(const QString &databaseFile, const QJsonObject &tests, const QString &pictureFolder,
                    const QDir &programFolder);
