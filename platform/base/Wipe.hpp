#pragma once
#include <QString>
#include <string>

namespace platform {

// Passwords and keys are overwritten where they lie before they are let go, so that memory handed back to the
// system, a swap file or a core dump does not keep them.

// Overwrites the characters and empties the string, which keeps its blank buffer as a std::string does. A
// QString whose buffer other strings share is only emptied: the characters are theirs as much as its own,
// so a secret should be held in a copy of its own (unsharedCopy).
void wipe(QString& secret);
void wipe(std::string& secret);

// A copy in a buffer of its own, which wipe then reaches.
QString unsharedCopy(const QString& text);

// Wipes a secret when the scope that holds it ends, whichever way it ends.
template <typename Secret> class WipeAtScopeEnd {
public:
    explicit WipeAtScopeEnd(Secret& secret) : secret_(secret) {}
    ~WipeAtScopeEnd() { wipe(secret_); }
    WipeAtScopeEnd(const WipeAtScopeEnd&) = delete;
    WipeAtScopeEnd& operator=(const WipeAtScopeEnd&) = delete;

private:
    Secret& secret_;
};

} // namespace platform
