/*
 * Drives the radio, up-down, volume and folder controls and the window activation check the way a
 * user or calling code would, and compares what they report. Signal spies count notifications, so
 * a choice made by the user can be told from a value set by code. Tests that move the focus first
 * show and activate a window and let events run, because keyboard focus needs an active window.
 * The folder tests work on a temporary tree that a fixture builds before the test body starts.
 */
#include "platform/app/Windows.hpp"
#include "platform/controls/DirectoryListBox.hpp"
#include "platform/controls/DriveComboBox.hpp"
#include "platform/controls/RadioGroup.hpp"
#include "platform/controls/UpDown.hpp"
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Relies on findChildren listing the radio buttons in item order. The index must name an existing
// button, since QList::at does not clamp.
QRadioButton* buttonOf(platform::RadioGroup& group, int index) {
    return group.findChildren<QRadioButton*>().at(index);
}

TEST(RadioGroupTest, IndexSetFromOutsideIsBroughtIntoRange) {
    platform::RadioGroup group;
    group.setItems({"one", "two", "three"});
    EXPECT_EQ(group.ItemIndex(), -1);
    struct Case {
        int set, read;
    };
    // With three items, 5 reads back as 2, the last index, and -7 as -1, which means no choice.
    // The cases run in sequence on one group, so -1 after 0 also shows that a checked button can
    // be cleared again.
    for (const Case c : {Case{1, 1}, Case{5, 2}, Case{-7, -1}, Case{0, 0}, Case{-1, -1}, Case{2, 2}}) {
        group.setItemIndex(c.set);
        EXPECT_EQ(group.ItemIndex(), c.read) << c.set;
        // For a read value of -1 the comparison is false for all three buttons, so none may be
        // checked.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(buttonOf(group, i)->isChecked(), i == c.read) << c.set << " item " << i;
    }
}

TEST(RadioGroupTest, UserChoosesOneItemByClickOrArrowKeys) {
    QDialog window;
    auto* group = new platform::RadioGroup(&window);
    group->setGeometry(0, 0, 180, 100);
    group->setItems({"one", "two", "three"});
    group->setItemIndex(0);
    // Attached after the first setItemIndex, so the counts below start from the chosen state.
    QSignalSpy clicks(group, &platform::RadioGroup::Click);
    window.show();
    window.activateWindow();
    QApplication::processEvents();

    buttonOf(*group, 2)->click();
    EXPECT_EQ(group->ItemIndex(), 2);
    EXPECT_EQ(clicks.count(), 1);
    // Clicking the chosen item keeps it chosen.
    buttonOf(*group, 2)->click();
    EXPECT_EQ(group->ItemIndex(), 2);

    // The arrow key moves the choice from the button that has the focus, so the focus is put there
    // first.
    buttonOf(*group, 2)->setFocus();
    QTest::keyClick(buttonOf(*group, 2), Qt::Key_Up);
    EXPECT_EQ(group->ItemIndex(), 1);
    // Three in all: the first click, the click on the item already chosen and the arrow key, which
    // counts as a click too.
    EXPECT_EQ(clicks.count(), 3);

    // Setting the index is no click of the user.
    group->setItemIndex(0);
    EXPECT_EQ(clicks.count(), 3);
}

TEST(RadioGroupTest, TabEntersOnTheChosenItemAndLeavesTheGroupNext) {
    QDialog window;
    auto* before = new QLineEdit(&window);
    auto* group = new platform::RadioGroup(&window);
    auto* after = new QLineEdit(&window);
    group->setGeometry(0, 30, 180, 100);
    after->move(0, 140);
    // The buttons are made after both edits, as a layout's items are.
    group->setItems({"one", "two", "three"});
    // Qt's default tab order follows construction, which would put the buttons behind the second
    // edit. The group's place in this list has to carry its buttons with it.
    platform::setTabOrder({before, group, after});
    window.show();
    window.activateWindow();
    QApplication::processEvents();

    // With item 1 chosen, Tab enters on that button; with none chosen, qMax(0, -1) gives 0 and it
    // enters on the first. The next Tab must leave the group instead of visiting another button.
    for (const int chosen : {1, -1}) {
        group->setItemIndex(chosen);
        before->setFocus();
        QTest::keyClick(before, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), buttonOf(*group, qMax(0, chosen))) << chosen;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), after) << chosen;
    }
}

TEST(UpDownTest, StepsFromTheEditsNumberAndStopsAtTheEnds) {
    QLineEdit edit;
    platform::UpDown upDown;
    upDown.setAssociate(&edit);
    upDown.setRange(0, 999);
    upDown.setPosition(0);
    EXPECT_EQ(edit.text(), "0");
    struct Case {
        const char* typed;
        bool up;
        const char* shown;
    };
    // A step starts from the typed number brought into 0 to 999: -5 counts as 0 and steps up to 1,
    // 5000 counts as 999 and steps down to 998. Text that is no number leaves the last position in
    // force, so "abc" goes from the 1 of the row before to 2. The order of the rows therefore
    // matters.
    const Case cases[] = {{"998", true, "999"}, {"999", true, "999"}, {"1", false, "0"},  {"0", false, "0"},
                          {"41", true, "42"},   {"-5", true, "1"},    {"abc", true, "2"}, {"5000", false, "998"}};
    for (const Case& c : cases) {
        edit.setText(c.typed);
        c.up ? upDown.stepUp() : upDown.stepDown();
        EXPECT_EQ(edit.text(), c.shown) << c.typed;
    }
}

TEST(DriveComboBoxTest, VolumeOfAPathIsTheLongestRootHoldingIt) {
    const QStringList roots = {"/", "/home", "/media/usb"};
    struct Case {
        const char* path;
        const char* drive;
    };
    // A root holds a path only up to a folder boundary: "/homework" begins with the letters of
    // "/home" but belongs to "/". A root also holds itself.
    const Case cases[] = {{"/home/j/notes", "/home"},     {"/homework", "/"},   {"/home", "/home"},
                          {"/media/usb/x", "/media/usb"}, {"/media/usb2", "/"}, {"/", "/"}};
    for (const Case& c : cases)
        EXPECT_EQ(platform::DriveComboBox::driveOf(c.path, roots), c.drive) << c.path;
}

TEST(DriveComboBoxTest, ListsTheMountedVolumesAndReportsOnlyAnotherChoice) {
    platform::DriveComboBox box;
    ASSERT_GT(box.count(), 0);
    EXPECT_GE(box.findData("/"), 0);
    // A new box starts on the volume that holds the process's current folder.
    EXPECT_EQ(box.Drive(), QDir::cleanPath(QStorageInfo(QDir::currentPath()).rootPath()));

    QSignalSpy changes(&box, &platform::DriveComboBox::Change);
    // Qt emits activated when the user picks a row, even the current one, and not for
    // setCurrentIndex, so the test emits it by hand.
    emit box.activated(box.currentIndex());
    EXPECT_EQ(changes.count(), 0);
    // The second argument is the row's data, and that is what Drive() returns below.
    box.addItem("other", "/other");
    box.setCurrentIndex(box.count() - 1);
    emit box.activated(box.count() - 1);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(box.Drive(), "/other");
}

class DirectoryListBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the tests can count on the
        // tree being there.
        ASSERT_TRUE(tree_.isValid());
        top = QDir::cleanPath(tree_.path());
        for (const char* sub : {"alpha", "Beta", "gamma/inner"})
            ASSERT_TRUE(QDir(top).mkpath(sub));
    }

    // Compares rows by the full path stored under Qt::UserRole, which identifies a folder whatever
    // text its row shows.
    static QStringList rowPaths(const platform::DirectoryListBox& list) {
        QStringList paths;
        for (int i = 0; i < list.count(); ++i)
            paths << list.item(i)->data(Qt::UserRole).toString();
        return paths;
    }

    // Owns the folder on disk and deletes it with the fixture.
    QTemporaryDir tree_;
    QString top;
};

TEST_F(DirectoryListBoxTest, ShowsTheParentsAndSubFoldersOfTheOpenFolder) {
    platform::DirectoryListBox list;
    QSignalSpy changes(&list, &platform::DirectoryListBox::Change);
    list.setDirectory(top);
    EXPECT_EQ(list.Directory(), top);
    EXPECT_EQ(changes.count(), 1);

    const QString volumeRoot = QDir::cleanPath(QStorageInfo(top).rootPath());
    QStringList expected;
    // Climbs from the open folder to the root of its volume, prepending as it goes, so the root
    // comes first. For /tmp/x on a volume mounted at /tmp this gives /tmp, /tmp/x. A failing cdUp
    // ends the climb at the top of the file system.
    for (QDir dir(top);;) {
        expected.prepend(QDir::cleanPath(dir.absolutePath()));
        if (expected.first() == volumeRoot || !dir.cdUp())
            break;
    }
    // Taken before the subfolders are appended, while the open folder is still the last entry.
    const qsizetype openRow = expected.size() - 1;
    // The subfolders sort without regard to case, Beta between alpha and gamma, and gamma/inner is
    // absent because one level is listed.
    expected << top + "/alpha" << top + "/Beta" << top + "/gamma";
    EXPECT_EQ(rowPaths(list), expected);
    EXPECT_EQ(list.currentRow(), openRow);
    EXPECT_EQ(list.item(0)->text(), volumeRoot);

    // Opening the folder already open is no change.
    list.setDirectory(top + "/");
    EXPECT_EQ(changes.count(), 1);
    list.setDirectory("/");
    EXPECT_EQ(list.Directory(), "/");
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(DirectoryListBoxTest, KeepsToTheVolumeOfTheOpenFolder) {
    QString mounted;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isReady() && QDir::cleanPath(volume.rootPath()) != "/" && QDir(volume.rootPath()).isReadable())
            mounted = QDir::cleanPath(volume.rootPath());
    if (mounted.isEmpty())
        GTEST_SKIP() << "no volume mounted below /";
    platform::DirectoryListBox list;
    list.setDirectory(mounted);
    // The parents stop at the mount point, so no row for "/" stands above it.
    EXPECT_EQ(rowPaths(list).first(), mounted);
    EXPECT_EQ(list.item(0)->text(), mounted);
    EXPECT_EQ(list.currentRow(), 0);
}

TEST_F(DirectoryListBoxTest, EnterOrDoubleClickOpensAFolderAndSelectingDoesNot) {
    QDialog window;
    auto* list = new platform::DirectoryListBox(&window);
    list->setGeometry(0, 0, 266, 400);
    list->setDirectory(top);
    window.show();
    QApplication::processEvents();
    QSignalSpy changes(list, &platform::DirectoryListBox::Change);

    list->setCurrentRow(static_cast<int>(rowPaths(*list).indexOf(top + "/gamma")));
    EXPECT_EQ(changes.count(), 0);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(list->Directory(), top + "/gamma");
    EXPECT_EQ(rowPaths(*list).last(), top + "/gamma/inner");

    // The rectangle is measured while gamma is open and still fits for the double click, because
    // the single click between them leaves the list as it was. Item views take mouse input on
    // their viewport.
    const QPoint parentRow = list->visualItemRect(list->item(static_cast<int>(rowPaths(*list).indexOf(top)))).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, parentRow);
    EXPECT_EQ(list->Directory(), top + "/gamma");
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, parentRow);
    EXPECT_EQ(list->Directory(), top);
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(DirectoryListBoxTest, ChangingTheVolumeGoesToItsCurrentFolderOrItsRootAndReportsIt) {
    // The current folder belongs to the whole process. Results are kept in locals and checked
    // after it has been put back.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(top + "/alpha"));
    platform::DirectoryListBox list;
    QSignalSpy changes(&list, &platform::DirectoryListBox::Change);

    // The process's current folder lies on its volume; a folder standing for another volume does not hold it.
    list.setDrive(QStorageInfo(top).rootPath());
    const QString onItsVolume = list.Directory();
    list.setDrive(top + "/Beta");
    const QString otherVolume = list.Directory();
    const int countAfterMoves = static_cast<int>(changes.count());
    // Setting the same volume again still reports a change, unlike setDirectory with the folder
    // already open.
    list.setDrive(top + "/Beta");
    const int countAfterSame = static_cast<int>(changes.count());
    ASSERT_TRUE(QDir::setCurrent(previous));

    EXPECT_EQ(onItsVolume, top + "/alpha");
    EXPECT_EQ(otherVolume, top + "/Beta");
    EXPECT_EQ(countAfterMoves, 2);
    EXPECT_EQ(countAfterSame, 3);
}

} // namespace

TEST(FormActivationTest, OnlyATakeOverFromAnotherWindowOrANewShowingCounts) {
    QDialog first;
    QDialog second;
    first.show();
    second.show();
    QApplication::processEvents();
    // The answer depends on the calls before it. This one makes the second window the last one
    // seen, so that the next call is a change of window.
    platform::isFormActivation(&second);

    EXPECT_TRUE(platform::isFormActivation(&first)) << "taking over from another window";
    EXPECT_FALSE(platform::isFormActivation(&first)) << "the program getting the focus back";
    first.hide();
    QApplication::processEvents();
    first.show();
    EXPECT_TRUE(platform::isFormActivation(&first)) << "shown again after it was hidden";
}
