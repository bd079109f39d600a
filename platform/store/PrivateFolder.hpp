#pragma once
#include <QString>
#include <optional>

namespace platform {

// A folder that could not be made, with the system's error number.
struct FolderFailure {
    QString path;
    int error = 0;
};

// Makes the folder's last level only, readable by its owner alone whatever the umask; false when it could
// not be made (it exists already, or its parent is missing or closed).
bool CreatePrivateFolder(const QString& folder);

// Makes the folder and every missing folder above it, each readable by its owner alone whatever the umask.
// Folders that exist are left as they are.
std::optional<FolderFailure> CreatePrivateFolders(const QString& folder);

} // namespace platform
