/*
 * Checks that a stored Argon2id string accepts the password it was made from and rejects other
 * passwords and damaged strings. The tests feed the result of HashPassword, whole or altered, to
 * VerifyPassword. Hashing cost is a global switch: the fixture lowers it around its tests, while
 * the last test sets it by itself to compare both levels.
 */
#include "platform/store/PasswordHash.hpp"
#include "support/QtPrinting.hpp"
#include <gtest/gtest.h>

namespace {

using platform::HashPassword;
using platform::VerifyPassword;

class PasswordHashTest : public ::testing::Test {
protected:
    void SetUp() override { platform::setFastHashingForTests(true); }
    // The switch outlives the fixture object; left on, later tests in the same process would hash
    // at the low cost.
    void TearDown() override { platform::setFastHashingForTests(false); }
};

TEST_F(PasswordHashTest, OnlyTheSamePasswordFits) {
    const QString password = QString::fromUtf8("Pässwörd €𝄞 1");
    const QString hash = HashPassword(password);
    struct Case {
        QString typed;
        bool fits;
    };
    const Case cases[] = {
        {password, true},
        {QString::fromUtf8("pässwörd €𝄞 1"), false},
        {QString::fromUtf8("Pässwörd €𝄞 1 "), false},
        {QString::fromUtf8("Pässwörd €𝄞"), false},
        {QString::fromUtf8("Passwort €𝄞 1"), false},
        {QString(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VerifyPassword(hash, c.typed), c.fits) << c.typed.toStdString();

    EXPECT_TRUE(VerifyPassword(HashPassword(QString()), QString()));
}

TEST_F(PasswordHashTest, EachHashHasItsOwnSaltAndHidesThePassword) {
    const QString password = QStringLiteral("Secret password");
    const QString first = HashPassword(password);
    const QString second = HashPassword(password);
    // The salt makes equal passwords give different strings, so a stored hash can be checked only
    // through VerifyPassword, not by hashing again and comparing.
    EXPECT_NE(first, second);
    EXPECT_TRUE(VerifyPassword(first, password));
    EXPECT_TRUE(VerifyPassword(second, password));
    EXPECT_TRUE(first.startsWith(QStringLiteral("$argon2id$"))) << first.toStdString();
    EXPECT_FALSE(first.contains(QStringLiteral("Secret")));
}

TEST_F(PasswordHashTest, EmptyOrMalformedStoredValuesNeverFit) {
    const QString password = QStringLiteral("abc");
    const QString hash = HashPassword(password);
    QString changedDigest = hash;
    // The last character of unpadded Base64 may hold spare bits, so the one before it is changed.
    // Swapping A for B, and anything else for A, guarantees a different digest.
    changedDigest[changedDigest.size() - 2] = changedDigest.at(changedDigest.size() - 2) == u'A' ? u'B' : u'A';
    const QString storedValues[] = {
        QString(),
        password,
        QStringLiteral("$argon2id$"),
        hash.left(hash.size() - 6),
        changedDigest,
        hash + QStringLiteral("x"),
        hash + QString(200, u'A'),
        QString(hash).replace(QStringLiteral("$argon2id$"), QStringLiteral("$argon2x$")),
        QString(hash).insert(hash.size() / 2, QChar(0)),
    };
    for (const QString& stored : storedValues) {
        EXPECT_FALSE(VerifyPassword(stored, password)) << stored.toStdString();
        // An empty password must not fit either, least of all the empty stored value.
        EXPECT_FALSE(VerifyPassword(stored, QString())) << stored.toStdString();
    }
}

TEST(PasswordHashLimitsTest, ProgramUsesTheInteractiveLimitsAndTestsTheMinimum) {
    platform::setFastHashingForTests(false);
    const QString strong = HashPassword(QStringLiteral("abc"));
    // Argon2 counts m in KiB: 65536 is 64 MiB, gone over in t=2 passes with p=1 lane.
    EXPECT_TRUE(strong.startsWith(QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$"))) << strong.toStdString();

    platform::setFastHashingForTests(true);
    const QString fast = HashPassword(QStringLiteral("abc"));
    platform::setFastHashingForTests(false);
    EXPECT_TRUE(fast.startsWith(QStringLiteral("$argon2id$v=19$m=8,t=1,p=1$"))) << fast.toStdString();
    // A hash verifies whatever the setting is when it is checked.
    EXPECT_TRUE(VerifyPassword(fast, QStringLiteral("abc")));
    EXPECT_TRUE(VerifyPassword(strong, QStringLiteral("abc")));
}

} // namespace
