#include "SessionFixture.hpp"
#include "customers/CustomerRecord.hpp"
#include "customers/KeyUnit.hpp"
#include "customers/PassswordConfirmUnit.hpp"
#include "journal/FileSelectionUnit.hpp"
#include "journal/FormatUnit.hpp"
#include "journal/MainUnit.hpp"
#include "journal/Session.hpp"
#include "platform/sound/MediaPlayer.hpp"
#include "platform/store/Registry.hpp"
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <sqlite3.h>

// QString is in the global namespace, where googletest's lookup for `PrintTo` finds this. `static`
// keeps it apart from a function of the same signature in another test file.
static void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Having static storage, these constants can be used inside the capture-less window handlers
// below.
const QString Customer = QStringLiteral("Marguerite");
const QString Password = QStringLiteral("s3cret pass");
// Compared with the shown texts for equality, so spacing and punctuation must match the program's
// wording exactly, including the blanks before some marks.
const QString CloseQuestion = QStringLiteral("Are you sure you want to close your session ?");
const QString DeleteWarning = QStringLiteral(
    "Warning :  You are about to remove your profile . Which means that you will be unable to create other files "
    "until you reenter your ID and your password again.");
const QString NotFit = QStringLiteral("The deleting of this Customer ID cannot proceed because the key you have just "
                                      "entered does not fit with the concerned Customer ID.");
const QString NoSessionCaption = QStringLiteral(" Harbelind :    [ No session is active ]");

QString deletedMessage(const QString& id) {
    return QStringLiteral("The Customer's profile : ") + id + QStringLiteral(" was deleted as you have requested.");
}

QString notFoundMessage(const QString& id) {
    return QStringLiteral("The deleting of this Customer ID cannot proceed because the profile: ") + id +
           QStringLiteral(" you intend to delete has not been found.");
}

class SessionEndTest : public SessionFixture {
protected:
    // The base set-up has to run first, since identifying needs the program it provides. If the
    // session does not open, the fatal assertion keeps the test body from running. Clearing the
    // log afterwards makes index 0 the first window that the test itself causes.
    void SetUp() override {
        SessionFixture::SetUp();
        identify(Customer, Password);
        ASSERT_EQ(CurrentCustomer, Customer);
        (*modal)->shown.clear();
    }

    bool sessionMenusEnabled() const {
        return main().Closemysession->isEnabled() && main().View1->isEnabled() &&
               main().Preferences1->menuAction()->isEnabled() && main().Deletemyself1->isEnabled();
    }

    // Not the negation of `sessionMenusEnabled`: that would already be true with a single item
    // disabled, while this requires the four to be disabled together.
    bool sessionMenusDisabled() const {
        return !main().Closemysession->isEnabled() && !main().View1->isEnabled() &&
               !main().Preferences1->menuAction()->isEnabled() && !main().Deletemyself1->isEnabled();
    }

    // "Proceed" in the confirmation window with this password typed.
    void deleteWithPassword(const QString& typed) {
        (*modal)->boxAnswers.push_back(platform::IDOK);
        (*modal)->onModal<TPasswordConfirmationForm>([typed](TPasswordConfirmationForm& form) {
            // The handler runs later, inside the modal window, so `typed` is captured by value.
            form.Edit1->setText(typed);
            form.BitBtn2->click();
        });
        // The whole exchange takes place within this call: the warning takes the queued OK, then
        // the handler types and presses the button. Callers can check the outcome right after it.
        main().Deletemyself1->trigger();
    }

    // As with deleting, the OK must be waiting before the action asks its question.
    void closeSession() {
        (*modal)->boxAnswers.push_back(platform::IDOK);
        main().Closemysession->trigger();
    }
};

TEST_F(SessionEndTest, ClosingAsksFirstAndAnythingButOkChangesNothing) {
    main().MyText->ReplaceText(QStringLiteral("unsaved words"));
    for (int answer : {platform::IDCANCEL, platform::IDNO}) {
        (*modal)->boxAnswers.push_back(answer);
        main().Closemysession->trigger();
    }
    ASSERT_EQ((*modal)->shown.size(), 2u);
    EXPECT_EQ((*modal)->shown[0].kind, "box");
    EXPECT_EQ((*modal)->shown[0].text, CloseQuestion);
    EXPECT_EQ((*modal)->shown[0].caption, "Close your session ?");
    EXPECT_EQ((*modal)->shown[0].flags, unsigned{platform::MB_OKCANCEL});
    EXPECT_EQ(CurrentCustomer, Customer);
    EXPECT_EQ(CurrentPassword, Password);
    EXPECT_FALSE(SessionKey.empty());
    EXPECT_TRUE(sessionMenusEnabled());
    EXPECT_TRUE(main().MyText->isEnabled());
    EXPECT_EQ(main().MyText->Text(), "unsaved words");
}

// The session state keeps its buffers when it is emptied, so the test may look at what is left in them.
TEST_F(SessionEndTest, EndingOverwritesThePasswordAndTheKeyWhereTheyLay) {
    for (const bool deleting : {false, true}) {
        SCOPED_TRACE(deleting ? "deleting" : "closing");
        if (CurrentCustomer.isEmpty())
            identify(Customer, Password);
        const QChar* password = CurrentPassword.constData();
        const auto passwordLength = static_cast<std::size_t>(CurrentPassword.size());
        const char* key = SessionKey.data();
        const std::size_t keyLength = SessionKey.size();
        ASSERT_GT(passwordLength, 0u);
        ASSERT_GT(keyLength, 0u);

        if (deleting)
            deleteWithPassword(Password);
        else
            closeSession();

        EXPECT_TRUE((*modal)->errors().isEmpty()) << (*modal)->errors().join("; ").toStdString();
        ASSERT_EQ(CurrentPassword.constData(), password) << "the password's buffer was let go unseen";
        ASSERT_EQ(SessionKey.data(), key) << "the key's buffer was let go unseen";
        EXPECT_TRUE(std::all_of(password, password + passwordLength, [](QChar c) { return c.isNull(); }));
        EXPECT_TRUE(std::all_of(key, key + keyLength, [](char c) { return c == '\0'; }));
    }
}

// What closing and deleting leave of the main window, item by item.
struct EndingCase {
    const char* name;
    bool deleting;
    QString writingAreaText;
    // Expected state of the button, which the test enables beforehand, so false means that the
    // ending disabled it and clearing did not enable it again.
    bool saveEnabledAfter;
    // An empty string here means that the label must keep the text it had before the ending.
    QString linesAfter;
};

void PrintTo(const EndingCase& c, std::ostream* out) {
    *out << c.name;
}

class SessionEndingTest : public SessionEndTest, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(SessionEndingTest, BringsTheMainWindowBackToNoSessionButKeepsTheDesktop) {
    const EndingCase& c = GetParam();
    // A desktop that differs from the no-session state wherever it can.
    main().MyText->ReplaceText(c.writingAreaText);
    main().SaveButton->setEnabled(true);
    main().BeforeSave->ReplaceText(QStringLiteral("page buffer"));
    main().IncludeTimeCheckBox->setChecked(false);
    main().IncludeDateCheckBox->setChecked(false);
    main().EncryptionCheckBox->setChecked(true);
    main().PrivacyCheckBox->setChecked(true);
    main().Soundeffects1->setChecked(true);
    main().MonthCalendar->setSelectedDate(QDate(2001, 3, 4));
    FormatForm->ShowCalendarCheckBox->setChecked(false);
    main().MonthCalendar->setVisible(false);
    FormatForm->StoreDirectory->setText(QStringLiteral("/srv/pages"));
    FileSelectionForm->OpenDialog1.settings.initialDir = QStringLiteral("/srv/viewed");
    KeyForm->HidePassword->setChecked(false);
    // Compared in the active colours: a disabled control shows its own.
    const QPalette colors = main().MyText->palette();
    const QFont font = main().MyText->font();
    const QString countsBefore = main().Label1->text();

    if (c.deleting)
        deleteWithPassword(Password);
    else
        closeSession();

    EXPECT_TRUE((*modal)->errors().isEmpty()) << (*modal)->errors().join("; ").toStdString();
    EXPECT_TRUE(CurrentCustomer.isEmpty());
    EXPECT_TRUE(CurrentPassword.isEmpty());
    EXPECT_TRUE(SessionKey.empty());
    EXPECT_EQ(main().SaveButton->isEnabled(), c.saveEnabledAfter);
    EXPECT_TRUE(sessionMenusDisabled());
    EXPECT_FALSE(main().MyText->isEnabled());
    EXPECT_TRUE(main().MyText->Text().isEmpty());
    EXPECT_TRUE(main().BeforeSave->Text().isEmpty());
    EXPECT_TRUE(main().IncludeTimeCheckBox->isChecked());
    EXPECT_TRUE(main().IncludeDateCheckBox->isChecked());
    EXPECT_EQ(main().StatusBar->SimpleText(), "  No Session is active");
    EXPECT_EQ(main().windowTitle(), NoSessionCaption);
    // The counts follow the writing area's change rule, not the ending.
    EXPECT_EQ(main().Label1->text(), c.linesAfter.isEmpty() ? countsBefore : c.linesAfter);

    EXPECT_TRUE(main().EncryptionCheckBox->isChecked());
    EXPECT_TRUE(main().PrivacyCheckBox->isChecked());
    for (auto role : {QPalette::Base, QPalette::Text})
        EXPECT_EQ(main().MyText->palette().color(QPalette::Active, role), colors.color(QPalette::Active, role));
    EXPECT_EQ(main().MyText->font(), font);
    EXPECT_TRUE(main().Soundeffects1->isChecked());
    EXPECT_EQ(main().MonthCalendar->selectedDate(), QDate(2001, 3, 4));
    EXPECT_FALSE(main().MonthCalendar->isVisible());
    EXPECT_EQ(FormatForm->StoreDirectory->text(), "/srv/pages");
    EXPECT_EQ(FileSelectionForm->OpenDialog1.settings.initialDir, "/srv/viewed");
    EXPECT_FALSE(KeyForm->HidePassword->isChecked());
    EXPECT_TRUE(main().Openanothersession1->isEnabled());
    EXPECT_EQ(recordExists(Customer), !c.deleting);
}

INSTANTIATE_TEST_SUITE_P(
    ClosingAndDeleting, SessionEndingTest,
    ::testing::Values(
        // Closing disables "Save" before clearing: it ends enabled only when clearing changed the text.
        EndingCase{"ClosingUnsavedText", false, QStringLiteral("unsaved\nwords"), true, QStringLiteral("Lines: 0")},
        EndingCase{"ClosingEmptyWritingArea", false, QString(), false, QString()},
        // Deleting leaves "Save" to the writing area alone.
        EndingCase{"DeletingUnsavedText", true, QStringLiteral("unsaved\nwords"), true, QStringLiteral("Lines: 0")},
        EndingCase{"DeletingEmptyWritingArea", true, QString(), true, QString()}),
    [](const ::testing::TestParamInfo<EndingCase>& testCase) { return std::string(testCase.param.name); });

// The status text each time the main window's caption changes.
class StatusAtCaptionChange : public QObject {
public:
    // Holds a reference to the window and filters its events, so the window must outlive this
    // object.
    explicit StatusAtCaptionChange(TMainForm& main) : main_(main) { main.installEventFilter(this); }
    // Stops the watching at the end of the scope, before the next round changes the caption again.
    ~StatusAtCaptionChange() override { main_.removeEventFilter(this); }
    QStringList seen;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // Qt delivers this event while the title is being set, so the status text read here is the
        // one in force at that moment. That makes the order of the two changes observable.
        if (event->type() == QEvent::WindowTitleChange)
            seen << main_.StatusBar->SimpleText();
        // Returning false passes the event on; true would swallow it before the window handles it.
        return false;
    }

private:
    TMainForm& main_;
};

// Closing sets the status text before the caption; deleting sets the caption first.
TEST_F(SessionEndTest, StatusTextAndCaptionChangeInTheirOrder) {
    const struct {
        const char* name;
        bool deleting;
        // When deleting, the greeting is still in the status bar as the caption changes. When
        // closing, the final text is already there.
        QString statusAtCaption;
    } cases[] = {{"deleting", true, "  Welcome to you, " + Customer}, {"closing", false, "  No Session is active"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Needed in each round: the deletion before the second case has ended the session and
        // removed the record, so this creates the customer again.
        identify(Customer, Password);
        ASSERT_EQ(CurrentCustomer, Customer);
        // Created after identifying, so that the caption change of the opening session is not
        // recorded.
        StatusAtCaptionChange watch(main());
        if (c.deleting)
            deleteWithPassword(Password);
        else
            closeSession();
        // Comparing the whole list also proves that the caption changes exactly once in each
        // ending.
        EXPECT_EQ(watch.seen, QStringList{c.statusAtCaption});
        EXPECT_EQ(main().StatusBar->SimpleText(), "  No Session is active");
    }
}

// Deleting comes first so that the zero count is unambiguous; the customer is then identified
// again for the closing half.
TEST_F(SessionEndTest, ClosingPlaysTheExitSoundToItsEndAndDeletingPlaysNone) {
    // Playing needs a sound server, so the test is skipped, not failed, where the variable is
    // unset or empty.
    if (qEnvironmentVariableIsEmpty("HARBELIND_SOUND_SERVER"))
        GTEST_SKIP() << "needs the private sound server: run through scripts/with-test-services";
    installProgramFiles({QStringLiteral("exit.wav")});
    main().Soundeffects1->setChecked(true);
    // The spy is attached before either ending, so a start during the deletion would be counted
    // too.
    QSignalSpy started(main().SoundPlayer, &platform::MediaPlayer::started);

    deleteWithPassword(Password);
    EXPECT_EQ(started.count(), 0);

    identify(Customer, Password);
    closeSession();
    // Fatal, because the next line reads the first recorded signal.
    ASSERT_EQ(started.count(), 1);
    EXPECT_EQ(QFileInfo(started.at(0).at(0).toString()).fileName(), "exit.wav");
    // The sound was started but is no longer playing when the action returns, so closing waits for
    // its end.
    EXPECT_FALSE(main().SoundPlayer->isPlaying());
    EXPECT_TRUE((*modal)->errors().isEmpty()) << (*modal)->errors().join("; ").toStdString();
}

// Refusing at the warning ends the action before the password window opens, hence the check that
// no modal window was shown.
TEST_F(SessionEndTest, CancelAtTheDeletionWarningAbortsWithAFullStop) {
    (*modal)->boxAnswers.push_back(platform::IDCANCEL);
    main().Deletemyself1->trigger();
    ASSERT_EQ((*modal)->shown.size(), 2u);
    EXPECT_EQ((*modal)->shown[0].text, DeleteWarning);
    EXPECT_EQ((*modal)->shown[0].caption, "Delete customer ?");
    EXPECT_EQ((*modal)->shown[0].flags, unsigned{platform::MB_OKCANCEL});
    // The wording ends with a full stop here, while "Abort" in the password window gives the same
    // words without one; the tests keep the two apart.
    EXPECT_EQ((*modal)->messages(), QStringList{"Operation aborted."});
    EXPECT_TRUE((*modal)->modals().isEmpty());
    EXPECT_TRUE(recordExists(Customer));
    EXPECT_EQ(CurrentCustomer, Customer);
}

// Opens the window twice. The first showing checks its look and leaves "abc" typed, and the second
// must find the edit empty again.
TEST_F(SessionEndTest, ConfirmationWindowNamesTheCustomerMasksThePasswordAndStartsEmptyEachTime) {
    (*modal)->boxAnswers = {platform::IDOK, platform::IDOK};
    (*modal)->onModal<TPasswordConfirmationForm>([](TPasswordConfirmationForm& form) {
        EXPECT_EQ(form.windowTitle(), "Please, confirm the corresponding password to...");
        EXPECT_EQ(form.Label1->text(), " Customer ID : " + Customer);
        EXPECT_TRUE(form.Edit1->text().isEmpty());
        EXPECT_TRUE(form.Edit1->hasFocus());
        // Without a close button in the title bar, the window is left through its own buttons.
        EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
        form.Edit1->setText(QStringLiteral("abc"));
        EXPECT_EQ(form.Edit1->displayText(), "***");
        // Neither Escape nor Enter presses a button.
        QTest::keyClick(form.Edit1, Qt::Key_Escape);
        QTest::keyClick(form.Edit1, Qt::Key_Return);
        // Both keys were sent to the focused edit, and the window must still be waiting for a
        // button.
        EXPECT_TRUE(form.isVisible());
        form.BitBtn1->click();
        // "Abort" leaves the texts until the next showing.
        EXPECT_EQ(form.Label1->text(), " Customer ID : " + Customer);
        // Read after the window was aborted, though still inside the handler: the emptying belongs
        // to the next showing, not to the abort.
        EXPECT_EQ(form.Edit1->text(), "abc");
    });
    main().Deletemyself1->trigger();
    showMainWindow();
    (*modal)->onModal<TPasswordConfirmationForm>([](TPasswordConfirmationForm& form) {
        EXPECT_TRUE(form.Edit1->text().isEmpty());
        form.BitBtn1->click();
    });
    main().Deletemyself1->trigger();

    EXPECT_EQ((*modal)->messages(), (QStringList{"Operation aborted", "Operation aborted"}));
    // Confirms that both handlers really ran; otherwise the expectations inside them would have
    // been skipped silently.
    ASSERT_EQ((*modal)->modals().size(), 2);
    for (const auto& shown : (*modal)->shown)
        EXPECT_FALSE(shown.leftOpen) << shown.text.toStdString();
    EXPECT_TRUE(recordExists(Customer));
    EXPECT_EQ(CurrentCustomer, Customer);
}

TEST_F(SessionEndTest, RightPasswordRemovesTheRecordAndTheKeysBelowButNeitherPagesNorOtherCustomers) {
    createCustomer(QStringLiteral("Bertrand"), QStringLiteral("other"));
    platform::Registry().OpenKey(CustomerRecord::keyPath(Customer) + QStringLiteral("\\Notes"), true);
    const QString page = QDir(FormatForm->StoreDirectory->text()).filePath(QStringLiteral("14 12 2002.Mar"));
    {
        QFile file(page);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{\\rtf1 page}");
    }
    TPasswordConfirmationForm* form = PasswordConfirmationForm;

    deleteWithPassword(Password);

    EXPECT_EQ((*modal)->messages(), QStringList{deletedMessage(Customer)});
    EXPECT_FALSE(recordExists(Customer));
    EXPECT_FALSE(platform::Registry().KeyExists(CustomerRecord::keyPath(Customer) + QStringLiteral("\\Notes")));
    EXPECT_TRUE(platform::Registry().KeyExists(CustomerRecord::customersKeyPath()));
    EXPECT_TRUE(passwordFits(QStringLiteral("Bertrand"), QStringLiteral("other")));
    EXPECT_TRUE(QFile::exists(page));
    EXPECT_TRUE(form->Label1->text().isEmpty());
    EXPECT_TRUE(form->Edit1->text().isEmpty());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), 1);

    // The same ID comes back as a new customer with any password.
    identify(Customer, QStringLiteral("new one"));
    EXPECT_EQ(CurrentCustomer, Customer);
    EXPECT_TRUE(passwordFits(Customer, QStringLiteral("new one")));
    EXPECT_FALSE(passwordFits(Customer, Password));
}

// A password pasted whole into each of the three password edits is cut alike, so the one that was stored at
// identification is the one the viewer and the deletion are given.
TEST_F(SessionEndTest, LongPastedPasswordIsCutAtFiftyCharactersByEveryPasswordEdit) {
    const QString pasted = QStringLiteral("p4ssphrase").repeated(6);
    const QString kept = pasted.left(50);
    QApplication::clipboard()->setText(pasted);

    (*modal)->onModal<TKeyForm>([](TKeyForm& form) {
        form.LabeledEdit1->setText(QStringLiteral("Longpass"));
        form.LabeledEdit2->paste();
        form.BitBtn1->click();
    });
    main().Openanothersession1->trigger();
    ASSERT_EQ(CurrentCustomer, QStringLiteral("Longpass"));
    EXPECT_EQ(CurrentPassword, kept);
    EXPECT_TRUE(passwordFits(QStringLiteral("Longpass"), kept));

    QString viewed;
    (*modal)->onModal<TFileSelectionForm>([&](TFileSelectionForm& form) {
        form.LabeledEdit1->paste();
        viewed = form.LabeledEdit1->text();
        form.ViewButton->click();
    });
    main().View1->trigger();
    EXPECT_EQ(viewed, kept);
    EXPECT_TRUE((*modal)->messages().isEmpty()) << (*modal)->messages().join("; ").toStdString();
    EXPECT_EQ((*modal)->openRequests.size(), 1u);

    QString confirmed;
    (*modal)->boxAnswers.push_back(platform::IDOK);
    (*modal)->onModal<TPasswordConfirmationForm>([&](TPasswordConfirmationForm& form) {
        form.Edit1->paste();
        confirmed = form.Edit1->text();
        form.BitBtn2->click();
    });
    main().Deletemyself1->trigger();
    EXPECT_EQ(confirmed, kept);
    EXPECT_EQ((*modal)->messages(), QStringList{deletedMessage(QStringLiteral("Longpass"))});
    EXPECT_FALSE(recordExists(QStringLiteral("Longpass")));
}

// "Proceed" that finds nothing to delete: the window closes emptied and the session goes on.
struct RefusalCase {
    const char* name;
    QString typed;
    // Removes the record behind the program's back while the session stays open.
    bool removeRecordFirst;
    // Selects which of the two refusal messages is expected.
    bool notFound;
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.name;
}

class DeletionRefusedTest : public SessionEndTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(DeletionRefusedTest, KeepsTheSessionAndTheRecord) {
    const RefusalCase& c = GetParam();
    if (c.removeRecordFirst)
        CustomerRecord(Customer).remove();
    main().MyText->ReplaceText(QStringLiteral("still here"));

    deleteWithPassword(c.typed);

    EXPECT_EQ((*modal)->messages(), QStringList{c.notFound ? notFoundMessage(Customer) : NotFit});
    EXPECT_TRUE((*modal)->errors().isEmpty());
    EXPECT_EQ(recordExists(Customer), !c.removeRecordFirst);
    if (!c.removeRecordFirst) {
        EXPECT_TRUE(passwordFits(Customer, Password));
    }
    EXPECT_EQ(CurrentCustomer, Customer);
    EXPECT_TRUE(sessionMenusEnabled());
    EXPECT_EQ(main().MyText->Text(), "still here");
    EXPECT_TRUE(PasswordConfirmationForm->Label1->text().isEmpty());
    EXPECT_TRUE(PasswordConfirmationForm->Edit1->text().isEmpty());
    EXPECT_FALSE(PasswordConfirmationForm->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Proceed, DeletionRefusedTest,
                         ::testing::Values(RefusalCase{"WrongPassword", QStringLiteral("s3cret Pass"), false, false},
                                           RefusalCase{"EmptyPassword", QString(), false, false},
                                           RefusalCase{"RecordRemovedFromOutside", Password, true, true}),
                         [](const ::testing::TestParamInfo<RefusalCase>& testCase) {
                             return std::string(testCase.param.name);
                         });

// What the edit's undo history would give back, were it ever shown in clear.
QString undoneText(QLineEdit& edit) {
    // Qt offers no undo while an edit hides its text, so the mode is switched to normal for the
    // attempt and put back afterwards. The undo does act on the edit, so its text may differ after
    // this call.
    const QLineEdit::EchoMode mode = edit.echoMode();
    edit.setEchoMode(QLineEdit::Normal);
    edit.undo();
    const QString text = edit.text();
    edit.setEchoMode(mode);
    return text;
}

// `QLineEdit::clear` can be undone, whereas `setText` drops the history. An edit that merely looks
// empty could therefore still give the password back, which is what these checks rule out.
TEST_F(SessionEndTest, EmptiedPasswordEditKeepsNoUndoableCopy) {
    deleteWithPassword(QStringLiteral("wrong pass"));
    ASSERT_EQ((*modal)->messages(), QStringList{NotFit});
    EXPECT_EQ(undoneText(*PasswordConfirmationForm->Edit1), "");

    // Left typed by "Abort", emptied when the window is shown again.
    (*modal)->boxAnswers = {platform::IDOK, platform::IDOK};
    (*modal)->onModal<TPasswordConfirmationForm>([](TPasswordConfirmationForm& form) {
        form.Edit1->setText(QStringLiteral("typed before"));
        form.BitBtn1->click();
    });
    main().Deletemyself1->trigger();
    showMainWindow();
    (*modal)->onModal<TPasswordConfirmationForm>([](TPasswordConfirmationForm& form) {
        // An empty display alone would not be enough here: the text typed before the abort must
        // also be gone from the undo history.
        EXPECT_EQ(undoneText(*form.Edit1), "");
        form.BitBtn1->click();
    });
    main().Deletemyself1->trigger();
}

TEST_F(SessionEndTest, PasswordOfAnotherTypeEndsProceedWithTheWindowOpenAndItsTexts) {
    {
        platform::Registry registry;
        registry.OpenKey(CustomerRecord::keyPath(Customer), false);
        registry.WriteInteger(QStringLiteral("Pw"), 7);
    }
    (*modal)->boxAnswers.push_back(platform::IDOK);
    (*modal)->onModal<TPasswordConfirmationForm>([](TPasswordConfirmationForm& form) {
        form.Edit1->setText(Password);
        form.BitBtn2->click();
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.Label1->text(), " Customer ID : " + Customer);
        EXPECT_EQ(form.Edit1->text(), Password);
    });
    main().Deletemyself1->trigger();

    EXPECT_EQ((*modal)->errors(), QStringList{"Invalid data type for 'Pw'"});
    EXPECT_TRUE((*modal)->messages().isEmpty());
    EXPECT_TRUE(recordExists(Customer));
    EXPECT_EQ(CurrentCustomer, Customer);
}

TEST_F(SessionEndTest, StoreThatRefusesTheRemovalKeepsTheSessionWithAClearMessage) {
    // A store whose keys cannot be removed, as a damaged or foreign file might behave.
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(platform::Registry::defaultStoreFile()).constData(), &db), SQLITE_OK);
        char* failure = nullptr;
        const int rc = sqlite3_exec(db,
                                    "CREATE TRIGGER refuse_key_removal BEFORE DELETE ON keys "
                                    "BEGIN SELECT RAISE(ABORT, 'removal refused'); END;"
                                    "CREATE TRIGGER refuse_value_removal BEFORE DELETE ON vals "
                                    "BEGIN SELECT RAISE(ABORT, 'removal refused'); END;",
                                    nullptr, nullptr, &failure);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << failure;
    }

    deleteWithPassword(Password);

    ASSERT_EQ((*modal)->messages().size(), 1);
    const QString message = (*modal)->messages().front();
    EXPECT_TRUE(message.startsWith("The deleting of this Customer ID cannot proceed because the profile: " + Customer +
                                   " could not be removed"))
        << message.toStdString();
    EXPECT_TRUE(message.endsWith("Your session stays open.")) << message.toStdString();
    EXPECT_TRUE(message.contains("removal refused). ")) << "the store's reason inside, one full stop after it";
    EXPECT_FALSE(message.contains(".).")) << message.toStdString();
    EXPECT_TRUE((*modal)->errors().isEmpty());
    EXPECT_TRUE(passwordFits(Customer, Password));
    EXPECT_EQ(CurrentCustomer, Customer);
    EXPECT_TRUE(sessionMenusEnabled());
    EXPECT_FALSE(PasswordConfirmationForm->isVisible());
}

// The customer ID in the confirmation window, whole, whatever its length: the label wraps and the controls
// below it make room, while a short ID leaves the window as laid out.
TEST_F(SessionEndTest, ConfirmationWindowShowsACustomerIdOfFiftyCharactersWhole) {
    const QString ids[] = {
        Customer,
        QString(50, QLatin1Char('W')),
        QStringLiteral("Wilhelmina Wolfgangsdottir Wynkoop-Westmoreland 5"),
    };
    for (const QString& id : ids) {
        identify(id, Password);
        ASSERT_EQ(CurrentCustomer, id);
        bool shown = false;
        (*modal)->boxAnswers.push_back(platform::IDOK);
        (*modal)->onModal<TPasswordConfirmationForm>([&](TPasswordConfirmationForm& form) {
            shown = true;
            const std::string which = id.toStdString();
            ASSERT_EQ(form.Label1->text(), " Customer ID : " + id);
            const QRect label = form.Label1->geometry();
            EXPECT_EQ(label.topLeft(), QPoint(15, 10)) << which;
            EXPECT_LE(form.Label1->minimumSizeHint().width(), label.width()) << which << ": no line is cut";
            EXPECT_LE(form.Label1->heightForWidth(label.width()), label.height()) << which << ": no line is left out";
            EXPECT_LT(label.right(), form.BitBtn1->geometry().left()) << which;
            EXPECT_LT(label.bottom(), form.Label2->geometry().top()) << which;
            EXPECT_EQ(form.Edit1->geometry().top() - form.Label2->geometry().top(), 20) << which;
            EXPECT_TRUE(form.rect().contains(form.Edit1->geometry())) << which;
            if (id == Customer) {
                EXPECT_EQ(form.Label2->geometry().topLeft(), QPoint(15, 30));
                EXPECT_EQ(form.Edit1->geometry(), QRect(10, 50, 266, 24));
                EXPECT_EQ(form.size(), QSize(395, 92));
            }
            form.BitBtn1->click();
        });
        main().Deletemyself1->trigger();
        EXPECT_TRUE(shown) << id.toStdString();
    }
}

} // namespace
