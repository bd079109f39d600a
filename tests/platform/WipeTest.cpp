#include "platform/base/Wipe.hpp"
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

using platform::unsharedCopy;
using platform::wipe;
using platform::WipeAtScopeEnd;

namespace {

// The buffers stay with the wiped strings, so the tests may look at what is left in them.
template <typename Char> bool allZero(const Char* chars, std::size_t count) {
    return std::all_of(chars, chars + count, [](Char c) { return c == Char(); });
}

TEST(Wipe, OverwritesTheBytesOfAStdStringWhereTheyLie) {
    // A short key lies inside the string itself, a long one in memory of its own.
    for (const std::string& text : {std::string("k3y"), std::string(64, 'k')}) {
        SCOPED_TRACE(text.size());
        std::string secret = text;
        const char* bytes = secret.data();
        wipe(secret);
        EXPECT_TRUE(secret.empty());
        ASSERT_EQ(secret.data(), bytes) << "the string let go of its buffer";
        EXPECT_TRUE(allZero(bytes, text.size()));
    }
}

TEST(Wipe, OverwritesTheCharactersOfAQStringOfItsOwn) {
    for (const QString& text : {QStringLiteral("k3y"), QString(64, QLatin1Char('k'))}) {
        SCOPED_TRACE(text.size());
        QString secret = unsharedCopy(text);
        const QChar* chars = secret.constData();
        wipe(secret);
        EXPECT_TRUE(secret.isEmpty());
        ASSERT_EQ(secret.constData(), chars) << "the string let go of its buffer";
        EXPECT_TRUE(allZero(chars, static_cast<std::size_t>(text.size())));
    }
}

TEST(Wipe, LeavesTheCharactersThatOtherStringsShare) {
    const QString kept = unsharedCopy(QStringLiteral("s3cret pass"));
    QString secret = kept;
    wipe(secret);
    EXPECT_TRUE(secret.isEmpty());
    EXPECT_EQ(kept, QStringLiteral("s3cret pass"));
}

TEST(Wipe, OnlyEmptiesALiteral) {
    // A literal's characters lie in the program's read-only data: writing there would end the program.
    const QString literal = QStringLiteral("k3y");
    QString secret = literal;
    wipe(secret);
    EXPECT_TRUE(secret.isEmpty());
    EXPECT_EQ(literal, QString::fromLatin1("k3y"));
}

TEST(UnsharedCopy, HasTheTextInABufferOfItsOwn) {
    // A literal's characters lie in the program itself, a built string's in memory it shares with its copies.
    for (const QString& text : {QStringLiteral("s3cret pass"), QString(40, QLatin1Char('p'))}) {
        SCOPED_TRACE(text.size());
        const QString copy = unsharedCopy(text);
        EXPECT_EQ(copy, text);
        EXPECT_FALSE(copy.isSharedWith(text));
        EXPECT_TRUE(copy.isDetached());
    }
}

TEST(WipeAtScopeEnd, WipesTheSecretOnEveryWayOut) {
    struct WayOut {
        const char* name;
        std::function<void()> leave;
    };
    const WayOut waysOut[] = {
        {"returning", [] {}},
        {"throwing", [] { throw std::runtime_error("the page cannot be read"); }},
    };
    for (const WayOut& way : waysOut) {
        SCOPED_TRACE(way.name);
        std::string key(32, 'k');
        const char* bytes = key.data();
        try {
            const WipeAtScopeEnd wiped(key);
            way.leave();
        } catch (const std::runtime_error&) {
        }
        EXPECT_TRUE(key.empty());
        ASSERT_EQ(key.data(), bytes);
        EXPECT_TRUE(allZero(bytes, 32));
    }
}

} // namespace
