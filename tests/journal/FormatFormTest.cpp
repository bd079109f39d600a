#include "ProgramFixture.hpp"
#include "TabOrder.hpp"
#include "journal/FormatUnit.hpp"
#include "journal/MainUnit.hpp"
#include "journal/Session.hpp"
#include "platform/app/Timer.hpp"
#include "platform/sound/MediaPlayer.hpp"
#include "platform/text/DateTime.hpp"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <climits>

namespace {

// Each index picks one piece, and an index without a choice of its own falls back instead of
// failing. Order 0 puts the day first, anything else the month. Day 1 gives ddd and 2 dddd, month
// 1 gives mmm and 2 mmmm, others two letters. Year 0 gives yy, others yyyy.
TEST(BuildDateFormatTest, JoinsThePiecesInTheChosenOrder) {
    struct Case {
        int day, month, year, order;
        const char* format;
    };
    // Traced for {2, 1, 0, 0}: day 2 is dddd, month 1 is mmm, year 0 is yy, and order 0 puts the
    // day first, hence dddd/mmm/yy. The negative, too large and INT_MIN or INT_MAX rows pin the
    // fallbacks.
    const Case cases[] = {
        {0, 0, 1, 1, "mm/dd/yyyy"},     {0, 0, 1, 0, "dd/mm/yyyy"},
        {2, 1, 0, 0, "dddd/mmm/yy"},    {1, 2, 0, 1, "mmmm/ddd/yy"},
        {-1, -1, -1, -1, "mm/dd/yyyy"}, {0, 0, 5, 2, "mm/dd/yyyy"},
        {3, -7, 0, 0, "dd/mm/yy"},      {INT_MIN, INT_MAX, INT_MIN, INT_MAX, "mm/dd/yyyy"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildDateFormat(c.day, c.month, c.year, c.order), c.format)
            << c.day << ", " << c.month << ", " << c.year << ", " << c.order;
}

class FormatFormTest : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        // The splash would come up on its timer in the middle of a test.
        main().ShowIntroFormTimer->setEnabled(false);
    }

    // Shows the window through its menu item and runs `script` while it is shown.
    void showFormatForm(std::function<void(TFormatForm&)> script) {
        (*modal)->onModal<TFormatForm>(std::move(script));
        // Comes after onModal, since the window runs its script from within this trigger; queued
        // later, the script would miss the showing.
        main().Chooseadateformat1->trigger();
    }

    // Walks the log backwards so that the latest showing counts when a test opens the window
    // several times; error entries logged after it are passed over by their kind. A window that
    // never came up throws, so a test cannot pass on an old or absent entry.
    bool leftOpen() const {
        for (auto s = (*modal)->shown.rbegin(); s != (*modal)->shown.rend(); ++s)
            if (s->kind == "modal" && s->text == "TFormatForm")
                return s->leftOpen;
        throw std::logic_error("the window was not shown");
    }

    // Matches the path kept in the row's UserRole data instead of the caption. Gives null when the
    // folder has no row in the list's present state, which the two open helpers report as a
    // failure.
    static QListWidgetItem* rowOf(platform::DirectoryListBox& list, const QString& path) {
        for (int i = 0; i < list.count(); ++i)
            if (list.item(i)->data(Qt::UserRole).toString() == path)
                return list.item(i);
        return nullptr;
    }

    // Selects the folder's row and opens it with Enter, as the user does.
    static void openWithEnter(platform::DirectoryListBox& list, const QString& path) {
        QListWidgetItem* row = rowOf(list, path);
        // A failed ASSERT leaves this helper alone; the script that called it goes on with its
        // next line.
        ASSERT_TRUE(row) << path.toStdString();
        list.setCurrentItem(row);
        QTest::keyClick(&list, Qt::Key_Return);
    }

    static void openWithDoubleClick(platform::DirectoryListBox& list, const QString& path) {
        QListWidgetItem* row = rowOf(list, path);
        ASSERT_TRUE(row) << path.toStdString();
        // The rectangle is in viewport coordinates, which is why the clicks go to the viewport and
        // not to the list itself.
        const QPoint centre = list.visualItemRect(row).center();
        // A plain click precedes the double click, as it does with a real mouse, so the row is
        // selected before it is opened.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, centre);
    }
};

TEST_F(FormatFormTest, OkRemovesOneTrailingSlashBuildsTheFormatAndCloses) {
    struct Case {
        const char* typed;
        const char* kept;
    };
    // One slash goes at most: "x//" keeps its first and becomes "x/", while "/" becomes empty.
    // Empty text and text without a final slash stay as typed.
    const Case cases[] = {{"/home/j/", "/home/j"}, {"x//", "x/"}, {"/", ""}, {"", ""}, {"/home/j", "/home/j"}};
    // Kept for comparison at the end: OK fills FileDateFormat but must leave the program-wide date
    // settings alone.
    const platform::DateSettings settingsBefore = platform::dateSettings();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Emptied in each round, or the format left by the round before would satisfy the check
        // below.
        FileDateFormat.clear();
        showFormatForm([&](TFormatForm& f) {
            f.StoreDirectory->setText(c.typed);
            f.DayRadioGroup->setItemIndex(2);
            f.MonthRadioGroup->setItemIndex(1);
            f.YearRadioGroup->setItemIndex(0);
            f.DateRadioGroup->setItemIndex(0);
            f.BitBtn1->click();
        });
        EXPECT_EQ(FormatForm->StoreDirectory->text(), c.kept);
        EXPECT_EQ(FileDateFormat, "dddd/mmm/yy");
        EXPECT_FALSE(leftOpen());
        EXPECT_EQ(FormatForm->result(), 1);
    }
    EXPECT_EQ(platform::dateSettings(), settingsBefore);
    EXPECT_TRUE((*modal)->errors().isEmpty());
}

TEST_F(FormatFormTest, OkPlaysTheValidSoundToItsEndBeforeClosing) {
    if (qEnvironmentVariableIsEmpty("HARBELIND_SOUND_SERVER"))
        GTEST_SKIP() << "needs the private sound server: run through scripts/with-test-services";
    installProgramFiles({"valid.wav"});
    showMainWindow();
    main().Soundeffects1->setChecked(true);
    QSignalSpy started(main().SoundPlayer, &platform::MediaPlayer::started);
    // Starts as true so that the final check holds only if the script ran and saw the player at
    // rest.
    bool playingAfterOk = true;
    showFormatForm([&](TFormatForm& f) {
        f.BitBtn1->click();
        // Read right after click() returns: the handler must have waited for the sound's end, not
        // merely started it.
        playingAfterOk = main().SoundPlayer->isPlaying();
    });
    EXPECT_TRUE((*modal)->errors().isEmpty()) << (*modal)->errors().join("; ").toStdString();
    ASSERT_EQ(started.count(), 1);
    // The signal's first argument is the file that was started.
    EXPECT_TRUE(started.at(0).at(0).toString().endsWith("/valid.wav"));
    EXPECT_FALSE(playingAfterOk);
    EXPECT_FALSE(leftOpen());
}

// OK trims the folder and builds the format before it plays the sound, so a sound that fails stops
// it after those two steps and before closing. Each press takes one more slash: "/pages//" becomes
// "/pages/", then "/pages".
TEST_F(FormatFormTest, SoundThatCannotPlayEndsOkWithTheWindowOpenAndTheFirstStepsDone) {
    QFile broken(programFolder() + "/valid.wav");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("this is no sound");
    broken.close();
    showMainWindow();
    main().Soundeffects1->setChecked(true);
    showFormatForm([&](TFormatForm& f) {
        f.StoreDirectory->setText("/pages//");
        f.BitBtn1->click();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.StoreDirectory->text(), "/pages/");
        EXPECT_EQ(FileDateFormat, "mm/dd/yyyy");
        EXPECT_EQ((*modal)->errors().size(), 1);

        // Pressed again, OK runs every step again.
        f.DateRadioGroup->setItemIndex(0);
        f.BitBtn1->click();
        EXPECT_EQ(f.StoreDirectory->text(), "/pages");
        EXPECT_EQ(FileDateFormat, "dd/mm/yyyy");
        EXPECT_EQ((*modal)->errors().size(), 2);

        // With sound effects off the broken file is not played, so the third press gets through to
        // closing and the error count stays at two.
        main().Soundeffects1->setChecked(false);
        f.BitBtn1->click();
    });
    EXPECT_FALSE(leftOpen());
    EXPECT_EQ((*modal)->errors().size(), 2);
}

TEST_F(FormatFormTest, OpeningAFolderWritesItWithTheCustomerIdWhenRescueIdIsChecked) {
    QTemporaryDir tree;
    ASSERT_TRUE(tree.isValid());
    // Paths are compared as text further down, so the folder is brought to its clean form first.
    const QString top = QDir::cleanPath(tree.path());
    const QString journal = top + "/Journal";
    ASSERT_TRUE(QDir().mkpath(journal + "/Bob"));
    // Set directly, without a session: the window needs just the ID to append.
    CurrentCustomer = "Bob";
    showFormatForm([&](TFormatForm& f) {
        ASSERT_TRUE(f.RescueID->isChecked());
        f.DirectoryListBox1->setDirectory(top);
        // Moving the list by code writes the text as well, without any key or click.
        EXPECT_EQ(f.StoreDirectory->text(), top + "/Bob");

        openWithEnter(*f.DirectoryListBox1, journal);
        EXPECT_EQ(f.StoreDirectory->text(), journal + "/Bob");

        // A folder already named after the customer still gets the ID appended.
        openWithDoubleClick(*f.DirectoryListBox1, journal + "/Bob");
        EXPECT_EQ(f.DirectoryListBox1->Directory(), journal + "/Bob");
        EXPECT_EQ(f.StoreDirectory->text(), journal + "/Bob/Bob");

        // The box alone changes nothing; it decides what the next opened folder writes.
        f.RescueID->click();
        EXPECT_EQ(f.StoreDirectory->text(), journal + "/Bob/Bob");
        openWithEnter(*f.DirectoryListBox1, journal);
        EXPECT_EQ(f.StoreDirectory->text(), journal);

        // Merely selecting a folder keeps the text, typed text included.
        f.StoreDirectory->setText("typed/");
        f.DirectoryListBox1->setCurrentItem(rowOf(*f.DirectoryListBox1, top));
        EXPECT_EQ(f.StoreDirectory->text(), "typed/");

        f.RescueID->click();
        // The root already ends in a slash, and the result must be "/Bob", not "//Bob".
        f.DirectoryListBox1->setDirectory("/");
        EXPECT_EQ(f.StoreDirectory->text(), "/Bob");
        f.close();
    });
    EXPECT_FALSE(leftOpen());
    EXPECT_EQ(FormatForm->StoreDirectory->text(), "/Bob");
    // The window was left through its close box, and the format is built by OK alone.
    EXPECT_TRUE(FileDateFormat.isEmpty());
}

TEST_F(FormatFormTest, ChoosingAnotherDriveMovesTheListThereAndWritesTheFolder) {
    QTemporaryDir volume;
    ASSERT_TRUE(volume.isValid());
    const QString root = QDir::cleanPath(volume.path());
    CurrentCustomer = "Ann";
    showFormatForm([&](TFormatForm& f) {
        f.StoreDirectory->setText("unchanged");
        const int shown = f.DriveComboBox1->currentIndex();
        // Emitted by hand to stand for the user picking the drive that is already shown; this must
        // not touch the text.
        emit f.DriveComboBox1->activated(shown);
        EXPECT_EQ(f.StoreDirectory->text(), "unchanged");

        // A volume mounted in a temporary folder, which the process's current folder is not on.
        f.DriveComboBox1->addItem("test volume", root);
        // Changing the index by code does not emit activated, which Qt keeps for the user's
        // choice, so the signal follows by hand.
        f.DriveComboBox1->setCurrentIndex(f.DriveComboBox1->count() - 1);
        emit f.DriveComboBox1->activated(f.DriveComboBox1->count() - 1);
        EXPECT_EQ(f.DirectoryListBox1->Directory(), root);
        EXPECT_EQ(f.StoreDirectory->text(), root + "/Ann");
        f.BitBtn1->click();
    });
}

TEST_F(FormatFormTest, ShowCalendarActsAtOnceAndTheCloseBoxKeepsTheChoices) {
    showMainWindow();
    // The clicks below toggle the calendar, so their expected results depend on it being visible
    // at the start.
    ASSERT_FALSE(main().MonthCalendar->isHidden());
    showFormatForm([&](TFormatForm& f) {
        f.ShowCalendarCheckBox->click();
        EXPECT_TRUE(main().MonthCalendar->isHidden());
        f.ShowCalendarCheckBox->click();
        EXPECT_FALSE(main().MonthCalendar->isHidden());
        // The third click leaves the calendar hidden, a state that differs from the starting one
        // and so shows that closing undoes nothing.
        f.ShowCalendarCheckBox->click();
        f.StoreDirectory->setText("/kept/");
        f.DayRadioGroup->setItemIndex(1);
        // Flips the box from checked to unchecked, as the check after closing expects.
        f.OverWriteWarn->click();
        f.close();
    });
    EXPECT_FALSE(leftOpen());
    EXPECT_TRUE(main().MonthCalendar->isHidden());
    EXPECT_FALSE(FormatForm->ShowCalendarCheckBox->isChecked());
    EXPECT_EQ(FormatForm->StoreDirectory->text(), "/kept/");
    EXPECT_EQ(FormatForm->DayRadioGroup->ItemIndex(), 1);
    EXPECT_FALSE(FormatForm->OverWriteWarn->isChecked());
    EXPECT_TRUE(FileDateFormat.isEmpty());

    // A second showing, closed with OK, works on what the first left behind: "/kept/" loses its
    // slash, and day index 1 with the other groups untouched gives mm/ddd/yyyy.
    showFormatForm([](TFormatForm& f) { f.BitBtn1->click(); });
    EXPECT_TRUE(main().MonthCalendar->isHidden());
    EXPECT_EQ(FormatForm->StoreDirectory->text(), "/kept");
    EXPECT_EQ(FileDateFormat, "mm/ddd/yyyy");
}

TEST_F(FormatFormTest, EscapeAndEnterPressNothing) {
    showMainWindow();
    showFormatForm([](TFormatForm& f) {
        f.StoreDirectory->setText("/tmp/");
        f.StoreDirectory->setFocus();
        // The keys go to an edit field, to the OK button and to the window itself, since each
        // could handle them differently. Had Enter pressed OK, "/tmp/" would have lost its slash
        // and FileDateFormat would be filled.
        for (QWidget* target : std::initializer_list<QWidget*>{f.StoreDirectory, f.BitBtn1, &f}) {
            QTest::keyClick(target, Qt::Key_Escape);
            QTest::keyClick(target, Qt::Key_Return);
            EXPECT_TRUE(f.isVisible()) << target->objectName().toStdString();
        }
    });
    // The script ends without closing the window, so the log must say that it was still open.
    EXPECT_TRUE(leftOpen());
    EXPECT_TRUE(FileDateFormat.isEmpty());
    EXPECT_EQ(FormatForm->StoreDirectory->text(), "/tmp/");
}

TEST_F(FormatFormTest, TabVisitsEachControlOnceInItsOrder) {
    showMainWindow();
    showFormatForm([](TFormatForm& f) {
        // Begins with the month group because focus is placed in the day group below; the day
        // group therefore closes the round.
        const std::vector<QWidget*> order = {f.MonthRadioGroup,      f.YearRadioGroup, f.DateRadioGroup,
                                             f.ShowCalendarCheckBox, f.BitBtn1,        f.StoreDirectory,
                                             f.DriveComboBox1,       f.RescueID,       f.DirectoryListBox1,
                                             f.OverWriteWarn,        f.DayRadioGroup};
        f.activateWindow();
        // Focus goes to a child of the group, the group itself being named in the order as a
        // whole.
        f.DayRadioGroup->findChildren<QWidget*>().first()->setFocus();
        // Lets the activation and the focus change take effect before Tab is pressed.
        QApplication::processEvents();
        expectTabOrder(order);
        f.close();
    });
}

TEST_F(FormatFormTest, CaptionsOfTheBoxesAndItemsFitBesideTheirMarks) {
    // Shown without the modal route, since the captions are measured here and no script is needed.
    FormatForm->show();
    QApplication::processEvents();
    int measured = 0;
    for (QAbstractButton* button : FormatForm->findChildren<QAbstractButton*>()) {
        const bool radio = qobject_cast<QRadioButton*>(button);
        // Other buttons, such as OK, have no mark beside their caption and are left out of the
        // count.
        if (!radio && !qobject_cast<QCheckBox*>(button))
            continue;
        ++measured;
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        // The style tells how much of the button remains for the caption once the mark has its
        // place; the caption's width in the button's own font must not exceed it.
        const QRect room = button->style()->subElementRect(
            radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option, button);
        EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), room.width())
            << button->text().toStdString();
    }
    // Guards against a search that finds too few buttons and so passes without measuring them.
    EXPECT_EQ(measured, 3 + 10) << "three check boxes and the ten items of the radio groups";
}

} // namespace
