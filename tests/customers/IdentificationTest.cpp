/*
 * Drives the identification dialog through its own controls and checks what an attempt leaves in
 * the session globals, the main window and the customer's record. A script is registered for the
 * modal dialog, the menu item then shows it, and the script types and clicks while the dialog is
 * up. Tests of refused or aborted attempts take a SessionView before and compare it afterwards,
 * mostly with a session already open that could be damaged. Messages are read back from the list
 * of showings that the modal script keeps. Kills go through runInterruptedProgram(), while a
 * competing copy is imitated inside this process by an SQLite trace hook.
 */
#include "ProgramFixture.hpp"
#include "cipher/Cipher.hpp"
#include "customers/CustomerRecord.hpp"
#include "customers/KeyUnit.hpp"
#include "journal/FormatUnit.hpp"
#include "journal/MainUnit.hpp"
#include "journal/Session.hpp"
#include "platform/app/Timer.hpp"
#include "platform/store/Registry.hpp"
#include "support/InterruptedProgram.hpp"
#include "support/QtPrinting.hpp"
#include <QApplication>
#include <QTest>
#include <cstring>
#include <sqlite3.h>
#include <sys/stat.h>

namespace {

// These texts are compared character for character with what the dialog shows, so a change of
// wording in the program has to be repeated here.
const QString IdMessage = "Please, be sure that there is at least three characters in your CUSTOMER ID.";
const QString PasswordMessage = "Please, be sure that there is at least one character in your PASSWORD.";
const QString RefusalMessage = "Sorry, this password does not fit the customer ID you have entered.";
const QString IdRuleMessage =
    "Please, choose another CUSTOMER ID: a new customer ID may not hold a backslash (\\), a control character "
    "such as a tab, or a slash (/) among its first three characters.";
const QString PasswordRuleMessage =
    "Please, choose another PASSWORD: a new password may hold only characters of the Windows-1252 character set "
    "(the letters, digits and signs of Western European languages); letters of other scripts and emoji would all "
    "give the same key to your pages.";

// What an identification may change, gathered to compare before and after.
struct SessionView {
    // Copies of the session globals and of what the forms display, taken by view().
    QString customer, password;
    std::string key;
    QString status, caption, text, storeDirectory;
    // menusEnabled folds four menu entries into one flag: it is true when all four are enabled, so
    // views that differ only in which entry is disabled compare equal.
    bool menusEnabled = false, writingEnabled = false;

    // Compares member by member, so a field added to the struct joins the before-and-after checks
    // once view() fills it.
    bool operator==(const SessionView&) const = default;
};

// GoogleTest uses this operator to print both sides of a failed comparison. The password, the key
// and writingEnabled are left out, so two views may print alike and still be unequal.
std::ostream& operator<<(std::ostream& out, const SessionView& v) {
    return out << "{" << v.customer.toStdString() << ", " << v.status.toStdString() << ", " << v.caption.toStdString()
               << ", text " << v.text.toStdString() << ", store " << v.storeDirectory.toStdString() << ", menus "
               << v.menusEnabled << "}";
}

// Derives the expected key from the password's code points and the magic number, so the tests need
// no literal keys. A surrogate pair counts as one code point here.
std::string keyOf(const QString& password, int magicNumber) {
    return cipher::MakeSessionKey(password.toStdU32String(), magicNumber);
}

// Makes the record directly, past the dialog and its rules for new customers. Tests get records
// this way that the dialog would refuse to create, such as one for the ID eve\x.
void createCustomer(const QString& id, const QString& password) {
    CustomerRecord::create(id, password);
}

// Goes by the key path that CustomerRecord derives from the ID, so two IDs with the same path
// count as the same record.
bool recordExists(const QString& id) {
    return platform::Registry().KeyExists(CustomerRecord::keyPath(id));
}

// Returns the value as it is stored, not the password. An equal string before and after an attempt
// shows that the attempt did not change it.
QString storedPw(const QString& id) {
    platform::Registry registry;
    registry.OpenKey(CustomerRecord::keyPath(id), false);
    return registry.ReadString("Pw");
}

// The stored value is a hash, so a password cannot be compared with it as text; the record itself
// has to do the check.
bool passwordFits(const QString& id, const QString& password) {
    return CustomerRecord(id).passwordFits(password);
}

// Another running copy of the program that acts once, as this program begins its next write transaction:
// after this program has looked a customer up, before it writes anything.
class OtherCopyAtNextWrite {
public:
    // Arms the action and registers watch() as an automatic extension, which SQLite runs for
    // connections opened from now on. A connection that is already open is not traced, so this
    // object has to exist before the program opens the one it writes through.
    explicit OtherCopyAtNextWrite(std::function<void()> act) {
        pending_ = std::move(act);
        acted_ = false;
        sqlite3_auto_extension(entryPoint());
    }
    // Cancelling affects new connections only. Those opened meanwhile keep their trace callback,
    // but with pending_ empty it does nothing.
    ~OtherCopyAtNextWrite() {
        sqlite3_cancel_auto_extension(entryPoint());
        pending_ = nullptr;
    }
    // The state behind the object is static, so the destructor of a copy would disarm the original
    // as well.
    OtherCopyAtNextWrite(const OtherCopyAtNextWrite&) = delete;
    OtherCopyAtNextWrite& operator=(const OtherCopyAtNextWrite&) = delete;

    // Tests assert this, because a run in which no write transaction began would otherwise look
    // like a passed race. It turns true after the action has returned.
    bool acted() const { return acted_; }

private:
    // SQLite declares the entry point as a function without parameters but calls it with the three
    // arguments that watch() takes, hence the cast.
    static void (*entryPoint())() { return reinterpret_cast<void (*)()>(&watch); }
    // Every connection opened meanwhile, this program's and the other copy's, is watched.
    static int watch(sqlite3* db, const char**, const sqlite3_api_routines*) {
        // The statement trace calls back as a prepared statement starts to run, so for BEGIN
        // IMMEDIATE the callback comes before the write lock is taken. The other copy can
        // therefore complete its own write inside the callback.
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &onStatement, nullptr);
        // Any other result would make the opening of the connection fail.
        return SQLITE_OK;
    }
    static int onStatement(unsigned, void*, void* statement, void*) {
        const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
        // The whole text must match, with the same case and no semicolon. If the store words its
        // transaction start differently, the action does not run and acted() stays false.
        if (pending_ && sql && std::strcmp(sql, "BEGIN IMMEDIATE") == 0) {
            // Taken out of pending_ before it runs: the action may begin a write transaction of
            // its own, which is traced too and would otherwise start the action again from within
            // itself.
            const std::function<void()> act = std::move(pending_);
            // A moved-from std::function is in an unspecified state, so it is emptied explicitly
            // for the test of pending_ above.
            pending_ = nullptr;
            act();
            acted_ = true;
        }
        return 0;
    }

    // Static because the extension entry point receives no pointer to an object. Hence only one
    // OtherCopyAtNextWrite may be alive at a time.
    static inline std::function<void()> pending_;
    static inline bool acted_ = false;
};

// Adds the means to show the key dialog, fill it and read back what appeared. identify() and
// openSessionOf() both go through showKeyForm(), and lastShowing() and shownSinceShowing() look
// for the entry that such a showing leaves in the list.
class IdentificationTest : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        // The splash would come up on its timer in the middle of a test.
        main().ShowIntroFormTimer->setEnabled(false);
    }

    // The values follow the member order of SessionView. Several neighbours are of type QString,
    // so two swapped lines would still compile.
    SessionView view() const {
        return {CurrentCustomer,
                CurrentPassword,
                SessionKey,
                main().StatusBar->SimpleText(),
                main().windowTitle(),
                main().MyText->Text(),
                FormatForm->StoreDirectory->text(),
                main().Closemysession->isEnabled() && main().View1->isEnabled() &&
                    main().Preferences1->menuAction()->isEnabled() && main().Deletemyself1->isEnabled(),
                main().MyText->isEnabled()};
    }

    // Shows the dialog through its menu item and runs `script` while it is shown.
    void showKeyForm(std::function<void(TKeyForm&)> script) {
        (*modal)->onModal<TKeyForm>(std::move(script));
        // The script must be registered before this call, since the dialog is shown and the script
        // runs inside it. Scripts may therefore capture locals of the test by reference.
        main().Openanothersession1->trigger();
    }

    // Replaces the content of the fields instead of sending keys; their length limits still apply.
    // The magic number is passed as text so that a test can enter something that is no number.
    static void type(TKeyForm& f, const QString& id, const QString& password, const QString& magic) {
        f.LabeledEdit1->setText(id);
        f.LabeledEdit2->setText(password);
        f.MagicNComboBox->setText(magic);
    }

    // Types the three fields and presses "Enter".
    void identify(const QString& id, const QString& password, const QString& magic = "0") {
        showKeyForm([=](TKeyForm& f) {
            type(f, id, password, magic);
            // If an error keeps the dialog up, the script ends here without closing it, and the
            // showing is recorded as left open.
            f.BitBtn1->click();
        });
    }

    const ScriptedModal::Shown& lastShowing() const {
        // Searched from the end, so that earlier showings in the same test are not mistaken for
        // the last one.
        for (auto s = (*modal)->shown.rbegin(); s != (*modal)->shown.rend(); ++s)
            if (s->kind == "modal" && s->text == "TKeyForm")
                return *s;
        throw std::logic_error("no window was shown");
    }
    // Says only that the dialog went away through its own buttons. The result is 1 after a
    // success, a refusal and an abort alike, so tests look at CurrentCustomer to tell them apart.
    bool dialogClosed() const { return !lastShowing().leftOpen && KeyForm->result() == 1; }

    // Messages and errors shown since the last showing of the dialog began.
    QStringList shownSinceShowing() const {
        // The list is emptied whenever another showing of the dialog turns up, so only what
        // follows the last one remains: for dialog, message A, dialog, message B the result is
        // "message: B". Entries before the first showing are skipped.
        QStringList texts;
        bool after = false;
        for (const auto& s : (*modal)->shown) {
            if (s.kind == "modal" && s.text == "TKeyForm")
                after = true, texts.clear();
            else if (after)
                texts << s.kind + ": " + s.text;
        }
        return texts;
    }

    // Searches the whole list of showings, not just the last, and then the title and the status
    // bar. It is a plain substring search, so a test password must not be a word that ordinary
    // messages contain.
    void expectNoPasswordShown(const QString& password) const {
        for (const auto& s : (*modal)->shown) {
            EXPECT_FALSE(s.text.contains(password)) << s.text.toStdString();
            EXPECT_FALSE(s.caption.contains(password)) << s.caption.toStdString();
        }
        EXPECT_FALSE(main().windowTitle().contains(password));
        EXPECT_FALSE(main().StatusBar->SimpleText().contains(password));
    }

    void openSessionOf(const QString& id, const QString& password) {
        identify(id, password);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(CurrentCustomer, id);
        // An identification that succeeds empties the text, so this draft shows whether the old
        // session was left alone.
        main().MyText->ReplaceText("draft of the open session");
    }
};

// Runs with a session open and one known customer in the store, so that a rejected attempt has
// something it could wrongly change.
TEST_F(IdentificationTest, BadInputShowsItsMessagesAndClosesWithNothingTouched) {
    createCustomer("known", "secret");
    openSessionOf("carol", "c-pass");
    struct Case {
        QString id, password;
        QStringList messages;
    };
    // The emoji ID has a size() of 3 but only two code points, so counting QString units would let
    // it pass. In the mixed password é and € belong to Windows-1252 and one Chinese character does
    // not, which is enough for a refusal. Where both fields are bad, the ID message comes first.
    const Case cases[] = {
        {"ab", "pw-two", {"message: " + IdMessage}},
        {"abc", "", {"message: " + PasswordMessage}},
        {"", "", {"message: " + IdMessage, "message: " + PasswordMessage}},
        {"known", "", {"message: " + PasswordMessage}},
        // Two characters, one of them outside the basic plane.
        {QString::fromUcs4(U"a\U0001F600"), "pw-emoji", {"message: " + IdMessage}},
        // A new ID whose record would lie below another customer's, or whose pages would land in another
        // folder, and a new password whose characters the page key cannot tell apart.
        {"eve\\x", "e-pass", {"message: " + IdRuleMessage}},
        {"eve\\", "e-pass", {"message: " + IdRuleMessage}},
        {"\\eve", "e-pass", {"message: " + IdRuleMessage}},
        {"ab\tcd", "e-pass", {"message: " + IdRuleMessage}},
        {"abcd\n", "e-pass", {"message: " + IdRuleMessage}},
        {QString("abc") + QChar(0x85), "e-pass", {"message: " + IdRuleMessage}},
        {"a/bcd", "e-pass", {"message: " + IdRuleMessage}},
        {"ab/", "e-pass", {"message: " + IdRuleMessage}},
        {"newcomer", QString::fromUtf8("пароль"), {"message: " + PasswordRuleMessage}},
        {"newcomer", QString::fromUtf8("секрет"), {"message: " + PasswordRuleMessage}},
        {"newcomer",
         QString::fromUcs4(U"\U0001F600\U0001F601\U0001F602\U0001F603\U0001F604\U0001F605"),
         {"message: " + PasswordRuleMessage}},
        {"newcomer", QString::fromUtf8("caf\u00e9 \u20ac \u4e2d"), {"message: " + PasswordRuleMessage}},
        {"eve\\y", QString::fromUtf8("пароль"), {"message: " + IdRuleMessage, "message: " + PasswordRuleMessage}},
    };
    // Compares the names of all customer keys, which also catches a record created under another
    // name than the typed ID.
    auto customerKeys = [] {
        platform::Registry registry;
        registry.OpenKey(CustomerRecord::customersKeyPath(), false);
        return registry.GetKeyNames();
    };
    const QStringList keysBefore = customerKeys();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id.toStdString() + " / " + c.password.toStdString());
        const SessionView before = view();
        identify(c.id, c.password);
        EXPECT_EQ(shownSinceShowing(), c.messages);
        EXPECT_TRUE(dialogClosed());
        EXPECT_EQ(view(), before);
        EXPECT_EQ(customerKeys(), keysBefore);
        // The record of "known" was made at the start, so its existence proves nothing.
        if (c.id != "known") {
            EXPECT_FALSE(recordExists(c.id));
        }
        // Every string contains the empty one, so the search would fail for an empty password.
        if (!c.password.isEmpty()) {
            expectNoPasswordShown(c.password);
        }
    }
}

// The rules for new customers refuse no more than they name, and records made before them keep working,
// whatever their ID and password hold.
TEST_F(IdentificationTest, RulesForNewCustomersLeaveOtherIdsAndKnownCustomersAlone) {
    struct Case {
        QString id, password;
        bool known;
    };
    // In abc/def the slash is the fourth character, just past the three that the ID rule covers,
    // and the accented password stays within Windows-1252. The last three cases break a rule for
    // new customers and pass because their records exist beforehand.
    const Case cases[] = {
        {"abc/def", "p-slash", false},
        {QString::fromUtf8("Zoë"), QString::fromUtf8("déjà vu € ½ œ Ÿ ‰"), false},
        {"eve\\x", "e-pass", true},
        {"a/bcd", "s-pass", true},
        {"olga", QString::fromUtf8("пароль"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        if (c.known)
            createCustomer(c.id, c.password);
        identify(c.id, c.password);
        EXPECT_TRUE(shownSinceShowing().isEmpty()) << shownSinceShowing().join("; ").toStdString();
        EXPECT_EQ(CurrentCustomer, c.id);
        // Holds for both kinds: a new record was made with this password, and an existing one
        // still accepts it.
        EXPECT_TRUE(passwordFits(c.id, c.password));
    }
}

// The typed password differs from the right one only in the case of its first letter, so this also
// fixes that the check is case-sensitive.
TEST_F(IdentificationTest, WrongPasswordIsRefusedAndTheOpenSessionGoesOn) {
    createCustomer("alice", "secret");
    const QString pwBefore = storedPw("alice");
    openSessionOf("carol", "c-pass");
    const SessionView before = view();
    identify("alice", "Secret");
    EXPECT_EQ(shownSinceShowing(), QStringList{"message: " + RefusalMessage});
    EXPECT_TRUE(dialogClosed());
    EXPECT_EQ(view(), before);
    EXPECT_EQ(CurrentCustomer, "carol");
    EXPECT_EQ(main().MyText->Text(), "draft of the open session");
    EXPECT_EQ(storedPw("alice"), pwBefore);
    expectNoPasswordShown("Secret");
    // QString::contains() is case-sensitive by default, so the typed and the right spelling have
    // to be searched for separately.
    expectNoPasswordShown("secret");
}

// The record is dealt with before the magic number is read. A new customer is therefore already in
// the store when the number turns out to be bad, although no session opens.
TEST_F(IdentificationTest, MagicNumberThatIsNoNumberLeavesTheDialogOpenAndTheSessionAsItWas) {
    createCustomer("known", "secret");
    openSessionOf("carol", "c-pass");
    struct Case {
        QString id, password, magic;
    };
    // A trailing blank as in "7 " is an error, while a leading one as in " 7" is accepted in the
    // test of lengths and magic numbers below.
    const Case cases[] = {
        {"newcomer", "n-pass", "abc"}, {"known", "secret", ""}, {"known", "secret", "7 "}, {"known", "secret", "1a"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id.toStdString() + " / '" + c.magic.toStdString() + "'");
        const SessionView before = view();
        // Asked before the attempt, because pressing "Enter" creates the record of a new customer.
        const bool known = recordExists(c.id);
        const QString pwBefore = storedPw(c.id);
        showKeyForm([&](TKeyForm& f) {
            type(f, c.id, c.password, c.magic);
            f.BitBtn1->click();
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(f.LabeledEdit1->text(), c.id);
            EXPECT_EQ(f.MagicNComboBox->text(), c.magic);
            // The error has left the dialog up, so the script has to abort to close it.
            f.BitBtn2->click();
        });
        EXPECT_EQ(shownSinceShowing(), QStringList{"error: '" + c.magic + "' is not a valid integer value"});
        EXPECT_EQ(view(), before);
        // A new customer's record stays created; a known one's is only read.
        EXPECT_TRUE(passwordFits(c.id, c.password));
        if (known) {
            EXPECT_EQ(storedPw(c.id), pwBefore);
        }
        expectNoPasswordShown(c.password);
    }
}

// The first press creates the record and stops at "abc"; the second then meets a known customer
// whose password fits. The key must come from the corrected 12.
TEST_F(IdentificationTest, CorrectedMagicNumberOpensTheSessionOfTheCustomerJustCreated) {
    showKeyForm([](TKeyForm& f) {
        type(f, "newcomer", "n-pass", "abc");
        f.BitBtn1->click();
        ASSERT_TRUE(f.isVisible());
        f.MagicNComboBox->setText("12");
        f.BitBtn1->click();
    });
    EXPECT_TRUE(dialogClosed());
    EXPECT_EQ(CurrentCustomer, "newcomer");
    EXPECT_EQ(SessionKey, keyOf("n-pass", 12));
    EXPECT_EQ((*modal)->errors(), QStringList{"'abc' is not a valid integer value"});
}

TEST_F(IdentificationTest, RegistryErrorLeavesTheDialogOpenAndTheSessionAsItWas) {
    {
        // The block ends this registry object before the dialog gets to the same record.
        platform::Registry registry;
        // With true the missing key is created, whereas the other tests pass false to open one
        // that is there.
        registry.OpenKey(CustomerRecord::keyPath("oddone"), true);
        // The password value is expected to be a string, so an integer in its place makes the read
        // fail with a type error.
        registry.WriteInteger("Pw", 5);
    }
    const SessionView before = view();
    showKeyForm([](TKeyForm& f) {
        type(f, "oddone", "o-pass", "0");
        f.BitBtn1->click();
        EXPECT_TRUE(f.isVisible());
        f.BitBtn2->click();
    });
    EXPECT_EQ(shownSinceShowing(), QStringList{"error: Invalid data type for 'Pw'"});
    EXPECT_EQ(view(), before);
}

TEST_F(IdentificationTest, SuccessOpensTheSessionAndPreparesTheMainWindow) {
    showMainWindow();
    // The calendar follows "Show Calendar" at the end, whatever state it was left in.
    for (const bool showCalendar : {true, false}) {
        SCOPED_TRACE(showCalendar ? "calendar shown" : "calendar hidden");
        FormatForm->ShowCalendarCheckBox->setChecked(showCalendar);
        // Set to the opposite of the check box, so the expected state at the end can only come
        // from the identification.
        main().MonthCalendar->setVisible(!showCalendar);
        // This and the two texts below are leftovers that the new session has to replace.
        FormatForm->StoreDirectory->setText("/elsewhere");
        main().MyText->ReplaceText("left over");
        main().BeforeSave->ReplaceText("page buffer");
        // A fresh ID for each round, so that both rounds create a record instead of opening the
        // first one again.
        const QString id = showCalendar ? "dave" : "erin";
        identify(id, "d-pass", "7");

        EXPECT_TRUE(dialogClosed());
        EXPECT_TRUE(shownSinceShowing().isEmpty()) << shownSinceShowing().join("; ").toStdString();
        EXPECT_EQ(CurrentCustomer, id);
        EXPECT_EQ(CurrentPassword, "d-pass");
        EXPECT_EQ(SessionKey, keyOf("d-pass", 7));
        EXPECT_EQ(main().StatusBar->SimpleText(), "  Welcome to you, " + id);
        EXPECT_EQ(main().windowTitle(), " Harbelind :    [ " + id + " ]");
        EXPECT_TRUE(view().menusEnabled);
        EXPECT_TRUE(main().MyText->isEnabled());
        EXPECT_TRUE(main().MyText->Text().isEmpty());
        EXPECT_TRUE(main().BeforeSave->Text().isEmpty());
        EXPECT_EQ(FormatForm->StoreDirectory->text(), defaultStoreDirectory());
        EXPECT_EQ(main().MonthCalendar->isHidden(), !showCalendar);
        // For a window this names the child that has the focus or would get it on activation, so
        // the check does not depend on the window being active.
        EXPECT_EQ(main().focusWidget(), main().MyText);
        // The new record holds a hash that fits, never the password itself.
        EXPECT_TRUE(storedPw(id).startsWith("$argon2id$")) << storedPw(id).toStdString();
        EXPECT_FALSE(storedPw(id).contains("d-pass"));
        EXPECT_TRUE(passwordFits(id, "d-pass"));
        expectNoPasswordShown("d-pass");
    }
}

// The magic number belongs to the session and not to the record: the same password opens with 3
// and then with 4, each giving its own key, while the stored value stays the same.
TEST_F(IdentificationTest, KnownCustomerWithTheRightPasswordReplacesTheOpenSession) {
    createCustomer("alice", "secret");
    const QString pwBefore = storedPw("alice");
    openSessionOf("carol", "c-pass");
    identify("alice", "secret", "3");
    EXPECT_TRUE(dialogClosed());
    EXPECT_EQ(CurrentCustomer, "alice");
    EXPECT_EQ(CurrentPassword, "secret");
    EXPECT_EQ(SessionKey, keyOf("secret", 3));
    EXPECT_EQ(main().windowTitle(), " Harbelind :    [ alice ]");
    EXPECT_TRUE(main().MyText->Text().isEmpty());
    EXPECT_EQ(storedPw("alice"), pwBefore);

    // The same customer again starts afresh too.
    main().MyText->ReplaceText("alice's draft");
    identify("alice", "secret", "4");
    EXPECT_EQ(SessionKey, keyOf("secret", 4));
    EXPECT_TRUE(main().MyText->Text().isEmpty());
}

TEST_F(IdentificationTest, IdsDifferingInCaseAtLettersOfTheKeyPhraseNameOneRecord) {
    const QString id = "journalkeeper";
    QString variant = id;
    // The ID is laid over the repeated key phrase, so position i falls on KeyPhrase[i % size].
    // Letters that fall on a blank keep their case; the others become upper case.
    for (qsizetype i = 0; i < variant.size(); ++i)
        if (cipher::KeyPhrase[static_cast<std::size_t>(i) % cipher::KeyPhrase.size()] != ' ')
            variant[i] = variant[i].toUpper();
    // If no letter had changed, the rest of the test would compare an ID with itself.
    ASSERT_NE(variant, id);

    identify(id, "k-pass");
    ASSERT_EQ(CurrentCustomer, id);
    // A wrong password tells a found record from a new one: had the variant been taken for an
    // unknown ID, a customer would have been created instead of the refusal.
    identify(variant, "wrong");
    EXPECT_EQ(shownSinceShowing(), QStringList{"message: " + RefusalMessage});
    EXPECT_EQ(CurrentCustomer, id);
    identify(variant, "k-pass");
    // The session takes the spelling just typed, not the one the record was created with.
    EXPECT_EQ(CurrentCustomer, variant);
    EXPECT_EQ(main().windowTitle(), " Harbelind :    [ " + variant + " ]");

    platform::Registry registry;
    registry.OpenKey(CustomerRecord::customersKeyPath(), false);
    EXPECT_EQ(registry.GetKeyNames().size(), 1);
}

TEST_F(IdentificationTest, LengthsAndMagicNumbersGiveTheirSessionKeys) {
    struct Case {
        QString id, password, magic;
        int magicNumber;
    };
    // Covers the shortest and longest ID, a password of one character, and the accepted ways to
    // write a number: $20 is hexadecimal, 2 * 16 = 32, and x1F is 16 + 15 = 31.
    const Case cases[] = {
        {"abc", "p-three", "0", 0},        {QString(50, 'L'), "p-fifty", "0", 0}, {"onebyte", "k", "999", 999},
        {"blank", "p-blank", " 7", 7},     {"minus", "p-minus", "-5", -5},        {"plus", "p-plus", "+5", 5},
        {"dollar", "p-dollar", "$20", 32}, {"hexx", "p-hexx", "x1F", 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id.toStdString() + " / '" + c.magic.toStdString() + "'");
        // Checks first that the magic number changes the key at all; otherwise a program that
        // ignored it would pass. For 0 there is nothing to tell apart.
        ASSERT_TRUE(c.magicNumber == 0 || keyOf(c.password, c.magicNumber) != keyOf(c.password, 0));
        identify(c.id, c.password, c.magic);
        EXPECT_TRUE(dialogClosed());
        EXPECT_EQ(CurrentCustomer, c.id);
        EXPECT_EQ(SessionKey, keyOf(c.password, c.magicNumber));
        // For these passwords the key has one byte per character, so "p-three" gives 7.
        EXPECT_EQ(SessionKey.size(), static_cast<std::size_t>(c.password.size()));
    }
    // The edits take no more than 50 characters.
    showKeyForm([](TKeyForm& f) {
        // The magic number field holds three characters, so 1234 is cut to 123 and 999 is the
        // largest decimal number it can take.
        type(f, QString(51, 'x'), QString(51, 'y'), "1234");
        EXPECT_EQ(f.LabeledEdit1->text(), QString(50, 'x'));
        EXPECT_EQ(f.LabeledEdit2->text(), QString(50, 'y'));
        EXPECT_EQ(f.MagicNComboBox->text(), "123");
        f.BitBtn2->click();
    });
}

TEST_F(IdentificationTest, EveryShowingStartsEmptyAndMasked) {
    createCustomer("known", "secret");
    using Outcome = std::function<void(TKeyForm&)>;
    // Each pair is one way for a showing to end. The one without a number ends its script with the
    // dialog still up, so the following showing must start fresh after that too.
    const std::pair<const char*, Outcome> outcomes[] = {
        {"bad input",
         [](TKeyForm& f) {
             type(f, "ab", "", "0");
             f.BitBtn1->click();
         }},
        {"refused",
         [](TKeyForm& f) {
             type(f, "known", "wrong", "0");
             f.BitBtn1->click();
         }},
        {"no number, left open",
         [](TKeyForm& f) {
             type(f, "known", "secret", "z");
             f.BitBtn1->click();
         }},
        {"success",
         [](TKeyForm& f) {
             type(f, "known", "secret", "5");
             f.BitBtn1->click();
         }},
        {"abort",
         [](TKeyForm& f) {
             type(f, "known", "secret", "5");
             f.BitBtn2->click();
         }},
    };
    for (const auto& [what, outcome] : outcomes) {
        SCOPED_TRACE(what);
        showKeyForm([&](TKeyForm& f) {
            // Unmasks the password first, so that the mask found in the next showing was really
            // put back.
            f.HidePassword->click();
            outcome(f);
        });
        showKeyForm([](TKeyForm& f) {
            EXPECT_TRUE(f.LabeledEdit1->text().isEmpty());
            EXPECT_TRUE(f.LabeledEdit2->text().isEmpty());
            EXPECT_EQ(f.MagicNComboBox->text(), "0");
            EXPECT_TRUE(f.HidePassword->isChecked());
            EXPECT_EQ(f.LabeledEdit2->echoMode(), QLineEdit::Password);
            EXPECT_EQ(f.focusWidget(), f.LabeledEdit1);
            f.BitBtn2->click();
        });
    }
}

TEST_F(IdentificationTest, HidePasswordClearAndAbortLeaveTheSessionAlone) {
    openSessionOf("carol", "c-pass");
    const SessionView before = view();
    showKeyForm([](TKeyForm& f) {
        type(f, "someone", "s-pass", "42");
        // displayText() is what the field shows, one star for each of the six characters, while
        // text() would return the password in either mode.
        EXPECT_EQ(f.LabeledEdit2->displayText(), "******");
        EXPECT_EQ(f.LabeledEdit2->font(), f.LabeledEdit1->font());
        f.HidePassword->click();
        EXPECT_EQ(f.LabeledEdit2->echoMode(), QLineEdit::Normal);
        EXPECT_EQ(f.LabeledEdit2->displayText(), "s-pass");
        f.HidePassword->click();
        EXPECT_EQ(f.LabeledEdit2->echoMode(), QLineEdit::Password);
        // Leaves the password readable, so that the check after "clear" shows that clearing does
        // not touch the box. Only a new showing masks the field again.
        f.HidePassword->click();

        f.BitBtn3->click();
        EXPECT_TRUE(f.isVisible());
        EXPECT_TRUE(f.LabeledEdit1->text().isEmpty());
        EXPECT_TRUE(f.LabeledEdit2->text().isEmpty());
        EXPECT_EQ(f.MagicNComboBox->text(), "0");
        EXPECT_FALSE(f.HidePassword->isChecked());

        // Filled in again, so that the abort has input to throw away.
        type(f, "someone", "s-pass", "42");
        f.BitBtn2->click();
    });
    EXPECT_TRUE(dialogClosed());
    EXPECT_TRUE(shownSinceShowing().isEmpty());
    EXPECT_EQ(view(), before);
    EXPECT_FALSE(recordExists("someone"));
}

TEST_F(IdentificationTest, EnterEscapeAndTheWindowManagerCloseDoNothing) {
    showMainWindow();
    showKeyForm([](TKeyForm& f) {
        type(f, "someone", "s-pass", "1");
        f.activateWindow();
        f.LabeledEdit1->setFocus();
        // Lets the activation and the change of focus take effect before keys are sent.
        QApplication::processEvents();
        // The list needs an explicit element type because the widgets are of different classes. It
        // includes BitBtn1, the button a mouse click would use to identify, which must not react
        // to these keys either.
        for (QWidget* target : std::initializer_list<QWidget*>{f.LabeledEdit1, f.LabeledEdit2, f.BitBtn1, &f}) {
            QTest::keyClick(target, Qt::Key_Return);
            QTest::keyClick(target, Qt::Key_Enter, Qt::KeypadModifier);
            QTest::keyClick(target, Qt::Key_Escape);
        }
        // close() sends the same close event as the window manager's button; the dialog has to
        // ignore it and keep its input.
        f.close();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.LabeledEdit1->text(), "someone");
        f.BitBtn2->click();
    });
    EXPECT_TRUE(dialogClosed());
    EXPECT_TRUE(CurrentCustomer.isEmpty());
    EXPECT_FALSE(recordExists("someone"));
}

// KeyForm outlives the showing, so a password left in its edit would still be readable there
// afterwards.
TEST_F(IdentificationTest, PasswordEditIsEmptiedWhenTheDialogCloses) {
    identify("dave", "d-pass");
    ASSERT_EQ(CurrentCustomer, "dave");
    EXPECT_TRUE(KeyForm->LabeledEdit2->text().isEmpty());
}

// Unchecking "Hide password" and undoing must not bring back a password that was emptied.
TEST_F(IdentificationTest, EmptiedPasswordCannotBeUndoneBack) {
    createCustomer("known", "secret");
    using Way = std::function<void(TKeyForm&)>;
    // "refused" swaps in a known ID that d-pass does not fit. "clear" is checked inside the same
    // showing, because that button does not close the dialog.
    const std::pair<const char*, Way> ways[] = {
        {"enter", [](TKeyForm& f) { f.BitBtn1->click(); }},
        {"refused",
         [](TKeyForm& f) {
             f.LabeledEdit1->setText("known");
             f.BitBtn1->click();
         }},
        {"abort", [](TKeyForm& f) { f.BitBtn2->click(); }},
        {"clear",
         [](TKeyForm& f) {
             f.BitBtn3->click();
             f.HidePassword->click();
             f.LabeledEdit2->undo();
             EXPECT_EQ(f.LabeledEdit2->text(), "");
             f.BitBtn2->click();
         }},
    };
    for (const auto& [what, way] : ways) {
        SCOPED_TRACE(what);
        showKeyForm([&](TKeyForm& f) {
            type(f, "dave", "d-pass", "0");
            way(f);
        });
        showKeyForm([](TKeyForm& f) {
            // QLineEdit offers no undo while the text is masked, so the mask has to go first or
            // the undo would prove nothing.
            f.HidePassword->click();
            f.LabeledEdit2->undo();
            EXPECT_EQ(f.LabeledEdit2->text(), "");
            f.BitBtn2->click();
        });
    }
}

// Killed at any moment of a new customer's identification (inside the hash, as a change of the store
// starts, right after a transaction has landed), the program leaves no record or a whole one: the customer
// comes back with the same password.
TEST_F(IdentificationTest, KilledAtAnyMomentOfACreationLeavesNoRecordOrAWholeOne) {
    platform::Registry store; // made now, so that only the identification's own changes are counted
    int round = 0;
    // False when the identification ran to its end before that moment.
    auto killedAt = [&](const QString& moment) {
        SCOPED_TRACE(moment.toStdString());
        // A new ID per run, since a record left by an earlier kill would turn the creation into
        // the opening of a known customer.
        const QString id = QStringLiteral("victim%1").arg(++round);
        const ProgramEnding ending = runInterruptedProgram({moment, "identify", id, "v-pass"});
        // The run ended before the moment came, which is how the loop below learns that it has
        // tried them all.
        if (!ending.killed) {
            EXPECT_EQ(ending.exitCode, 0);
            return false;
        }
        EXPECT_TRUE(!recordExists(id) || passwordFits(id, "v-pass"));
        // Works for both outcomes: without a record this creates the customer, with a whole one it
        // opens the session.
        identify(id, "v-pass");
        EXPECT_EQ(CurrentCustomer, id);
        EXPECT_TRUE(passwordFits(id, "v-pass"));
        return true;
    };
    EXPECT_TRUE(killedAt("hash"));
    for (const QString kind : {"statement", "commit"}) {
        // Tries moment 1, 2, 3 and so on until a run survives. If the first run survives, moment
        // stays 1 and the lower check fails; if ten runs are killed it reaches 11 and the upper
        // check fails.
        int moment = 1;
        while (moment <= 10 && killedAt(kind + ":" + QString::number(moment)))
            ++moment;
        EXPECT_GT(moment, 1) << kind.toStdString();
        EXPECT_LE(moment, 10) << kind.toStdString();
    }
}

// Two copies of the program that create the same new customer at once: the record is made once, and the
// later copy meets a known customer whose password it must fit.
TEST_F(IdentificationTest, TwoCopiesCreatingOneIdAtOnceMakeOneCustomerWhosePasswordCounts) {
    struct Case {
        const char* name;
        QString id, mine, theirs;
        bool opens;
    };
    const Case cases[] = {
        {"same password", "twin", "t-pass", "t-pass", true},
        {"another password", "rival", "mine", "theirs", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lives for one round only. The action runs inside the program's own BEGIN IMMEDIATE, when
        // the lookup has already found no such customer.
        const OtherCopyAtNextWrite other([&] { createCustomer(c.id, c.theirs); });
        identify(c.id, c.mine);
        ASSERT_TRUE(other.acted());
        // In the second round the session of the first is still open, so the comparison is with
        // this round's ID and not with an empty one.
        EXPECT_EQ(CurrentCustomer == c.id, c.opens);
        EXPECT_EQ(shownSinceShowing(), c.opens ? QStringList() : QStringList{"message: " + RefusalMessage});
        EXPECT_TRUE(passwordFits(c.id, c.theirs));
        EXPECT_EQ(passwordFits(c.id, c.mine), c.opens);
    }
}

// Pages of a customer who never chose a folder go to the user's data folder of the program, never to the
// program's folder, which may be a build folder or one the user cannot write.
TEST_F(IdentificationTest, StoreDirectoryStartsInTheUsersDataFolderMadeWholeAndPrivate) {
    // No mask at all, and one that takes rights from the owner too.
    for (const mode_t mask : {mode_t{0}, mode_t{0277}}) {
        // A folder requested with mode 0777 would come out as 0777 under the first mask and 0500
        // under the second. The expected 0700 has to be reached under both.
        SCOPED_TRACE(mask);
        // A new data home for each round, so that the folders are made again under the mask being
        // tested.
        const TemporaryDataHome dataHome;
        // The mask applies to the whole process, so it is put back right after the attempt and
        // before an ASSERT can leave the test.
        const mode_t saved = ::umask(mask);
        identify("dave", "d-pass");
        ::umask(saved);
        ASSERT_EQ(CurrentCustomer, "dave");
        EXPECT_EQ(FormatForm->StoreDirectory->text(), dataHome.storeDirectory());
        for (const QString& folder : {dataHome.path() + "/Ostvald", dataHome.storeDirectory()}) {
            struct stat info {};
            ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &info), 0) << folder.toStdString();
            EXPECT_TRUE(S_ISDIR(info.st_mode));
            // 07777 also covers the set-user-ID, set-group-ID and sticky bits, which must be
            // clear.
            EXPECT_EQ(info.st_mode & 07777, 0700u) << folder.toStdString();
        }
    }
}

TEST_F(IdentificationTest, StoreFileIsReadableByItsOwnerOnly) {
    identify("dave", "d-pass");
    // Makes sure something was written before the mode of the file is examined.
    ASSERT_TRUE(recordExists("dave"));
    struct stat info {};
    ASSERT_EQ(::stat(platform::Registry().storeFile().toLocal8Bit().constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

} // namespace
