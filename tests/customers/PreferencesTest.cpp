/*
 * Checks that a customer's desktop, the font, options and folder set in the forms, is kept in the
 * record and comes back when that customer identifies again. Desktop::apply() sets the controls, a
 * menu item saves them, and Desktop::current() reads them back for comparison. Other tests put
 * values into a record with writeRecord() and watch what the restore makes of them, including
 * wrong types and indexes out of range. The restore is part of the identification, so the controls
 * have to be set to something else before identify() is called. The conversions of stored fonts
 * and colours are tested on their own at the end.
 */
#include "SessionFixture.hpp"
#include "customers/CustomerRecord.hpp"
#include "customers/KeyUnit.hpp"
#include "customers/StoredFont.hpp"
#include "journal/FileSelectionUnit.hpp"
#include "journal/FormatUnit.hpp"
#include "journal/HarbelindProject.hpp"
#include "journal/MainUnit.hpp"
#include "journal/Session.hpp"
#include "platform/app/Timer.hpp"
#include "platform/store/Registry.hpp"
#include "support/InterruptedProgram.hpp"
#include <QGuiApplication>
#include <functional>

// GoogleTest finds PrintTo through the namespace of the argument's type. QString is in the global
// one, so this function has to stand outside the unnamed namespace below.
static void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Everything a desktop save keeps, read from and written to the controls.
struct Desktop {
    QString fontFamily;
    int pixelSize = 0;
    QColor color;
    bool includeTime = false, includeDate = false, hidePassword = false, privacy = false, showEncryption = false;
    // Indexes of the chosen radio buttons, counted from 0, with -1 for none; order belongs to
    // DateRadioGroup.
    int day = 0, month = 0, year = 0, order = 0;
    bool showCalendar = false;
    QString store;
    bool overwriteWarning = false, sound = false;

    bool operator==(const Desktop&) const = default;

    // The values follow the member order. Many neighbours share a type, so a swapped pair would
    // compile and then compare the wrong controls.
    static Desktop current() {
        const QFont font = MainForm->MyText->font();
        return {font.family(),
                font.pixelSize(),
                MainForm->MyText->FontColor(),
                MainForm->IncludeTimeCheckBox->isChecked(),
                MainForm->IncludeDateCheckBox->isChecked(),
                KeyForm->HidePassword->isChecked(),
                MainForm->PrivacyCheckBox->isChecked(),
                MainForm->EncryptionCheckBox->isChecked(),
                FormatForm->DayRadioGroup->ItemIndex(),
                FormatForm->MonthRadioGroup->ItemIndex(),
                FormatForm->YearRadioGroup->ItemIndex(),
                FormatForm->DateRadioGroup->ItemIndex(),
                FormatForm->ShowCalendarCheckBox->isChecked(),
                FormatForm->StoreDirectory->text(),
                FormatForm->OverWriteWarn->isChecked(),
                MainForm->Soundeffects1->isChecked()};
    }

    void apply() const {
        // Has to come before the colour: a change of this box runs a handler that sets the font
        // colour, which would overwrite the one set below.
        MainForm->PrivacyCheckBox->setChecked(privacy);
        // Starts from the present font, so that attributes other than family and size stay as they
        // are.
        QFont font = MainForm->MyText->font();
        font.setFamily(fontFamily);
        font.setPixelSize(pixelSize);
        MainForm->MyText->setFont(font);
        MainForm->MyText->setFontColor(color);
        MainForm->IncludeTimeCheckBox->setChecked(includeTime);
        MainForm->IncludeDateCheckBox->setChecked(includeDate);
        KeyForm->HidePassword->setChecked(hidePassword);
        MainForm->EncryptionCheckBox->setChecked(showEncryption);
        FormatForm->DayRadioGroup->setItemIndex(day);
        FormatForm->MonthRadioGroup->setItemIndex(month);
        FormatForm->YearRadioGroup->setItemIndex(year);
        FormatForm->DateRadioGroup->setItemIndex(order);
        FormatForm->ShowCalendarCheckBox->setChecked(showCalendar);
        FormatForm->StoreDirectory->setText(store);
        FormatForm->OverWriteWarn->setChecked(overwriteWarning);
        MainForm->Soundeffects1->setChecked(sound);
    }
};

// Prints most members under the names their values have in the record, so a failed comparison can
// be set against a stored record.
std::ostream& operator<<(std::ostream& out, const Desktop& d) {
    return out << "{" << d.fontFamily.toStdString() << " " << d.pixelSize << "px " << d.color.name().toStdString()
               << " It" << d.includeTime << " Id" << d.includeDate << " HP" << d.hidePassword << " P" << d.privacy
               << " SE" << d.showEncryption << " J" << d.day << " M" << d.month << " A" << d.year << " fd" << d.order
               << " Sc" << d.showCalendar << " Store '" << d.store.toStdString() << "' WStat" << d.overwriteWarning
               << " Sound" << d.sound << "}";
}

// Filled by position in member order. It differs from the desktop below in every member but
// privacy, so a value that is not restored, or is taken from the other customer, shows up.
const Desktop Marguerites{QStringLiteral("Liberation Serif"),
                          20,
                          QColor(255, 0, 0),
                          false,
                          false,
                          false,
                          false,
                          true,
                          2,
                          1,
                          0,
                          0,
                          false,
                          QStringLiteral("/srv/journal"),
                          false,
                          true};
// The empty store directory is a value of its own and must not be replaced by a default. Privacy
// is unchecked in both desktops; a change of it is covered by PrivacyRestoreTest.
const Desktop Bertrands{QStringLiteral("Liberation Mono"),
                        14,
                        QColor(0, 0, 255),
                        true,
                        true,
                        true,
                        false,
                        false,
                        0,
                        2,
                        1,
                        1,
                        true,
                        QString(),
                        true,
                        false};

class PreferencesTest : public SessionFixture {
protected:
    void closeSession() {
        (*modal)->boxAnswers.push_back(platform::IDOK);
        // The answer is queued first, because the confirmation box is shown and answered during
        // this call.
        main().Closemysession->trigger();
    }

    void restartProgram() {
        // The old program has to be gone before the next is built; assigning alone would construct
        // the new one while the old still exists.
        program.reset();
        program = std::make_unique<HarbelindProgram>();
        main().ShowIntroFormTimer->setEnabled(false);
        showMainWindow();
    }

    // A record made outside the program: the password and whatever `fill` writes.
    static void writeRecord(const QString& id, const std::function<void(platform::Registry&)>& fill) {
        // Gives the record a password, so that a later identify() with "pw" finds a known customer
        // instead of creating one.
        createCustomer(id, QStringLiteral("pw"));
        platform::Registry registry;
        registry.OpenKey(CustomerRecord::keyPath(id), false);
        fill(registry);
    }

    void expectNoErrors() const {
        EXPECT_TRUE((*modal)->errors().isEmpty()) << (*modal)->errors().join("; ").toStdString();
    }
};

// Saves two differing desktops, restarts, and restores both in turn, so the values can only have
// come from the store.
TEST_F(PreferencesTest, DesktopsComeBackPerCustomerAfterARestart) {
    identify(QStringLiteral("Marguerite"), QStringLiteral("m-pw"));
    Marguerites.apply();
    main().Savethecurrentdesktop1->trigger();
    closeSession();
    identify(QStringLiteral("Bertrand"), QStringLiteral("b-pw"));
    Bertrands.apply();
    main().Savethecurrentdesktop1->trigger();
    closeSession();
    EXPECT_TRUE((*modal)->messages().isEmpty());
    expectNoErrors();

    {
        platform::Registry registry;
        registry.OpenKey(CustomerRecord::keyPath(QStringLiteral("Marguerite")), false);
        // Taken from the widget, so that the expected point size fits whatever resolution the test
        // runs at.
        const int pixelsPerInch = main().MyText->logicalDpiY();
        EXPECT_EQ(registry.ReadString("F"), "Liberation Serif");
        // Points are pixels * 72 / resolution: at 96 pixels per inch, 20 pixels give 15.
        EXPECT_EQ(registry.ReadInteger("Fs"), qRound(20 * 72.0 / pixelsPerInch));
        // Red is in the lowest byte of a stored colour, so pure red is 0x0000FF and not 0xFF0000.
        EXPECT_EQ(registry.ReadInteger("Fco"), 0x0000FF);
        EXPECT_EQ(registry.ReadInteger("Fch"), 0);
        // The minus sign marks a character height in pixels, as in Windows font heights; a
        // positive number would mean the cell height.
        EXPECT_EQ(registry.ReadInteger("Fhe"), -20);
        EXPECT_EQ(registry.ReadInteger("J"), 2);
        EXPECT_FALSE(registry.ReadBool("It"));
        EXPECT_TRUE(registry.ReadBool("SE"));
        EXPECT_EQ(registry.ReadString("Store"), "/srv/journal");
        EXPECT_TRUE(registry.ReadBool("Sound"));
    }

    restartProgram();
    // A value neither customer has saved, so the restore has to replace it.
    FileSelectionForm->OpenDialog1.settings.initialDir = QStringLiteral("/srv/before");

    identify(QStringLiteral("Marguerite"), QStringLiteral("m-pw"));
    expectNoErrors();
    EXPECT_EQ(Desktop::current(), Marguerites);
    EXPECT_EQ(FileSelectionForm->OpenDialog1.settings.initialDir, "/srv/journal");
    EXPECT_FALSE(main().MonthCalendar->isVisible());

    closeSession();
    identify(QStringLiteral("Bertrand"), QStringLiteral("b-pw"));
    expectNoErrors();
    EXPECT_EQ(Desktop::current(), Bertrands);
    // An empty store directory comes back empty, for the viewer too.
    EXPECT_EQ(FileSelectionForm->OpenDialog1.settings.initialDir, "");
    EXPECT_TRUE(main().MonthCalendar->isVisible());
}

TEST_F(PreferencesTest, SavingWritesAllValuesAgain) {
    identify(QStringLiteral("Marguerite"), QStringLiteral("m-pw"));
    Marguerites.apply();
    main().Savethecurrentdesktop1->trigger();
    Bertrands.apply();
    main().Savethecurrentdesktop1->trigger();

    platform::Registry registry;
    ASSERT_TRUE(registry.OpenKey(CustomerRecord::keyPath(QStringLiteral("Marguerite")), false));
    // The second save must leave the same 19 names, the password and 18 desktop values, with none
    // added or lost. Both lists are sorted because the order of names does not matter.
    QStringList names = registry.GetValueNames();
    names.sort();
    QStringList expected = {"Pw", "F", "Fs", "Fco", "Fch", "Fhe", "It",    "Id",    "HP",   "P",
                            "SE", "J", "M",  "A",   "fd",  "Sc",  "Store", "WStat", "Sound"};
    expected.sort();
    EXPECT_EQ(names, expected);
    EXPECT_EQ(registry.ReadString("F"), "Liberation Mono");
    EXPECT_EQ(registry.ReadInteger("M"), 2);
    EXPECT_TRUE(registry.ReadBool("WStat"));
    // The password is in the same key as the desktop values and has to survive the saves.
    EXPECT_TRUE(CustomerRecord(QStringLiteral("Marguerite")).passwordFits(QStringLiteral("m-pw")));
    EXPECT_TRUE((*modal)->messages().isEmpty());
    expectNoErrors();
}

// Another running copy deleted the customer during this one's session: a save must not make a record
// without a password, which would lock the ID out for good.
TEST_F(PreferencesTest, SavingOntoARecordRemovedMeanwhileWritesNothingAndSaysSo) {
    identify(QStringLiteral("Marguerite"), QStringLiteral("m-pw"));
    // Removes the record from the store behind the back of the open session, which keeps running.
    CustomerRecord(QStringLiteral("Marguerite")).remove();
    Marguerites.apply();
    main().Savethecurrentdesktop1->trigger();

    EXPECT_EQ((*modal)->errors(),
              QStringList{QStringLiteral("The customer Marguerite no longer exists; nothing was saved.")});
    EXPECT_FALSE(recordExists(QStringLiteral("Marguerite")));
    // The failed save reports an error but does not end the session.
    EXPECT_EQ(CurrentCustomer, "Marguerite");
    // The ID is free again for a new customer.
    identify(QStringLiteral("Marguerite"), QStringLiteral("new pw"));
    // Had the record come back, the new password would have been refused with a message.
    EXPECT_EQ((*modal)->messages(), QStringList());
    EXPECT_TRUE(passwordFits(QStringLiteral("Marguerite"), QStringLiteral("new pw")));
}

// The values a desktop save keeps, as the record holds them.
QStringList storedDesktop(const QString& id) {
    platform::Registry registry;
    registry.OpenKey(CustomerRecord::keyPath(id), false);
    QStringList values;
    // The fixed order makes two lists comparable as a whole, and a missing value gets an entry of
    // its own, so a half-written record differs from a complete one. Booleans are read as
    // integers, like the remaining numbers.
    for (const char* name : {"F", "Fs", "Fco", "Fch", "Fhe", "It", "Id", "HP", "P", "SE", "J", "M", "A", "fd", "Sc",
                             "Store", "WStat", "Sound"}) {
        const QString value = QString::fromLatin1(name);
        if (!registry.ValueExists(value))
            values << value + " missing";
        else if (value == "F" || value == "Store")
            values << value + "=" + registry.ReadString(value);
        else
            values << value + "=" + QString::number(registry.ReadInteger(value));
    }
    return values;
}

// Killed as any of the values starts to be written, or right after the first transaction landed, the
// program leaves one save whole: the earlier one or the new one, never a mix of the two.
TEST_F(PreferencesTest, KilledDuringADesktopSaveLeavesOneWholeSave) {
    const QString id = QStringLiteral("Marguerite");
    createCustomer(id, QStringLiteral("m-pw"));
    auto save = [&](const QString& moment, const QString& desktop) {
        return runInterruptedProgram({moment, "save-desktop", id, "m-pw", desktop});
    };
    // With "never" the run is not cut short. B is saved first and A second, so the record holds A
    // when the loop begins.
    ASSERT_EQ(save("never", "B").exitCode, 0);
    const QStringList desktopB = storedDesktop(id);
    ASSERT_EQ(save("never", "A").exitCode, 0);
    const QStringList desktopA = storedDesktop(id);
    // If the two saves were equal, a mix of them could not be recognised.
    ASSERT_NE(desktopA, desktopB);
    // The moments reach from the first statement to the eighteenth, the number of values
    // storedDesktop() lists, and end with the landed transaction.
    for (const QString moment : {"statement:1", "statement:2", "statement:10", "statement:18", "commit:1"}) {
        SCOPED_TRACE(moment.toStdString());
        ASSERT_TRUE(save(moment, "B").killed);
        const QStringList stored = storedDesktop(id);
        EXPECT_TRUE(stored == desktopA || stored == desktopB)
            << stored.join(", ").toStdString() << "\nA: " << desktopA.join(", ").toStdString()
            << "\nB: " << desktopB.join(", ").toStdString();
        EXPECT_TRUE(passwordFits(id, QStringLiteral("m-pw")));
        // Puts A back, since the killed run may have left B, and the next round needs an earlier
        // save that differs from the one it interrupts.
        ASSERT_EQ(save("never", "A").exitCode, 0);
    }
}

// privacyBefore is the state of the box just before the second identification; the saved state is
// unchecked in both cases.
struct PrivacyCase {
    const char* name;
    bool privacyBefore;
    QColor colorAfter;
};

void PrintTo(const PrivacyCase& c, std::ostream* out) {
    *out << c.name;
}

class PrivacyRestoreTest : public PreferencesTest, public ::testing::WithParamInterface<PrivacyCase> {};

// Saved unchecked with a red font: the box's handler runs only when the restore changes its state.
TEST_P(PrivacyRestoreTest, RedFontSurvivesOnlyWhenPrivacyDoesNotChange) {
    identify(QStringLiteral("Marguerite"), QStringLiteral("m-pw"));
    main().PrivacyCheckBox->setChecked(false);
    main().MyText->setFontColor(QColor(255, 0, 0));
    main().Savethecurrentdesktop1->trigger();
    closeSession();
    // If the box is checked here, the restore unchecks it, the handler runs and the text ends up
    // black instead of the saved red. If it is already unchecked, nothing changes and red stays.
    main().PrivacyCheckBox->setChecked(GetParam().privacyBefore);
    // Green differs from the saved red, so the red found later must come from the restore.
    if (!GetParam().privacyBefore)
        main().MyText->setFontColor(QColor(0, 128, 0));

    identify(QStringLiteral("Marguerite"), QStringLiteral("m-pw"));

    expectNoErrors();
    EXPECT_FALSE(main().PrivacyCheckBox->isChecked());
    EXPECT_EQ(main().MyText->FontColor(), GetParam().colorAfter);
}

INSTANTIATE_TEST_SUITE_P(Examples, PrivacyRestoreTest,
                         ::testing::Values(PrivacyCase{"PrivacyWasChecked", true, QColor(Qt::black)},
                                           PrivacyCase{"PrivacyWasUnchecked", false, QColor(255, 0, 0)}),
                         [](const ::testing::TestParamInfo<PrivacyCase>& testCase) {
                             // The name becomes part of the test's name, where GoogleTest takes
                             // only letters, digits and underscores.
                             return std::string(testCase.param.name);
                         });

// Text still in the window-text colour is saved as that system colour, and comes back following the system
// rather than as the colour the system had at the save.
TEST_F(PreferencesTest, WindowTextColourIsKeptAsTheSystemColour) {
    const auto storedColor = [] {
        platform::Registry registry;
        registry.OpenKey(CustomerRecord::keyPath(QStringLiteral("Marguerite")), false);
        // A system colour has the highest bit set and so reads as a negative int; the cast lets it
        // be compared with the hexadecimal constant.
        return static_cast<unsigned>(registry.ReadInteger("Fco"));
    };
    identify(QStringLiteral("Marguerite"), QStringLiteral("m-pw"));
    main().Savethecurrentdesktop1->trigger();
    EXPECT_EQ(storedColor(), 0x80000008u);

    closeSession();
    // Moves the text away from the system colour, so that finding it again is the work of the
    // restore.
    main().MyText->setFontColor(QColor(255, 0, 0));
    identify(QStringLiteral("Marguerite"), QStringLiteral("m-pw"));
    EXPECT_EQ(main().MyText->FontColor(), QGuiApplication::palette().color(QPalette::Text));
    // Saving once more shows that the restored text still follows the system: a colour that had
    // come back as a fixed one would be stored without the high bit.
    main().Savethecurrentdesktop1->trigger();
    EXPECT_EQ(storedColor(), 0x80000008u);
    expectNoErrors();
}

TEST_F(PreferencesTest, FontHeightDecidesOverSizeAndAnEmptyNameKeepsTheFamily) {
    const int pixelsPerInch = main().MyText->logicalDpiY();
    struct Case {
        const char* name;
        // An empty optional means that the value is not written to the record at all.
        std::optional<int> size, height;
        int pixelSize;
    };
    // With both present the height wins: -20 gives 20 pixels, while 12 points at 96 pixels per
    // inch would give 12 * 96 / 72 = 16.
    const Case cases[] = {
        {"size and height", 12, -20, 20},
        {"size alone", 12, std::nullopt, qRound(12 * pixelsPerInch / 72.0)},
        {"height alone", std::nullopt, -25, 25},
    };
    int customer = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A customer of its own for each case, so that no value of an earlier case remains in the
        // record.
        const QString id = QStringLiteral("Customer%1").arg(++customer);
        writeRecord(id, [&](platform::Registry& registry) {
            registry.WriteString("F", QString());
            if (c.size)
                registry.WriteInteger("Fs", *c.size);
            if (c.height)
                registry.WriteInteger("Fhe", *c.height);
        });
        QFont font = main().MyText->font();
        font.setFamily(QStringLiteral("Liberation Sans"));
        // Differs from the 20 and 25 pixels expected from a stored height, so a restore that did
        // nothing would be noticed.
        font.setPixelSize(9);
        main().MyText->setFont(font);

        identify(id, QStringLiteral("pw"));

        EXPECT_EQ(CurrentCustomer, id);
        EXPECT_EQ(main().MyText->font().family(), "Liberation Sans");
        EXPECT_EQ(main().MyText->font().pixelSize(), c.pixelSize);
    }
    expectNoErrors();
}

TEST_F(PreferencesTest, StoreDirectoryIsTheRecordsEvenEmptyAndTheDataFolderWithoutOne) {
    struct Case {
        const char* name;
        // Tells a record without the value from one that holds an empty string; the two are
        // restored differently.
        std::optional<QString> store;
        QString storeDirectory, initialDir;
    };
    // Without a stored value the edit gets the default folder, but the viewer's open dialog keeps
    // the folder it had.
    const Case cases[] = {
        {"saved empty", QString(), QString(), QString()},
        {"never saved", std::nullopt, defaultStoreDirectory(), QStringLiteral("/srv/before")},
        {"saved", QStringLiteral("/srv/pages"), QStringLiteral("/srv/pages"), QStringLiteral("/srv/pages")},
    };
    int customer = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString id = QStringLiteral("Customer%1").arg(++customer);
        writeRecord(id, [&](platform::Registry& registry) {
            if (c.store)
                registry.WriteString("Store", *c.store);
        });
        FileSelectionForm->OpenDialog1.settings.initialDir = QStringLiteral("/srv/before");

        identify(id, QStringLiteral("pw"));

        EXPECT_EQ(FormatForm->StoreDirectory->text(), c.storeDirectory);
        EXPECT_EQ(FileSelectionForm->OpenDialog1.settings.initialDir, c.initialDir);
    }
    expectNoErrors();
}

TEST_F(PreferencesTest, RadioIndexesOutOfRangeAreBroughtIntoRange) {
    // An index past the end becomes the last one, 7 to 2 and 5 to 1; one below the range becomes
    // -1, which selects no button. The 0 is in range and stays.
    writeRecord(QStringLiteral("Marguerite"), [](platform::Registry& registry) {
        registry.WriteInteger("J", 7);
        registry.WriteInteger("M", -5);
        registry.WriteInteger("A", 5);
        registry.WriteInteger("fd", 0);
    });
    identify(QStringLiteral("Marguerite"), QStringLiteral("pw"));
    expectNoErrors();
    EXPECT_EQ(FormatForm->DayRadioGroup->ItemIndex(), 2);
    EXPECT_EQ(FormatForm->MonthRadioGroup->ItemIndex(), -1);
    EXPECT_EQ(FormatForm->YearRadioGroup->ItemIndex(), 1);
    EXPECT_EQ(FormatForm->DateRadioGroup->ItemIndex(), 0);
}

struct BadValueCase {
    const char* name;
    // Name of the value that writeBad spoils; the test works out from it how far the restore
    // should have got.
    QString badValue;
    std::function<void(platform::Registry&)> writeBad;
    QString error;
};

void PrintTo(const BadValueCase& c, std::ostream* out) {
    *out << c.name;
}

class BadValueTest : public PreferencesTest, public ::testing::WithParamInterface<BadValueCase> {};

// The restore stops at the value: those before it are applied, those after it are not.
TEST_P(BadValueTest, StopsTheRestoreWithTheDialogOpenAndTheSessionOpened) {
    const BadValueCase& c = GetParam();
    writeRecord(QStringLiteral("Marguerite"), [&](platform::Registry& registry) {
        registry.WriteString("F", QStringLiteral("Liberation Serif"));
        registry.WriteInteger("Fs", 12);
        registry.WriteInteger("Fhe", -30);
        registry.WriteBool("P", true);
        registry.WriteBool("It", false);
        registry.WriteBool("Id", false);
        registry.WriteBool("Sound", true);
        // Runs last, so that it replaces a good value of the same name written above.
        c.writeBad(registry);
    });
    // The three boxes are set to the opposite of what the record holds, so a box that has changed
    // shows that its value was applied.
    main().PrivacyCheckBox->setChecked(false);
    main().IncludeDateCheckBox->setChecked(true);
    main().Soundeffects1->setChecked(false);
    const int pixelSizeBefore = main().MyText->font().pixelSize();

    identify(QStringLiteral("Marguerite"), QStringLiteral("pw"));

    EXPECT_EQ((*modal)->errors(), QStringList{c.error});
    ASSERT_FALSE((*modal)->shown.empty());
    // The first entry is the dialog itself. The session is already open at that point, yet the
    // error keeps the dialog up.
    EXPECT_TRUE((*modal)->shown.front().leftOpen);
    EXPECT_EQ(CurrentCustomer, "Marguerite");
    EXPECT_EQ(main().MyText->font().family(), "Liberation Serif");
    // A bad "Fs" stops right after the family, so the size and the privacy box stay as they were.
    // A bad "It" comes later: the height -30 has given 30 pixels and "P" is applied, but "Id" and
    // "Sound" are not.
    const bool stoppedAtSize = c.badValue == "Fs";
    EXPECT_EQ(main().MyText->font().pixelSize(), stoppedAtSize ? pixelSizeBefore : 30);
    EXPECT_EQ(main().PrivacyCheckBox->isChecked(), !stoppedAtSize);
    EXPECT_TRUE(main().IncludeDateCheckBox->isChecked());
    EXPECT_FALSE(main().Soundeffects1->isChecked());
}

// The two cases fail differently: a string where a boolean is read is a wrong type, while eight
// bytes of binary data are too long for the integer and give the other message.
INSTANTIATE_TEST_SUITE_P(
    WrongTypes, BadValueTest,
    ::testing::Values(BadValueCase{"StringForABoolean", "It", [](platform::Registry& r) { r.WriteString("It", "yes"); },
                                   "Invalid data type for 'It'"},
                      BadValueCase{"LongBinaryForAnInteger", "Fs",
                                   [](platform::Registry& r) { r.WriteBinaryData("Fs", QByteArray(8, '\1')); },
                                   "Failed to get data for 'Fs'"}),
    [](const ::testing::TestParamInfo<BadValueCase>& testCase) { return std::string(testCase.param.name); });

TEST(StoredFontTest, ColoursAndHeightsConvertAsTheRecordHoldsThem) {
    // A palette with made-up colours keeps the expected results independent of the desktop the
    // test runs on.
    QPalette system;
    system.setColor(QPalette::Text, QColor(1, 2, 3));
    system.setColor(QPalette::Base, QColor(4, 5, 6));
    // Stored colours are ordered blue, green, red from the high byte down: 0x123456 has red 0x56,
    // green 0x34 and blue 0x12.
    const struct {
        int value;
        QColor color;
    } colors[] = {
        {0x0000FF, QColor(255, 0, 0)},
        {0x808080, QColor(128, 128, 128)},
        {0x123456, QColor(0x56, 0x34, 0x12)},
        {static_cast<int>(0x80000008u), QColor(1, 2, 3)},
        {static_cast<int>(0x80000005u), QColor(4, 5, 6)},
    };
    for (const auto& c : colors) {
        EXPECT_EQ(ColorFromStored(c.value, system), c.color) << std::hex << c.value;
        // System colours are negative and are checked in one direction only, because a plain
        // QColor does not tell that it came from the palette.
        if (c.value >= 0) {
            EXPECT_EQ(StoredColor(c.color), c.value) << std::hex << c.value;
        }
    }

    // Pixels are points * resolution / 72, rounded: 10 points at 96 give 13.3, so 13, and 12
    // points at 120 give 20.
    const struct {
        int size, pixelsPerInch, pixelSize;
    } sizes[] = {{12, 96, 16}, {9, 96, 12}, {10, 96, 13}, {12, 120, 20}, {8, 72, 8}};
    for (const auto& s : sizes) {
        QFont font;
        ApplyStoredFontSize(font, s.size, s.pixelsPerInch);
        EXPECT_EQ(font.pixelSize(), s.pixelSize) << s.size << "pt at " << s.pixelsPerInch;
        EXPECT_EQ(StoredFontHeight(font, s.pixelsPerInch), -s.pixelSize);
    }
    QFont font;
    font.setPixelSize(20);
    // The way back: 20 * 72 / 96 = 15 points.
    EXPECT_EQ(StoredFontSize(font, 96), 15);
    // A height of 0 leaves the size as it is.
    ApplyStoredFontHeight(font, 0);
    EXPECT_EQ(font.pixelSize(), 20);
    // A positive height is the cell height, of which the character takes about three quarters.
    ApplyStoredFontHeight(font, 16);
    // Three quarters of the cell height 16.
    EXPECT_EQ(font.pixelSize(), 12);
}

} // namespace
