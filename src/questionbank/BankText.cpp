/*
 * Holds what the readers and writers of banks share: decoding a file's bytes, naming text formats,
 * shortening text for lists and wording the reasons for left-out questions. DecodeText trusts a
 * byte-order mark first, then the pattern of zero bytes, and takes UTF-8 when neither speaks for
 * UTF-16.
 */
#include "BankText.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace QuestionBank {

namespace {

bool decodeAs(QStringDecoder::Encoding encoding, QByteArrayView bytes, QString &text)
{
    QStringDecoder decoder(encoding);
    text = decoder.decode(bytes);
    // Bytes invalid in the encoding are reported after decoding, so the partly decoded text is
    // cleared before returning false.
    if (decoder.hasError()) {
        text.clear();
        return false;
    }
    return true;
}

// UTF-16 without a byte-order mark shows itself by the zero bytes of its Latin
// letters: in the even places for big-endian, in the odd ones for little-endian.
int zerosAt(QByteArrayView bytes, int parity)
{
    int zeros = 0;
    // At most the first 4096 bytes are counted, the same limit DecodeText uses for half.
    const qsizetype n = std::min<qsizetype>(bytes.size(), 4096);
    for (qsizetype i = parity; i < n; i += 2)
        zeros += bytes[i] == 0;
    return zeros;
}

} // namespace

bool DecodeText(const QByteArray &content, QString &text)
{
    const QByteArrayView bytes(content);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return decodeAs(QStringDecoder::Utf8, bytes.sliced(3), text);
    if (bytes.startsWith("\xFF\xFE"))
        return decodeAs(QStringDecoder::Utf16LE, bytes.sliced(2), text);
    if (bytes.startsWith("\xFE\xFF"))
        return decodeAs(QStringDecoder::Utf16BE, bytes.sliced(2), text);
    // One parity must hold zeros in more than a quarter of its places and the other none at all.
    // "Hi" as 48 00 69 00 gives half 2, even 0 and odd 2, so it is read as little-endian.
    if (bytes.size() >= 2 && bytes.size() % 2 == 0) {
        const int half = int(std::min<qsizetype>(bytes.size(), 4096) / 2);
        const int even = zerosAt(bytes, 0);
        const int odd = zerosAt(bytes, 1);
        if (even > half / 4 && odd == 0)
            return decodeAs(QStringDecoder::Utf16BE, bytes, text);
        if (odd > half / 4 && even == 0)
            return decodeAs(QStringDecoder::Utf16LE, bytes, text);
    }
    return decodeAs(QStringDecoder::Utf8, bytes, text);
}

// Case and outer blanks do not matter; an unknown or empty name gives the caller's fallback.
TextFormat TextFormatNamed(const QString &name, TextFormat otherwise)
{
    const QString n = name.trimmed().toLower();
    if (n == QLatin1String("html"))
        return TextFormat::Html;
    if (n == QLatin1String("moodle_auto_format") || n == QLatin1String("moodle"))
        return TextFormat::Auto;
    if (n == QLatin1String("plain_text") || n == QLatin1String("plain"))
        return TextFormat::Plain;
    if (n == QLatin1String("markdown"))
        return TextFormat::Markdown;
    return otherwise;
}

QString FirstWords(const QString &plain)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QString words = plain;
    words.replace(blanks, QStringLiteral(" "));
    words = words.trimmed();
    constexpr int Room = 60;
    // A longer text is cut to 59 characters to leave room for the ellipsis, so the result never
    // exceeds 60.
    if (words.size() > Room)
        words = words.left(Room - 1).trimmed() + QChar(0x2026);
    return words;
}

QString KindReason(const QString &bankKind)
{
    // The comparison ignores case, but the last message shows the kind as the bank spelt it.
    const QString k = bankKind.toLower();
    if (k == QLatin1String("essay"))
        return QStringLiteral("Câu tự luận: không có câu trả lời để chấm.");
    if (k == QLatin1String("numerical"))
        return QStringLiteral("Câu trả lời bằng số: chưa có loại đề này.");
    if (k == QLatin1String("shortanswer"))
        return QStringLiteral("Câu trả lời ngắn: chưa có loại đề này.");
    if (k == QLatin1String("cloze") || k == QLatin1String("multianswer"))
        return QStringLiteral("Câu điền nhiều chỗ trống (cloze): chưa có loại đề này.");
    if (k == QLatin1String("description"))
        return QStringLiteral("Đoạn mô tả, không phải câu hỏi.");
    return QStringLiteral("Loại câu hỏi \"%1\": chưa có loại đề này.").arg(bankKind);
}

Question LeftOut(const QString &bankKind, const QString &name, const QString &reason)
{
    Question q;
    q.bankKind = bankKind;
    q.name = name;
    q.reason = reason;
    return q;
}

} // namespace QuestionBank
