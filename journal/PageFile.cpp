#include "journal/PageFile.hpp"
#include "platform/base/Error.hpp"
#include "platform/store/PrivateFolder.hpp"
#include "platform/text/Rtf.hpp"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <cmath>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Fonts of the layouts are given in pixels at 96 dots per inch.
int halfPoints(const QFont& font) {
    // Qt gives a point size of -1 for a font set in pixels, which leads to the second formula.
    // 10.5 points give 21 half points; 12 pixels are 9 points and give 18.
    if (font.pointSizeF() > 0)
        return static_cast<int>(std::lround(font.pointSizeF() * 2));
    return static_cast<int>(std::lround(font.pixelSize() * 72.0 / 96.0 * 2));
}

platform::rtf::Font pageFont(const QFont& font) {
    platform::rtf::Font page;
    page.name = font.family().toStdString();
    page.pointSizeHalf = halfPoints(font);
    page.bold = font.bold();
    page.italic = font.italic();
    page.underline = font.underline();
    page.strikeOut = font.strikeOut();
    return page;
}

// Characters, not UTF-16 units: a character beyond the BMP is never cut in half.
QString firstCharacters(const QString& text, qsizetype count) {
    const std::u32string characters = text.toStdU32String();
    return QString::fromStdU32String(characters.substr(0, static_cast<std::size_t>(count)));
}

QString withoutLastCharacters(const QString& text, qsizetype count) {
    std::u32string characters = text.toStdU32String();
    // The count is compared first because the sizes are unsigned: taking 4 from 3 would wrap to a
    // huge number. A shorter text becomes empty instead.
    characters.resize(
        characters.size() > static_cast<std::size_t>(count) ? characters.size() - static_cast<std::size_t>(count) : 0);
    return QString::fromStdU32String(characters);
}

// A page is written into a file of its own beside it, then renamed onto it, so that the earlier page stays
// whole until the new one is. The save holds that file locked while it runs; such a file that nobody holds
// was left by a save that was killed.
QString savingPrefix(const QString& pageName) {
    return QLatin1Char('.') + pageName + QStringLiteral(".saving-");
}

constexpr qsizetype SavingMarkLength = 6;

QString randomMark() {
    static const char marks[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString mark;
    for (qsizetype i = 0; i < SavingMarkLength; ++i)
        mark += QLatin1Char(marks[QRandomGenerator::global()->bounded(static_cast<int>(sizeof marks - 1))]);
    return mark;
}

// Whether the open file still has its name: another copy's save may have tidied it away before it was locked.
bool stillNamed(const QFile& file) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(file.handle(), &opened) == 0 &&
           ::stat(QFile::encodeName(file.fileName()).constData(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

// Opens a new file to write the page into, for its owner alone whatever the umask, and locks it.
bool openSavingFile(QFile& file, const QString& folder, const QString& pageName) {
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    for (int attempt = 0; attempt < 16; ++attempt) {
        file.setFileName(PageFilePath(folder, savingPrefix(pageName) + randomMark()));
        // Unbuffered: a write that fails is seen at once, not in a final flush.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered, ownerOnly)) {
            if (QFileInfo::exists(file.fileName()))
                continue;
            return false;
        }
        ::flock(file.handle(), LOCK_EX);
        if (stillNamed(file))
            return file.setPermissions(ownerOnly);
        file.close();
    }
    return false;
}

// Removes what killed saves of this page left behind, and nothing that a running save holds.
void removeLeftovers(const QString& folder, const QString& pageName) {
    const QString prefix = savingPrefix(pageName);
    for (const QString& entry : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        if (!entry.startsWith(prefix) || entry.size() != prefix.size() + SavingMarkLength)
            continue;
        const QByteArray leftover = QFile::encodeName(PageFilePath(folder, entry));
        const int fd = ::open(leftover.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(leftover.constData());
        ::close(fd);
    }
}

// The page's new name lasts through a power cut too.
void syncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

QString DefaultStoreDirectory() {
    // The organisation and application folders are named here, so the path does not depend on the names
    // the application object was given.
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Ostvald/Harbelind");
    // A folder that cannot be made shows at the first save, which cannot create its page there.
    platform::CreatePrivateFolders(folder);
    return folder;
}

void CreateStoreDirectory(const QString& folder) {
    if (!QFileInfo(folder).isDir())
        platform::CreatePrivateFolder(folder);
}

// "Anna" gives "Ann". An ID of fewer than three characters is used whole.
QString PageFileExtension(const QString& customerId) {
    return firstCharacters(customerId, 3);
}

QString PageFileName(const QString& dateText, const QString& customerId) {
    return dateText + QLatin1Char('.') + PageFileExtension(customerId);
}

QString PageFilePath(const QString& folder, const QString& name) {
    return folder + QLatin1Char('/') + name;
}

// Refuses names that could lead to another folder, and a null character, at which the system would
// cut the name short.
bool IsSingleFileName(const QString& name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(u'\0'));
}

QString PageFileTitle(const QString& path) {
    // Four characters are the dot and a three-character extension, so "/home/a/page.Ann" gives
    // "page".
    return withoutLastCharacters(QFileInfo(path).fileName(), 4);
}

namespace {

void writeDocumentFile(const QString& path, const std::string& document) {
    const QFileInfo page(path);
    removeLeftovers(page.path(), page.fileName());
    QFile saving;
    const bool written =
        openSavingFile(saving, page.path(), page.fileName()) &&
        saving.write(document.data(), static_cast<qint64>(document.size())) == static_cast<qint64>(document.size()) &&
        ::fsync(saving.handle()) == 0 &&
        ::rename(QFile::encodeName(saving.fileName()).constData(), QFile::encodeName(path).constData()) == 0;
    if (!written) {
        if (saving.isOpen())
            saving.remove();
        throw platform::Error(QStringLiteral("Cannot create file ") + path);
    }
    syncFolder(page.path());
}

} // namespace

void WritePageFile(const QString& path, const QStringList& lines, const QFont& font) {
    std::vector<std::u32string> text;
    text.reserve(static_cast<std::size_t>(lines.size()));
    for (const QString& line : lines)
        text.push_back(line.toStdU32String());
    writeDocumentFile(path, platform::rtf::writeDocument(text, pageFont(font)));
}

void WritePageFile(const QString& path, std::u32string_view pageText, const QFont& font) {
    writeDocumentFile(path, platform::rtf::writePageText(pageText, pageFont(font)));
}

QString ReadPageText(const QString& path) {
    return QString::fromStdU32String(ReadPageCharacters(path));
}

std::u32string ReadPageCharacters(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw platform::Error(QStringLiteral("Cannot open file ") + path);
    if (file.size() > MaxPageFileSize)
        throw platform::Error(QStringLiteral("Failed to Load Stream"));
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw platform::Error(QStringLiteral("Cannot open file ") + path);
    std::u32string text =
        platform::rtf::readPlainText(std::string_view(content.constData(), static_cast<std::size_t>(content.size())));
    if (text.size() > static_cast<std::size_t>(RichEditCapacity))
        throw platform::Error(QStringLiteral("Failed to Load Stream"));
    return text;
}
