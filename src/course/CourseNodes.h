#pragma once

#include <QList>
#include <QString>
#include <vector>

// One node of a database's course tree as the copy window lists it: its level
// (1 subject, 2 chapter or lesson, 3 section, 4 frame), its codes from the
// subject down to it, its name and, for a subject, whether it is a theory one.
struct CourseNode {
    int level = 0;
    QList<int> codes;
    QString name;
    bool theory = false;
};

// Every node of the file, level by level (subjects, chapters, sections,
// frames), each level in stored order. Throws AppError when a table cannot be read.
std::vector<CourseNode> ReadCourseNodes(const QString &databaseFile);
