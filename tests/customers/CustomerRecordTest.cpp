#include "customers/CustomerRecord.hpp"
#include "cipher/Cipher.hpp"
#include "platform/base/Error.hpp"
#include "platform/store/PasswordHash.hpp"
#include "platform/store/Registry.hpp"
#include "support/QtPrinting.hpp"
#include "support/TemporaryUserFolder.hpp"
#include <QMap>
#include <gtest/gtest.h>
#include <vector>

namespace {

using platform::PruneOutcome;
using platform::Registry;

const QString Customers = QStringLiteral("\\Software\\Ostvald\\Harbelind\\Customers");

// Gets the expected key name straight from the cipher, without the path functions under test. The
// text goes through UTF-32, so the cipher sees one element for each code point.
QString enciphered(const QString& text) {
    return QString::fromStdU32String(cipher::EncodeWithPhrase<char32_t>(text.toStdU32String()));
}

// Only platform::Error is caught; another exception passes through and fails the test. The
// fallback text matches none of the expected messages, so a missing error shows up as a failed
// comparison.
QString errorOf(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const platform::Error& e) {
        return e.text();
    }
    return QStringLiteral("no error");
}

// A text of `length` characters with `at` placed at phrase position `position`.
QString idWith(int length, int position, QChar at) {
    // `position` must be below `length`. For example, length 3, position 1 and 'A' give "qAq".
    QString id(length, u'q');
    id[position] = at;
    return id;
}

// Callers use the result as an index and to work out lengths, so the phrase has to contain a
// blank.
int firstBlankOfPhrase() {
    return static_cast<int>(cipher::KeyPhrase.find(' '));
}

class CustomerRecordTest : public ::testing::Test {
protected:
    // The switch belongs to no object, so TearDown has to turn it back for tests that run later in
    // the same process.
    void SetUp() override { platform::setFastHashingForTests(true); }
    void TearDown() override { platform::setFastHashingForTests(false); }

    void createCustomer(const QString& id, const QString& password) {
        Registry registry;
        ASSERT_FALSE(registry.KeyExists(CustomerRecord::keyPath(id))) << id.toStdString();
        ASSERT_TRUE(registry.OpenKey(CustomerRecord::keyPath(id), true));
        registry.WriteString(QStringLiteral("Pw"), platform::HashPassword(password));
    }

    // Constructed with the fixture, so it is in place before SetUp and before a test creates its
    // first Registry. Googletest builds a new fixture for each test.
    TemporaryConfigHome home;
};

TEST_F(CustomerRecordTest, KeyPathIsTheWholeIdEnciphered) {
    EXPECT_EQ(CustomerRecord::customersKeyPath(), Customers);
    for (const char* id : {"abc", "Jean-Luc Dupont 42", "!?#*+ é", "ab\\cd", "x\\y\\z", ""}) {
        const QString customerId = QString::fromUtf8(id);
        const QString path = CustomerRecord::keyPath(customerId);
        ASSERT_TRUE(path.startsWith(Customers + u'\\')) << id;
        const QString name = path.mid(Customers.size() + 1);
        EXPECT_EQ(name.size(), customerId.size()) << id;
        EXPECT_EQ(name, enciphered(customerId)) << id;
        for (qsizetype i = 0; i < customerId.size(); ++i) {
            if (!customerId.at(i).isLetterOrNumber() || customerId.at(i).unicode() > 127) {
                EXPECT_EQ(name.at(i), customerId.at(i)) << id << " at " << i;
            }
        }
    }
    // The phrase position runs on across a backslash; the levels are not enciphered one by one.
    EXPECT_NE(CustomerRecord::keyPath(QStringLiteral("ab\\cd")),
              Customers + u'\\' + enciphered(QStringLiteral("ab")) + u'\\' + enciphered(QStringLiteral("cd")));
}

TEST_F(CustomerRecordTest, NewCustomerIsFoundByAnotherRegistryAndOnlyItsPasswordFits) {
    Registry earlier; // as a handler of a second running copy, opened before the customer exists
    const QString password = QStringLiteral("Opal 7 seas");
    createCustomer(QStringLiteral("Alice"), password);

    EXPECT_TRUE(earlier.KeyExists(Customers));
    EXPECT_TRUE(earlier.KeyExists(CustomerRecord::keyPath(QStringLiteral("Alice"))));
    ASSERT_TRUE(earlier.OpenKey(CustomerRecord::keyPath(QStringLiteral("Alice")), false));
    const QString stored = earlier.ReadString(QStringLiteral("Pw"));
    EXPECT_FALSE(stored.contains(password));
    EXPECT_FALSE(stored.contains(enciphered(password)));
    EXPECT_EQ(earlier.GetValueNames(), QStringList{QStringLiteral("Pw")});

    // At a blank of the phrase "A" and "!" encipher alike; the hash tells them apart, as it should.
    const int blank = firstBlankOfPhrase();
    const QString capital = idWith(blank + 1, blank, u'A');
    const QString punctuation = idWith(blank + 1, blank, u'!');
    ASSERT_EQ(enciphered(capital), enciphered(punctuation));

    struct Case {
        QString typed;
        bool fits;
    };
    const Case cases[] = {
        {password, true},
        {QStringLiteral("opal 7 seas"), false},
        {QStringLiteral("OPAL 7 SEAS"), false},
        {QStringLiteral("Opal 7 seas "), false},
        {QStringLiteral("Opal"), false},
        {QString(), false},
    };
    CustomerRecord alice(QStringLiteral("Alice"));
    for (const Case& c : cases)
        EXPECT_EQ(alice.passwordFits(c.typed), c.fits) << c.typed.toStdString();

    createCustomer(QStringLiteral("Bert"), capital);
    Registry registry;
    ASSERT_TRUE(registry.OpenKey(CustomerRecord::keyPath(QStringLiteral("Bert")), false));
    CustomerRecord bert(QStringLiteral("Bert"));
    EXPECT_TRUE(bert.passwordFits(capital));
    EXPECT_FALSE(bert.passwordFits(punctuation));
}

TEST_F(CustomerRecordTest, RecordWithoutPasswordFitsNothing) {
    {
        Registry setup;
        setup.OpenKey(CustomerRecord::keyPath(QStringLiteral("Desktop only")), true);
        setup.WriteString(QStringLiteral("F"), QStringLiteral("Arial"));
        setup.OpenKey(CustomerRecord::keyPath(QStringLiteral("Empty password")), true);
        setup.WriteString(QStringLiteral("Pw"), QString());
    }
    for (const char* id : {"Desktop only", "Empty password", "Nobody"}) {
        CustomerRecord record(QString::fromUtf8(id));
        for (const char* typed : {"", "x", "Arial"})
            EXPECT_FALSE(record.passwordFits(QString::fromUtf8(typed))) << id << " / " << typed;
    }
}

TEST_F(CustomerRecordTest, StoreErrorsNameOnlyThePasswordValue) {
    const QString password = QStringLiteral("Hidden 123");
    {
        Registry setup;
        setup.OpenKey(CustomerRecord::keyPath(QStringLiteral("Integer")), true);
        setup.WriteInteger(QStringLiteral("Pw"), 7);
        setup.OpenKey(CustomerRecord::keyPath(QStringLiteral("Binary")), true);
        setup.WriteBinaryData(QStringLiteral("Pw"), password.toUtf8());
    }
    for (const char* id : {"Integer", "Binary"}) {
        ASSERT_TRUE(CustomerRecord::find(QString::fromUtf8(id)));
        CustomerRecord record(QString::fromUtf8(id));
        EXPECT_EQ(errorOf([&] { record.passwordFits(password); }), QStringLiteral("Invalid data type for 'Pw'")) << id;
    }
    // A record that cannot be made: the key below "Nobody\" has no name.
    EXPECT_EQ(errorOf([&] { CustomerRecord::create(QStringLiteral("Nobody\\"), password); }),
              QStringLiteral("Failed to set data for 'Pw'"));
}

TEST_F(CustomerRecordTest, CreationMakesAWholeRecordOnceAndNothingWhenItFails) {
    const QString alice = QStringLiteral("Alice");
    ASSERT_EQ(CustomerRecord::create(alice, QStringLiteral("first")), RecordCreation::Created);
    EXPECT_TRUE(CustomerRecord(alice).passwordFits(QStringLiteral("first")));

    // Made meanwhile by another running copy: this one writes nothing.
    EXPECT_EQ(CustomerRecord::create(alice, QStringLiteral("second")), RecordCreation::AlreadyThere);
    CustomerRecord later(alice);
    EXPECT_TRUE(later.passwordFits(QStringLiteral("first")));
    EXPECT_FALSE(later.passwordFits(QStringLiteral("second")));

    // A key that cannot be made leaves the store as it was.
    Registry registry;
    const QString nowhere = QStringLiteral("Brand new\\");
    EXPECT_EQ(errorOf([&] { CustomerRecord::create(nowhere, QStringLiteral("pw")); }),
              QStringLiteral("Failed to set data for 'Pw'"));
    EXPECT_FALSE(registry.KeyExists(CustomerRecord::keyPath(QStringLiteral("Brand new"))));
    EXPECT_TRUE(CustomerRecord(alice).passwordFits(QStringLiteral("first")));
}

TEST_F(CustomerRecordTest, IdsWithTheSameKeyNameReachOneRecord) {
    const int blank = firstBlankOfPhrase();
    // Small and capital letters at the phrase's letter positions (and blanks elsewhere).
    QString small;
    for (int i = 0; i < 12; ++i)
        small += cipher::KeyPhrase[static_cast<std::size_t>(i)] == ' ' ? QChar(u' ') : QChar(u'a' + i);
    struct Case {
        QString created;
        QString other;
        bool same;
    };
    const Case cases[] = {
        {small, small.toUpper(), true},
        {idWith(blank + 3, blank, u'A'), idWith(blank + 3, blank, u'!'), true},
        {idWith(blank + 3, blank, u'Z'), idWith(blank + 3, blank, u':'), true},
        {idWith(blank + 3, blank, u'a'), idWith(blank + 3, blank, u'A'), false},
        {idWith(blank + 3, 0, u'a'), idWith(blank + 3, 0, u'b'), false},
    };
    for (const Case& c : cases) {
        createCustomer(c.created, QStringLiteral("pw of ") + c.created);
        Registry registry;
        EXPECT_EQ(registry.KeyExists(CustomerRecord::keyPath(c.other)), c.same) << c.other.toStdString();
        if (c.same) {
            ASSERT_TRUE(registry.OpenKey(CustomerRecord::keyPath(c.other), false));
            EXPECT_TRUE(CustomerRecord(c.other).passwordFits(QStringLiteral("pw of ") + c.created));
        }
        ASSERT_TRUE(registry.DeleteKey(CustomerRecord::keyPath(c.created)));
    }
}

TEST_F(CustomerRecordTest, BackslashIdCreatesItsRecordBelowTheIntermediateKey) {
    createCustomer(QStringLiteral("abc\\def"), QStringLiteral("pw"));
    Registry registry;
    ASSERT_TRUE(registry.OpenKey(Customers, false));
    EXPECT_EQ(registry.GetKeyNames(), QStringList{enciphered(QStringLiteral("abc"))});
    // The intermediate key is where customer "abc" would have its record.
    ASSERT_TRUE(registry.OpenKey(CustomerRecord::keyPath(QStringLiteral("abc")), false));
    EXPECT_TRUE(registry.GetValueNames().isEmpty());
    EXPECT_EQ(registry.GetKeyNames(), QStringList{enciphered(QStringLiteral("abc\\def")).mid(4)});
    ASSERT_TRUE(registry.OpenKey(CustomerRecord::keyPath(QStringLiteral("abc\\def")), false));
    EXPECT_TRUE(CustomerRecord(QStringLiteral("abc\\def")).passwordFits(QStringLiteral("pw")));
}

// Every key below the customers' key, by its path from there, with its value names.
void collectKeys(Registry& registry, const QString& path, const QString& relative, QMap<QString, QString>& keys) {
    ASSERT_TRUE(registry.OpenKey(path, false));
    // The customers' key itself comes in with an empty `relative` and is left out of the map.
    if (!relative.isEmpty())
        keys[relative] = registry.GetValueNames().join(u',');
    // The names are fetched once, before the first recursion, so opening other keys further down
    // does not disturb the loop. The first level gets no leading backslash, which makes the map's
    // keys equal to enciphered IDs.
    for (const QString& name : registry.GetKeyNames()) {
        collectKeys(registry, path + u'\\' + name, relative.isEmpty() ? name : relative + u'\\' + name, keys);
        registry.OpenKey(path, false);
    }
}

TEST_F(CustomerRecordTest, DeletingARecordKeepsTheRecordsBelowIt) {
    enum class Holds { Password, Desktop, Nothing };
    struct Case {
        const char* name;
        std::vector<std::pair<QString, Holds>> customers;
        QString deleted;
        PruneOutcome outcome;
        std::vector<std::pair<QString, QString>> remaining; // ID, value names
    };
    const QString abc = QStringLiteral("abc");
    const QString def = QStringLiteral("abc\\def");
    const Case cases[] = {
        {"lone record", {{abc, Holds::Password}}, abc, PruneOutcome::KeyRemoved, {}},
        {"record above another",
         {{abc, Holds::Password}, {def, Holds::Password}},
         abc,
         PruneOutcome::KeyKept,
         {{abc, ""}, {def, "Pw"}}},
        {"record below another",
         {{abc, Holds::Password}, {def, Holds::Password}},
         def,
         PruneOutcome::KeyRemoved,
         {{abc, "Pw"}}},
        {"record below an intermediate key", {{def, Holds::Password}}, def, PruneOutcome::KeyRemoved, {}},
        {"record two levels above another",
         {{abc, Holds::Password}, {"abc\\x\\y", Holds::Password}},
         abc,
         PruneOutcome::KeyKept,
         {{abc, ""}, {"abc\\x", ""}, {"abc\\x\\y", "Pw"}}},
        {"empty keys below are no records",
         {{abc, Holds::Password}, {"abc\\ghost\\er", Holds::Nothing}},
         abc,
         PruneOutcome::KeyRemoved,
         {}},
        {"a saved desktop without password is a record",
         {{abc, Holds::Password}, {def, Holds::Desktop}},
         abc,
         PruneOutcome::KeyKept,
         {{abc, ""}, {def, "F,Fs"}}},
        {"emptied intermediate goes, one with another record stays",
         {{"abc\\def\\ghi", Holds::Password}, {"abc\\xyz", Holds::Password}},
         "abc\\def\\ghi",
         PruneOutcome::KeyRemoved,
         {{abc, ""}, {"abc\\xyz", "Pw"}}},
        {"missing record",
         {{QStringLiteral("bob"), Holds::Password}},
         abc,
         PruneOutcome::KeyMissing,
         {{QStringLiteral("bob"), "Pw"}}},
    };
    for (const Case& c : cases) {
        {
            Registry setup;
            for (const auto& [id, holds] : c.customers) {
                ASSERT_TRUE(setup.OpenKey(CustomerRecord::keyPath(id), true));
                if (holds == Holds::Password)
                    setup.WriteString(QStringLiteral("Pw"), platform::HashPassword(QStringLiteral("pw of ") + id));
                if (holds == Holds::Desktop) {
                    setup.WriteString(QStringLiteral("F"), QStringLiteral("Arial"));
                    setup.WriteInteger(QStringLiteral("Fs"), 10);
                }
            }
        }
        EXPECT_EQ(CustomerRecord(c.deleted).remove(), c.outcome) << c.name;
        Registry registry;

        QMap<QString, QString> expected;
        for (const auto& [id, values] : c.remaining)
            expected[enciphered(id)] = values;
        QMap<QString, QString> keys;
        collectKeys(registry, Customers, QString(), keys);
        EXPECT_EQ(keys, expected) << c.name;
        for (const auto& [id, values] : c.remaining) {
            if (values == QStringLiteral("Pw")) {
                EXPECT_TRUE(CustomerRecord(id).passwordFits(QStringLiteral("pw of ") + id))
                    << c.name << ": " << id.toStdString();
            }
        }
        // The customers' key stays, also when no customer is left.
        EXPECT_TRUE(registry.KeyExists(Customers)) << c.name;

        ASSERT_TRUE(registry.OpenKey(Customers, false));
        const QStringList left = registry.GetKeyNames();
        for (const QString& name : left)
            registry.DeleteKey(Customers + u'\\' + name);
    }
}

} // namespace
