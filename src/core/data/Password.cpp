/*
 * Turns a typed password into a salted hash to store, and tests a typed one against a stored
 * value, be it empty, hashed or plain. Both paths turn away characters that have no byte, then
 * trim and encode through the same holder, so the bytes verified are formed like the bytes hashed.
 * The library must be initialised before hashing or verifying.
 */
#include "Password.h"

#include "AppError.h"
#include "PlainText.h"
#include "Tcvn3.h"

#include <QByteArray>
#include <sodium.h>

namespace {

const QLatin1String hashPrefix("$argon2id$");

// The static runs sodium_init once; a negative result is kept, so later calls throw too.
void initSodium()
{
    static const int ready = sodium_init();
    if (ready < 0)
        throw AppError(ErrorNumber::DatabaseError, QStringLiteral("Không khởi động được thư viện mật mã"));
}

// The TCVN3 bytes of a password, wiped from memory when the holder goes away.
class SecretBytes {
public:
    enum class Outer { Trim, Keep };

    explicit SecretBytes(const QString &text, Outer outer = Outer::Trim)
    {
        QString own = outer == Outer::Trim ? text.trimmed() : text;
        m_bytes = Tcvn3::encode(PlainText::storableForm(own));
        WipeText(own);
    }
    ~SecretBytes() { sodium_memzero(m_bytes.data(), size_t(m_bytes.size())); }
    // A copy would share the buffer, and the destructor's data() would then detach and wipe a
    // fresh one.
    SecretBytes(const SecretBytes &) = delete;
    SecretBytes &operator=(const SecretBytes &) = delete;

    const char *data() const { return m_bytes.constData(); }
    size_t size() const { return size_t(m_bytes.size()); }
    bool isEmpty() const { return m_bytes.isEmpty(); }


private:
    QByteArray m_bytes;
};

bool equalBytes(const SecretBytes &a, const SecretBytes &b)
{
    // sodium_memcmp reads the same count from both sides, in a time that does not depend on where
    // they differ, so the lengths must agree first.
    return a.size() == b.size() && (a.size() == 0 || sodium_memcmp(a.data(), b.data(), a.size()) == 0);
}

} // namespace

// Fills the text with zero characters; its length stays.
void WipeText(QString &text)
{
    if (!text.isEmpty())
        sodium_memzero(text.data(), size_t(text.size()) * sizeof(QChar));
}

bool IsPasswordHash(const QString &stored)
{
    return stored.startsWith(hashPrefix);
}

// Each hash gets a new random salt, so the same password gives a different text every time: test
// it with PasswordMatches, not by comparing stored values.
QString PasswordStoredForm(const QString &typed)
{
    // A character without a byte would be hashed as '?', so that "€1" and "☃1"
    // were one password: such a password is refused.
    const QString refused = PlainText::firstUnstorable(typed.trimmed());
    if (!refused.isEmpty())
        throw AppError(ErrorNumber::UnstorableCharacter, PlainText::unstorableMessage(refused));
    const SecretBytes secret(typed);
    if (secret.isEmpty())
        return QString();
    initSodium();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, secret.data(), secret.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw AppError(7, QStringLiteral("Không đủ bộ nhớ"));
    const QString stored = QString::fromLatin1(out);
    sodium_memzero(out, sizeof out);
    return stored;
}

bool PasswordMatches(const QString &typed, const QString &stored)
{
    // No stored password holds a character without a byte.
    if (!PlainText::isStorable(typed))
        return false;
    const SecretBytes secret(typed);
    // An empty stored value accepts only typed text that is blank, and never reaches the hash or
    // legacy comparison.
    if (stored.isEmpty())
        return secret.isEmpty();
    if (IsPasswordHash(stored)) {
        initSodium();
        const QByteArray hash = stored.toLatin1();
        return crypto_pwhash_str_verify(hash.constData(), secret.data(), secret.size()) == 0;
    }
    // A legacy value is compared exactly as it was stored.
    const SecretBytes legacy(stored, SecretBytes::Outer::Keep);
    return equalBytes(secret, legacy);
}
