/*
 * Turns a password into a text hash and checks typed passwords against such texts. Both directions
 * start libsodium first and work on a UTF-8 copy that is wiped on every way out, a throw included.
 * The shared fastHashing flag affects new hashes alone, since verifying takes its limits from the
 * stored text.
 */
#include "platform/store/PasswordHash.hpp"
#include "platform/base/Error.hpp"
#include <QByteArray>
#include <algorithm>
#include <array>
#include <atomic>
#include <sodium.h>

namespace platform {
namespace {

std::atomic<bool> fastHashing{false};

void startSodium() {
    // The static runs sodium_init once, even when several threads arrive together; a failed start
    // is remembered, so later calls throw too.
    static const bool started = sodium_init() >= 0;
    if (!started)
        throw Error(QStringLiteral("The password protection could not be started."));
}

// The UTF-8 copy of a password, wiped when it goes.
class PasswordBytes {
public:
    explicit PasswordBytes(const QString& password) : bytes_(password.toUtf8()) {}
    ~PasswordBytes() { sodium_memzero(bytes_.data(), static_cast<size_t>(bytes_.size())); }
    // The buffer must have one owner: data() on a shared QByteArray detaches, so the destructor
    // would wipe a fresh copy and leave the password.
    PasswordBytes(const PasswordBytes&) = delete;
    PasswordBytes& operator=(const PasswordBytes&) = delete;

    const char* data() const { return bytes_.constData(); }
    unsigned long long size() const { return static_cast<unsigned long long>(bytes_.size()); }

private:
    QByteArray bytes_;
};

} // namespace

QString HashPassword(const QString& password) {
    startSodium();
    const bool fast = fastHashing;
    const PasswordBytes bytes(password);
    std::array<char, crypto_pwhash_STRBYTES> hash{};
    if (crypto_pwhash_str_alg(hash.data(), bytes.data(), bytes.size(),
                              fast ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              fast ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw Error(QStringLiteral("There is not enough memory to protect the password."));
    return QString::fromLatin1(hash.data());
}

bool VerifyPassword(const QString& storedHash, const QString& typed) {
    startSodium();
    const QByteArray stored = storedHash.toLatin1();
    std::array<char, crypto_pwhash_STRBYTES> hash{};
    // The verifier reads a zero-terminated string, so at most 127 of the 128 bytes may be filled;
    // the zeroed array supplies the end.
    if (stored.isEmpty() || static_cast<std::size_t>(stored.size()) >= hash.size() || stored.contains('\0'))
        return false;
    std::copy(stored.begin(), stored.end(), hash.begin());
    const PasswordBytes bytes(typed);
    return crypto_pwhash_str_verify(hash.data(), bytes.data(), bytes.size()) == 0;
}

void setFastHashingForTests(bool fast) {
    fastHashing = fast;
}

} // namespace platform
