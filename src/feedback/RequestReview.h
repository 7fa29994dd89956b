#pragma once

#include "RequestRows.h"

#include <QByteArray>
#include <QString>
#include <optional>

// What the review window tells the teacher about each request.

// The caption of the selected student: "Tên học sinh: … - Lớp: …", or that the
// code is not in the register.
QString StudentCaption(const std::optional<RequestRows::Student> &student);

// A line of the review list: "(mới) " first when the request changed since the
// teacher last read it, then the code, the student's name and class beside it.
QString ReviewItemText(qint32 code, const std::optional<RequestRows::Student> &student, bool changed);

// Which requests the teacher has read, kept in the settings file (not in the
// database, whose table stays as it is): a fingerprint of the text last shown.
namespace SeenRequests {

QString fingerprint(const QByteArray &request);
bool changedSinceSeen(qint16 Ma_mon, qint32 Ma_hoc_sinh, const QByteArray &request);
void markSeen(qint16 Ma_mon, qint32 Ma_hoc_sinh, const QByteArray &request);

} // namespace SeenRequests
