#include "journal/PageFile.hpp"
#include "platform/Error.hpp"
#include "platform/Rtf.hpp"
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cmath>
#include <string_view>
#include <vector>

namespace {

// Fonts of the layouts are given in pixels at 96 dots per inch.
int halfPoints(const QFont& font) {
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
    characters.resize(
        characters.size() > static_cast<std::size_t>(count) ? characters.size() - static_cast<std::size_t>(count) : 0);
    return QString::fromStdU32String(characters);
}

} // namespace

QString PageFileExtension(const QString& customerId) {
    return firstCharacters(customerId, 3);
}

QString PageFileName(const QString& dateText, const QString& customerId) {
    return dateText + QLatin1Char('.') + PageFileExtension(customerId);
}

QString PageFilePath(const QString& folder, const QString& name) {
    return folder + QLatin1Char('/') + name;
}

bool IsSingleFileName(const QString& name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(u'\0'));
}

QString PageFileTitle(const QString& path) {
    return withoutLastCharacters(QFileInfo(path).fileName(), 4);
}

namespace {

void writeDocumentFile(const QString& path, const std::string& document) {
    // Unbuffered: commit() would not notice a write that fails in its final flush.
    QSaveFile file(path);
    const bool written =
        file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
        file.write(document.data(), static_cast<qint64>(document.size())) == static_cast<qint64>(document.size()) &&
        file.commit();
    if (!written)
        throw platform::Error(QStringLiteral("Cannot create file ") + path);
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
