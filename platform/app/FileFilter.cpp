/*
 * Tests a file name by literal comparison, without wildcard matching.
 */
#include "platform/app/FileFilter.hpp"

namespace platform {

bool FileFilter::matches(const QString& fileName) const {
    if (pattern == QLatin1String("*") || pattern == QLatin1String("*.*"))
        return true;
    // The dot is kept: "*.abc" accepts "X.ABC" but not "xabc".
    if (pattern.startsWith(QLatin1String("*.")))
        return fileName.endsWith(pattern.mid(1), Qt::CaseInsensitive);
    return fileName.compare(pattern, Qt::CaseInsensitive) == 0;
}

} // namespace platform
