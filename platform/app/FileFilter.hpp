#pragma once
#include <QString>

namespace platform {

// One entry of an open dialog's list of file types: the name it shows and the pattern of the file names
// it lists. The pattern is "*" or "*.*" for every name, or "*." followed by an extension that is taken as
// it stands, blanks, wildcard and bracket characters included, since a customer ID may hold any of them.
struct FileFilter {
    QString description;
    QString pattern;

    // Letter case does not count, as in the names of the pages of the customer "Alice" typed as "alice".
    bool matches(const QString& fileName) const;

    bool operator==(const FileFilter&) const = default;
};

} // namespace platform
