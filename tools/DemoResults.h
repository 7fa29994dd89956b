#pragma once

#include <QJsonObject>
#include <QString>

// Writes the demo classes' results texts (data/demo-results.json) into a
// database that already holds the demo subjects and students, in one
// transaction: each entry names its student by code and its subject by code.
void WriteDemoResults(const QString &databaseFile, const QJsonObject &results);
