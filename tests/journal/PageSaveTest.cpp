#include "journal/PageSave.hpp"
#include "PageSession.hpp"
#include "platform/DateTime.hpp"
#include "platform/Handlers.hpp"
#include "platform/MediaPlayer.hpp"
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QProcess>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Records every text the status bar paints, so a test sees what showed while the save ran.
class StatusPaints : public QObject {
public:
    explicit StatusPaints(platform::StatusBar& bar) : label_(bar.findChild<QLabel*>()) {
        label_->installEventFilter(this);
    }
    QStringList texts;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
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
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

// The page's plain text as unrtf, a reader that is not ours, takes it.
QString unrtfText(const QString& path) {
    QProcess unrtf;
    unrtf.start(QStringLiteral("unrtf"), {QStringLiteral("--text"), path});
    if (!unrtf.waitForFinished(30000) || unrtf.exitCode() != 0)
        return QStringLiteral("<unrtf failed>");
    // Its header: comment lines, an empty line and a rule.
    QStringList lines = QString::fromUtf8(unrtf.readAllStandardOutput()).split(QLatin1Char('\n'));
    while (!lines.isEmpty() && (lines.first().startsWith(QLatin1String("###")) || lines.first().isEmpty() ||
                                lines.first() == QLatin1String("-----------------")))
        lines.removeFirst();
    return lines.join(QLatin1Char('\n'));
}

} // namespace

class PageSaveTest : public PageSessionFixture {
protected:
    void SetUp() override {
        PageSessionFixture::SetUp();
        showMainWindow();
        openSession(QStringLiteral("alice"), QStringLiteral("Secret"), 5);
        MainForm->MyText->ReplaceText(QStringLiteral("Dear diary"));
    }

    QString examplePath() const { return storePath(QStringLiteral("12 14 2002.ali")); }
};

TEST_F(PageSaveTest, ExamplePageIsWrittenEncipheredAndTheDeskIsCleared) {
    const QString statusBefore = MainForm->StatusBar->SimpleText();
    save();

    ASSERT_TRUE(QFile::exists(examplePath()));
    EXPECT_EQ(decipheredPage(examplePath()), ExamplePage);
    const QString enciphered = PageSessionFixture::enciphered(ExamplePage, QStringLiteral("Secret"), 5);
    ASSERT_NE(enciphered, ExamplePage);
    QString expectedLines = enciphered;
    expectedLines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_EQ(unrtfText(examplePath()).trimmed(), expectedLines.trimmed());

    EXPECT_EQ(MainForm->MyText->Text(), QString());
    EXPECT_EQ(MainForm->BeforeSave->Text(), QString());
    EXPECT_TRUE(MainForm->SaveButton->isEnabled());
    EXPECT_EQ(MainForm->StatusBar->SimpleText(), statusBefore);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE((*modal)->shown.empty());
    // The file-name format with blanks stays the program-wide date format.
    EXPECT_EQ(platform::dateSettings(), (platform::DateSettings{QStringLiteral(" "), QStringLiteral("mm/dd/yyyy")}));
    EXPECT_EQ(platform::DateToStr(QDate(2003, 1, 2)), QStringLiteral("01 02 2003"));
}

TEST_F(PageSaveTest, StatusShowsEncodingThenSavingAndComesBack) {
    StatusPaints paints(*MainForm->StatusBar);
    save();
    EXPECT_EQ(paints.texts, (QStringList{QStringLiteral("  Encoding... please wait..."),
                                         QStringLiteral("  Saving to file...12 14 2002.ali"),
                                         QStringLiteral("  Welcome to you, alice")}));
}

TEST_F(PageSaveTest, ShowEncryptionLeavesTheEncipheredPageInTheWritingArea) {
    MainForm->EncryptionCheckBox->setChecked(true);
    save();
    EXPECT_EQ(MainForm->MyText->Text(), enciphered(ExamplePage, QStringLiteral("Secret"), 5));
    EXPECT_TRUE(MainForm->SaveButton->isEnabled());
    EXPECT_EQ(MainForm->Label1->text(), QStringLiteral("Lines: 3"));
}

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
    FormatForm->OverWriteWarn->setChecked(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page.toStdString());
        MainForm->IncludeDateCheckBox->setChecked(c.date);
        MainForm->IncludeTimeCheckBox->setChecked(c.time);
        MainForm->MyText->ReplaceText(c.text);
        MainForm->SaveButton->setEnabled(true);
        save();
        EXPECT_EQ(decipheredPage(examplePath()), c.page);
    }

    // A paragraph wider than the writing area is saved as the lines it shows.
    MainForm->IncludeDateCheckBox->setChecked(false);
    MainForm->IncludeTimeCheckBox->setChecked(false);
    MainForm->MyText->ReplaceText(QStringLiteral("word ").repeated(60).trimmed());
    const QStringList shown = MainForm->MyText->Lines();
    ASSERT_GT(shown.size(), 1);
    save();
    EXPECT_EQ(decipheredPage(examplePath()), shown.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

TEST_F(PageSaveTest, EmptyPageIsAnRtfDocumentWithoutText) {
    MainForm->IncludeDateCheckBox->setChecked(false);
    MainForm->IncludeTimeCheckBox->setChecked(false);
    MainForm->MyText->ClearText();
    platform::runHandler([] { MainForm->SaveButtonClick(); });
    ASSERT_TRUE(QFile::exists(examplePath()));
    EXPECT_TRUE(fileContent(examplePath()).startsWith("{\\rtf1"));
    EXPECT_EQ(ReadPageText(examplePath()), QString());
}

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
        EXPECT_EQ(decipheredPage(path).section(QStringLiteral("\r\n"), 0, 0), c.date);
        EXPECT_EQ(FileDateFormat, BuildDateFormat(c.day, c.month, c.year, c.order));
    }
}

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
    MainForm->EncryptionCheckBox->setChecked(true);

    // The status bar as the question shows.
    class AskingModal : public ScriptedModal {
    public:
        QString statusDuringQuestion;
        int messageBox(const QString& text, const QString& caption, unsigned flags) override {
            statusDuringQuestion = MainForm->StatusBar->SimpleText();
            return ScriptedModal::messageBox(text, caption, flags);
        }
    };
    auto asking = std::make_unique<AskingModal>();
    AskingModal& question = *asking;
    question.boxAnswers.push_back(platform::IDNO);
    auto previous = platform::installModalService(std::move(asking));
    save();
    platform::installModalService(std::move(previous));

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
    EXPECT_EQ(QDir(store_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("12 14 2002.ali")});
}

TEST_F(PageSaveTest, StoreDirectoryMissingOneLevelIsCreated) {
    const QString folder = storePath(QStringLiteral("pages"));
    FormatForm->StoreDirectory->setText(folder);
    save();
    EXPECT_EQ(decipheredPage(folder + QStringLiteral("/12 14 2002.ali")), ExamplePage);
}

TEST_F(PageSaveTest, PageFileThatCannotBeCreatedEndsTheSaveKeepingTheText) {
    const QString folder = storePath(QStringLiteral("missing/pages"));
    FormatForm->StoreDirectory->setText(folder);
    StatusPaints paints(*MainForm->StatusBar);
    save();

    const QString path = folder + QStringLiteral("/12 14 2002.ali");
    EXPECT_EQ((*modal)->errors(), QStringList{QStringLiteral("Cannot create file ") + path});
    EXPECT_FALSE(QFileInfo::exists(storePath(QStringLiteral("missing"))));
    EXPECT_EQ(MainForm->MyText->Text(), QStringLiteral("Dear diary"));
    EXPECT_EQ(MainForm->BeforeSave->Text(), enciphered(ExamplePage, QStringLiteral("Secret"), 5));
    EXPECT_FALSE(MainForm->SaveButton->isEnabled());
    EXPECT_EQ(MainForm->StatusBar->SimpleText(), QStringLiteral("  Saving to file...12 14 2002.ali"));
    EXPECT_EQ(paints.texts.last(), QStringLiteral("  Saving to file...12 14 2002.ali"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(PageSaveTest, FolderOfThePagesNameIsNoFileToOverwrite) {
    ASSERT_TRUE(QDir().mkdir(examplePath()));
    save();
    ASSERT_EQ((*modal)->shown.size(), 1u);
    EXPECT_EQ((*modal)->shown[0].kind, QStringLiteral("error"));
    EXPECT_EQ((*modal)->shown[0].text, QStringLiteral("Cannot create file ") + examplePath());
    EXPECT_TRUE(QFileInfo(examplePath()).isDir());
    EXPECT_EQ(MainForm->MyText->Text(), QStringLiteral("Dear diary"));
}

TEST_F(PageSaveTest, WriteThatFailsHalfwayLeavesTheEarlierPageWhole) {
    save();
    const QByteArray firstPage = fileContent(examplePath());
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
    EXPECT_EQ(QDir(store_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("12 14 2002.ali")});
    EXPECT_TRUE(MainForm->MyText->Text().startsWith(QStringLiteral("Second page, ")));
    EXPECT_EQ(MainForm->StatusBar->SimpleText(), QStringLiteral("  Saving to file...12 14 2002.ali"));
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
        CurrentCustomer = c.id;
        MainForm->MyText->ReplaceText(QStringLiteral("Dear diary"));
        save();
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
    MainForm->SaveButton->setEnabled(true);
    const QString status = MainForm->StatusBar->SimpleText();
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
        if (!qEnvironmentVariableIsSet("HARBELIND_SOUND_SERVER"))
            GTEST_SKIP() << "needs the private sound server: run through scripts/with-test-services";
        PageSaveTest::SetUp();
        installProgramFiles({QStringLiteral("write.wav")});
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
    EXPECT_EQ(statusWhilePlaying, QStringList{QStringLiteral("  Saving to file...12 14 2002.ali")});

    // Declining the overwrite still ends the save with its sound.
    MainForm->MyText->ReplaceText(QStringLiteral("Third page"));
    (*modal)->boxAnswers.push_back(platform::IDNO);
    save();
    EXPECT_EQ(played, (QStringList{QStringLiteral("write.wav"), QStringLiteral("write.wav")}));

    // A failed write plays nothing.
    FormatForm->StoreDirectory->setText(storePath(QStringLiteral("missing/pages")));
    save();
    EXPECT_EQ(played.size(), 2);
}
