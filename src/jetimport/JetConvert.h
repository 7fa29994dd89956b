#pragma once

#include "JetCodePage.h"
#include "JetReader.h"
#include "JetTargets.h"

#include <QString>
#include <QVariant>
#include <optional>

// The value one of our columns takes for one cell of an old file.
namespace JetConvert {

struct Result {
    QVariant value;  // as it is stored: texts as the Latin-1 reading of their TCVN3 bytes
    QString refusal; // non-empty: the value cannot be brought across, and why
};

// page: the code page a Jet 4 file's texts are undone by (unused for the bytes
// of a Jet 3 file).
Result convert(const QVariant &cell, JetColumn::Kind from, JetTargets::Kind to, JetCodePage::Page page);

// The TCVN3 bytes of an old text cell, or why there are none.
std::optional<QByteArray> textBytes(const QVariant &cell, JetCodePage::Page page, QString *refusal);

} // namespace JetConvert
