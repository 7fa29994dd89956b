#include "Rtf.h"

#include "RtfCodePages.h"
#include "RtfPicture.h"
#include "Tcvn3.h"

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QTextBlock>
#include <QTextList>
#include <QTextDocument>
#include <QTextFragment>
#include <QUrl>
#include <cmath>
#include <vector>

// The writer speaks the dialect of the older rich-text control: one font table,
// one colour table, \pard and the character words before each run, \par after
// each paragraph, and nothing but 7-bit ASCII, so that the text passes through
// the database unchanged and older programs read it.

namespace {

// The header in write() spells out \ansicpg1252 as text, so both must change together, or readers
// decode the \' bytes with the wrong table.
constexpr int kCodePage = 1252;

// Character state of a run. Font and size start at -1, which no real run has, so the first run
// writes both; the other fields start at the values RTF itself assumes. Size is in half-points,
// colours are table numbers with 0 for none, and vertical is 1, 0 or -1.
struct RunFormat {
    int font = -1;
    int size = -1;
    int color = 0;
    int background = 0;
    int vertical = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
};

bool isTcvn3Font(const QString &name)
{
    return name.startsWith(QLatin1String(".Vn"), Qt::CaseInsensitive);
}

bool isCapitalFont(const QString &name)
{
    // The prefix matches in either case, but the closing H must be a capital: .VnTimeH counts,
    // .vntimeh does not.
    return isTcvn3Font(name) && name.size() > 3 && name.endsWith(QLatin1Char('H'));
}

class Writer {
public:
    explicit Writer(const QTextDocument &document) : m_document(document)
    {
        const QFont base = document.defaultFont();
        m_defaultFamily = base.family();
        // A font sized in pixels reports a point size of -1, so it falls back to 24 half-points,
        // which is 12 pt.
        m_defaultSize = base.pointSizeF() > 0 ? int(std::lround(base.pointSizeF() * 2)) : 24;
        // The default family takes index 0 here, before any run is seen, because the header names
        // it with \deff0.
        fontIndex(m_defaultFamily);
        m_body.reserve(4096);
    }

    QByteArray write()
    {
        m_body += "\\viewkind4\\uc1";
        m_delimit = true;
        for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next()) {
            paragraphFormat(block.blockFormat());
            listMarker(block);
            for (auto it = block.begin(); !it.atEnd(); ++it)
                fragment(it.fragment());
            word("\\par");
            m_body += '\n';
            // The newline has already ended \par, so the next literal needs no space.
            m_delimit = false;
        }
        QByteArray out("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1066{\\fonttbl");
        for (int i = 0; i < int(m_fonts.size()); ++i) {
            out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 ";
            out += escapedName(m_fonts[i]);
            out += ";}";
        }
        out += "}\n";
        if (!m_colors.empty()) {
            // The empty first entry is colour 0, the automatic one. This is why colorIndex counts
            // from 1.
            out += "{\\colortbl ;";
            for (const QColor &c : m_colors)
                out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue"
                       + QByteArray::number(c.blue()) + ';';
            out += "}\n";
        }
        out += m_body;
        out += "}\n";
        return out;
    }

private:
    void word(const char *w)
    {
        // No space is needed before the word, since its backslash ends any word that came before.
        // What follows may need one, hence the flag.
        m_body += w;
        m_delimit = true;
    }

    void word(const char *w, int value)
    {
        m_body += w;
        m_body += QByteArray::number(value);
        m_delimit = true;
    }

    // A literal character; after a control word it needs the delimiting space.
    void literal(char c)
    {
        if (m_delimit)
            m_body += ' ';
        m_delimit = false;
        if (c == '\\' || c == '{' || c == '}')
            m_body += '\\';
        m_body += c;
    }

    void hexByte(int b)
    {
        // Writes two hex digits, so 0xe9 becomes \'e9. The backslash ends an open control word and
        // the fixed length ends the escape, so no space is due on either side.
        static const char digits[] = "0123456789abcdef";
        m_body += "\\'";
        m_body += digits[(b >> 4) & 0xF];
        m_body += digits[b & 0xF];
        m_delimit = false;
    }

    void unicodeChar(char16_t c)
    {
        m_body += "\\u";
        m_body += QByteArray::number(int(qint16(c)));
        m_body += '?';
        m_delimit = false;
    }

    int fontIndex(const QString &family)
    {
        // The position in the list is the number written after \f, so entries may be added but not
        // removed or reordered once a run has used them.
        for (int i = 0; i < int(m_fonts.size()); ++i) {
            if (m_fonts[i] == family)
                return i;
        }
        m_fonts.push_back(family);
        return int(m_fonts.size()) - 1;
    }

    int colorIndex(const QColor &color)
    {
        const QColor c = color.toRgb();
        for (int i = 0; i < int(m_colors.size()); ++i) {
            // rgb() leaves alpha out, so colours that differ in alpha alone share one entry.
            if (m_colors[i].rgb() == c.rgb())
                return i + 1;
        }
        m_colors.push_back(c);
        return int(m_colors.size());
    }

    static QByteArray escapedName(const QString &name)
    {
        QByteArray out;
        for (QChar ch : name) {
            const char16_t c = ch.unicode();
            // A semicolon would end the font table entry early, so it is dropped along with
            // control characters.
            if (c == ';' || c < 0x20)
                continue;
            if (c == '\\' || c == '{' || c == '}') {
                out += '\\';
                out += char(c);
            } else if (c < 0x80) {
                out += char(c);
            } else {
                const int b = RtfCodePages::encodeChar(kCodePage, c);
                out += b < 0 ? QByteArray("?") : "\\'" + QByteArray::number(b, 16).rightJustified(2, '0');
            }
        }
        return out;
    }

    void paragraphFormat(const QTextBlockFormat &f)
    {
        // \pard clears paragraph settings but not character ones. Hence left alignment and zero
        // margins need no word below, and m_current stays valid into the next paragraph.
        word("\\pard");
        const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
        if (a & Qt::AlignHCenter)
            word("\\qc");
        else if (a & (Qt::AlignRight))
            word("\\qr");
        else if (a & Qt::AlignJustify)
            word("\\qj");
        auto twips = [](qreal pixels) { return int(std::lround(pixels * RtfPicture::kTwipsPerPixel)); };
        if (const int v = twips(f.leftMargin()))
            word("\\li", v);
        if (const int v = twips(f.rightMargin()))
            word("\\ri", v);
        if (const int v = twips(f.textIndent()))
            word("\\fi", v);
        if (const int v = twips(f.topMargin()))
            word("\\sb", v);
        if (const int v = twips(f.bottomMargin()))
            word("\\sa", v);
    }

    // A list item keeps its bullet or number as RichEdit writes one: the
    // paragraph's marker text in a \pntext group, hanging before the text.
    void listMarker(const QTextBlock &block)
    {
        const QTextList *list = block.textList();
        if (!list)
            return;
        // These come after the words of paragraphFormat, so they override the block's own indent
        // and left margin. At indent 2 the text stands at 720 twips and the marker at 360.
        word("\\fi", -360);
        word("\\li", 360 * std::max(1, list->format().indent()));
        // Bullets are drawn, not written: a bullet style has no marker text of its own.
        const bool bullet = list->format().style() >= QTextListFormat::ListSquare
                            && list->format().style() <= QTextListFormat::ListDisc;
        const QString marker = bullet ? QString(QChar(0x2022)) : list->itemText(block);
        m_body += "{\\pntext";
        m_delimit = true;
        // Any font may be current here, so a letter beyond ASCII goes as Unicode.
        for (QChar ch : marker) {
            if (ch.unicode() < 0x80)
                literal(char(ch.unicode()));
            else
                unicodeChar(ch.unicode());
        }
        word("\\tab");
        m_body += '}';
        m_delimit = false;
    }

    QString familyOf(const QTextCharFormat &f) const
    {
        // Of a list of families just the first is used, as a run names one font.
        const QStringList families = f.fontFamilies().toStringList();
        if (!families.isEmpty() && !families.first().isEmpty())
            return families.first();
        return m_defaultFamily;
    }

    RunFormat runFormat(const QTextCharFormat &f)
    {
        RunFormat r;
        // Looking up the font and colours also adds new ones to the tables, so this must run
        // before write() puts the header together.
        r.font = fontIndex(familyOf(f));
        // Half-points keep sizes such as 10.5 pt exact, as 21.
        r.size = f.hasProperty(QTextFormat::FontPointSize) && f.fontPointSize() > 0
                     ? int(std::lround(f.fontPointSize() * 2))
                     : m_defaultSize;
        r.bold = f.fontWeight() >= QFont::DemiBold;
        r.italic = f.fontItalic();
        r.underline = f.fontUnderline();
        r.strike = f.fontStrikeOut();
        if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
            r.color = colorIndex(f.foreground().color());
        if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
            r.background = colorIndex(f.background().color());
        const auto v = f.verticalAlignment();
        r.vertical = v == QTextCharFormat::AlignSuperScript ? 1 : v == QTextCharFormat::AlignSubScript ? -1 : 0;
        return r;
    }

    void switchFont(int font)
    {
        if (font != m_current.font) {
            word("\\f", font);
            m_current.font = font;
        }
    }

    // The font is switched by the text itself, character by character.
    void applyFormat(const RunFormat &r)
    {
        if (r.size != m_current.size)
            word("\\fs", r.size);
        if (r.bold != m_current.bold)
            word(r.bold ? "\\b" : "\\b0");
        if (r.italic != m_current.italic)
            word(r.italic ? "\\i" : "\\i0");
        if (r.underline != m_current.underline)
            word(r.underline ? "\\ul" : "\\ulnone");
        if (r.strike != m_current.strike)
            word(r.strike ? "\\strike" : "\\strike0");
        if (r.color != m_current.color)
            word("\\cf", r.color);
        if (r.background != m_current.background)
            word("\\highlight", r.background);
        if (r.vertical != m_current.vertical)
            word(r.vertical > 0 ? "\\super" : r.vertical < 0 ? "\\sub" : "\\nosupersub");
        // The run's font has not been written yet. Storing r.font here would make switchFont see
        // no change and leave out the \f word, so the font last written is kept.
        const int font = m_current.font;
        m_current = r;
        m_current.font = font;
    }

    void fragment(const QTextFragment &fragment)
    {
        const QTextCharFormat format = fragment.charFormat();
        const RunFormat run = runFormat(format);
        applyFormat(run);
        const QString text = fragment.text();
        if (format.isImageFormat()) {
            // Neighbouring images with equal formats can share one fragment, with one placeholder
            // character apiece, so a picture is written per placeholder.
            for (QChar c : text) {
                if (c == QChar::ObjectReplacementCharacter)
                    picture(format.toImageFormat());
            }
            return;
        }
        const QString family = m_fonts[run.font];
        if (isTcvn3Font(family))
            tcvn3Text(text, run.font, isCapitalFont(family));
        else
            codePageText(text, run.font);
    }

    // Returns true when the character is dealt with, either written as a control or dropped.
    // Control symbols such as \~ take no delimiting space, unlike words such as \tab.
    bool specialChar(char16_t c)
    {
        switch (c) {
        case u'\t': word("\\tab"); return true;
        case 0x2028: word("\\line"); return true;
        case 0x00A0: m_body += "\\~"; m_delimit = false; return true;
        case 0x2011: m_body += "\\_"; m_delimit = false; return true;
        case 0x00AD: m_body += "\\-"; m_delimit = false; return true;
        default: return c < 0x20 || c == QChar::ObjectReplacementCharacter;
        }
    }

    // A .Vn font holds TCVN3 bytes. A capital with a tone mark has no byte in the
    // plain font, so it goes into the matching capital font as its small letter.
    void tcvn3Text(const QString &text, int font, bool capitalFont)
    {
        // In .VnTime the partner is .VnTimeH. It is registered even if the text turns out to hold
        // no such capital.
        const int capital = capitalFont ? font : fontIndex(m_fonts[font] + QLatin1Char('H'));
        for (QChar ch : text) {
            const char16_t c = ch.unicode();
            if (specialChar(c))
                continue;
            int b;
            if (capitalFont || Tcvn3::isToneCapital(c)) {
                switchFont(capital);
                // A capital font draws small letters as capitals, so the letter is lowered before
                // encoding. If no byte is found, the fallback below writes the original character,
                // not the lowered one.
                b = Tcvn3::encodeVn3Char(ch.toLower().unicode(), true);
            } else {
                switchFont(font);
                b = Tcvn3::encodeVn3Char(c, false);
            }
            if (b < 0)
                unicodeChar(c);
            else if (b < 0x80)
                literal(char(b));
            else
                hexByte(b);
        }
    }

    void codePageText(const QString &text, int font)
    {
        switchFont(font);
        for (QChar ch : text) {
            const char16_t c = ch.unicode();
            if (specialChar(c))
                continue;
            if (c < 0x80) {
                literal(char(c));
                continue;
            }
            const int b = ch.isSurrogate() ? -1 : RtfCodePages::encodeChar(kCodePage, c);
            if (b < 0)
                unicodeChar(c);
            else
                hexByte(b);
        }
    }

    void picture(const QTextImageFormat &f)
    {
        // The resource may be an image, a pixmap or encoded bytes, tried in that order. If none
        // gives an image, the picture is left out and the text goes on.
        const QVariant resource = m_document.resource(QTextDocument::ImageResource, QUrl(f.name()));
        QImage image;
        if (resource.canConvert<QImage>())
            image = resource.value<QImage>();
        if (image.isNull() && resource.canConvert<QPixmap>())
            image = resource.value<QPixmap>().toImage();
        if (image.isNull() && resource.typeId() == QMetaType::QByteArray)
            image = QImage::fromData(resource.toByteArray());
        if (image.isNull())
            return;
        const QByteArray png = RtfPicture::pngOf(image);
        if (png.isEmpty())
            return;
        const double w = f.width() > 0 ? f.width() : image.width();
        const double h = f.height() > 0 ? f.height() : image.height();
        // \picw and \pich give the stored pixels, the goal words the shown size in twips. The
        // closing newline matters: PNG data starts with the hex digits 89, which would otherwise
        // be read as part of the \pichgoal number.
        m_body += "{\\pict\\pngblip\\picw" + QByteArray::number(image.width()) + "\\pich"
                  + QByteArray::number(image.height()) + "\\picwgoal"
                  + QByteArray::number(std::lround(w * RtfPicture::kTwipsPerPixel)) + "\\pichgoal"
                  + QByteArray::number(std::lround(h * RtfPicture::kTwipsPerPixel)) + '\n';
        const QByteArray hex = png.toHex();
        for (qsizetype i = 0; i < hex.size(); i += 128) {
            m_body += hex.mid(i, 128);
            m_body += '\n';
        }
        m_body += '}';
        m_delimit = false;
    }

    // Held by reference, so the document must outlive the writer.
    const QTextDocument &m_document;
    QString m_defaultFamily;
    int m_defaultSize = 24;
    std::vector<QString> m_fonts;
    std::vector<QColor> m_colors;
    // Grows with each call of write() and is not cleared, so a Writer serves for one call.
    QByteArray m_body;
    // What the output has in force so far, not what the current run wants.
    RunFormat m_current;
    // True while the output ends in a control word that a following literal would run into: \b and
    // then x must become \b x.
    bool m_delimit = false;
};

} // namespace

namespace Rtf {

QByteArray write(const QTextDocument &document)
{
    return Writer(document).write();
}

QString writeString(const QTextDocument &document)
{
    // The output is 7-bit, so each byte maps to one character and toLatin1() gives the same bytes
    // back.
    return QString::fromLatin1(write(document));
}

} // namespace Rtf
