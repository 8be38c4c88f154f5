#pragma once

#include <QString>

namespace markora {

// Salted one-way password hashes (Argon2id through libsodium). Passwords are compared
// exactly, letter case included. Neither function logs or keeps the password.
class PasswordHash
{
public:
    // The encoded hash (algorithm, parameters, salt and hash in one text); empty on failure.
    static QString hash(const QString& password);
    static bool verify(const QString& password, const QString& storedHash);

    static constexpr int minLength = 5;
    static constexpr int maxLength = 8;
};

} // namespace markora
