// Feeds arbitrary bytes to the reader's plain-text path only: the one the lists,
// the tools and the searches use. Without a document to lay out it runs many
// times faster than the full target, so it reaches deep into the parser soon.
// The UTF-8 form must be the very bytes of the string's.
#include "Rtf.h"

#include <cstdint>
#include <cstdlib>

namespace {

void plainTextBothWays(const QByteArray &input)
{
    const QByteArray expected = Rtf::plainText(input).toUtf8();
    QByteArray written;
    Rtf::writePlainText(input, [&written](const QByteArray &part) {
        written += part;
        return true;
    });
    if (written != expected)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    plainTextBothWays(input);
    if (!Rtf::isRtf(input)) {
        QByteArray wrapped("{\\rtf1 ");
        wrapped.append(input);
        plainTextBothWays(wrapped);
    }
    return 0;
}
