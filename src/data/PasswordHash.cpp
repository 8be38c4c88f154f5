/*
 * Hashes and checks passwords through libsodium's string functions. Both paths first make sure the
 * library is initialised, then work on a temporary UTF-8 copy; a failure gives an empty hash or
 * false.
 */
#include "data/PasswordHash.h"

#include <sodium.h>

namespace markora {

namespace {
bool ready()
{
    // sodium_init() returns 1 when already initialised, so only a negative result is a failure.
    static const bool ok = sodium_init() >= 0;
    return ok;
}

// Wipes the UTF-8 copy of a password when it goes out of scope.
struct SecretBytes
{
    explicit SecretBytes(const QString& text) : bytes(text.toUtf8()) {}
    ~SecretBytes() { sodium_memzero(bytes.data(), size_t(bytes.size())); }
    QByteArray bytes;
};
} // namespace

QString PasswordHash::hash(const QString& password)
{
    if (!ready())
        return {};
    SecretBytes secret(password);
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, secret.bytes.constData(), quint64(secret.bytes.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    return QString::fromLatin1(out);
}

bool PasswordHash::verify(const QString& password, const QString& storedHash)
{
    if (!ready())
        return false;
    const QByteArray stored = storedHash.trimmed().toLatin1();
    // A text that fills crypto_pwhash_STRBYTES leaves no room for the terminating null, so it
    // cannot be an encoded hash.
    if (stored.isEmpty() || stored.size() >= crypto_pwhash_STRBYTES)
        return false;
    SecretBytes secret(password);
    return crypto_pwhash_str_verify(stored.constData(), secret.bytes.constData(),
                                    quint64(secret.bytes.size())) == 0;
}

} // namespace markora
