/*
 * Parses RTF bytes and turns them into plain text, UTF-8, HTML or calls on a Document sink. Parser
 * is a template over its sink: step reads one brace, control word or stretch of text, changes
 * m_state, and sends visible characters on through syncFormat, which tells the sink of a new
 * format before the text that uses it. The fonts and colours gathered in m_tables decide how 8-bit
 * bytes are decoded and how text looks. Footnotes are read after the main text, and finish comes
 * last. The functions in Rtf choose the sink and read input without the RTF prefix as TCVN3 text.
 */
#include "Rtf.h"

#include "RtfCodePages.h"
#include "RtfPicture.h"
#include "RtfSink.h"
#include "Tcvn3.h"

#include <functional>
#include <QHash>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

// The reader walks the bytes once, without recursion. Every group pushes a copy
// of the state; groups nested deeper than kMaxDepth share their parent's state,
// so hostile nesting costs neither stack nor memory. Destinations that are not
// shown are skipped by a plain brace count. Text goes to a sink: the plain-text
// sinks append to a string or write UTF-8 a buffer at a time, the HTML sink
// writes a paragraph at a time, the document sink (RtfDocument.cpp) builds a
// QTextDocument.

namespace {

using namespace RtfSink;

constexpr int kMaxDepth = 256;
// Footnotes beyond this count are read over and not shown.
constexpr size_t kMaxNotes = 10000;
// Counts decoded bytes, not hex digits. A picture that goes beyond it is marked truncated, and
// RtfPicture::decode then gives no image for it.
constexpr qsizetype kMaxPictureBytes = 48 * 1024 * 1024;

// Folds a word's letters into a 64-bit key by xor and multiplication. It is constexpr so that the
// case labels of controlWord can be keys; two labels with equal keys would fail to compile as
// duplicate cases. Upper and lower case give different keys, as control words need.
constexpr std::uint64_t wordKey(std::string_view word)
{
    std::uint64_t h = 1469598103934665603ull;
    for (char c : word)
        h = (h ^ std::uint8_t(c)) * 1099511628211ull;
    return h;
}

constexpr std::uint64_t operator""_w(const char *s, std::size_t n)
{
    return wordKey(std::string_view(s, n));
}

// Where the characters of the current group go. Groups that are not shown have no value here,
// because skipGroup reads past them at once.
enum class Destination : std::uint8_t { Text, FontTable, ColorTable, Picture };

struct State {
    CharState ch;
    ParaState para;
    Destination destination = Destination::Text;
    std::uint8_t skipCount = 1; // \uc
};

enum class FontKind : std::uint8_t { SingleByte, DoubleByte, Tcvn3, Tcvn3Capital };

// How the \'xx bytes of the current font read.
struct Decoding {
    FontKind kind = FontKind::SingleByte;
    int codePage = 1252;
    // Covers the bytes 0x80-0xFF, so it is indexed with the byte minus 0x80. decodingOf sets it
    // for single-byte fonts only; the other kinds leave it null.
    const char16_t *high = nullptr;
};

bool isTcvn3Font(const QString &name)
{
    return name.startsWith(QLatin1String(".Vn"), Qt::CaseInsensitive);
}

// The closing capital H marks the fonts that show small letters as capitals: ".VnTimeH" is one,
// ".VnTime" is not.
bool isCapitalFont(const QString &name)
{
    return isTcvn3Font(name) && name.size() > 3 && name.endsWith(QLatin1Char('H'));
}

// Limits a distance to 22 inches either way, at 1440 twips to the inch, whatever number the input
// holds.
int clampTwips(int v)
{
    return std::clamp(v, -31680, 31680);
}

// ---------------------------------------------------------------- sinks

// The plain text's rules, over where its characters go (QStringText or
// Utf8Text): paragraphs separated by '\n', a line break read as a new line, a
// non-breaking space as a space.
template <class Text>
class PlainSink : public Text {
public:
    using Text::Text;

    // Plain text has no formats, but the parser calls the same methods on every sink.
    void format(const CharState &, const Tables &) {}
    void ascii(const char *s, qsizetype n)
    {
        openParagraph();
        this->appendAscii(s, n);
    }
    void character(char16_t c)
    {
        openParagraph();
        if (c == 0x2028)
            c = u'\n';
        else if (c == 0x00A0)
            c = u' ';
        this->appendUnit(c);
    }
    // The newline waits for the text after it, so a final \par leaves none at the end. With
    // "a\par\par b" the second mark writes the first newline and the letter b the second, which
    // gives "a\n\nb".
    void paragraph(const ParaState &)
    {
        openParagraph();
        m_pending = true;
    }
    // A paragraph of its own for a footnote, unless one has just begun.
    void noteParagraph(const ParaState &para)
    {
        if (!m_pending)
            paragraph(para);
    }
    void picture(const RtfPicture::Source &) {}
    // A newline still pending is dropped here; end() only lets the text class hand out what it
    // holds.
    void finish(const ParaState &) { this->end(); }

private:
    void openParagraph()
    {
        if (m_pending) {
            this->appendUnit(u'\n');
            m_pending = false;
        }
    }

    bool m_pending = false;
};

// The plain text gathered in one string.
class QStringText : public TextRun {
public:
    // Reserves one UTF-16 unit for every two input bytes, as part of RTF is markup; a longer text
    // still grows the string.
    explicit QStringText(qsizetype sizeHint) { m_text.reserve(sizeHint / 2); }
    void appendAscii(const char *s, qsizetype n) { m_text.append(QLatin1StringView(s, n)); }
    void appendUnit(char16_t c) { m_text.append(QChar(c)); }
    void end() {}
    QString take() { return std::move(m_text); }
};

// The plain text as UTF-8, the very bytes QString::toUtf8 makes of the text
// QStringText gathers (a surrogate without its partner is '?'), handed out a
// buffer at a time: no string of the whole text, no conversion pass over it.
// The last character stays in the buffer when it is handed out, because a
// combining mark may still join it; the parser makes capitals only of the
// ASCII run it has just given.
class Utf8Text {
public:
    // Only a reference to the callback is kept, so it must outlive this object.
    explicit Utf8Text(const std::function<bool(const QByteArray &)> &out) : m_out(out), m_buffer(kRoom) {}

    bool failed() const { return m_failed; }

    // Counts from the start of the text, including bytes already handed out, so a mark taken from
    // it stays valid when the buffer is emptied.
    qsizetype size() const { return m_sent + m_used; }

    void uppercaseFrom(qsizetype from)
    {
        // A mark counts from the start of the text and becomes a buffer position by subtracting
        // m_sent. The run is still whole in the buffer, because appendAscii makes its room before
        // it copies.
        for (qsizetype i = from - m_sent; i < m_used; ++i) {
            char &b = m_buffer[size_t(i)];
            if (b >= 'a' && b <= 'z')
                b = char(b - 'a' + 'A');
        }
        // A mark may yet join the last letter, now a capital.
        if (m_lastKind == Last::Whole && m_lastStart >= from - m_sent && m_lastUnit < 0x80)
            m_lastUnit = char16_t(uchar(m_buffer[size_t(m_lastStart)]));
    }

    // Tries to join a combining mark with the last UTF-16 unit and, when compose succeeds,
    // replaces that unit's bytes. With "a" and U+0301 the one byte 61 is taken back and C3 A1
    // written instead. On false nothing has changed and the caller sends the mark as a character
    // of its own.
    bool composeWithLast(char16_t mark)
    {
        if (m_lastKind == Last::None)
            return false;
        QString last(1, QChar(m_lastUnit));
        if (!compose(last, mark))
            return false;
        // The joined letter takes the last unit's place; the high half of a
        // pair it ended is left alone.
        if (m_lastKind == Last::PendingHigh) {
            m_lastKind = Last::None;
        } else {
            const bool pairEnd = m_lastKind == Last::PairEnd;
            // Moving the end back takes the last character out again, which works because handOut
            // keeps it in the buffer.
            m_used = m_lastStart;
            m_lastKind = Last::None;
            if (pairEnd)
                put('?');
        }
        appendUnit(last[0].unicode());
        return true;
    }

    void appendAscii(const char *s, qsizetype n)
    {
        // The code below reads s[n - 1], so an empty run has to leave here.
        if (n <= 0)
            return;
        // A waiting high surrogate cannot pair with ASCII; its '?' must be written ahead of the
        // run.
        settleHigh();
        makeRoom(n);
        std::memcpy(m_buffer.data() + m_used, s, size_t(n));
        m_used += n;
        m_lastStart = m_used - 1;
        m_lastUnit = char16_t(uchar(s[n - 1]));
        m_lastKind = Last::Whole;
    }

    // Writes one UTF-16 unit as UTF-8. A high surrogate is only remembered, as its bytes depend on
    // the next unit: D83D followed by DE00 is U+1F600 and becomes F0 9F 98 80.
    void appendUnit(char16_t c)
    {
        if (m_lastKind == Last::PendingHigh) {
            if (QChar::isLowSurrogate(c)) {
                const char32_t u = QChar::surrogateToUcs4(m_lastUnit, c);
                makeRoom(4);
                m_lastStart = m_used;
                char *d = m_buffer.data() + m_used;
                d[0] = char(0xF0 | (u >> 18));
                d[1] = char(0x80 | ((u >> 12) & 0x3F));
                d[2] = char(0x80 | ((u >> 6) & 0x3F));
                d[3] = char(0x80 | (u & 0x3F));
                m_used += 4;
                m_lastUnit = c;
                m_lastKind = Last::PairEnd;
                return;
            }
            settleHigh();
        }
        if (QChar::isHighSurrogate(c)) {
            m_lastUnit = c;
            m_lastKind = Last::PendingHigh;
            return;
        }
        // Three bytes are the most that a single unit outside a pair can take.
        makeRoom(3);
        m_lastStart = m_used;
        char *d = m_buffer.data() + m_used;
        if (c < 0x80) {
            d[0] = char(c);
            m_used += 1;
        } else if (c < 0x800) {
            d[0] = char(0xC0 | (c >> 6));
            d[1] = char(0x80 | (c & 0x3F));
            // A low surrogate that reaches this branch had no high half before it. The test must
            // precede the three-byte case, which would otherwise encode it.
            m_used += 2;
        } else if (QChar::isLowSurrogate(c)) {
            d[0] = '?';
            m_used += 1;
        } else {
            d[0] = char(0xE0 | (c >> 12));
            d[1] = char(0x80 | ((c >> 6) & 0x3F));
            d[2] = char(0x80 | (c & 0x3F));
            m_used += 3;
        }
        m_lastUnit = c;
        m_lastKind = Last::Whole;
    }

    // Settles a waiting high surrogate, then sends the character that handOut had held back as
    // well.
    void end()
    {
        settleHigh();
        send(m_used);
    }

private:
    // Large parts: few writes, and a file of any size in the memory of one part.
    static constexpr qsizetype kRoom = qsizetype(1) << 18;

    // What m_lastUnit stands for. Whole and PairEnd have their bytes in the buffer from
    // m_lastStart on; PendingHigh has written none yet; None leaves nothing for a mark to join.
    enum class Last : std::uint8_t { None, Whole, PairEnd, PendingHigh };

    // A high surrogate whose low half did not come is '?'.
    void settleHigh()
    {
        if (m_lastKind != Last::PendingHigh)
            return;
        put('?');
    }

    void put(char b)
    {
        makeRoom(1);
        m_lastStart = m_used;
        m_buffer[size_t(m_used++)] = b;
        m_lastUnit = char16_t(uchar(b));
        m_lastKind = Last::Whole;
    }

    void makeRoom(qsizetype n)
    {
        if (m_used + n > qsizetype(m_buffer.size())) [[unlikely]]
            handOut(n);
    }

    // Hands out all but the last character, as `n` more bytes would not fit;
    // a run longer than the buffer grows it.
    [[gnu::noinline]] void handOut(qsizetype n)
    {
        // With None or PendingHigh no byte of the buffer belongs to a character still open to
        // change, so everything can go; otherwise the last character stays.
        const qsizetype keep = m_lastKind == Last::None || m_lastKind == Last::PendingHigh ? m_used : m_lastStart;
        send(keep);
        if (m_used + n > qsizetype(m_buffer.size()))
            m_buffer.resize(size_t(m_used + n));
    }

    // Hands out the first `n` bytes of the buffer and keeps the rest.
    void send(qsizetype n)
    {
        if (n <= 0)
            return;
        // The array is a view of the buffer without a copy, and the callback must be done with it
        // on return, since the bytes are moved next. After a failure the callback is not called
        // again, but the buffer still empties, so the parse can run on without growing it.
        if (!m_failed)
            m_failed = !m_out(QByteArray::fromRawData(m_buffer.data(), n));
        std::memmove(m_buffer.data(), m_buffer.data() + n, size_t(m_used - n));
        m_used -= n;
        m_sent += n;
        // The kept character has moved to the front by n bytes, and its start moves with it.
        if (m_lastKind != Last::None && m_lastKind != Last::PendingHigh)
            m_lastStart -= n;
    }

    const std::function<bool(const QByteArray &)> &m_out;
    std::vector<char> m_buffer;
    qsizetype m_used = 0;
    qsizetype m_sent = 0;
    qsizetype m_lastStart = 0;
    char16_t m_lastUnit = 0;
    Last m_lastKind = Last::None;
    bool m_failed = false;
};

// The document as HTML, written out a paragraph at a time: a file of any size
// goes through in time linear in its length and memory of one paragraph.
class HtmlSink : public TextRun {
public:
    // Both references are kept, not copied, so the callback and the options must live until finish
    // has run.
    HtmlSink(const std::function<bool(const QByteArray &)> &out, const Rtf::HtmlOptions &options)
        : m_out(out), m_options(options)
    {
        if (!m_options.fragment)
            m_buffer = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"></head><body>\n";
    }

    bool failed() const { return m_failed; }

    void format(const CharState &state, const Tables &tables)
    {
        const size_t version = tables.fonts.size() + tables.colors.size();
        // Comparing the state is cheap and comes first. The second test below, on the style text,
        // keeps one span across changes that HTML does not show, such as caps.
        if (m_haveFormat && state == m_state && version == m_tablesVersion)
            return;
        m_haveFormat = true;
        m_state = state;
        m_tablesVersion = version;
        QByteArray style = charStyle(state, tables);
        if (style == m_style)
            return;
        // The gathered run belongs to the span with the old style, so it is closed before m_style
        // changes.
        closeSpan();
        m_style = std::move(style);
    }
    void ascii(const char *s, qsizetype n)
    {
        openSpan();
        m_text.append(QLatin1StringView(s, n));
    }
    void character(char16_t c)
    {
        openSpan();
        m_text.append(QChar(c));
    }

    // A paragraph's alignment and margins count as they stand at its end, so its content waits in
    // m_paragraph and the opening tag is written only here.
    void paragraph(const ParaState &para)
    {
        closeSpan();
        // Neighbouring paragraphs often share their properties; the style text is made again only
        // when they differ.
        if (!m_haveParaStyle || !(para == m_para)) {
            m_para = para;
            m_paraStyle = paraStyle(para);
            m_haveParaStyle = true;
        }
        m_buffer.append("<p style=\"").append(m_paraStyle).append("\">").append(m_paragraph).append("</p>\n");
        m_paragraph.clear();
        // Output is collected to about 64 KiB before the callback is called, not sent for each
        // paragraph.
        if (m_buffer.size() > (1 << 16))
            send();
    }
    // A paragraph of its own for a footnote, unless one has just begun.
    void noteParagraph(const ParaState &para)
    {
        // The open run has to move into m_paragraph first, or the test for emptiness would miss
        // it.
        closeSpan();
        if (!m_paragraph.isEmpty())
            paragraph(para);
    }

    void picture(const RtfPicture::Source &source)
    {
        closeSpan();
        // No picture is decoded for HTML, so the size comes from the goal size or the stated width
        // and height alone.
        const QSize size = RtfPicture::displaySize(source, QSize());
        const QByteArray src = m_options.pictureSource ? m_options.pictureSource(source) : QByteArray();
        m_paragraph += "<img alt=\"\"";
        // Percent-encoding leaves no quote mark that could end the attribute. Without a source the
        // tag still keeps the picture's place and size.
        if (!src.isEmpty())
            m_paragraph += " src=\"" + src.toPercentEncoding("/.-_~") + "\"";
        m_paragraph += " width=\"" + QByteArray::number(size.width()) + "\" height=\"" +
                       QByteArray::number(size.height()) + "\">";
    }

    void finish(const ParaState &para)
    {
        closeSpan();
        // Text after the last mark gets a paragraph of its own; a document that ends with \par
        // gets no extra empty one.
        if (!m_paragraph.isEmpty())
            paragraph(para);
        if (!m_options.fragment)
            m_buffer += "</body></html>\n";
        send();
    }

private:
    void openSpan()
    {
        // The tag waits for the first character, so format changes with no text between them leave
        // no empty spans.
        if (!m_spanOpen) {
            m_paragraph.append("<span style=\"").append(m_style).append("\">");
            m_spanOpen = true;
        }
    }

    void closeSpan()
    {
        if (!m_spanOpen)
            return;
        QString &run = m_text;
        // Most text holds none of these characters, and a single scan spares it four replacements.
        const bool special = std::any_of(run.cbegin(), run.cend(), [](QChar c) {
            return c == QLatin1Char('&') || c == QLatin1Char('<') || c == QLatin1Char('>') || c == QChar(0x2028);
        });
        if (special) {
            // The ampersand has to come first: done later, it would turn the "&lt;" made from "<"
            // into "&amp;lt;".
            run.replace(QLatin1Char('&'), QLatin1String("&amp;"))
                .replace(QLatin1Char('<'), QLatin1String("&lt;"))
                .replace(QLatin1Char('>'), QLatin1String("&gt;"))
                .replace(QChar(0x2028), QLatin1String("<br>"));
        }
        m_paragraph.append(run.toUtf8()).append("</span>");
        run.clear();
        m_spanOpen = false;
    }

    void send()
    {
        // A failed callback is not called again, yet the buffer is cleared below in either case,
        // so memory stays bounded while the parse goes on.
        if (!m_failed && !m_buffer.isEmpty())
            m_failed = !m_out(m_buffer);
        m_buffer.clear();
    }

    static QByteArray paraStyle(const ParaState &p)
    {
        static constexpr const char *aligns[] = {"left", "center", "right", "justify"};
        QByteArray style = QByteArray("text-align:") + aligns[p.align];
        const auto px = [](int twips) { return QByteArray::number(twips / RtfPicture::kTwipsPerPixel); };
        if (p.left)
            style += ";margin-left:" + px(p.left) + "px";
        if (p.right)
            style += ";margin-right:" + px(p.right) + "px";
        if (p.first)
            style += ";text-indent:" + px(p.first) + "px";
        // Written even when zero, because browsers give paragraphs a vertical margin of their own.
        style += ";margin-top:" + px(p.before) + "px;margin-bottom:" + px(p.after) + "px";
        return style;
    }

    static QByteArray charStyle(const CharState &s, const Tables &t)
    {
        QByteArray style;
        if (const Font *font = t.fontOf(s)) {
            QString family = font->name;
            // The name stands between single quotes inside a double-quoted attribute, so
            // characters that could end either are removed.
            family.remove(QLatin1Char('\'')).remove(QLatin1Char('"')).remove(QLatin1Char('<')).remove(QLatin1Char('>'));
            style += "font-family:'" + family.toUtf8() + "';";
        }
        style += "font-size:" + QByteArray::number(s.size / 2.0) + "pt";
        if (s.bold)
            style += ";font-weight:700";
        if (s.italic)
            style += ";font-style:italic";
        // Both lines go into one property, since a second text-decoration would replace the first.
        if (s.underline || s.strike)
            style += QByteArray(";text-decoration:") + (s.underline ? " underline" : "") + (s.strike ? " line-through" : "");
        if (s.vertical)
            style += s.vertical > 0 ? ";vertical-align:super" : ";vertical-align:sub";
        if (const Color *color = t.color(s.color))
            style += ";color:" + color->name();
        if (const Color *background = t.color(s.background))
            style += ";background-color:" + background->name();
        return style;
    }

    const std::function<bool(const QByteArray &)> &m_out;
    const Rtf::HtmlOptions &m_options;
    QByteArray m_buffer;
    QByteArray m_paragraph;
    QByteArray m_style;
    ParaState m_para;
    QByteArray m_paraStyle;
    bool m_haveParaStyle = false;
    CharState m_state;
    size_t m_tablesVersion = 0;
    bool m_haveFormat = false;
    bool m_spanOpen = false;
    bool m_failed = false;
};

// ---------------------------------------------------------------- parser

template <class Sink>
class Parser {
public:
    // m_p, m_end and the kept footnotes point into the input, which must stay alive and unchanged
    // for as long as the parser.
    Parser(const QByteArray &input, Sink &sink)
        : m_p(reinterpret_cast<const unsigned char *>(input.constData())), m_end(m_p + input.size()), m_sink(sink)
    {
        m_stack.reserve(32);
    }

    // Runs once over the input. It stops when the outermost group closes, so bytes after that
    // brace are not read.
    void run()
    {
        while (m_p < m_end) {
            if (!step())
                break;
        }
        // Truncated input: whatever groups are still open end here.
        while (!m_stack.empty() || m_overflow > 0)
            closeGroup();
        if (m_state.destination == Destination::Text) {
            dropLead();
            // Closing the groups has brought back the outermost state, so footnotes follow the
            // whole text and start from that state.
            readNotes();
            m_sink.finish(m_state.para);
        }
    }

private:
    // False when the document's outermost group has closed.
    bool step()
    {
        const unsigned char c = *m_p;
        if (c == '\\') {
            ++m_p;
            controlOrSymbol();
        } else if (c == '{') {
            ++m_p;
            openGroup();
        } else if (c == '}') {
            ++m_p;
            if (!closeGroup())
                return false;
        } else if (c == '\r' || c == '\n') {
            ++m_p;
        } else if (m_state.destination == Destination::Text && m_skip == 0 && m_lead < 0 && c >= 0x20 && c < 0x80) {
            plainRun();
        } else {
            ++m_p;
            literal(c);
        }
        return true;
    }

    // ---- footnotes: kept aside where they stand, shown after the text

    struct Note {
        const unsigned char *begin;
        const unsigned char *end;
        CharState ch;
    };

    void keepNote()
    {
        // Taken before skipGroup, which closes the group and restores the format outside it.
        const CharState ch = m_state.ch;
        const unsigned char *begin = m_p;
        skipGroup();
        // The range leaves out the closing brace; in truncated input there is none and the range
        // runs to the end.
        const unsigned char *end = (m_p > begin && m_p[-1] == '}') ? m_p - 1 : m_p;
        // Tested after the group has closed, so it is the text around the footnote that must be
        // shown. A footnote inside a footnote is dropped, which also keeps m_notes unchanged while
        // readNotes walks it.
        if (m_state.destination == Destination::Text && !m_state.ch.hidden && !m_readingNotes
            && m_notes.size() < kMaxNotes)
            m_notes.push_back({begin, end, ch});
    }

    void readNotes()
    {
        m_readingNotes = true;
        const unsigned char *const savedEnd = m_end;
        for (const Note &note : m_notes) {
            syncFormat();
            m_sink.noteParagraph(m_state.para);
            m_p = note.begin;
            // Narrowing m_end makes the ordinary step loop stop at the end of the note.
            m_end = note.end;
            const size_t depth = m_stack.size();
            // The note gets a pushed state of its own, so formats set inside it do not reach the
            // next note.
            openGroup();
            m_state.ch = note.ch;
            m_state.destination = Destination::Text;
            m_formatDirty = true;
            while (m_p < m_end && m_stack.size() > depth) {
                if (!step())
                    break;
            }
            // A lead byte at the note's end must be settled while the note's state is still
            // current.
            dropLead();
            while (m_stack.size() > depth)
                closeGroup();
        }
        m_notes.clear();
        // Leaves the read position at the end of the input, with nothing left for run to read.
        m_p = m_end = savedEnd;
    }

    // ---- groups

    void openGroup()
    {
        // A character's two bytes cannot lie on both sides of a brace, nor do fallback characters
        // to skip carry over one.
        dropLead();
        m_skip = 0;
        m_groupStart = true;
        // Beyond the limit only a count is kept. Such a group's changes act on the shared state
        // and last until the deepest stored group closes.
        if (m_stack.size() >= kMaxDepth) {
            ++m_overflow;
            return;
        }
        m_stack.push_back(m_state);
    }

    // False when the document's outermost group has closed.
    bool closeGroup()
    {
        // Comes before the state is restored, because the inner state decides whether the '?' is
        // shown.
        dropLead();
        m_skip = 0;
        m_groupStart = false;
        // The uncounted groups are the innermost ones, so closing braces use up this count before
        // the stack is touched.
        if (m_overflow > 0) {
            --m_overflow;
            return true;
        }
        if (m_stack.empty())
            return false;
        const State inner = m_state;
        m_state = m_stack.back();
        m_stack.pop_back();
        // Groups nested inside \pict inherit its destination, so the picture is complete only when
        // the restored state is no longer Picture. It is shown if the text around it is visible.
        if (inner.destination == Destination::Picture && m_state.destination != Destination::Picture) {
            if (m_state.destination == Destination::Text && !m_state.ch.hidden)
                m_sink.picture(m_picture);
            m_picture = RtfPicture::Source();
        }
        // An entry without its ';' ends with its group. For "{\f0 Arial}" opened at depth 3 the
        // closing brace leaves 2, which is below m_fontDepth, and the font is stored.
        if (m_fontOpen && (m_state.destination != Destination::FontTable || int(m_stack.size()) < m_fontDepth))
            commitFont();
        if (inner.destination == Destination::ColorTable && m_state.destination != Destination::ColorTable)
            m_colorOpen = false;
        if (!(inner.ch == m_state.ch))
            m_formatDirty = true;
        return !m_stack.empty() || m_overflow > 0;
    }

    // Skips the rest of the current group, minding only braces and \bin data.
    void skipGroup()
    {
        // The group's opening brace has been read already, so one closing brace is owed.
        int level = 1;
        while (m_p < m_end) {
            const unsigned char c = *m_p++;
            if (c == '{') {
                ++level;
            } else if (c == '}') {
                if (--level == 0)
                    break;
            } else if (c == '\\' && m_p < m_end) {
                // An escaped brace must not count, so the character after a backslash is passed
                // over. Data after \bin is raw and may contain any byte, so it is jumped by its
                // length; the test for a following letter keeps longer words from being taken for
                // \bin.
                if (m_end - m_p >= 3 && m_p[0] == 'b' && m_p[1] == 'i' && m_p[2] == 'n'
                    && (m_end - m_p == 3 || !isLetter(m_p[3]))) {
                    m_p += 3;
                    const qint64 n = readParameter(nullptr);
                    skipBinary(n);
                } else {
                    ++m_p;
                }
            }
        }
        // The loop has used up the closing brace itself, so the state is restored here as step
        // would have done.
        closeGroup();
    }

    // ---- text

    void plainRun()
    {
        // Finds the longest stretch of printable ASCII and sends it in one call, without going
        // through byte() for each character.
        const unsigned char *start = m_p;
        while (m_p < m_end) {
            const unsigned char c = *m_p;
            if (c < 0x20 || c >= 0x80 || c == '\\' || c == '{' || c == '}')
                break;
            ++m_p;
        }
        m_groupStart = false;
        // Hidden text is consumed but not sent.
        if (m_state.ch.hidden)
            return;
        syncFormat();
        // Marks where this run begins, so that only its own letters become capitals. It follows
        // syncFormat, because a format change can make a sink flush and clear its text.
        const qsizetype from = m_sink.size();
        m_sink.ascii(reinterpret_cast<const char *>(start), m_p - start);
        if (m_decoding.kind == FontKind::Tcvn3Capital || m_state.ch.caps)
            m_sink.uppercaseFrom(from);
    }

    // Takes the bytes that plainRun does not: tabs, 8-bit bytes, fallback characters, and whatever
    // stands in a font table, colour table or picture.
    void literal(unsigned char c)
    {
        m_groupStart = false;
        switch (m_state.destination) {
        case Destination::Text:
            if (c == '\t') {
                emitChar(u'\t');
            } else if (c >= 0x20 && c != 0x7F) {
                if (m_skip > 0) {
                    --m_skip;
                    return;
                }
                byte(c);
            }
            return;
        case Destination::FontTable:
            // A semicolon ends the entry in both tables.
            if (c == ';')
                commitFont();
            else if (c >= 0x20 && m_fontOpen && m_fontName.size() < 256)
                m_fontName.append(char(c));
            return;
        case Destination::ColorTable:
            if (c == ';')
                commitColor();
            return;
        case Destination::Picture:
            hexDigit(c);
            return;
        }
    }

    // A byte of text in the current font: TCVN3 for .Vn fonts, else the code page.
    void byte(unsigned char b)
    {
        if (b < 0x20) {
            if (b == '\t')
                emitChar(u'\t');
            return;
        }
        // Must come before the switch, since syncFormat is what brings m_decoding up to date with
        // the current font.
        syncFormat();
        switch (m_decoding.kind) {
        case FontKind::Tcvn3:
            emitChar(Tcvn3::decodeVn3Byte(b));
            return;
        case FontKind::Tcvn3Capital:
            emitChar(QChar::toUpper(Tcvn3::decodeVn3Byte(b)));
            return;
        case FontKind::SingleByte: {
            const char16_t c = b < 0x80 ? char16_t(b) : m_decoding.high[b - 0x80];
            // Code page 1258 writes tone marks as combining characters after the letter.
            if (c >= 0x0300 && c <= 0x036F && m_sink.composeWithLast(c))
                return;
            emitChar(c);
            return;
        }
        case FontKind::DoubleByte:
            // Second byte of a pair; in code page 932 the bytes 82 A0 become U+3042. The second
            // byte may be plain ASCII or come from a \'xx of its own.
            if (m_lead >= 0) {
                const char pair[2] = {char(m_lead), char(b)};
                m_lead = -1;
                const QString s = RtfCodePages::decodeDoubleByte(m_decoding.codePage, QByteArray(pair, 2));
                for (QChar ch : s)
                    emitChar(ch.unicode());
            } else if (RtfCodePages::isLeadByte(m_decoding.codePage, b)) {
                m_lead = b;
            } else {
                const char16_t c = RtfCodePages::loneByte(m_decoding.codePage, b);
                emitChar(c ? c : u'?');
            }
            return;
        }
    }

    // A lead byte whose trail never came reads as '?'.
    void dropLead()
    {
        if (m_lead >= 0) {
            m_lead = -1;
            // Goes to the sink without syncFormat, so format words read since the lead byte are
            // not applied for its sake.
            if (m_state.destination == Destination::Text && !m_state.ch.hidden)
                m_sink.character(u'?');
        }
    }

    // Applies the checks for destination and hidden text and the caps setting to a single
    // character, so callers need not test them.
    void emitChar(char16_t c)
    {
        if (m_state.destination != Destination::Text || m_state.ch.hidden)
            return;
        syncFormat();
        m_sink.character(m_state.ch.caps ? QChar::toUpper(c) : c);
    }

    // Brings the sink and m_decoding up to the current state. Control words only set
    // m_formatDirty, so "\b\i\fs28" before a word costs one format call. Anything that sends text
    // or reads m_decoding has to pass through here first.
    void syncFormat()
    {
        if (!m_formatDirty)
            return;
        m_formatDirty = false;
        m_sink.format(m_state.ch, m_tables);
        // Most format changes keep the font: its decoding stays.
        if (m_state.ch.font != m_decodedFont || m_tablesVersion != m_decodedVersion) {
            m_decoding = decodingOf(m_state.ch.font);
            m_decodedFont = m_state.ch.font;
            m_decodedVersion = m_tablesVersion;
        }
    }

    Decoding decodingOf(int number) const
    {
        Decoding d;
        d.codePage = m_tables.codePage;
        // A negative number means that no font was chosen, and \deff decides. A number missing
        // from the table gives -1 and leaves the document's code page in force.
        const int index = m_tables.fontIndex.value(number < 0 ? m_tables.defaultFont : number, -1);
        if (index >= 0) {
            const Font &f = m_tables.fonts[index];
            // The name wins over any code page or character set stated for the font.
            if (isTcvn3Font(f.name)) {
                d.kind = isCapitalFont(f.name) ? FontKind::Tcvn3Capital : FontKind::Tcvn3;
                return d;
            }
            // The order of preference is the font's own \cpg, then its \fcharset, then the
            // document's code page.
            if (f.codePage > 0)
                d.codePage = f.codePage;
            else if (const int cp = RtfCodePages::codePageOfCharset(f.charset); cp > 0)
                d.codePage = cp;
        }
        if (RtfCodePages::isDoubleByte(d.codePage)) {
            d.kind = FontKind::DoubleByte;
        } else {
            d.kind = FontKind::SingleByte;
            d.high = RtfCodePages::highBytes(d.codePage);
        }
        return d;
    }

    // ---- control words

    static bool isLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

    // A numeric parameter right at the read position, clamped to 32 bits; absent
    // gives 0 and leaves *present false. The space that ends it is consumed.
    qint64 readParameter(bool *present)
    {
        bool negative = false;
        // A minus sign belongs to the parameter only if a digit follows; otherwise it stays in
        // place and is read as text.
        if (m_p < m_end && *m_p == '-' && m_end - m_p > 1 && isDigit(m_p[1])) {
            negative = true;
            ++m_p;
        }
        qint64 value = 0;
        bool any = false;
        while (m_p < m_end && isDigit(*m_p)) {
            // Beyond this bound further digits are consumed but no longer added, so the 64-bit
            // value cannot overflow before it is clamped below.
            if (value < 100000000000LL)
                value = value * 10 + (*m_p - '0');
            any = true;
            ++m_p;
        }
        // Just one space belongs to the control word; a second one is text.
        if (m_p < m_end && *m_p == ' ')
            ++m_p;
        if (present)
            *present = any;
        value = std::min<qint64>(value, 2147483647LL);
        return negative ? -value : value;
    }

    void skipBinary(qint64 n)
    {
        if (n <= 0)
            return;
        // A length greater than the rest of the input stops at its end.
        const qint64 left = m_end - m_p;
        m_p += std::min(n, left);
    }

    // Reads what follows a backslash that step has consumed: a symbol of one character, or a word
    // of letters with an optional number.
    void controlOrSymbol()
    {
        if (m_p >= m_end)
            return;
        const unsigned char c = *m_p;
        if (!isLetter(c)) {
            ++m_p;
            symbol(c);
            return;
        }
        const unsigned char *start = m_p;
        while (m_p < m_end && isLetter(*m_p))
            ++m_p;
        const std::string_view word(reinterpret_cast<const char *>(start), size_t(m_p - start));
        bool present = false;
        const int param = int(readParameter(&present));
        // Both flags hold for a single word. In "{\*\word" the brace sets m_groupStart, the star
        // sets m_ignorable and leaves the other alone, so the word sees both; they are cleared
        // before it is handled.
        const bool groupStart = m_groupStart;
        m_groupStart = false;
        const bool ignorable = m_ignorable;
        m_ignorable = false;
        controlWord(wordKey(word), present, param, groupStart, ignorable);
    }

    void symbol(unsigned char c)
    {
        switch (c) {
        case '\'': {
            int value = -1;
            // Takes up to two hex digits and stops at anything else: \'e1 gives 14 * 16 + 1 = 225,
            // and a single digit counts by itself.
            for (int i = 0; i < 2 && m_p < m_end; ++i) {
                const int h = hexValue(*m_p);
                if (h < 0)
                    break;
                value = (value < 0 ? 0 : value * 16) + h;
                ++m_p;
            }
            m_groupStart = false;
            if (value < 0)
                return;
            if (m_state.destination == Destination::FontTable) {
                if (m_fontOpen && m_fontName.size() < 256)
                    m_fontName.append(char(value));
                return;
            }
            if (m_state.destination != Destination::Text)
                return;
            // A \'xx counts as one fallback character, like a plain byte.
            if (m_skip > 0) {
                --m_skip;
                return;
            }
            byte((unsigned char)value);
            return;
        }
        // Leaves m_groupStart set, since the word after the star is still the first of its group.
        case '*':
            m_ignorable = true;
            return;
        case '\\':
        case '{':
        case '}':
            literalSymbol(c);
            return;
        case '~':
            special(0x00A0);
            return;
        case '_':
            special(0x2011);
            return;
        // An optional hyphen and the two index marks show nothing.
        case '-':
        case ':':
        case '|':
            m_groupStart = false;
            return;
        // A backslash right before a line end means the same as \par.
        case '\r':
        case '\n':
            paragraph();
            return;
        case '\t':
            special(u'\t');
            return;
        default:
            m_groupStart = false;
            return;
        }
    }

    void literalSymbol(unsigned char c)
    {
        m_groupStart = false;
        if (m_state.destination == Destination::Text) {
            if (m_skip > 0) {
                --m_skip;
                return;
            }
            dropLead();
            emitChar(c);
        } else if (m_state.destination == Destination::FontTable && m_fontOpen) {
            m_fontName.append(char(c));
        }
    }

    void special(char16_t c)
    {
        m_groupStart = false;
        if (m_skip > 0) {
            --m_skip;
            return;
        }
        dropLead();
        emitChar(c);
    }

    void paragraph()
    {
        dropLead();
        m_skip = 0;
        // A hidden paragraph mark joins its paragraph to the next, as shown.
        if (m_state.destination != Destination::Text || m_state.ch.hidden)
            return;
        // Even an empty paragraph needs the current format, because DocumentSink opens the block
        // after it with the format it holds.
        syncFormat();
        m_sink.paragraph(m_state.para);
    }

    static int hexValue(unsigned char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    void hexDigit(unsigned char c)
    {
        const int h = hexValue(c);
        // Line breaks and spaces between the digits are ignored, and a half byte waits across them
        // in m_nibble: "8" and then "9" make the byte 89.
        if (h < 0)
            return;
        if (m_nibble < 0) {
            m_nibble = h;
            return;
        }
        appendPictureByte(char(m_nibble * 16 + h));
        m_nibble = -1;
    }

    void appendPictureByte(char b)
    {
        // At the limit the data stops growing while the rest of the digits are still read over.
        if (m_picture.data.size() >= kMaxPictureBytes) {
            m_picture.truncated = true;
            return;
        }
        m_picture.data.append(b);
    }

    // Sets the destination of the current group; the closing brace ends it by restoring the state.
    // A picture starts from default properties, so its property words have to come after \pict.
    void beginDestination(Destination d)
    {
        m_state.destination = d;
        if (d == Destination::Picture) {
            m_picture = RtfPicture::Source();
            m_nibble = -1;
        }
    }

    void setFormat(CharState &ch)
    {
        m_state.ch = ch;
        m_formatDirty = true;
    }

    void controlWord(std::uint64_t key, bool present, int param, bool groupStart, bool ignorable)
    {
        // A switch word without a number turns its format on and 0 turns it off: \b and \b1 set
        // bold, \b0 clears it.
        const bool on = !present || param != 0;
        CharState &ch = m_state.ch;
        ParaState &para = m_state.para;
        switch (key) {
        // ---- document
        case "rtf"_w: return;
        // The words for the document's character set replace its code page, and tablesChanged
        // makes the text after them use it.
        case "ansi"_w: m_tables.codePage = 1252; tablesChanged(); return;
        case "mac"_w: m_tables.codePage = 10000; tablesChanged(); return;
        case "pc"_w: m_tables.codePage = 437; tablesChanged(); return;
        case "pca"_w: m_tables.codePage = 850; tablesChanged(); return;
        case "ansicpg"_w:
            if (param > 0 && param < 65536)
                m_tables.codePage = param;
            tablesChanged();
            return;
        case "deff"_w:
            m_tables.defaultFont = param;
            tablesChanged();
            return;
        // Held in the state, so it ends with its group; the clamp keeps it within its 8-bit field.
        case "uc"_w: m_state.skipCount = std::uint8_t(std::clamp(param, 0, 10)); return;
        case "u"_w: unicode(param); return;

        // ---- destinations
        case "fonttbl"_w: beginDestination(Destination::FontTable); return;
        case "colortbl"_w:
            beginDestination(Destination::ColorTable);
            // A second colour table replaces the first, so that colour numbers count from its own
            // start.
            m_tables.colors.clear();
            m_colorOpen = false;
            return;
        case "pict"_w: beginDestination(Destination::Picture); return;
        // Groups whose content is shown: they are read like the text around them, even when \*
        // precedes the word. The picture inside \shppict appears this way, and its double in
        // \nonshppict is skipped below.
        case "shppict"_w:
        case "shprslt"_w:
        case "fldrslt"_w:
        case "result"_w:
        case "object"_w:
        case "field"_w:
        case "pntext"_w:
        case "listtext"_w:
            return;
        // From here on are groups that hold no body text, such as headers, style sheets and field
        // instructions; they are passed over as a whole.
        case "info"_w:
        case "stylesheet"_w:
        case "header"_w:
        case "headerl"_w:
        case "headerr"_w:
        case "headerf"_w:
        case "footer"_w:
        case "footerl"_w:
        case "footerr"_w:
        case "footerf"_w:
        case "annotation"_w:
        case "fldinst"_w:
        case "nonshppict"_w:
        case "objdata"_w:
        case "objclass"_w:
        case "objname"_w:
        case "xe"_w:
        case "tc"_w:
        case "txe"_w:
        case "rxe"_w:
        case "pn"_w:
        case "pntxta"_w:
        case "pntxtb"_w:
        case "revtbl"_w:
        case "filetbl"_w:
        case "listtable"_w:
        case "listoverridetable"_w:
        case "template"_w:
        case "bkmkstart"_w:
        case "bkmkend"_w:
        case "private"_w:
        case "themedata"_w:
        case "colorschememapping"_w:
        case "datastore"_w:
        case "latentstyles"_w:
        case "rsidtbl"_w:
        case "generator"_w:
        case "xmlnstbl"_w:
        case "mmathPr"_w:
        case "pgdsctbl"_w:
        case "author"_w:
        case "operator"_w:
        case "title"_w:
        case "subject"_w:
        case "comment"_w:
        case "company"_w:
        case "doccomm"_w:
        case "keywords"_w:
        case "shpinst"_w:
        case "picprop"_w:
        case "blipuid"_w:
            skipGroup();
            return;
        case "bin"_w:
            binary(param);
            return;
        case "footnote"_w:
            keepNote();
            return;

        // ---- character formats
        case "plain"_w: {
            // A fresh state resets the font, colours, caps and hidden text as well as bold and
            // italic.
            CharState fresh;
            setFormat(fresh);
            return;
        }
        case "f"_w:
            ch.font = param;
            m_formatDirty = true;
            // Inside the font table the same word begins a new entry instead of only choosing a
            // font.
            if (m_state.destination == Destination::FontTable)
                openFont(param);
            return;
        case "fcharset"_w:
            if (m_state.destination == Destination::FontTable)
                m_font.charset = param;
            return;
        case "cpg"_w:
            if (m_state.destination == Destination::FontTable && param > 0 && param < 65536)
                m_font.codePage = param;
            return;
        case "fs"_w:
            // Half points: zero or less gives the default size, and the largest accepted is 3276,
            // or 1638 pt.
            ch.size = param > 0 ? std::min(param, 3276) : kDefaultSize;
            m_formatDirty = true;
            return;
        case "b"_w: ch.bold = on; m_formatDirty = true; return;
        case "caps"_w:
        case "scaps"_w:
            ch.caps = on;
            m_formatDirty = true;
            return;
        case "v"_w: ch.hidden = on; m_formatDirty = true; return;
        case "i"_w: ch.italic = on; m_formatDirty = true; return;
        case "strike"_w:
        case "striked"_w:
            ch.strike = on;
            m_formatDirty = true;
            return;
        // All the underline styles become one plain underline.
        case "ul"_w:
        case "uld"_w:
        case "uldash"_w:
        case "uldashd"_w:
        case "uldashdd"_w:
        case "uldb"_w:
        case "ulth"_w:
        case "ulw"_w:
        case "ulwave"_w:
        case "ulhwave"_w:
        case "ululdbwave"_w:
        case "ulthd"_w:
        case "ulthdash"_w:
        case "ulldash"_w:
        case "ulthldash"_w:
        case "ulthdashd"_w:
        case "ulthdashdd"_w:
            ch.underline = on;
            m_formatDirty = true;
            return;
        case "ulnone"_w: ch.underline = false; m_formatDirty = true; return;
        // Negative colour numbers become 0.
        case "cf"_w: ch.color = std::max(0, param); m_formatDirty = true; return;
        case "cb"_w:
        case "highlight"_w:
        case "chcbpat"_w:
            ch.background = std::max(0, param);
            m_formatDirty = true;
            return;
        case "super"_w: ch.vertical = on ? 1 : 0; m_formatDirty = true; return;
        case "sub"_w: ch.vertical = on ? -1 : 0; m_formatDirty = true; return;
        case "nosupersub"_w: ch.vertical = 0; m_formatDirty = true; return;
        case "up"_w: ch.vertical = param > 0 ? 1 : 0; m_formatDirty = true; return;
        case "dn"_w: ch.vertical = param > 0 ? -1 : 0; m_formatDirty = true; return;

        // ---- paragraph formats
        case "pard"_w: para = ParaState(); return;
        case "ql"_w: para.align = 0; return;
        case "qc"_w: para.align = 1; return;
        case "qr"_w: para.align = 2; return;
        case "qj"_w: para.align = 3; return;
        case "li"_w:
        case "lin"_w:
            para.left = clampTwips(param);
            return;
        case "ri"_w:
        case "rin"_w:
            para.right = clampTwips(param);
            return;
        case "fi"_w: para.first = clampTwips(param); return;
        // Spacing cannot be negative, unlike the indents above.
        case "sb"_w: para.before = std::max(0, clampTwips(param)); return;
        case "sa"_w: para.after = std::max(0, clampTwips(param)); return;

        // ---- special characters
        case "par"_w:
        case "row"_w:
        case "nestrow"_w:
        case "page"_w:
        case "sect"_w:
        case "column"_w:
            paragraph();
            return;
        // Sent as U+2028, which PlainSink turns into a newline and HtmlSink into a br tag, so a
        // line break stays inside its paragraph.
        case "line"_w:
        case "softline"_w:
            special(0x2028);
            return;
        // Table cells are set apart by tabs, and \row above ends the line.
        case "tab"_w:
        case "cell"_w:
        case "nestcell"_w:
            special(u'\t');
            return;
        case "emdash"_w: special(0x2014); return;
        case "endash"_w: special(0x2013); return;
        case "emspace"_w: special(0x2003); return;
        case "enspace"_w: special(0x2002); return;
        case "qmspace"_w: special(0x2005); return;
        case "bullet"_w: special(0x2022); return;
        case "lquote"_w: special(0x2018); return;
        case "rquote"_w: special(0x2019); return;
        case "ldblquote"_w: special(0x201C); return;
        case "rdblquote"_w: special(0x201D); return;
        case "zwj"_w: special(0x200D); return;
        case "zwnj"_w: special(0x200C); return;

        // ---- picture properties
        case "pngblip"_w: m_picture.kind = RtfPicture::Kind::Png; return;
        case "jpegblip"_w: m_picture.kind = RtfPicture::Kind::Jpeg; return;
        case "dibitmap"_w: m_picture.kind = RtfPicture::Kind::Dib; return;
        case "wbitmap"_w: m_picture.kind = RtfPicture::Kind::Bitmap; return;
        case "wmetafile"_w: m_picture.kind = RtfPicture::Kind::Wmf; return;
        case "emfblip"_w: m_picture.kind = RtfPicture::Kind::Emf; return;
        case "macpict"_w:
        case "pmmetafile"_w:
            m_picture.kind = RtfPicture::Kind::Mac;
            return;
        case "picw"_w: m_picture.width = param; return;
        case "pich"_w: m_picture.height = param; return;
        case "picwgoal"_w: m_picture.goalWidth = param; return;
        case "pichgoal"_w: m_picture.goalHeight = param; return;
        case "picscalex"_w: m_picture.scaleX = param; return;
        case "picscaley"_w: m_picture.scaleY = param; return;
        case "wbmbitspixel"_w: m_picture.bitsPerPixel = param; return;
        case "wbmwidthbytes"_w: m_picture.widthBytes = param; return;

        // ---- colour table
        case "red"_w: colorPart(0, param); return;
        case "green"_w: colorPart(1, param); return;
        case "blue"_w: colorPart(2, param); return;

        default:
            // An ignorable destination that this reader does not know is skipped;
            // any other unknown word is ignored and its text kept.
            if (ignorable && groupStart)
                skipGroup();
            else if (m_skip > 0)
                --m_skip;
            return;
        }
    }

    // The code page, the default font or a font entry changed: the decoding of
    // the text's bytes is found again.
    void tablesChanged()
    {
        // syncFormat looks at the version only when the format is dirty, so both have to change
        // here.
        m_formatDirty = true;
        ++m_tablesVersion;
    }

    void unicode(int param)
    {
        // RTF writes the 16-bit code as a signed number: -3913 stands for 65536 - 3913 = 61623, or
        // U+F0B7. A character beyond 16 bits comes as two words, one for each surrogate.
        const int value = param < 0 ? param + 65536 : param;
        if (m_state.destination == Destination::FontTable) {
            if (m_fontOpen)
                m_fontUnicode.append(QChar(char16_t(std::clamp(value, 0, 0xFFFF))));
        } else if (m_state.destination == Destination::Text && value >= 0 && value <= 0xFFFF) {
            dropLead();
            emitChar(char16_t(value));
        }
        // Set after the character is sent and in every destination, so the fallback that follows
        // is counted even when the character itself was not shown.
        m_skip = m_state.skipCount;
    }

    void binary(int n)
    {
        if (n <= 0)
            return;
        // The stated length is cut to what the input still holds before anything is copied.
        const qint64 count = std::min<qint64>(n, m_end - m_p);
        if (m_state.destination == Destination::Picture) {
            // Not negative, since both ways of adding data stop at the limit. What does not fit is
            // dropped and the read position still moves past all of it.
            const qsizetype room = kMaxPictureBytes - m_picture.data.size();
            if (count > room)
                m_picture.truncated = true;
            m_picture.data.append(reinterpret_cast<const char *>(m_p), qsizetype(std::min<qint64>(count, room)));
        }
        m_p += count;
    }

    // ---- font table

    void openFont(int number)
    {
        // The previous entry may lack its ';', so it is stored before its fields are reset.
        commitFont();
        m_font = Font();
        m_fontNumber = number;
        m_fontOpen = true;
        m_fontDepth = int(m_stack.size());
    }

    void commitFont()
    {
        // An entry can be ended by its ';' and again by its brace; only the first call stores it.
        if (!m_fontOpen)
            return;
        m_fontOpen = false;
        // The name is decoded only now, because \fcharset or \cpg may come after the entry has
        // begun and they decide how its bytes read.
        const int cp = m_font.codePage > 0 ? m_font.codePage : RtfCodePages::codePageOfCharset(m_font.charset);
        const int namePage = cp > 0 ? cp : m_tables.codePage;
        QString name;
        if (RtfCodePages::isDoubleByte(namePage)) {
            name = RtfCodePages::decodeDoubleByte(namePage, m_fontName);
        } else {
            const char16_t *high = RtfCodePages::highBytes(namePage);
            for (char b : m_fontName)
                name.append(QChar(uchar(b) < 0x80 ? char16_t(uchar(b)) : high[uchar(b) - 0x80]));
        }
        if (!m_fontUnicode.isEmpty())
            name = m_fontUnicode;
        m_font.name = name.trimmed();
        m_fontName.clear();
        m_fontUnicode.clear();
        const auto found = m_tables.fontIndex.constFind(m_fontNumber);
        if (found != m_tables.fontIndex.cend()) {
            // A number defined again overwrites its entry in place, so the positions held in
            // fontIndex stay right.
            m_tables.fonts[found.value()] = m_font;
        } else if (m_tables.fonts.size() < 4096) {
            m_tables.fontIndex.insert(m_fontNumber, int(m_tables.fonts.size()));
            m_tables.fonts.push_back(m_font);
        }
        tablesChanged();
    }

    // ---- colour table

    void colorPart(int part, int value)
    {
        if (m_state.destination != Destination::ColorTable)
            return;
        m_colorOpen = true;
        m_color[part] = std::clamp(value, 0, 255);
    }

    void commitColor()
    {
        // An entry without parts becomes a default Color. In "{\colortbl;\red255;}" the first ';'
        // stores such an entry as number 0 and the second stores red as number 1.
        if (m_tables.colors.size() < 4096)
            m_tables.colors.push_back(m_colorOpen ? Color{std::uint8_t(m_color[0]), std::uint8_t(m_color[1]), std::uint8_t(m_color[2]), true}
                                                   : Color{});
        m_colorOpen = false;
        m_color[0] = m_color[1] = m_color[2] = 0;
        m_formatDirty = true;
    }

    const unsigned char *m_p;
    const unsigned char *m_end;
    Sink &m_sink;
    State m_state;
    std::vector<State> m_stack;
    // Open groups beyond kMaxDepth, for which no state was stored.
    int m_overflow = 0;
    std::vector<Note> m_notes;
    bool m_readingNotes = false;
    int m_skip = 0;       // fallback characters still to skip after \uN
    int m_lead = -1;      // pending lead byte of a double-byte character
    int m_nibble = -1;    // pending half byte of picture data
    bool m_groupStart = false;
    bool m_ignorable = false;
    bool m_formatDirty = true;
    Decoding m_decoding;
    int m_decodedFont = 0; // the font and tables m_decoding was found for
    // Starts out different from m_tablesVersion, so the first syncFormat finds a decoding before
    // any byte is read with it.
    unsigned m_decodedVersion = 0;
    unsigned m_tablesVersion = 1;
    Tables m_tables;
    Font m_font;
    int m_fontNumber = 0;
    bool m_fontOpen = false;
    int m_fontDepth = 0; // the group depth at which the open font entry began
    QByteArray m_fontName;
    QString m_fontUnicode;
    int m_color[3] = {0, 0, 0};
    bool m_colorOpen = false;
    RtfPicture::Source m_picture;
};

} // namespace

void RtfSink::parse(const QByteArray &rtf, Document &sink)
{
    Parser<Document>(rtf, sink).run();
}

namespace Rtf {

// The prefix must be the very first bytes; even a leading space makes the input plain text.
bool isRtf(const QByteArray &bytes)
{
    return bytes.startsWith("{\\rtf");
}

bool isRtf(const QString &text)
{
    return text.startsWith(QLatin1String("{\\rtf"));
}

QByteArray bytesOf(const QString &rtf)
{
    return Tcvn3::encode(rtf);
}

QString plainText(const QByteArray &rtf)
{
    if (!isRtf(rtf))
        return Tcvn3::decode(rtf);
    PlainSink<QStringText> sink(rtf.size());
    Parser<PlainSink<QStringText>>(rtf, sink).run();
    return sink.take();
}

bool writePlainText(const QByteArray &rtf, const std::function<bool(const QByteArray &)> &out)
{
    if (!isRtf(rtf)) {
        const QByteArray text = Tcvn3::decode(rtf).toUtf8();
        // Empty text succeeds without a call of the callback.
        return text.isEmpty() || out(text);
    }
    PlainSink<Utf8Text> sink(out);
    Parser<PlainSink<Utf8Text>>(rtf, sink).run();
    // False once the callback has returned false, although the parse still ran to its end.
    return !sink.failed();
}

bool writeHtml(const QByteArray &rtf, const std::function<bool(const QByteArray &)> &out)
{
    return writeHtml(rtf, out, HtmlOptions());
}

bool writeHtml(const QByteArray &rtf, const std::function<bool(const QByteArray &)> &out, const Rtf::HtmlOptions &options)
{
    HtmlSink sink(out, options);
    if (isRtf(rtf)) {
        Parser<HtmlSink>(rtf, sink).run();
        return !sink.failed();
    }
    // A plain stored text: its lines are the paragraphs.
    sink.format(CharState(), Tables());
    const ParaState plain;
    // Each '\n' ends a paragraph, an empty line gives an empty one, and finish writes a last line
    // that has no '\n'.
    for (const QChar c : Tcvn3::decode(rtf)) {
        if (c == QLatin1Char('\n'))
            sink.paragraph(plain);
        else
            sink.character(c.unicode());
    }
    sink.finish(plain);
    return !sink.failed();
}

QString plainText(const QString &rtf)
{
    // A string that is not RTF is already the text and comes back unchanged, without the TCVN3
    // decoding that the byte version applies.
    return isRtf(rtf) ? plainText(bytesOf(rtf)) : rtf;
}

} // namespace Rtf
