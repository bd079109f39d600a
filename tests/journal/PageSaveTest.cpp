/*
 * Drives the diary program's "Save" through its real forms and checks what reaches the disk and
 * what the window shows afterwards. PageSaveTest opens a session and puts one line into the
 * writing area; a test then changes form settings, usually presses the button through save(), and
 * reads the file back deciphered with the session's key. Questions and errors end up in the
 * scripted modal service, so an answer has to be queued before the save that asks for it. Small
 * helpers watch the status bar, force writes to fail, and read file modes or the RTF through an
 * outside program. A successful save empties the writing area, so tests that save again set a new
 * text first.
 */
#include "journal/PageSave.hpp"
#include "PageSession.hpp"
#include "journal/Session.hpp"
#include "platform/app/Handlers.hpp"
#include "platform/sound/MediaPlayer.hpp"
#include "platform/text/DateTime.hpp"
#include "support/InterruptedProgram.hpp"
#include "support/QtPrinting.hpp"
#include <QApplication>
#include <QEvent>
#include <QKeySequence>
#include <QLabel>
#include <QProcess>
#include <QTest>
#include <algorithm>
#include <csignal>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Records every text the status bar paints, so a test sees what showed while the save ran.
class StatusPaints : public QObject {
public:
    // The bar must contain a QLabel: findChild gives null when there is none, and the constructor
    // body uses the pointer at once.
    explicit StatusPaints(platform::StatusBar& bar) : label_(bar.findChild<QLabel*>()) {
        label_->installEventFilter(this);
    }
    // Runs of the same text count once, so a repaint adds nothing, but a text that comes back
    // after another one is listed again.
    QStringList texts;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A filter sees the paint event before the label handles it, so this is the text about to
        // be drawn. A text that was set and replaced without a paint in between is not recorded.
        // The base class's result is passed on so that the label still paints.
        if (event->type() == QEvent::Paint && (texts.isEmpty() || texts.last() != label_->text()))
            texts << label_->text();
        return QObject::eventFilter(watched, event);
    }

private:
    QLabel* label_;
};

// Caps the size any file of the process may grow to, and turns the signal of going beyond it into a
// failing write.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // The order matters: the old limit is read before it is changed, and the signal is ignored
        // before the limit drops, because the default action of SIGXFSZ ends the process. With the
        // signal ignored, a write beyond the limit returns an error instead.
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        // Just the soft limit is lowered. The hard limit stays as it was, which lets a process
        // without privileges raise the soft one again in the destructor.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // Undone in reverse: the limit goes back up before the signal regains its earlier
        // handling, so no write meets the low limit with a deadly signal.
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    // A copy would restore the limit and the handler a second time, at the end of its own life.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

// Permission bits of the file, including set-id and sticky bits but without the file type. A
// failing stat gives 0, which differs from the 0700 and 0600 the tests expect, so an absent file
// fails the comparison.
mode_t modeOf(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode & 07777;
}

// The page's plain text as unrtf, a reader that is not ours, takes it.
QString unrtfText(const QString& path) {
    QProcess unrtf;
    unrtf.start(QStringLiteral("unrtf"), {QStringLiteral("--text"), path});
    // waitForFinished also returns false when the program could not be started, so an absent unrtf
    // yields the marker text too, which then shows up in the failed comparison.
    if (!unrtf.waitForFinished(30000) || unrtf.exitCode() != 0)
        return QStringLiteral("<unrtf failed>");
    // Its header: comment lines, an empty line and a rule.
    QStringList lines = QString::fromUtf8(unrtf.readAllStandardOutput()).split(QLatin1Char('\n'));
    // Empty lines are dropped wherever they stand before the first text line, so blank lines that
    // open the page itself would go as well. The caller compares trimmed texts for that reason.
    while (!lines.isEmpty() && (lines.first().startsWith(QLatin1String("###")) || lines.first().isEmpty() ||
                                lines.first() == QLatin1String("-----------------")))
        lines.removeFirst();
    return lines.join(QLatin1Char('\n'));
}

} // namespace

class PageSaveTest : public PageSessionFixture {
protected:
    // The session has to be open before a save can do its work, and the text goes in last:
    // changing the writing area enables "Save", which save() insists on.
    void SetUp() override {
        PageSessionFixture::SetUp();
        showMainWindow();
        openSession(QStringLiteral("alice"), QStringLiteral("Secret"), 5);
        MainForm->MyText->ReplaceText(QStringLiteral("Dear diary"));
    }

    // The name is the selected date in the month, day, year format plus the first three characters
    // of the customer's name: "alice" gives "ali".
    QString examplePath() const { return storePath(QStringLiteral("12 14 2002.ali")); }
};

TEST_F(PageSaveTest, ExamplePageIsWrittenEncipheredAndTheDeskIsCleared) {
    const QString statusBefore = MainForm->StatusBar->SimpleText();
    save();

    ASSERT_TRUE(QFile::exists(examplePath()));
    EXPECT_EQ(decipheredPage(examplePath()), ExamplePage);
    // The class name is needed here: the variable being declared already hides the method of the
    // same name within its own initializer.
    const QString enciphered = PageSessionFixture::enciphered(ExamplePage, QStringLiteral("Secret"), 5);
    // Guards the check below: were the cipher to return its input, finding the enciphered text in
    // the file would prove nothing.
    ASSERT_NE(enciphered, ExamplePage);
    // unrtf ends its lines with a bare line feed while the page uses CRLF, so the expected text is
    // brought to the same line ends before comparing.
    QString expectedLines = enciphered;
    expectedLines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_EQ(unrtfText(examplePath()).trimmed(), expectedLines.trimmed());

    EXPECT_EQ(MainForm->MyText->Text(), QString());
    EXPECT_EQ(MainForm->BeforeSave->Text(), QString());
    EXPECT_TRUE(MainForm->SaveButton->isEnabled());
    EXPECT_EQ(MainForm->StatusBar->SimpleText(), statusBefore);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // openSession() emptied this list after its own dialog, so whatever is in it now came from the
    // save.
    EXPECT_TRUE((*modal)->shown.empty());
    // The file-name format with blanks stays the program-wide date format.
    EXPECT_EQ(platform::dateSettings(), (platform::DateSettings{QStringLiteral(" "), QStringLiteral("mm/dd/yyyy")}));
    // The slashes of the format are printed as the date separator, here a blank: 2 January 2003
    // under mm/dd/yyyy becomes "01 02 2003".
    EXPECT_EQ(platform::DateToStr(QDate(2003, 1, 2)), QStringLiteral("01 02 2003"));
}

TEST_F(PageSaveTest, StatusShowsEncodingThenSavingAndComesBack) {
    // Attached after the session is open, so the texts painted while identifying are not in the
    // list. Nothing here runs the event loop after the click, so the three texts must be painted
    // during the save itself.
    StatusPaints paints(*MainForm->StatusBar);
    save();
    EXPECT_EQ(paints.texts, (QStringList{QStringLiteral("  Encoding... please wait..."),
                                         QStringLiteral("  Saving to file...12 14 2002.ali"),
                                         QStringLiteral("  Welcome to you, alice")}));
}

TEST_F(PageSaveTest, ShowEncryptionLeavesTheEncipheredPageInTheWritingArea) {
    MainForm->EncryptionCheckBox->setChecked(true);
    save();
    // With the box unchecked the area would be empty at this point; checked, it holds the same
    // enciphered text that went into the file.
    EXPECT_EQ(MainForm->MyText->Text(), enciphered(ExamplePage, QStringLiteral("Secret"), 5));
    EXPECT_TRUE(MainForm->SaveButton->isEnabled());
    EXPECT_EQ(MainForm->Label1->text(), QStringLiteral("Lines: 3"));
}

// The table covers the four combinations of the two head lines, then an empty line inside the text
// and a U+2028 line separator. With both head lines and no text the page ends after the time line,
// without an extra empty line; U+2028 comes out as CRLF like an ordinary line end.
TEST_F(PageSaveTest, PageTextHoldsOnlyTheCheckedHeadLinesAndTheWrappedLines) {
    struct Case {
        bool date;
        bool time;
        QString text;
        QString page;
    };
    const Case cases[] = {
        {false, false, QStringLiteral("Dear diary"), QStringLiteral("Dear diary\r\n")},
        {true, false, QStringLiteral("Dear diary"), QStringLiteral("12 14 2002\r\nDear diary\r\n")},
        {false, true, QStringLiteral("Dear diary"), QStringLiteral("14:05:09\r\nDear diary\r\n")},
        {true, true, QString(), QStringLiteral("12 14 2002\r\n14:05:09\r\n")},
        {false, false, QStringLiteral("one\r\n\r\nthree"), QStringLiteral("one\r\n\r\nthree\r\n")},
        {false, false, QStringLiteral("one\u2028two"), QStringLiteral("one\r\ntwo\r\n")},
    };
    // The cases all write to the same file name, so from the second one on the overwrite question
    // would appear without this.
    FormatForm->OverWriteWarn->setChecked(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page.toStdString());
        MainForm->IncludeDateCheckBox->setChecked(c.date);
        MainForm->IncludeTimeCheckBox->setChecked(c.time);
        MainForm->MyText->ReplaceText(c.text);
        // save() asserts that the button is enabled. One case puts an empty text into an area the
        // save before it has emptied, so the test does not count on a text change to enable the
        // button.
        MainForm->SaveButton->setEnabled(true);
        save();
        EXPECT_EQ(decipheredPage(examplePath()), c.page);
    }

    // A paragraph wider than the writing area is saved as the lines it shows.
    MainForm->IncludeDateCheckBox->setChecked(false);
    MainForm->IncludeTimeCheckBox->setChecked(false);
    // Sixty words make 299 characters without a single line break, so the breaks in the saved page
    // can come from wrapping alone.
    MainForm->MyText->ReplaceText(QStringLiteral("word ").repeated(60).trimmed());
    // Read before the save, which empties the area. The assertion below makes sure the window is
    // narrow enough for the text to wrap; with one line the test would say nothing about wrapping.
    const QStringList shown = MainForm->MyText->Lines();
    ASSERT_GT(shown.size(), 1);
    save();
    EXPECT_EQ(decipheredPage(examplePath()), shown.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

TEST_F(PageSaveTest, EmptyPageIsAnRtfDocumentWithoutText) {
    MainForm->IncludeDateCheckBox->setChecked(false);
    MainForm->IncludeTimeCheckBox->setChecked(false);
    MainForm->MyText->ClearText();
    // Calls the handler instead of going through save(), which would require an enabled button
    // although the area was just cleared.
    platform::runHandler([] { MainForm->SaveButtonClick(); });
    ASSERT_TRUE(QFile::exists(examplePath()));
    // Tells a real RTF document without text from a file of zero bytes; both might read back as an
    // empty string.
    EXPECT_TRUE(fileContent(examplePath()).startsWith("{\\rtf1"));
    EXPECT_EQ(ReadPageText(examplePath()), QString());
}

// The numbers are item indexes of the radio groups. Day runs from number to short to full weekday,
// month from number to short to full name, year from two to four digits, and order 1 puts the
// month first. So {1, 0, 1, 1} turns 14 December 2002 into "12 Sat 2002". The seven names differ,
// so no overwrite question comes up on the way.
TEST_F(PageSaveTest, FileNameFollowsTheFormatDialogsChoices) {
    struct Case {
        int day, month, year, order;
        QString date;
    };
    const Case cases[] = {
        {0, 0, 1, 1, QStringLiteral("12 14 2002")},       {0, 0, 1, 0, QStringLiteral("14 12 2002")},
        {0, 0, 0, 1, QStringLiteral("12 14 02")},         {1, 0, 1, 1, QStringLiteral("12 Sat 2002")},
        {2, 0, 1, 1, QStringLiteral("12 Saturday 2002")}, {0, 1, 1, 1, QStringLiteral("Dec 14 2002")},
        {0, 2, 1, 1, QStringLiteral("December 14 2002")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.toStdString());
        FormatForm->DayRadioGroup->setItemIndex(c.day);
        FormatForm->MonthRadioGroup->setItemIndex(c.month);
        FormatForm->YearRadioGroup->setItemIndex(c.year);
        FormatForm->DateRadioGroup->setItemIndex(c.order);
        MainForm->MyText->ReplaceText(QStringLiteral("Dear diary"));
        save();
        const QString path = storePath(c.date + QStringLiteral(".ali"));
        ASSERT_TRUE(QFile::exists(path));
        // The first line of the page is its date line, which must be written in the same format as
        // the file name.
        EXPECT_EQ(decipheredPage(path).section(QStringLiteral("\r\n"), 0, 0), c.date);
        EXPECT_EQ(FileDateFormat, BuildDateFormat(c.day, c.month, c.year, c.order));
    }
}

// With a short weekday in place of the day number, 14 and 21 December 2002, both Saturdays, give
// the name "12 Sat 2002". The second page therefore meets the first one's file and has to ask,
// although the selected dates differ.
TEST_F(PageSaveTest, SameWeekdayOfTheMonthSharesOneName) {
    FormatForm->DayRadioGroup->setItemIndex(1);
    save();
    MainForm->MonthCalendar->setSelectedDate(QDate(2002, 12, 21));
    MainForm->MyText->ReplaceText(QStringLiteral("A week on"));
    (*modal)->boxAnswers.push_back(platform::IDYES);
    save();
    ASSERT_EQ((*modal)->shown.size(), 1u);
    EXPECT_EQ((*modal)->shown[0].caption, QStringLiteral("Overwrite file ?"));
    EXPECT_EQ(decipheredPage(storePath(QStringLiteral("12 Sat 2002.ali"))),
              QStringLiteral("12 Sat 2002\r\n14:05:09\r\nA week on\r\n"));
}

TEST_F(PageSaveTest, SecondSaveAsksAndYesReplacesThePage) {
    save();
    MainForm->MyText->ReplaceText(QStringLiteral("Second page"));
    (*modal)->boxAnswers.push_back(platform::IDYES);
    save();

    ASSERT_EQ((*modal)->shown.size(), 1u);
    const ScriptedModal::Shown& box = (*modal)->shown[0];
    EXPECT_EQ(box.kind, QStringLiteral("box"));
    EXPECT_EQ(box.text,
              QStringLiteral("The file: '") + examplePath() + QStringLiteral("' already exists. Overwrite ?"));
    EXPECT_EQ(box.caption, QStringLiteral("Overwrite file ?"));
    EXPECT_EQ(box.flags, 0x34u);
    EXPECT_EQ(decipheredPage(examplePath()), QStringLiteral("12 14 2002\r\n14:05:09\r\nSecond page\r\n"));
    EXPECT_EQ(MainForm->MyText->Text(), QString());
}

TEST_F(PageSaveTest, NoToTheQuestionKeepsBothTheOldPageAndTheNewText) {
    save();
    const QByteArray firstPage = fileContent(examplePath());
    MainForm->MyText->ReplaceText(QStringLiteral("Second page"));
    // A completed save with this box checked would leave enciphered text in the area, so finding
    // the plain text afterwards shows that "No" skips that step too.
    MainForm->EncryptionCheckBox->setChecked(true);

    // The status bar as the question shows.
    class AskingModal : public ScriptedModal {
    public:
        QString statusDuringQuestion;
        int messageBox(const QString& text, const QString& caption, unsigned flags) override {
            // Taken before the base class answers, because the status text is back to the welcome
            // by the time save() returns.
            statusDuringQuestion = MainForm->StatusBar->SimpleText();
            return ScriptedModal::messageBox(text, caption, flags);
        }
    };
    auto asking = std::make_unique<AskingModal>();
    // The reference stays valid after the pointer is moved below: ownership changes hands, the
    // object itself stays where it is.
    AskingModal& question = *asking;
    question.boxAnswers.push_back(platform::IDNO);
    // The fixture's own service is kept here and put back after the save. The answer is queued on
    // the new service, since that is the one the save will ask.
    auto previous = platform::installModalService(std::move(asking));
    save();
    // Handed back, the asking service stays alive while the test reads what it saw.
    const auto askingService = platform::installModalService(std::move(previous));

    EXPECT_EQ(question.statusDuringQuestion, QStringLiteral("  Saving to file...12 14 2002.ali"));
    EXPECT_EQ(fileContent(examplePath()), firstPage);
    EXPECT_EQ(MainForm->MyText->Text(), QStringLiteral("Second page"));
    EXPECT_EQ(MainForm->BeforeSave->Text(), QString());
    EXPECT_TRUE(MainForm->SaveButton->isEnabled());
    EXPECT_EQ(MainForm->StatusBar->SimpleText(), QStringLiteral("  Welcome to you, alice"));
}

TEST_F(PageSaveTest, WithoutTheWarningAnExistingPageIsReplacedSilently) {
    FormatForm->OverWriteWarn->setChecked(false);
    save();
    MainForm->MyText->ReplaceText(QStringLiteral("Second page"));
    save();
    EXPECT_TRUE((*modal)->shown.empty());
    EXPECT_EQ(decipheredPage(examplePath()), QStringLiteral("12 14 2002\r\n14:05:09\r\nSecond page\r\n"));
    // Hidden files are listed as well, so a temporary file under a dotted name would be noticed.
    EXPECT_EQ(QDir(store_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("12 14 2002.ali")});
}

TEST_F(PageSaveTest, StoreDirectoryMissingOneLevelIsCreated) {
    const QString folder = storePath(QStringLiteral("pages"));
    // The parent, the test's own store folder, exists, so a single level has to be made. Two
    // absent levels are refused, as PageFileThatCannotBeCreatedEndsTheSaveKeepingTheText shows.
    FormatForm->StoreDirectory->setText(folder);
    save();
    EXPECT_EQ(decipheredPage(folder + QStringLiteral("/12 14 2002.ali")), ExamplePage);
}

TEST_F(PageSaveTest, PagesAndTheFolderASaveMakesAreTheOwnersAloneWhateverTheUmask) {
    // No mask at all, and one that takes rights from the owner too.
    for (const mode_t mask : {mode_t{0}, mode_t{0277}}) {
        SCOPED_TRACE(mask);
        // The mask prints in decimal, so the folders are "pages 0" and "pages 191" and the second
        // round starts without a folder of its own.
        const QString folder = storePath(QStringLiteral("pages %1").arg(mask));
        FormatForm->StoreDirectory->setText(folder);
        MainForm->MyText->ReplaceText(QStringLiteral("Dear diary"));
        // The mask belongs to the whole process, so it is in force for the save alone and put back
        // before anything else creates files.
        const mode_t saved = ::umask(mask);
        save();
        ::umask(saved);
        EXPECT_TRUE((*modal)->errors().isEmpty()) << (*modal)->errors().join("; ").toStdString();
        EXPECT_EQ(modeOf(folder), 0700u);
        EXPECT_EQ(modeOf(folder + QStringLiteral("/12 14 2002.ali")), 0600u);
    }
    // A page that others could read becomes private when it is written again.
    FormatForm->StoreDirectory->setText(store_.path());
    FormatForm->OverWriteWarn->setChecked(false);
    writeFile(examplePath(), "{\\rtf1 an earlier page}");
    ASSERT_EQ(::chmod(QFile::encodeName(examplePath()).constData(), 0644), 0);
    MainForm->MyText->ReplaceText(QStringLiteral("Again"));
    save();
    EXPECT_EQ(modeOf(examplePath()), 0600u);
}

TEST_F(PageSaveTest, PageFileThatCannotBeCreatedEndsTheSaveKeepingTheText) {
    // Two levels are absent here, and a save creates at most the last one. The later check that
    // "missing" does not exist shows that it leaves no half-made path.
    const QString folder = storePath(QStringLiteral("missing/pages"));
    FormatForm->StoreDirectory->setText(folder);
    StatusPaints paints(*MainForm->StatusBar);
    save();

    const QString path = folder + QStringLiteral("/12 14 2002.ali");
    EXPECT_EQ((*modal)->errors(), QStringList{QStringLiteral("Cannot create file ") + path});
    EXPECT_FALSE(QFileInfo::exists(storePath(QStringLiteral("missing"))));
    EXPECT_EQ(MainForm->MyText->Text(), QStringLiteral("Dear diary"));
    // A failure stops the save where it stands: the enciphered text stays in BeforeSave, the
    // button stays disabled and the status keeps its last message. Answering "No" differs, as it
    // clears BeforeSave, enables the button and restores the status. The override cursor is taken
    // back in both outcomes of a write.
    EXPECT_EQ(MainForm->BeforeSave->Text(), enciphered(ExamplePage, QStringLiteral("Secret"), 5));
    EXPECT_FALSE(MainForm->SaveButton->isEnabled());
    EXPECT_EQ(MainForm->StatusBar->SimpleText(), QStringLiteral("  Saving to file...12 14 2002.ali"));
    EXPECT_EQ(paints.texts.last(), QStringLiteral("  Saving to file...12 14 2002.ali"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(PageSaveTest, FolderOfThePagesNameIsNoFileToOverwrite) {
    ASSERT_TRUE(QDir().mkdir(examplePath()));
    save();
    // One entry, and it is the error: a folder at the page's path raises no overwrite question,
    // even with the warning left on.
    ASSERT_EQ((*modal)->shown.size(), 1u);
    EXPECT_EQ((*modal)->shown[0].kind, QStringLiteral("error"));
    EXPECT_EQ((*modal)->shown[0].text, QStringLiteral("Cannot create file ") + examplePath());
    EXPECT_TRUE(QFileInfo(examplePath()).isDir());
    EXPECT_EQ(MainForm->MyText->Text(), QStringLiteral("Dear diary"));
}

TEST_F(PageSaveTest, WriteThatFailsHalfwayLeavesTheEarlierPageWhole) {
    save();
    const QByteArray firstPage = fileContent(examplePath());
    // The text has 13 + 20 * 22 = 453 characters, far beyond the 64 bytes allowed below, so the
    // write is bound to break off partway.
    MainForm->MyText->ReplaceText(QStringLiteral("Second page, ") +
                                  QStringLiteral("longer than the first ").repeated(20));
    FormatForm->OverWriteWarn->setChecked(false);
    {
        // Files may grow no further than a part of the new page, as on a full disk; root is bound too.
        FileSizeLimit limit(64);
        save();
    }
    EXPECT_EQ((*modal)->errors(), QStringList{QStringLiteral("Cannot create file ") + examplePath()});
    EXPECT_EQ(fileContent(examplePath()), firstPage);
    // Finding the one page and no hidden file shows that the failed save also removed what it had
    // written so far.
    EXPECT_EQ(QDir(store_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("12 14 2002.ali")});
    EXPECT_TRUE(MainForm->MyText->Text().startsWith(QStringLiteral("Second page, ")));
    EXPECT_EQ(MainForm->StatusBar->SimpleText(), QStringLiteral("  Saving to file...12 14 2002.ali"));
}

// A save killed as it writes, or as its complete page is about to replace the earlier one, leaves the
// earlier page whole; the next save of that page removes what the killed one left behind, and nothing else.
TEST_F(PageSaveTest, SaveKilledWhileWritingLeavesTheEarlierPageAndTheNextSaveTidiesUp) {
    FormatForm->OverWriteWarn->setChecked(false);
    save();
    const QDir store(store_.path());
    // Names come sorted and include hidden files, so two calls can be compared directly as lists.
    auto files = [&] { return store.entryList(QDir::Files | QDir::Hidden, QDir::Name); };
    // Files beside the page that no save left.
    writeFile(storePath(QStringLiteral("12 14 2002.ali.backup")), "{\\rtf1 a copy of my own}");
    writeFile(storePath(QStringLiteral("12 14 2002.ali~")), "{\\rtf1 an editor's copy}");
    // What the folder must hold at the end of each round: both pages and the two foreign files,
    // whose names merely begin like the page's.
    const QStringList pages = {QStringLiteral("12 14 2002.ali"), QStringLiteral("12 14 2002.ali.backup"),
                               QStringLiteral("12 14 2002.ali~"), QStringLiteral("12 21 2002.ali")};

    for (const QString moment : {"file-size:65536", "rename"}) {
        SCOPED_TRACE(moment.toStdString());
        const QByteArray earlier = fileContent(examplePath());
        // The run must really have been killed; had it finished, the earlier page would have been
        // replaced and the round would test nothing.
        ASSERT_TRUE(runInterruptedProgram({moment, "save-page", "alice", "Secret", store_.path(), "300000"}).killed);
        EXPECT_EQ(fileContent(examplePath()), earlier);

        // The save of another page leaves them.
        QStringList afterKill = files();
        MainForm->MonthCalendar->setSelectedDate(QDate(2002, 12, 21));
        MainForm->MyText->ReplaceText(QStringLiteral("Another day"));
        save();
        // The first round creates the page of 21 December; in the second it is already in the list
        // and must not be added twice. The sort then puts an appended name where files() would
        // return it.
        if (!afterKill.contains(QStringLiteral("12 21 2002.ali")))
            afterKill << QStringLiteral("12 21 2002.ali");
        afterKill.sort();
        EXPECT_EQ(files(), afterKill);

        // A save of the same page that another running copy is writing leaves that copy's file.
        std::vector<std::unique_ptr<QFile>> held;
        // Whatever is not among the expected names was left by the killed save.
        for (const QString& name : files())
            if (!pages.contains(name)) {
                held.push_back(std::make_unique<QFile>(storePath(name)));
                ASSERT_TRUE(held.back()->open(QIODevice::ReadOnly));
                // An exclusive lock taken on the leftover makes it look like a file still being
                // written. flock ties the lock to this open file, so it also holds against a
                // second open of the file within this same process. Without waiting, the call
                // fails at once if someone else has the lock.
                ASSERT_EQ(::flock(held.back()->handle(), LOCK_EX | LOCK_NB), 0);
            }
        ASSERT_FALSE(held.empty()) << "the killed save left nothing behind";
        MainForm->MonthCalendar->setSelectedDate(QDate(2002, 12, 14));
        MainForm->MyText->ReplaceText(QStringLiteral("While another copy writes"));
        save();
        EXPECT_EQ(files(), afterKill);
        // Destroying the files closes them and so releases the locks; the next save may now treat
        // the leftovers as abandoned.
        held.clear();

        MainForm->MyText->ReplaceText(QStringLiteral("After the kill"));
        save();
        EXPECT_EQ(files(), pages);
        EXPECT_EQ(decipheredPage(examplePath()), QStringLiteral("12 14 2002\r\n14:05:09\r\nAfter the kill\r\n"));
        EXPECT_TRUE((*modal)->errors().isEmpty()) << (*modal)->errors().join("; ").toStdString();
    }
}

TEST_F(PageSaveTest, NameThatIsNoSingleFileNameIsRefused) {
    struct Case {
        QString id;
        QString decoy; // what the store directory would hold had the name been used as it stands
    };
    const Case cases[] = {
        {QStringLiteral("a/bob"), QStringLiteral("12 14 2002.a/b")},
        {QStringLiteral("a") + QChar(u'\0') + QStringLiteral("bob"), QStringLiteral("12 14 2002.a")},
    };
    // The folder that a slash in the prefix would write into.
    ASSERT_TRUE(QDir(store_.path()).mkdir(QStringLiteral("12 14 2002.a")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.decoy.toStdString());
        (*modal)->shown.clear();
        // Set directly, leaving out the identification dialog; the session key from SetUp stays in
        // use.
        CurrentCustomer = c.id;
        MainForm->MyText->ReplaceText(QStringLiteral("Dear diary"));
        save();
        // Three characters of the id go into the name, so the slash or the NUL is the middle one
        // and the message must carry it unchanged.
        const QString name = QStringLiteral("12 14 2002.") + c.id.left(3);
        EXPECT_EQ((*modal)->errors(),
                  QStringList{QStringLiteral("Cannot create file ") + store_.path() + QLatin1Char('/') + name});
        EXPECT_FALSE(QFileInfo(storePath(c.decoy)).isFile());
        EXPECT_EQ(MainForm->MyText->Text(), QStringLiteral("Dear diary"));
        // Gone for the next case, whose name cut short at the NUL would name a file of that name.
        QDir(store_.path()).rmdir(QStringLiteral("12 14 2002.a"));
    }
    EXPECT_TRUE(QDir(store_.path()).isEmpty());
}

TEST_F(PageSaveTest, PathIsTheFolderASlashAndTheName) {
    // An empty folder leaves just the slash, which makes the path absolute. A folder that already
    // ends in a slash gets a second one; the path is joined, not tidied.
    EXPECT_EQ(PageFilePath(QString(), QStringLiteral("12 14 2002.ali")), QStringLiteral("/12 14 2002.ali"));
    EXPECT_EQ(PageFilePath(QStringLiteral("/pages/"), QStringLiteral("12 14 2002.ali")),
              QStringLiteral("/pages//12 14 2002.ali"));
    EXPECT_EQ(PageFileName(QStringLiteral("12 14 2002"), QStringLiteral("Zevaduz")), QStringLiteral("12 14 2002.Zev"));
    // A character beyond the BMP is one character of the prefix.
    EXPECT_EQ(PageFileExtension(QStringLiteral("\U0001F600ab\U0001F600")), QStringLiteral("\U0001F600ab"));
}

TEST_F(PageSaveTest, EmptyStoreDirectoryAddressesTheRootFolder) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root may write into the root folder";
    FormatForm->StoreDirectory->setText(QString());
    save();
    EXPECT_EQ((*modal)->errors(), QStringList{QStringLiteral("Cannot create file /12 14 2002.ali")});
}

TEST_F(PageSaveTest, WithoutASessionNothingHappens) {
    ClearSessionData();
    // Enabled by hand so that the check below would notice a handler that disables the button
    // before it finds there is no session.
    MainForm->SaveButton->setEnabled(true);
    const QString status = MainForm->StatusBar->SimpleText();
    // A normal save changes the program-wide date format, so an unchanged value shows that the
    // handler returned before that step.
    const platform::DateSettings dates = platform::dateSettings();
    platform::runHandler([] { MainForm->SaveButtonClick(); });
    EXPECT_TRUE(MainForm->SaveButton->isEnabled());
    EXPECT_EQ(MainForm->MyText->Text(), QStringLiteral("Dear diary"));
    EXPECT_EQ(MainForm->StatusBar->SimpleText(), status);
    EXPECT_EQ(platform::dateSettings(), dates);
    EXPECT_TRUE(QDir(store_.path()).isEmpty());
    EXPECT_TRUE((*modal)->shown.empty());
}

class PageSaveSoundTest : public PageSaveTest {
protected:
    void SetUp() override {
        // Skipping before the base SetUp means no window or session is opened for a test that will
        // not run; googletest leaves out the body after a skip in SetUp.
        if (!qEnvironmentVariableIsSet("HARBELIND_SOUND_SERVER"))
            GTEST_SKIP() << "needs the private sound server: run through scripts/with-test-services";
        PageSaveTest::SetUp();
        installProgramFiles({QStringLiteral("write.wav")});
        // Notes the file name and the status text at the moment playing starts, which a check
        // after save() could no longer see.
        QObject::connect(MainForm->SoundPlayer, &platform::MediaPlayer::started, [this](const QString& file) {
            played << QFileInfo(file).fileName();
            statusWhilePlaying << MainForm->StatusBar->SimpleText();
        });
    }
    QStringList played;
    QStringList statusWhilePlaying;
};

TEST_F(PageSaveSoundTest, WriteSoundPlaysAfterTheSaveOnlyWithSoundEffectsOn) {
    save();
    EXPECT_TRUE(played.isEmpty());

    MainForm->Soundeffects1->setChecked(true);
    MainForm->MyText->ReplaceText(QStringLiteral("Second page"));
    (*modal)->boxAnswers.push_back(platform::IDYES);
    save();
    EXPECT_EQ(played, QStringList{QStringLiteral("write.wav")});
    // The sound starts before the welcome text returns, so the saving message is still showing.
    EXPECT_EQ(statusWhilePlaying, QStringList{QStringLiteral("  Saving to file...12 14 2002.ali")});

    // Declining the overwrite still ends the save with its sound.
    MainForm->MyText->ReplaceText(QStringLiteral("Third page"));
    (*modal)->boxAnswers.push_back(platform::IDNO);
    save();
    EXPECT_EQ(played, (QStringList{QStringLiteral("write.wav"), QStringLiteral("write.wav")}));

    // A failed write plays nothing.
    FormatForm->StoreDirectory->setText(storePath(QStringLiteral("missing/pages")));
    // The declined save left the text in place and the button enabled, so this one needs no new
    // text. It fails because two folder levels are absent, and the count stays at 2.
    save();
    EXPECT_EQ(played.size(), 2);
}

namespace {

// The calendar's part that takes the keys while the calendar has the focus.
QWidget* focusedCalendarPart(TMainForm& main) {
    main.activateWindow();
    main.MonthCalendar->setFocus();
    QApplication::processEvents();
    QWidget* focus = QApplication::focusWidget();
    return focus && (focus == main.MonthCalendar || main.MonthCalendar->isAncestorOf(focus)) ? focus : nullptr;
}

// Counts visible descendants at every depth. Comparing the count before and after typing reveals
// an editor that popped up inside the calendar.
qsizetype visibleParts(const QWidget& widget) {
    const QList<QWidget*> parts = widget.findChildren<QWidget*>();
    return std::count_if(parts.begin(), parts.end(), [](const QWidget* part) { return part->isVisible(); });
}

// A plain string lets googletest print a readable date when a comparison fails.
std::string isoDate(const QDate& date) {
    return date.toString(Qt::ISODate).toStdString();
}

} // namespace

// Typed digits open no date editor whose date the calendar would take later: the page is filed under the
// date the calendar shows when "Save" is pressed.
TEST_F(PageSaveTest, TypedDigitsLeaveTheCalendarsDateAndSaveFilesUnderTheShownOne) {
    QWidget* calendar = focusedCalendarPart(*MainForm);
    ASSERT_NE(calendar, nullptr);
    const qsizetype partsBefore = visibleParts(*MainForm->MonthCalendar);
    for (const QString& typed : {QStringLiteral("1"), QStringLiteral("0105"), QStringLiteral("2001")}) {
        QTest::keyClicks(calendar, typed);
        EXPECT_EQ(visibleParts(*MainForm->MonthCalendar), partsBefore) << typed.toStdString() << " opens no editor";
        // Return would confirm an open editor, so an unchanged date after it shows that the digits
        // were not collected anywhere.
        QTest::keyClick(calendar, Qt::Key_Return);
        EXPECT_EQ(isoDate(MainForm->MonthCalendar->selectedDate()), "2002-12-14") << typed.toStdString();
    }
    // This time no Return follows, so a pending edit would still be open when "Save" is pressed.
    // Events are processed afterwards to let a delayed change of date arrive before the checks.
    QTest::keyClicks(calendar, QStringLiteral("15"));
    save();
    QApplication::processEvents();
    EXPECT_EQ(QDir(store_.path()).entryList(QDir::Files).join(QLatin1Char('|')).toStdString(), "12 14 2002.ali");
    EXPECT_EQ(isoDate(MainForm->MonthCalendar->selectedDate()), "2002-12-14");
}

// The keys of a month calendar move the selected date, shown at once in its month.
TEST_F(PageSaveTest, CalendarKeysMoveTheSelectedDate) {
    struct Case {
        Qt::Key key;
        QDate date;
    };
    // From 14 December the arrows move by one day sideways and by a week up or down (14 + 7 = 21,
    // 14 - 7 = 7), and the page keys by a month. Page Down crosses into 2003, so the year shown is
    // checked too.
    const Case cases[] = {
        {Qt::Key_Right, QDate(2002, 12, 15)},   {Qt::Key_Left, QDate(2002, 12, 13)},
        {Qt::Key_Down, QDate(2002, 12, 21)},    {Qt::Key_Up, QDate(2002, 12, 7)},
        {Qt::Key_PageDown, QDate(2003, 1, 14)}, {Qt::Key_PageUp, QDate(2002, 11, 14)},
    };
    for (const Case& c : cases) {
        // Each case starts from the same date; otherwise the moves would add up.
        MainForm->MonthCalendar->setSelectedDate(QDate(2002, 12, 14));
        QWidget* calendar = focusedCalendarPart(*MainForm);
        ASSERT_NE(calendar, nullptr);
        QTest::keyClick(calendar, c.key);
        const QString key = QKeySequence(c.key).toString();
        EXPECT_EQ(isoDate(MainForm->MonthCalendar->selectedDate()), isoDate(c.date)) << key.toStdString();
        EXPECT_EQ(MainForm->MonthCalendar->monthShown(), c.date.month()) << key.toStdString();
        EXPECT_EQ(MainForm->MonthCalendar->yearShown(), c.date.year()) << key.toStdString();
    }
    // The last case, Page Up, left 14 November selected, so the page must be filed under that
    // date.
    save();
    EXPECT_TRUE(QFile::exists(storePath(QStringLiteral("11 14 2002.ali"))));
}
