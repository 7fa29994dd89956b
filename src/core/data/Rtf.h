#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class QTextDocument;

namespace RtfPicture {
struct Source;
}

// Rich texts are kept as RTF documents: the frames, questions, answers, phrases
// and requests that teachers wrote, many of them years ago by an older rich-text
// control in .VnTime fonts with TCVN3 bytes. The reader shows whatever it can of
// any input and never fails; the writer emits pure 7-bit ASCII that older
// programs still read.
namespace Rtf {

// True when the text is an RTF document (starts with "{\rtf"); any other text is plain.
bool isRtf(const QString &text);
bool isRtf(const QByteArray &bytes);

// Replaces the document's content by the RTF (or plain) text. The bytes form is
// the way for a stored rich-text column (RecordCursor::bytes): a value that is
// not RTF is a plain TCVN3 text.
void read(const QByteArray &rtf, QTextDocument *document);
void read(const QString &rtf, QTextDocument *document);

// The text alone, paragraphs separated by '\n'; much faster than a full read.
QString plainText(const QByteArray &rtf);
QString plainText(const QString &rtf);

// The same text as UTF-8, handed to `out` a part at a time as it is read: the
// bytes of plainText(rtf).toUtf8(), in flat memory and without the string.
// Once `out` returns false nothing more is handed to it, and the result is
// false. A part lives only for the call it is handed to.
bool writePlainText(const QByteArray &rtf, const std::function<bool(const QByteArray &)> &out);

// The document as HTML (UTF-8), handed to `out` a part at a time as it is read,
// so that any size goes through in flat memory. Once `out` returns false nothing
// more is handed to it, and the result is false.
bool writeHtml(const QByteArray &rtf, const std::function<bool(const QByteArray &)> &out);

// How the HTML is made for a page of its own: `fragment` leaves out the document
// around the body's content (to be put into a page), and `pictureSource` names
// the file a picture of the document is kept in (the image's src; "" keeps the
// empty image of its size).
struct HtmlOptions {
    bool fragment = false;
    std::function<QByteArray(const RtfPicture::Source &)> pictureSource;
};
bool writeHtml(const QByteArray &rtf, const std::function<bool(const QByteArray &)> &out, const HtmlOptions &options);

// The document as RichEdit-style RTF, 7-bit ASCII only.
QByteArray write(const QTextDocument &document);
QString writeString(const QTextDocument &document);

// The stored bytes of an RTF text held as decoded text (Tcvn3::encode, the exact
// inverse of how a stored text is read).
QByteArray bytesOf(const QString &rtf);

} // namespace Rtf
