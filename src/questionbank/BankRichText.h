#pragma once

#include "BankText.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTextDocument>
#include <memory>

namespace QuestionBank {

// The class that marks, in a bank's HTML, the picture that stands beside a
// choose-correct question rather than inside its text.
inline constexpr char SidePictureClass[] = "dayhoc-hinh";

// Builds one of our rich texts from the texts of a bank: paragraphs, numbered
// answers, pictures from the bank's files or from data: links.
class RichTextBuilder {
public:
    // With takeSidePicture, a picture marked with SidePictureClass becomes
    // sidePicture() instead of part of the text.
    explicit RichTextBuilder(const Files &files = {}, bool takeSidePicture = false);
    ~RichTextBuilder();

    // The text as the next paragraphs.
    void add(const QString &text, TextFormat format);
    // "n. " and the text, as the next paragraph.
    void addNumbered(int n, const QString &text, TextFormat format);

    // The rich text as RTF; empty when nothing but blanks was added.
    QByteArray rtf() const;
    QString plainText() const;
    const Picture &sidePicture() const { return m_side; }
    // A picture that the bank names but does not hold, or that cannot be read;
    // empty when every picture was found.
    const QString &error() const { return m_error; }

private:
    QString resolvePictures(const QString &html);
    void insert(const QString &html);

    Files m_files;
    bool m_takeSide;
    std::unique_ptr<QTextDocument> m_document;
    Picture m_side;
    QString m_error;
    int m_pictures = 0;
};

// A bank's text as plain text (names and lists).
QString PlainOf(const QString &text, TextFormat format);

// A text of one of our rich texts as HTML for a bank, its pictures carried as
// @@PLUGINFILE@@ files (Moodle XML) or inside data: links (GIFT).
enum class PictureLinks { PluginFile, DataUri };
struct HtmlText {
    QString html;
    QList<Picture> files;
};

// The whole rich text.
HtmlText HtmlOf(const QByteArray &rtf, PictureLinks links);

// A choose-correct question split into its text and its numbered answers: the
// paragraphs at its end numbered 1, 2, ... n (typed "1." or "1)", or a numbered
// list). False when it has no such answers.
bool SplitChoose(const QByteArray &rtf, PictureLinks links, HtmlText &question, QList<HtmlText> &answers);

// A picture as a bank names it in an HTML text: an <img> with its file (or data) link.
QString ImageTag(const Picture &picture, PictureLinks links, bool side);

// Pictures as our program folder keeps them: .bmp and .png as they are, any
// other readable picture converted to .png. False when the bytes are no picture.
bool ProgramPicture(const Picture &in, Picture &out);

} // namespace QuestionBank
