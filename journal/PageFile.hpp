#pragma once
#include <QFont>
#include <QString>
#include <QStringList>
#include <string>
#include <string_view>

// A page file is one RTF document holding the enciphered page text, one paragraph per line, named after
// the calendar's date and the customer ID: "<date>.<first three characters of the ID>".

// Where pages go unless the customer chose another folder: the user's data folder of the program
// (<data folder>/Ostvald/Harbelind), made whole and readable by its owner alone when it is missing. The
// program's folder holds the program, its sounds and its help, never a customer's pages.
QString DefaultStoreDirectory();

// Makes a missing store directory (its last level only), readable by its owner alone.
void CreateStoreDirectory(const QString& folder);

// The first three characters of the customer ID: the extension of that customer's page files.
QString PageFileExtension(const QString& customerId);

// The page file's name for the date as text.
QString PageFileName(const QString& dateText, const QString& customerId);

// The folder, "/" and the name, as they stand.
QString PageFilePath(const QString& folder, const QString& name);

// Whether the name names one file inside a folder, as opposed to a path or nothing a file system takes.
bool IsSingleFileName(const QString& name);

// How the viewer shows a page: its name without the folder and without the last four characters.
QString PageFileTitle(const QString& path);

// Writes the lines in that font as the page file at `path`, readable by its owner alone, replacing an
// earlier one only once the new one is complete; first removes what killed saves of that page left beside
// it. Throws Error("Cannot create file <path>").
void WritePageFile(const QString& path, const QStringList& lines, const QFont& font);
// The same for a page text that holds CR LF after each line.
void WritePageFile(const QString& path, std::u32string_view pageText, const QFont& font);

// The most text a rich edit of the program takes, in characters; more would leave it unresponsive.
inline constexpr qsizetype RichEditCapacity = 16 * 1024 * 1024;
// Larger files are not read at all. Markup such as pictures can make a file far larger than its text.
inline constexpr qint64 MaxPageFileSize = 64 * 1024 * 1024;

// The plain text of the file at `path`, CR LF after each paragraph; a file that is not RTF as it stands.
// Throws Error("Cannot open file <path>"), or "Failed to Load Stream" for content the rich edit cannot
// take: RTF the reader refuses (its LoadError), or more than the capacity (Error).
QString ReadPageText(const QString& path);
// The same text, one character a position.
std::u32string ReadPageCharacters(const QString& path);
