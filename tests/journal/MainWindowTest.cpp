#include "ProgramFixture.hpp"
#include "TabOrder.hpp"
#include "journal/MainUnit.hpp"
#include "journal/Session.hpp"
#include "platform/app/Timer.hpp"
#include "platform/text/DateTime.hpp"
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

using MainWindowTest = ProgramFixture;

namespace {

// One menu entry in flattened form; depth is 0 for the menus of the bar and grows by one with each
// submenu.
struct MenuRow {
    int depth;
    QString name;
    QString caption;
    QString shortcut;
    bool enabled;
};

// Walks the tree depth first and adds an entry before those of its submenu, so the rows come out
// in reading order: Preferences1 at depth 1 is followed by Chooseafont1 at depth 2.
void collect(const QList<QAction*>& actions, int depth, std::vector<MenuRow>& rows) {
    for (QAction* action : actions) {
        if (action->isSeparator()) {
            // A separator gets fixed values in place of its own, so that the expected table can
            // write each one the same way.
            rows.push_back({depth, QString(), QStringLiteral("-"), QString(), true});
            continue;
        }
        const QMenu* submenu = action->menu();
        // A submenu's name is set on the QMenu, not on the action that opens it, so the name is
        // taken from wherever the entry keeps it.
        const QString name = submenu ? submenu->objectName() : action->objectName();
        rows.push_back({depth, name, action->text(), action->shortcut().toString(), action->isEnabled()});
        if (submenu)
            collect(submenu->actions(), depth + 1, rows);
    }
}

} // namespace

TEST_F(MainWindowTest, MenuTreeHasItsCaptionsShortcutsAndStates) {
    // The entries below Preferences1 are expected as enabled although that menu is not: an action
    // reports its own state, and the disabled menu keeps them out of reach.
    const std::vector<MenuRow> expected = {
        {0, "File1", "&Program", "", true},
        {1, "Exit1", "E&xit", "", true},
        {0, "Edit1", "&Edit", "", true},
        {1, "Cut1", "Cu&t", "Ctrl+X", true},
        {1, "Copy1", "&Copy", "Ctrl+C", true},
        {1, "Paste1", "&Paste", "Ctrl+V", true},
        {1, "", "-", "", true},
        {1, "Selectall1", "&Select all", "Ctrl+A", true},
        {1, "", "-", "", true},
        {1, "Clearall1", "Clear all", "", true},
        {1, "", "-", "", true},
        {1, "Print1", "&Print", "", true},
        {0, "Customer1", "&Customer", "", true},
        {1, "View1", "&View files...", "", false},
        {1, "Preferences1", "&Preferences", "", false},
        {2, "Chooseafont1", "Choose a &font...", "", true},
        {2, "Chooseadateformat1", "Choose  &format and location...", "", true},
        {2, "Soundeffects1", "Sound &effects", "", true},
        {2, "", "-", "", true},
        {2, "Savethecurrentdesktop1", "&Save the current desktop", "", true},
        {1, "", "-", "", true},
        {1, "Deletemyself1", "&Delete current Customer...", "", false},
        {1, "", "-", "", true},
        {1, "Closemysession", "&Close my session", "", false},
        {1, "", "-", "", true},
        {1, "Openanothersession1", "Open another &session...", "", true},
        {0, "Help1", "&Help", "", true},
        {1, "index1", "&Contents", "", true},
        {1, "", "-", "", true},
        {1, "About1", "&About...", "", true},
    };
    std::vector<MenuRow> actual;
    collect(main().MainMenu1->actions(), 0, actual);
    // Must stop the test when it fails, because the loop indexes both lists by the expected size.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i) + " " + expected[i].caption.toStdString());
        EXPECT_EQ(actual[i].depth, expected[i].depth);
        EXPECT_EQ(actual[i].name, expected[i].name);
        EXPECT_EQ(actual[i].caption, expected[i].caption);
        EXPECT_EQ(actual[i].shortcut, expected[i].shortcut);
        EXPECT_EQ(actual[i].enabled, expected[i].enabled);
    }
    EXPECT_TRUE(main().Soundeffects1->isCheckable());
    EXPECT_FALSE(main().Soundeffects1->isChecked());
    // Triggered twice, so the test sees the check mark set and then taken away again.
    main().Soundeffects1->trigger();
    EXPECT_TRUE(main().Soundeffects1->isChecked());
    main().Soundeffects1->trigger();
    EXPECT_FALSE(main().Soundeffects1->isChecked());
}

TEST_F(MainWindowTest, StartsInTheNoSessionState) {
    struct Item {
        const char* what;
        bool actual;
    };
    // The values are read once, before any is checked, and each carries a name, so one run reports
    // every wrong item. The clock still shows 00:00:00 because its text is written by the tick,
    // not at start.
    const Item items[] = {
        {"no customer", CurrentCustomer.isEmpty()},
        {"no password", CurrentPassword.isEmpty()},
        {"no session key", SessionKey.empty()},
        {"caption", main().windowTitle() == "Harbelind :    [ No session is active ]"},
        {"status text", main().StatusBar->SimpleText() == "  No Session is active"},
        {"View1 disabled", !main().View1->isEnabled()},
        {"Preferences1 disabled", !main().Preferences1->menuAction()->isEnabled()},
        {"Deletemyself1 disabled", !main().Deletemyself1->isEnabled()},
        {"Closemysession disabled", !main().Closemysession->isEnabled()},
        {"Openanothersession1 enabled", main().Openanothersession1->isEnabled()},
        {"writing area disabled", !main().MyText->isEnabled()},
        {"writing area empty", main().MyText->Text().isEmpty()},
        {"page buffer empty", main().BeforeSave->Text().isEmpty()},
        {"page buffer hidden", main().BeforeSave->isHidden()},
        {"Save disabled", !main().SaveButton->isEnabled()},
        {"Include time checked", main().IncludeTimeCheckBox->isChecked()},
        {"Include date checked", main().IncludeDateCheckBox->isChecked()},
        {"Show encryption unchecked", !main().EncryptionCheckBox->isChecked()},
        {"Privacy unchecked", !main().PrivacyCheckBox->isChecked()},
        {"line count empty", main().Label1->text().isEmpty()},
        {"character count empty", main().Label2->text().isEmpty()},
        {"calendar on today", main().MonthCalendar->selectedDate() == QDate(2002, 12, 14)},
        {"clock before its first tick", main().TheTime->text() == "00:00:00"},
        {"clock running", main().TimeTimer->Enabled() && main().TimeTimer->Interval() == 1000},
    };
    for (const Item& item : items)
        EXPECT_TRUE(item.actual) << item.what;
}

TEST_F(MainWindowTest, LayoutHasTheFixedClientSizeAndFonts) {
    // The sizes below are meaningful once the window is up and its layout has been applied.
    showMainWindow();
    EXPECT_EQ(main().centralWidget()->size(), QSize(612, 389));
    EXPECT_EQ(main().StatusBar->height(), 19);
    // Equal minimum and maximum sizes are what keeps the user from resizing the window.
    EXPECT_EQ(main().minimumSize(), main().maximumSize());
    EXPECT_FALSE(main().windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(main().MyText->geometry(), QRect(0, 5, 361, 376));
    EXPECT_EQ(main().MonthCalendar->geometry(), QRect(382, 5, 216, 173));
    EXPECT_EQ(main().SaveButton->geometry(), QRect(517, 325, 86, 41));
    EXPECT_EQ(main().font().family(), "Arial");
    EXPECT_EQ(main().font().pixelSize(), 12);
    EXPECT_TRUE(main().font().bold());
    EXPECT_TRUE(main().MyText->font().bold());
    // The window's bold font would pass on to its children, so the calendar has to have been set
    // apart from it.
    EXPECT_FALSE(main().MonthCalendar->font().bold());
    EXPECT_EQ(main().TheTime->font().pixelSize(), 19);
    EXPECT_EQ(main().MyText->toolTip(), "Writing area");
    EXPECT_EQ(main().SaveButton->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(MainWindowTest, TabMovesThroughTheControlsInOrderAndOutOfTheWritingArea) {
    showMainWindow();
    main().MyText->setEnabled(true);
    main().SaveButton->setEnabled(true);
    main().MyText->setFocus();
    QApplication::processEvents();
    const std::vector<QWidget*> order = {
        main().MonthCalendar,       main().SaveButton, main().PrivacyCheckBox,    main().IncludeTimeCheckBox,
        main().IncludeDateCheckBox, main().BitBtn1,    main().EncryptionCheckBox, main().MyText};
    expectTabOrder(order);
    EXPECT_FALSE(main().MyText->Text().contains('\t'));
}

TEST_F(MainWindowTest, ClockShowsTheTimeAtEachTick) {
    // Runs the tick by hand, so the test does not wait for the one-second interval.
    main().TimeTimer->fire();
    EXPECT_EQ(main().TheTime->text(), "14:05:09");
    // Moving the clock alone leaves the label as it is; the next tick brings the new time, with
    // each part padded to two digits.
    platform::Clock::setNow(QDateTime(QDate(2002, 12, 14), QTime(9, 0, 1)));
    main().TimeTimer->fire();
    EXPECT_EQ(main().TheTime->text(), "09:00:01");
}
