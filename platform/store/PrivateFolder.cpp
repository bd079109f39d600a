/*
 * Creates folders with owner-only rights, one level at a time, and reports the first level that
 * fails.
 */
#include "platform/store/PrivateFolder.hpp"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <sys/stat.h>

namespace platform {

bool CreatePrivateFolder(const QString& folder) {
    const QByteArray name = QFile::encodeName(folder);
    if (::mkdir(name.constData(), 0700) != 0)
        return false;
    // The umask may take rights from the owner too.
    ::chmod(name.constData(), 0700);
    return true;
}

std::optional<FolderFailure> CreatePrivateFolders(const QString& folder) {
    QStringList missing;
    // With only /a present, /a/b/c gives the list /a/b, /a/b/c: parents come first, since mkdir
    // makes a single level.
    for (QString path = QDir::cleanPath(folder); !QFileInfo::exists(path); path = QFileInfo(path).path())
        missing.prepend(path);
    // EEXIST is no failure here: another process may have made the folder since the check above.
    for (const QString& path : missing)
        if (!CreatePrivateFolder(path) && errno != EEXIST)
            return FolderFailure{path, errno};
    return std::nullopt;
}

} // namespace platform
