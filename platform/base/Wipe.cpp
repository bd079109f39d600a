/*
 * Blanks a string's characters before emptying it.
 */
#include "platform/base/Wipe.hpp"
#include <sodium.h>

namespace platform {

void wipe(QString& secret) {
    // Asked before data(), which would detach a shared string so that only the fresh copy was
    // blanked.
    if (!secret.isDetached()) {
        secret.clear();
        return;
    }
    sodium_memzero(secret.data(), static_cast<size_t>(secret.size()) * sizeof(QChar));
    secret.truncate(0);
}

void wipe(std::string& secret) {
    sodium_memzero(secret.data(), secret.size());
    secret.clear();
}

QString unsharedCopy(const QString& text) {
    return QString(text.constData(), text.size());
}

} // namespace platform
