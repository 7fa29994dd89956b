/*
 * Fills a QTextDocument from RTF bytes, or with plain text when the input lacks the RTF prefix.
 * RtfSink::parse drives a DocumentSink, which gathers characters in m_text and inserts them as one
 * run when the format changes, a paragraph ends or a picture comes. A paragraph mark opens its new
 * block only when more content follows. Both read functions switch undo off while they load, then
 * restore it and mark the document unmodified.
 */
#include "Rtf.h"

#include "RtfPicture.h"
#include "RtfSink.h"
#include "Tcvn3.h"

#include <QColor>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <QVariant>

// An RTF document read into a QTextDocument, in runs of equal format.

namespace {

using namespace RtfSink;

constexpr qint64 kPixelBudget = 48 * 1000 * 1000;
constexpr int kMaxBlocks = 100000;

QColor qColor(const Color &c)
{
    return QColor(c.red, c.green, c.blue);
}

class DocumentSink final : public Document {
public:
    explicit DocumentSink(QTextDocument *document) : m_document(document), m_cursor(document) {}

    void format(const CharState &state, const Tables &tables) override
    {
        if (m_haveFormat && state == m_state && m_tablesVersion == tables.fonts.size() + tables.colors.size())
            return;
        // The gathered text belongs to the old format, so it must go out before m_format is
        // replaced.
        flush();
        m_state = state;
        m_haveFormat = true;
        m_tablesVersion = tables.fonts.size() + tables.colors.size();
        m_format = charFormat(state, tables);
    }
    void ascii(const char *s, qsizetype n) override
    {
        // A pending paragraph has no text yet, because paragraph() flushes first, so the new block
        // opens ahead of these characters.
        openParagraph();
        m_text.append(QLatin1StringView(s, n));
    }
    void character(char16_t c) override
    {
        openParagraph();
        m_text.append(QChar(c));
    }

    void paragraph(const ParaState &para) override
    {
        flush();
        if (m_blocks >= kMaxBlocks) { // beyond this a paragraph mark becomes a line break
            character(0x2028);
            return;
        }
        // Two marks in a row arrive here with m_pending still set; opening the block now keeps the
        // empty paragraph between them.
        openParagraph();
        // The paragraph's properties are those in force at its mark, so they go to the block that
        // is ending.
        m_cursor.setBlockFormat(blockFormat(para));
        m_pending = true;
    }

    void noteParagraph(const ParaState &para) override
    {
        // After a paragraph mark the next text starts a new block anyway, so a second mark would
        // only add an empty one.
        if (!m_pending)
            paragraph(para);
    }

    void picture(const RtfPicture::Source &source) override
    {
        openParagraph();
        flush();
        QImage image = RtfPicture::decode(source, m_pixelBudget);
        if (source.kind == RtfPicture::Kind::Png && !source.truncated)
            RtfPicture::rememberPng(image, source.data);
        // The size is taken before the frame replaces a null image, since the image's own size may
        // decide it.
        const QSize size = RtfPicture::displaySize(source, image.size());
        if (image.isNull())
            image = RtfPicture::emptyFrame(size, m_pixelBudget);
        // The running number keeps resource names apart within the document.
        const QString name = QStringLiteral("rtf-picture:%1").arg(++m_pictures);
        m_document->addResource(QTextDocument::ImageResource, QUrl(name), QVariant(image));
        QTextImageFormat f;
        f.merge(m_format);
        f.setName(name);
        f.setWidth(size.width());
        f.setHeight(size.height());
        m_cursor.insertImage(f);
    }

    void finish(const ParaState &para) override
    {
        flush();
        // Last text without a closing mark still needs its block format; after a closing mark the
        // block has it already and no empty block is added.
        if (!m_pending)
            m_cursor.setBlockFormat(blockFormat(para));
    }

private:
    void openParagraph()
    {
        if (m_pending) {
            // The new block starts with the previous block's format and gets its own at its own
            // mark or in finish.
            m_cursor.insertBlock(m_cursor.blockFormat(), m_format);
            ++m_blocks;
            m_pending = false;
        }
    }

    void flush()
    {
        if (m_text.isEmpty())
            return;
        m_cursor.insertText(m_text, m_format);
        m_text.clear();
    }

    static QTextBlockFormat blockFormat(const ParaState &p)
    {
        QTextBlockFormat f;
        static constexpr Qt::Alignment aligns[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
        // align is an index from 0 to 3 and must stay in the order of this array.
        f.setAlignment(aligns[p.align]);
        // Twips become pixels, so 720 twips give a margin of 48.
        f.setLeftMargin(p.left / RtfPicture::kTwipsPerPixel);
        f.setRightMargin(p.right / RtfPicture::kTwipsPerPixel);
        f.setTextIndent(p.first / RtfPicture::kTwipsPerPixel);
        f.setTopMargin(p.before / RtfPicture::kTwipsPerPixel);
        f.setBottomMargin(p.after / RtfPicture::kTwipsPerPixel);
        return f;
    }

    static QTextCharFormat charFormat(const CharState &s, const Tables &t)
    {
        QTextCharFormat f;
        if (const Font *font = t.fontOf(s))
            f.setFontFamilies({font->name});
        // Sizes are in half points: 24 gives 12 pt.
        f.setFontPointSize(s.size / 2.0);
        if (s.bold)
            f.setFontWeight(QFont::Bold);
        if (s.italic)
            f.setFontItalic(true);
        if (s.underline)
            f.setFontUnderline(true);
        if (s.strike)
            f.setFontStrikeOut(true);
        if (s.vertical)
            f.setVerticalAlignment(s.vertical > 0 ? QTextCharFormat::AlignSuperScript
                                                  : QTextCharFormat::AlignSubScript);
        if (const Color *color = t.color(s.color))
            f.setForeground(qColor(*color));
        if (const Color *background = t.color(s.background))
            f.setBackground(qColor(*background));
        return f;
    }

    QTextDocument *m_document;
    QTextCursor m_cursor;
    QTextCharFormat m_format;
    CharState m_state;
    size_t m_tablesVersion = 0;
    bool m_haveFormat = false;
    bool m_pending = false;
    int m_blocks = 0;
    int m_pictures = 0;
    qint64 m_pixelBudget = kPixelBudget;
};

} // namespace

namespace Rtf {

void read(const QByteArray &rtf, QTextDocument *document)
{
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    document->clear();
    if (!isRtf(rtf)) {
        document->setPlainText(Tcvn3::decode(rtf));
    } else {
        QTextCursor edit(document);
        // One edit block around the parse lets the document treat the many insertions as a single
        // change.
        edit.beginEditBlock();
        DocumentSink sink(document);
        RtfSink::parse(rtf, sink);
        edit.endEditBlock();
    }
    document->setUndoRedoEnabled(undo);
    document->setModified(false);
}

void read(const QString &rtf, QTextDocument *document)
{
    // RTF held in a string goes back to bytes for the parser; other strings are Unicode already
    // and skip the TCVN3 decoding.
    if (isRtf(rtf)) {
        read(bytesOf(rtf), document);
        return;
    }
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    document->setPlainText(rtf);
    document->setUndoRedoEnabled(undo);
    document->setModified(false);
}

} // namespace Rtf
