/*
 * Checks platform::Registry, a tree of keys holding typed values in a SQLite file, through its
 * public operations and through the file it leaves on disk. Fixture tests run against a temporary
 * home, where a default-constructed Registry finds its store, so state passes between objects only
 * through that file. Results and raised errors are both turned into text, which lets one table
 * column hold either. The later tests go behind the class: they plant damaged files, hold locks
 * through plain sqlite3 connections, and fork processes that write at the same time or are killed.
 * Those tests depend on the order of forking, closing pipe ends, waiting and reopening the store.
 */
#include "platform/store/Registry.hpp"
#include "platform/base/Error.hpp"
#include "support/QtPrinting.hpp"
#include "support/TemporaryUserFolder.hpp"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using platform::Registry;

// What an operation gave: its result as text, or the text of the error it raised.
QString outcomeOf(const std::function<QString()>& operation) {
    // Only platform::Error becomes text. Any other exception passes through and fails the test, so
    // an unexpected kind of failure cannot match an expected string.
    try {
        return operation();
    } catch (const platform::Error& e) {
        return QStringLiteral("error: ") + e.text();
    }
}

QString boolText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// Gives the permission bits without the file type: a regular file with st_mode 0100600 yields
// 0600. A path that cannot be examined yields 0, which matches none of the modes expected here.
mode_t modeOf(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode & 07777;
}

// A file that cannot be opened gives the same empty result as an empty file, so callers compare
// against content known not to be empty.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Sets the process-wide umask and puts the former one back on leaving the scope, also when an
// ASSERT returns early. Without that, later tests in the same process would create their files
// under the odd mask.
class UmaskScope {
public:
    explicit UmaskScope(mode_t mask) : saved_(::umask(mask)) {}
    ~UmaskScope() { ::umask(saved_); }

private:
    mode_t saved_;
};

class RegistryTest : public ::testing::Test {
protected:
    // Built before each test body and destroyed after it, so every Registry a test creates without
    // a path works on that test's own store.
    TemporaryConfigHome home;
};

// A plain TEST without the fixture, because each mask needs a home in which folders and store do
// not exist yet.
TEST(RegistryFileTest, StoreIsPrivateToTheUserWhateverTheUmask) {
    // No mask at all, and one that takes rights from the owner too.
    for (const mode_t mask : {mode_t{0}, mode_t{0277}}) {
        // Must come before the mask is set: under 0277 a new folder asked for with 0700 would end
        // up 0500, and nothing could be created in it. Being declared first, it is also removed
        // last, after the mask is restored.
        const TemporaryConfigHome home;
        const UmaskScope umask(mask);
        Registry registry;
        EXPECT_EQ(registry.storeFile(), home.storeFile());
        ASSERT_TRUE(registry.OpenKey(QStringLiteral("\\Software"), true));
        registry.WriteString(QStringLiteral("v"), QStringLiteral("x"));

        // Creation mode alone cannot pass both rounds: asking for 0600 under mask 0277 leaves
        // 0400, and under mask 0 whatever mode was asked for comes through unchanged.
        EXPECT_EQ(modeOf(home.storeFile()), 0600u) << mask;
        // The store is open, so its write-ahead log and shared-memory index exist now.
        for (const char* suffix : {"-wal", "-shm"}) {
            const QString side = home.storeFile() + QLatin1String(suffix);
            ASSERT_TRUE(QFileInfo::exists(side)) << suffix;
            EXPECT_EQ(modeOf(side), 0600u) << suffix << " " << mask;
        }
        EXPECT_EQ(modeOf(home.path() + QStringLiteral("/Ostvald")), 0700u) << mask;
        EXPECT_EQ(modeOf(home.path() + QStringLiteral("/Ostvald/Harbelind")), 0700u) << mask;
    }
}

// Writes a value of each kind and reads it back as string, integer and boolean. A read never
// converts between string and number; integers and booleans share one form, so true reads as 1 and
// 7 reads as true.
TEST_F(RegistryTest, ReadsFollowTheStoredType) {
    using Write = std::function<void(Registry&)>;
    struct Case {
        const char* stored;
        // Null in the row that stores nothing. The check on ValueExists uses this to tell whether
        // a value should be there.
        Write write;
        QString asString;
        QString asInteger;
        QString asBool;
    };
    const QString name = QStringLiteral("V");
    // Size decides between the two errors before type does. "abc" counts 3 + 1 = 4 bytes, passes
    // the size limit and fails on its type; "abcd" counts 5 and fails as data that cannot be got,
    // the same error as for a missing value. "äöü" also counts 4, by characters and not by UTF-8
    // bytes.
    const QString invalid = QStringLiteral("error: Invalid data type for 'V'");
    const QString cannotGet = QStringLiteral("error: Failed to get data for 'V'");
    // The returned function captures the text by value, since the parameter is gone by the time it
    // runs. The name is captured by reference and outlives the table.
    auto string = [&](const char* text) -> Write {
        return [&, text](Registry& r) { r.WriteString(name, QString::fromUtf8(text)); };
    };
    auto integer = [&](int value) -> Write { return [&, value](Registry& r) { r.WriteInteger(name, value); }; };
    auto boolean = [&](bool value) -> Write { return [&, value](Registry& r) { r.WriteBool(name, value); }; };
    auto binary = [&](QByteArray bytes) -> Write {
        return [&, bytes](Registry& r) { r.WriteBinaryData(name, bytes); };
    };

    // A string takes one byte per character and a closing zero byte; an integer read refuses more than
    // four bytes before it looks at the type.
    const Case cases[] = {
        {"nothing", nullptr, "", cannotGet, cannotGet},
        {"abc", string("abc"), "abc", invalid, invalid},
        {"empty string", string(""), "", invalid, invalid},
        {"abcd", string("abcd"), "abcd", cannotGet, cannotGet},
        {"äöü", string("äöü"), "äöü", invalid, invalid},
        {"integer 7", integer(7), invalid, "7", "true"},
        {"integer 0", integer(0), invalid, "0", "false"},
        {"integer -2147483648", integer(INT32_MIN), invalid, "-2147483648", "true"},
        {"true", boolean(true), invalid, "1", "true"},
        {"false", boolean(false), invalid, "0", "false"},
        {"4 bytes", binary(QByteArray("\x07\0\0\0", 4)), invalid, invalid, invalid},
        {"5 bytes", binary(QByteArray("\x01\x02\x03\x04\x05", 5)), invalid, cannotGet, cannotGet},
        {"no bytes", binary(QByteArray()), invalid, invalid, invalid},
        {"string over integer",
         [&](Registry& r) {
             // The second write replaces the type along with the value, so no trace of the integer
             // may remain for a numeric read.
             r.WriteInteger(name, 5);
             r.WriteString(name, QStringLiteral("x"));
         },
         "x", invalid, invalid},
        {"integer over string",
         [&](Registry& r) {
             r.WriteString(name, QStringLiteral("x"));
             r.WriteInteger(name, 5);
         },
         invalid, "5", "true"},
    };
    for (const Case& c : cases) {
        // The row's label serves as the key name, so labels must be unique and free of
        // backslashes; two equal labels would let one row see the value of another.
        const QString path = QStringLiteral("\\Types\\") + QString::fromUtf8(c.stored);
        {
            // The writer is destroyed before the reader is made, so what is read must have come
            // from the store and not from memory of the writing object.
            Registry writer;
            ASSERT_TRUE(writer.OpenKey(path, true));
            if (c.write)
                c.write(writer);
        }
        Registry reader;
        ASSERT_TRUE(reader.OpenKey(path, false));
        // Needed beside the string read, because a missing value and a stored empty string both
        // read as "".
        EXPECT_EQ(reader.ValueExists(name), c.write != nullptr) << c.stored;
        EXPECT_EQ(outcomeOf([&] { return reader.ReadString(name); }), c.asString) << c.stored;
        EXPECT_EQ(outcomeOf([&] { return QString::number(reader.ReadInteger(name)); }), c.asInteger) << c.stored;
        EXPECT_EQ(outcomeOf([&] { return boolText(reader.ReadBool(name)); }), c.asBool) << c.stored;
    }
}

TEST_F(RegistryTest, WithoutCurrentKeyReadsFindNothingAndWritesFail) {
    const QString name = QStringLiteral("Fs");
    // Every operation is brought to one signature returning text. The writes return nothing, so a
    // comma expression supplies an empty string that is reached only when no error was raised.
    const std::pair<const char*, std::function<QString(Registry&)>> operations[] = {
        {"ValueExists", [&](Registry& r) { return boolText(r.ValueExists(name)); }},
        {"ReadString", [&](Registry& r) { return r.ReadString(name); }},
        {"ReadInteger", [&](Registry& r) { return QString::number(r.ReadInteger(name)); }},
        {"ReadBool", [&](Registry& r) { return boolText(r.ReadBool(name)); }},
        {"WriteString", [&](Registry& r) { return r.WriteString(name, QStringLiteral("x")), QString(); }},
        {"WriteInteger", [&](Registry& r) { return r.WriteInteger(name, 1), QString(); }},
        {"WriteBool", [&](Registry& r) { return r.WriteBool(name, true), QString(); }},
        {"WriteBinaryData", [&](Registry& r) { return r.WriteBinaryData(name, QByteArray("ab")), QString(); }},
        {"DeleteValue", [&](Registry& r) { return boolText(r.DeleteValue(name)); }},
        {"GetKeyNames", [&](Registry& r) { return r.GetKeyNames().join(u','); }},
        {"GetValueNames", [&](Registry& r) { return r.GetValueNames().join(u','); }},
    };
    // Matched to the operations by position, so an entry added or moved in one table must be added
    // or moved in the other. Lookups and lists come back empty, while numeric reads and all writes
    // raise an error.
    const QString expected[] = {
        "false",
        "",
        "error: Failed to get data for 'Fs'",
        "error: Failed to get data for 'Fs'",
        "error: Failed to set data for 'Fs'",
        "error: Failed to set data for 'Fs'",
        "error: Failed to set data for 'Fs'",
        "error: Failed to set data for 'Fs'",
        "false",
        "",
        "",
    };

    const QString key = QStringLiteral("\\Software\\Gone");
    // Different ways to end up without a usable current key; each must behave like a fresh object.
    // The order matters for the last check: "closed key" leaves the key in the store, and the two
    // states after it delete it again.
    const std::pair<const char*, std::function<void(Registry&)>> states[] = {
        {"fresh object", [](Registry&) {}},
        {"failed open", [&](Registry& r) { EXPECT_FALSE(r.OpenKey(QStringLiteral("\\Software\\Missing"), false)); }},
        {"closed key",
         [&](Registry& r) {
             r.OpenKey(key, true);
             r.CloseKey();
         }},
        {"current key deleted",
         [&](Registry& r) {
             r.OpenKey(key, true);
             r.DeleteKey(key);
         }},
        {"current key deleted by another object",
         [&](Registry& r) {
             r.OpenKey(key, true);
             // The deletion goes through a temporary second object, so the first one is not told
             // and has to notice at its next access that its current key is gone.
             Registry().DeleteKey(key);
         }},
    };
    for (const auto& [state, prepare] : states) {
        for (std::size_t i = 0; i < std::size(operations); ++i) {
            // A new object for each operation, prepared anew, so that the outcome of one operation
            // cannot change the state the next one meets.
            Registry registry;
            prepare(registry);
            EXPECT_EQ(outcomeOf([&] { return operations[i].second(registry); }), expected[i])
                << state << ", " << operations[i].first;
        }
    }
    // Failed opens and failed writes must not have created anything: a write through a deleted
    // current key may not bring that key back.
    Registry check;
    EXPECT_FALSE(check.KeyExists(QStringLiteral("\\Software\\Missing")));
    EXPECT_FALSE(check.KeyExists(key));
}

TEST_F(RegistryTest, FailedOpenKeepsTheCurrentKey) {
    Registry registry;
    ASSERT_TRUE(registry.OpenKey(QStringLiteral("\\A"), true));
    EXPECT_FALSE(registry.OpenKey(QStringLiteral("\\B"), false));
    // Lands in \A, because the failed open before it neither cleared nor moved the current key.
    // Reopening \A and reading the value back proves where it went.
    registry.WriteString(QStringLiteral("v"), QStringLiteral("in A"));
    ASSERT_TRUE(registry.OpenKey(QStringLiteral("\\A"), false));
    EXPECT_EQ(registry.ReadString(QStringLiteral("v")), QStringLiteral("in A"));
    EXPECT_FALSE(registry.KeyExists(QStringLiteral("\\B")));
}

TEST_F(RegistryTest, PathsAreAbsoluteWithLeadingBackslashElseBelowTheCurrentKey) {
    Registry registry;
    ASSERT_TRUE(registry.OpenKey(QStringLiteral("\\Software\\Ostvald"), true));
    // Has no leading backslash, so it continues from \Software\Ostvald and creates both missing
    // levels below it.
    ASSERT_TRUE(registry.OpenKey(QStringLiteral("Harbelind\\Customers"), true));
    registry.WriteString(QStringLiteral("v"), QStringLiteral("here"));

    EXPECT_TRUE(registry.KeyExists(QStringLiteral("\\Software\\Ostvald\\Harbelind\\Customers")));
    // Relative to the current key this would be \Software\Ostvald\Harbelind\Customers\Harbelind,
    // which does not exist. The next line asks for the same name directly below the root, where it
    // does not exist either.
    EXPECT_FALSE(registry.KeyExists(QStringLiteral("Harbelind")));
    EXPECT_FALSE(registry.KeyExists(QStringLiteral("\\Harbelind")));
    // KeyExists leaves the current key where it was.
    EXPECT_EQ(registry.ReadString(QStringLiteral("v")), QStringLiteral("here"));

    ASSERT_TRUE(registry.OpenKey(QStringLiteral("\\Software"), false));
    // Only direct children are listed, by their own name and not as a path: the levels below
    // Ostvald do not appear.
    EXPECT_EQ(registry.GetKeyNames(), QStringList{QStringLiteral("Ostvald")});
    ASSERT_TRUE(registry.OpenKey(QStringLiteral("Ostvald\\Harbelind"), false));
    EXPECT_EQ(registry.GetKeyNames(), QStringList{QStringLiteral("Customers")});
}

TEST_F(RegistryTest, DeleteKeyRemovesTheKeyAndAllBelowButNotItsParent) {
    {
        Registry setup;
        // Opening with creation makes all missing levels, so the first path alone yields P, K, A
        // and Deep. The value in each leaf shows later that keys are deleted along with what they
        // hold.
        for (const char* path : {"\\P\\K\\A\\Deep", "\\P\\K\\B", "\\P\\Other"}) {
            ASSERT_TRUE(setup.OpenKey(QString::fromUtf8(path), true));
            setup.WriteInteger(QStringLiteral("n"), 1);
        }
        ASSERT_TRUE(setup.OpenKey(QStringLiteral("\\P\\K"), false));
        setup.WriteString(QStringLiteral("own"), QStringLiteral("x"));
    }
    Registry registry;
    // Written in lower case on purpose: deletion finds keys regardless of letter case, as opening
    // does.
    EXPECT_TRUE(registry.DeleteKey(QStringLiteral("\\p\\k")));
    EXPECT_FALSE(registry.KeyExists(QStringLiteral("\\P\\K")));
    EXPECT_FALSE(registry.KeyExists(QStringLiteral("\\P\\K\\A\\Deep")));
    ASSERT_TRUE(registry.OpenKey(QStringLiteral("\\P"), false));
    EXPECT_EQ(registry.GetKeyNames(), QStringList{QStringLiteral("Other")});
    // A key made again at the same path starts empty.
    ASSERT_TRUE(registry.OpenKey(QStringLiteral("\\P\\K"), true));
    EXPECT_TRUE(registry.GetKeyNames().isEmpty());
    EXPECT_FALSE(registry.ValueExists(QStringLiteral("own")));

    // A key that does not exist and the root itself are both refused with false. The last line
    // confirms that the attempt on the root removed nothing below it.
    EXPECT_FALSE(registry.DeleteKey(QStringLiteral("\\P\\Missing")));
    EXPECT_FALSE(registry.DeleteKey(QStringLiteral("\\")));
    EXPECT_TRUE(registry.KeyExists(QStringLiteral("\\P\\Other")));
}

TEST_F(RegistryTest, PathsWithEmptyLevelsNameNoKey) {
    {
        Registry setup;
        ASSERT_TRUE(setup.OpenKey(QStringLiteral("\\A\\B"), true));
        setup.WriteString(QStringLiteral("v"), QStringLiteral("kept"));
    }
    // Each path would name an existing key if empty levels were skipped: "\A\" would become \A and
    // "\A\\B" would become \A\B. Dropping them silently would let DeleteKey or PruneKey destroy
    // real data here.
    for (const char* path : {"\\A\\", "\\A\\\\B", "\\\\A", "\\A\\B\\"}) {
        Registry registry;
        ASSERT_TRUE(registry.OpenKey(QStringLiteral("\\A\\B"), false));
        const QString p = QString::fromUtf8(path);
        EXPECT_FALSE(registry.KeyExists(p)) << path;
        EXPECT_FALSE(registry.OpenKey(p, true)) << path;
        EXPECT_FALSE(registry.OpenKey(p, false)) << path;
        EXPECT_FALSE(registry.DeleteKey(p)) << path;
        EXPECT_EQ(registry.PruneKey(p), platform::PruneOutcome::KeyMissing) << path;
        // The refused calls must leave both the stored value and the current key as they were,
        // since this read goes through the key opened at the start of the round.
        EXPECT_EQ(registry.ReadString(QStringLiteral("v")), QStringLiteral("kept")) << path;
    }
    Registry registry;
    ASSERT_TRUE(registry.OpenKey(QStringLiteral("\\A"), false));
    // Also shows that none of the opens with creation added a key with an empty name beside B.
    EXPECT_EQ(registry.GetKeyNames(), QStringList{QStringLiteral("B")});
}

// Matching is by Unicode letter and one character to one character: both forms of small sigma
// match the capital, but "ß" does not match "ss". Accents count, so "Ä" and "A" differ, and so do
// two different control characters.
TEST_F(RegistryTest, NamesMatchWithoutRegardToLetterCase) {
    struct Case {
        const char* created;
        const char* asked;
        bool same;
    };
    const Case cases[] = {
        {"Abc", "aBC", true},     {"Ä", "ä", true},          {"ÉCOLE", "école", true}, {"ΣΟΦΙΑ", "σοφια", true},
        {"ΣΟΦΟΣ", "σοφος", true}, {"Ä", "A", false},         {"a", "b", false},        {"ß", "ss", false},
        {"İ", "i", false},        {"\x10x", "\x11x", false},
    };
    for (std::size_t row = 0; row < std::size(cases); ++row) {
        const Case& c = cases[row];
        const QString created = QString::fromUtf8(c.created);
        const QString asked = QString::fromUtf8(c.asked);
        // Each row gets its own folder, so names from one row cannot match those of another.
        const QString folder = QStringLiteral("\\Case %1").arg(row);
        Registry registry;
        ASSERT_TRUE(registry.OpenKey(folder + u'\\' + created, true));
        registry.WriteString(created, QStringLiteral("value"));

        EXPECT_EQ(registry.KeyExists(folder + u'\\' + asked), c.same) << c.created << " / " << c.asked;
        EXPECT_EQ(registry.ValueExists(asked), c.same) << c.created << " / " << c.asked;
        // Opening with creation finds the existing key when the names match and adds a second one
        // otherwise. The folder then lists one name, in the spelling it was created with ("Abc",
        // not "aBC"), or both names.
        ASSERT_TRUE(registry.OpenKey(folder + u'\\' + asked, true));
        ASSERT_TRUE(registry.OpenKey(folder, false));
        const QStringList expected = c.same ? QStringList{created} : QStringList{created, asked};
        QStringList names = registry.GetKeyNames();
        // Both sides are sorted because the test does not rely on the order in which keys are
        // listed.
        names.sort();
        QStringList sorted = expected;
        sorted.sort();
        EXPECT_EQ(names, sorted) << c.created << " / " << c.asked;
    }
}

TEST_F(RegistryTest, KeyNamesMayHoldAnyCharacterButTheBackslash) {
    QString controls;
    // Ten control characters in a single name. Two of them also appear as names of their own
    // further down and must stay separate keys.
    for (char16_t c = 16; c <= 25; ++c)
        controls += QChar(c);
    const QStringList names = {
        controls,
        QStringLiteral("!\"#$%&'()*+,-./:;<=>?@[]^_`{|}~"),
        QStringLiteral(" leading and trailing blanks "),
        QString::fromUtf8("€ÿ ñ 𝄞"),
        QString::fromUtf8("\x10"),
        QString::fromUtf8("\x11"),
        QStringLiteral("'; DROP TABLE keys; --"),
    };
    Registry registry;
    // All keys are created before any is looked up, and the full list is compared afterwards, so
    // two names that collapsed into one would show as a missing entry. The name made of SQL text
    // must come back as an ordinary name.
    for (const QString& name : names)
        ASSERT_TRUE(registry.OpenKey(QStringLiteral("\\Names\\") + name, true)) << name.toStdString();
    for (const QString& name : names)
        EXPECT_TRUE(registry.KeyExists(QStringLiteral("\\Names\\") + name)) << name.toStdString();
    ASSERT_TRUE(registry.OpenKey(QStringLiteral("\\Names"), false));
    QStringList found = registry.GetKeyNames();
    found.sort();
    QStringList expected = names;
    expected.sort();
    EXPECT_EQ(found, expected);
}

// PruneKey drops the values of the named key itself, then removes every key below it that has no
// value in it or under it. The named key goes too if nothing is left below it.
TEST_F(RegistryTest, PruneKeyKeepsOnlyKeysThatLeadToValues) {
    {
        Registry setup;
        for (const char* path : {"\\R\\K\\Empty\\Emptier", "\\R\\K\\Lead\\Valued", "\\R\\K\\Lead\\Bare"})
            ASSERT_TRUE(setup.OpenKey(QString::fromUtf8(path), true));
        setup.OpenKey(QStringLiteral("\\R\\K\\Lead\\Valued"), false);
        setup.WriteInteger(QStringLiteral("n"), 1);
        setup.OpenKey(QStringLiteral("\\R\\K"), false);
        // A value on the pruned key itself. It does not count as a reason to keep the key and is
        // expected to be gone afterwards.
        setup.WriteInteger(QStringLiteral("own"), 1);
    }
    Registry registry;
    // Kept because of Lead\Valued, which holds n. The branch Empty\Emptier and the key Lead\Bare
    // lead to no value and disappear, while Lead stays as the way to Valued.
    EXPECT_EQ(registry.PruneKey(QStringLiteral("\\R\\K")), platform::PruneOutcome::KeyKept);
    ASSERT_TRUE(registry.OpenKey(QStringLiteral("\\R\\K"), false));
    EXPECT_TRUE(registry.GetValueNames().isEmpty());
    EXPECT_EQ(registry.GetKeyNames(), QStringList{QStringLiteral("Lead")});
    ASSERT_TRUE(registry.OpenKey(QStringLiteral("Lead"), false));
    EXPECT_EQ(registry.GetKeyNames(), QStringList{QStringLiteral("Valued")});
    ASSERT_TRUE(registry.OpenKey(QStringLiteral("Valued"), false));
    EXPECT_EQ(registry.ReadInteger(QStringLiteral("n")), 1);

    // With Valued gone, Lead holds nothing, so the next prune removes Lead and then K. It stops
    // there: the parent \R stays although it is now empty.
    ASSERT_TRUE(registry.DeleteKey(QStringLiteral("\\R\\K\\Lead\\Valued")));
    EXPECT_EQ(registry.PruneKey(QStringLiteral("\\R\\K")), platform::PruneOutcome::KeyRemoved);
    EXPECT_FALSE(registry.KeyExists(QStringLiteral("\\R\\K")));
    EXPECT_TRUE(registry.KeyExists(QStringLiteral("\\R")));
    EXPECT_EQ(registry.PruneKey(QStringLiteral("\\R\\K")), platform::PruneOutcome::KeyMissing);

    // Only a key with neither values nor keys is empty.
    EXPECT_FALSE(registry.DeleteEmptyKey(QStringLiteral("\\")));
    ASSERT_TRUE(registry.OpenKey(QStringLiteral("\\R\\S"), true));
    registry.WriteInteger(QStringLiteral("n"), 1);
    // Refused because \R has the child S, and the next call is refused because S has a value. Once
    // that value is deleted, S can go, and only then \R, so the keys must be removed from the
    // bottom up.
    EXPECT_FALSE(registry.DeleteEmptyKey(QStringLiteral("\\R")));
    EXPECT_FALSE(registry.DeleteEmptyKey(QStringLiteral("\\R\\S")));
    registry.DeleteValue(QStringLiteral("n"));
    EXPECT_TRUE(registry.DeleteEmptyKey(QStringLiteral("\\R\\S")));
    EXPECT_TRUE(registry.DeleteEmptyKey(QStringLiteral("\\R")));
}

TEST_F(RegistryTest, AnotherObjectSeesChangesAtItsNextAccess) {
    const QString path = QStringLiteral("\\Software\\Ostvald\\Harbelind\\Customers\\Newcomer");
    Registry other; // opened before the customer exists, as a second running copy would be
    EXPECT_FALSE(other.KeyExists(path));

    Registry first;
    ASSERT_TRUE(first.OpenKey(path, true));
    first.WriteString(QStringLiteral("Pw"), QStringLiteral("stored"));

    EXPECT_TRUE(other.KeyExists(path));
    ASSERT_TRUE(other.OpenKey(path, false));
    EXPECT_EQ(other.ReadString(QStringLiteral("Pw")), QStringLiteral("stored"));

    first.WriteInteger(QStringLiteral("Fs"), 12);
    // Read without opening the key again: a current key gives access to the present content of the
    // store, not to a copy taken at opening.
    EXPECT_EQ(other.ReadInteger(QStringLiteral("Fs")), 12);

    ASSERT_TRUE(other.DeleteKey(path));
    // Deleted by the other object while still current here. Reading a string finds nothing, but
    // writing raises an error and does not recreate the key.
    EXPECT_EQ(first.ReadString(QStringLiteral("Pw")), QString());
    EXPECT_EQ(outcomeOf([&] { return first.WriteInteger(QStringLiteral("Fs"), 1), QString(); }),
              QStringLiteral("error: Failed to set data for 'Fs'"));
    // Opening with creation makes the record again, without the values it had.
    ASSERT_TRUE(first.OpenKey(path, true));
    first.WriteInteger(QStringLiteral("Fs"), 1);
    EXPECT_FALSE(other.ValueExists(QStringLiteral("Pw")));
}

TEST_F(RegistryTest, WriteTransactionLandsItsChangesTogetherAtCommitOrNotAtAll) {
    const QString path = QStringLiteral("\\Software\\Grouped");
    // The round without commit must come first. It leaves no key behind, so the second round also
    // starts without one; the other way round, the check that the other object sees nothing yet
    // would fail.
    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "committed" : "left without commit");
        Registry other;
        {
            Registry registry;
            // Declared after the registry and so destroyed before it. Leaving the scope without
            // Commit() is what discards the changes.
            Registry::WriteTransaction write(registry);
            ASSERT_TRUE(registry.OpenKey(path, true));
            registry.WriteString(QStringLiteral("a"), QStringLiteral("one"));
            // An operation that gives up inside undoes only its own part.
            EXPECT_FALSE(registry.DeleteKey(path + QStringLiteral("\\Missing")));
            registry.WriteInteger(QStringLiteral("b"), 2);
            // Inside the transaction the object sees its own pending changes, while a second
            // object still sees the store as it was before.
            EXPECT_TRUE(registry.KeyExists(path));
            EXPECT_FALSE(other.KeyExists(path));
            if (commit)
                write.Commit();
        }
        ASSERT_EQ(other.OpenKey(path, false), commit);
        if (commit) {
            EXPECT_EQ(other.ReadString(QStringLiteral("a")), QStringLiteral("one"));
            EXPECT_EQ(other.ReadInteger(QStringLiteral("b")), 2);
        }
    }
}

// Creates the folder first, since no Registry may have made it yet. A failing ASSERT here ends
// only this function; the calling test goes on with its failure recorded.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The fixed seed gives the same bytes on every run, so a failure can be repeated.
QByteArray garbage(qsizetype size) {
    std::mt19937 random(1234);
    QByteArray bytes(size, '\0');
    for (char& b : bytes)
        b = static_cast<char>(random() & 0xFF);
    return bytes;
}

// Produces a valid SQLite file that simply has someone else's table in it, so it can be refused
// only by its content and not as a broken file.
QByteArray foreignDatabase(const QString& scratch) {
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(scratch).constData(), &db);
    sqlite3_exec(db, "CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('mine')", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return fileBytes(scratch);
}

// A real store whose pages after the first were overwritten.
QByteArray storeWithDamagedPages(const QString& storeFile) {
    {
        // The inner scope closes the store before its bytes are read. Closing the last connection
        // moves the write-ahead log into the main file; read earlier, the file could lack most of
        // the records.
        Registry registry(storeFile);
        // Enough keys to spread the store over many pages. The file must be larger than 4096
        // bytes, or nothing would remain to overwrite.
        for (int i = 0; i < 300; ++i) {
            registry.OpenKey(QStringLiteral("\\Software\\Customer number %1 with a long name").arg(i), true);
            registry.WriteString(QStringLiteral("Pw"), QString(40, u'p'));
        }
    }
    QByteArray bytes = fileBytes(storeFile);
    QFile::remove(storeFile);
    const QByteArray noise = garbage(bytes.size() - 4096);
    // Replaces as many bytes as it removes, so the file keeps its length and its valid beginning,
    // and the damage shows only once later pages are read.
    bytes.replace(4096, noise.size(), noise);
    return bytes;
}

TEST_F(RegistryTest, DamagedStoreGivesAnErrorNamingTheFileAndIsLeftAlone) {
    const QString scratch = home.path() + QStringLiteral("/scratch.db");
    // The header fixture takes 16 bytes, the 15 visible characters and the closing zero that
    // belongs to SQLite's file signature; 8176 bytes of noise bring it to 8192.
    const std::pair<const char*, QByteArray> fixtures[] = {
        {"random bytes", garbage(8192)},
        {"text", QByteArray("Customers: alice, bob\n")},
        {"database header and noise", QByteArray("SQLite format 3", 16) + garbage(8176)},
        {"damaged pages", storeWithDamagedPages(scratch)},
        {"another program's database", foreignDatabase(home.path() + QStringLiteral("/foreign.db"))},
    };
    for (const auto& [fixture, bytes] : fixtures) {
        writeFile(home.storeFile(), bytes);
        // The error may come from the constructor, from opening or from writing; the test accepts
        // each. Key number 150 is among the 300 in the damaged store, so there the lookup asks for
        // something that was once present.
        const QString outcome = outcomeOf([&] {
            Registry registry;
            registry.OpenKey(QStringLiteral("\\Software\\Customer number 150 with a long name"), true);
            registry.WriteString(QStringLiteral("Pw"), QStringLiteral("x"));
            return QStringLiteral("no error");
        });
        EXPECT_TRUE(outcome.startsWith(QStringLiteral("error: "))) << fixture << ": " << outcome.toStdString();
        EXPECT_TRUE(outcome.contains(home.storeFile())) << fixture << ": " << outcome.toStdString();
        // Compared inside the condition, so a failure prints the fixture's name instead of
        // thousands of bytes. The Registry is already destroyed here, so changes made on closing
        // would be caught too.
        EXPECT_TRUE(fileBytes(home.storeFile()) == bytes) << fixture << ": the file was changed";
        QFile::remove(home.storeFile());
        // The side files must go with the store; a leftover log would otherwise lie beside the
        // next fixture's file.
        QFile::remove(home.storeFile() + QStringLiteral("-wal"));
        QFile::remove(home.storeFile() + QStringLiteral("-shm"));
    }
}

TEST_F(RegistryTest, CopiesStartingTogetherSetUpOneFreshStore) {
    constexpr int Copies = 4;
    for (int round = 0; round < 10; ++round) {
        // The folder does not exist either, so the copies compete over creating it as well as over
        // setting up the store.
        const QString file = home.path() + QStringLiteral("/fresh%1/customers.db").arg(round);
        // Used as a starting gate, with no byte ever written: each child blocks in read until the
        // last write end is closed and then sees end of file. A child must close its own copy of
        // the write end first, or it would wait for itself forever.
        int gate[2];
        ASSERT_EQ(::pipe(gate), 0);
        std::vector<pid_t> copies;
        for (int copy = 0; copy < Copies; ++copy) {
            // No Registry is alive in this process when it forks, which matters because a SQLite
            // connection must not be carried into a child.
            const pid_t pid = ::fork();
            ASSERT_GE(pid, 0);
            // The child leaves through _exit, so it neither runs the remaining tests nor destroys
            // the fixture, which would remove the home its siblings are using.
            if (pid == 0) {
                ::close(gate[1]);
                char open;
                (void)!::read(gate[0], &open, 1);
                try {
                    Registry registry(file);
                    registry.OpenKey(QStringLiteral("\\Copy%1").arg(copy), true);
                    registry.WriteInteger(QStringLiteral("n"), copy);
                } catch (const platform::Error& e) {
                    std::fprintf(stderr, "%s\n", qPrintable(e.text()));
                    ::_exit(1);
                }
                ::_exit(0);
            }
            copies.push_back(pid);
        }
        ::close(gate[0]);
        ::close(gate[1]); // all copies start now
        for (const pid_t pid : copies) {
            int status = 0;
            ::waitpid(pid, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
        }
        // Opened only after all children have ended. Each wrote its own number under its own key,
        // so a set-up that wiped a sibling's work would show as a missing key.
        Registry registry(file);
        for (int copy = 0; copy < Copies; ++copy) {
            ASSERT_TRUE(registry.OpenKey(QStringLiteral("\\Copy%1").arg(copy), false)) << round;
            EXPECT_EQ(registry.ReadInteger(QStringLiteral("n")), copy);
        }
    }
}

QString journalMode(const QString& file) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    // Makes the connection read the file before it is asked for the mode, so the answer is about
    // this store. If the query cannot be prepared or gives no row, the result is "no answer",
    // which matches no expected mode.
    sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
    sqlite3_stmt* mode = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &mode, nullptr);
    const QString result = sqlite3_step(mode) == SQLITE_ROW
                               ? QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)))
                               : QStringLiteral("no answer");
    sqlite3_finalize(mode);
    sqlite3_close(db);
    return result;
}

TEST_F(RegistryTest, StoreHeldByAnotherCopyWhileBeingSetUpIsWaitedFor) {
    // A store with a rollback journal, as a copy of the program that has just set it up leaves it before
    // it switches to the write-ahead log, and another copy in the middle of a write.
    { Registry setup; }
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(home.storeFile()).constData(), &writer), SQLITE_OK);
    // Leaving the write-ahead log works only with no other connection open, hence the closed
    // set-up object above. BEGIN IMMEDIATE then takes the write lock at once, before the thread
    // starts.
    ASSERT_EQ(sqlite3_exec(writer, "PRAGMA journal_mode = DELETE; BEGIN IMMEDIATE", nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Releases the lock after 200 ms while the main thread is already trying to open the store.
    // The main thread leaves this connection alone until the join.
    std::thread finish([writer] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        sqlite3_exec(writer, "COMMIT", nullptr, nullptr, nullptr);
    });
    const QString outcome = outcomeOf([] {
        Registry registry;
        registry.OpenKey(QStringLiteral("\\Software"), true);
        registry.WriteInteger(QStringLiteral("n"), 1);
        return QStringLiteral("written");
    });
    // No ASSERT may stand between starting the thread and this join: an early return would destroy
    // a running std::thread and end the whole process.
    finish.join();
    sqlite3_close(writer);
    EXPECT_EQ(outcome, QStringLiteral("written"));

    { Registry later; }
    // The write-ahead mode is recorded in the file itself, so a new connection can see that the
    // switch was made up for once the lock was gone.
    EXPECT_EQ(journalMode(home.storeFile()), QStringLiteral("wal"));
}

// Self-checking content: a cut value cannot pass for a whole one.
QString recordText(int i) {
    // For record 7 the repeated part has 9 characters, so the text has 9 × 20000 + 3 = 180003. The
    // length makes the write take long enough to be interrupted, and the number tells records
    // apart.
    return QStringLiteral("record %1;").arg(i).repeated(20000) + QStringLiteral("end");
}

QString recordPath(const QString& writer, int i) {
    return QStringLiteral("\\Software\\%1\\R%2").arg(writer).arg(i);
}

// Opening, writing Pw and writing N are three separate operations with no transaction around them.
// A kill between them can therefore leave a key without values, or Pw without N.
void writeRecord(const QString& writer, int i) {
    Registry registry;
    registry.OpenKey(recordPath(writer, i), true);
    registry.WriteString(QStringLiteral("Pw"), recordText(i));
    registry.WriteInteger(QStringLiteral("N"), i);
}

// Every record is whole: a value is either missing or as written, and only the last record of a writer
// that was killed may miss values.
void expectWholeRecords(const QString& writer, bool killed) {
    Registry registry;
    ASSERT_TRUE(registry.OpenKey(QStringLiteral("\\Software\\") + writer, false)) << writer.toStdString();
    // Relies on records being numbered from 0 without gaps, so that the number of keys gives the
    // last index.
    const qsizetype count = registry.GetKeyNames().size();
    ASSERT_GT(count, 0);
    for (int i = 0; i < count; ++i) {
        ASSERT_TRUE(registry.OpenKey(recordPath(writer, i), false)) << i;
        const bool last = i == count - 1;
        // Checks a value if it is present or if it has to be. With 12 records from a killed
        // writer, R0 to R10 must hold both values, and only R11 may lack one; whatever it does
        // hold must still be complete.
        if (registry.ValueExists(QStringLiteral("Pw")) || !(killed && last)) {
            EXPECT_TRUE(registry.ReadString(QStringLiteral("Pw")) == recordText(i)) << writer.toStdString() << i;
        }
        if (registry.ValueExists(QStringLiteral("N")) || !(killed && last)) {
            EXPECT_EQ(registry.ReadInteger(QStringLiteral("N")), i) << writer.toStdString() << i;
        }
    }
}

TEST_F(RegistryTest, WriterKilledMidWayLeavesEveryRecordWhole) {
    for (int round = 0; round < 5; ++round) {
        // New names each round, so numbering starts at 0 again and records of earlier rounds are
        // not counted.
        const QString child = QStringLiteral("Killed%1").arg(round);
        const QString parent = QStringLiteral("Survivor%1").arg(round);
        int progress[2];
        ASSERT_EQ(::pipe(progress), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(progress[0]);
            try {
                // Runs until the kill. Leaving the loop in any other way, by an error or a failed
                // write to the pipe, ends in a normal exit, which the parent recognises by the
                // missing signal.
                for (int i = 0;; ++i) {
                    Registry registry;
                    registry.OpenKey(recordPath(child, i), true);
                    // Built before the mark is sent, so that little time passes between the mark
                    // and the start of the write.
                    const QString text = recordText(i);
                    // Told just before the long write, so that the kill falls inside a write.
                    if (::write(progress[1], "+", 1) != 1)
                        break;
                    registry.WriteString(QStringLiteral("Pw"), text);
                    registry.WriteInteger(QStringLiteral("N"), i);
                }
            } catch (...) {
            }
            ::_exit(1);
        }
        ::close(progress[1]);

        // This process writes too meanwhile, as a second running copy of the program would.
        ::fcntl(progress[0], F_SETFL, O_NONBLOCK);
        int started = 0;
        bool childEnded = false;
        // Keeps both processes writing at once until the child has announced at least ten records.
        // The pipe does not block here, so the parent never pauses its own writing to wait for
        // marks.
        for (int i = 0; started < 10 && !childEnded; ++i) {
            writeRecord(parent, i);
            char marks[64];
            ssize_t n;
            // Drains all waiting marks. The loop ends with -1 when none are left for now, or with
            // 0 when the write end is closed, which means the child has ended. That works because
            // the parent closed its own write end.
            while ((n = ::read(progress[0], marks, sizeof marks)) > 0)
                started += static_cast<int>(n);
            childEnded = n == 0;
        }
        ::fcntl(progress[0], F_SETFL, 0);
        char mark;
        // Blocking again, this waits for one more mark, so the kill follows closely on the start
        // of a record.
        childEnded = childEnded || ::read(progress[0], &mark, 1) != 1;
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::close(progress[0]);
        // Checked only after the child has been killed and collected and the pipe closed, so a
        // failure here leaves no process behind.
        ASSERT_FALSE(childEnded);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended before it was killed";

        expectWholeRecords(child, true);
        expectWholeRecords(parent, false);
        // Must come after the check of whole records, because R1000 breaks the gapless numbering
        // that the check relies on.
        writeRecord(child, 1000); // the killed writer's lock is gone

        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(home.storeFile()).constData(), &db, SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
        sqlite3_stmt* check = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
        // integrity_check answers with the single row "ok" for an intact file and otherwise with
        // descriptions of the damage, so the first row is enough.
        ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
        sqlite3_finalize(check);
        sqlite3_close(db);
    }
}

} // namespace
