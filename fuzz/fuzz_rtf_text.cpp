// Feeds arbitrary bytes to the reader's plain-text path only: the one the lists,
// the tools and the searches use. Without a document to lay out it runs many
// times faster than the full target, so it reaches deep into the parser soon.
#include "Rtf.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    (void)Rtf::plainText(input);
    if (!Rtf::isRtf(input)) {
        QByteArray wrapped("{\\rtf1 ");
        wrapped.append(input);
        (void)Rtf::plainText(wrapped);
    }
    return 0;
}
