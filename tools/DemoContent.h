#pragma once

#include <QDir>
#include <QJsonArray>
#include <QString>

// The rich text of a demo frame, as the rich-text box stores it. Each entry of
// the content is one paragraph: "# " starts a heading, "![name.bmp]" is a
// picture from the program folder, and in other paragraphs **…** is bold and
// ==…== coloured. An empty content gives an empty text.
QString DemoFrameText(const QJsonArray &content, const QDir &pictureFolder);
