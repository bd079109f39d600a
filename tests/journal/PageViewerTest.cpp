/*
 * Drives the page viewer through the main window and compares the writing area's whole text with
 * strings that the helpers at the top build. The fixture opens a session for alice, a page is
 * saved through the calendar and the "Save" button, and `view` then fills in the password dialog
 * and presses its button. Dialog scripts and file answers must be queued before the menu action is
 * triggered, because the dialogs run inside that call. What was shown, asked and reported collects
 * in the shared `modal` record, so tests that run several rounds and expect exact lists clear it
 * in between.
 */
#include "PageSession.hpp"
#include "journal/FileSelectionUnit.hpp"
#include "journal/Session.hpp"
#include "platform/sound/MediaPlayer.hpp"
#include "platform/text/DateTime.hpp"
#include <QApplication>
#include <QRandomGenerator>
#include <QTest>
#include <QTextDocument>

namespace platform {
// GoogleTest finds this overload by argument-dependent lookup, so it has to stand in the namespace
// of FileFilter. It makes a failed comparison of filter lists readable.
static void PrintTo(const FileFilter& filter, std::ostream* out) {
    *out << '"' << filter.description.toStdString() << '|' << filter.pattern.toStdString() << '"';
}
} // namespace platform

namespace {

using Filters = QList<platform::FileFilter>;
// The filter the open dialog gets once alice's password has been accepted. The extension is the
// start of the customer's name: alice gives "ali".
const Filters AliceFiles = {{QStringLiteral("alice files"), QStringLiteral("*.ali")}};
// The filter each showing of the viewer goes back to, whatever the customer before it left there.
const Filters AllFiles = {{QStringLiteral("All files"), QStringLiteral("*.*")}};

// Written before the first file is loaded, so it stands alone in the writing area when that file
// fails.
const QString Heading = QStringLiteral("Viewing files :\r\n\r\n");

// The name and size lines the writing area shows above a page.
QString blockHead(const QString& title, const QString& page) {
    // The size counts code points, not UTF-16 units: a character beyond the basic plane is two
    // QChars but adds 1 here. It is also taken before any closing line break is added.
    return QStringLiteral("File name: ") + title + QStringLiteral("\r\nFile size: ") +
           QString::number(page.toStdU32String().size()) + QStringLiteral(" bytes\r\n\r\n");
}

// What the writing area shows for one page: its name and size lines, the page, the end line.
QString pageBlock(const QString& title, const QString& page) {
    QString block = blockHead(title, page) + page;
    // The end line has to start on a line of its own. "Abc\r\nDe" gets a CR LF, "Abc\r\n" has one
    // already, and an empty page gets none because the block head ends in a blank line.
    if (!page.isEmpty() && !page.endsWith(QStringLiteral("\r\n")))
        block += QStringLiteral("\r\n");
    return block + QStringLiteral("------ End of Page ------\r\n\r\n");
}

// Follows the last block when every chosen file was loaded. A view that ends in a load error has
// no such line.
QString totalLine(int files) {
    return QStringLiteral("Total viewed files: ") + QString::number(files) + "\r\n";
}

// Works out what the viewer makes of a file whose text was never enciphered. The text goes through
// UTF-32, so a character beyond the basic plane is decoded as one unit and not as two surrogates.
QString deciphered(const QString& text, const QString& password, int magicNumber) {
    const std::string key = cipher::MakeSessionKey(password.toStdU32String(), magicNumber);
    return QString::fromStdU32String(cipher::DecodeWithKey<char32_t>(text.toStdU32String(), key));
}

} // namespace

// Each test starts in alice's session with the password "Secret" and Magic N° 5. Pages from
// `savePage` are enciphered with that pair, so `view` needs the same password and an equivalent
// number to show them readable.
class PageViewerTest : public PageSessionFixture {
protected:
    void SetUp() override {
        PageSessionFixture::SetUp();
        showMainWindow();
        openSession(QStringLiteral("alice"), QStringLiteral("Secret"), 5);
    }

    // Saves the writing area's text as the page of that calendar date.
    QString savePage(const QString& text, QDate date = QDate(2002, 12, 14)) {
        MainForm->MonthCalendar->setSelectedDate(date);
        MainForm->MyText->ReplaceText(text);
        MainForm->SaveButton->click();
        // The name is formatted after the click, with the date settings in force by then; the
        // default date gives "12 14 2002.ali". The extension is fixed, so this path fits alice's
        // session alone.
        return storePath(platform::DateToStr(date) + QStringLiteral(".ali"));
    }

    // Opens the viewer and presses "View" with these entries; the open dialog answers with `files`.
    void view(const QString& password, const QString& magicNumber, const QStringList& files) {
        // With no files nothing is queued, and the open dialog then answers as if cancelled. A
        // queued answer that no dialog asks for stays in the queue.
        if (!files.isEmpty())
            (*modal)->openAnswers.push_back(files);
        (*modal)->onModal<TFileSelectionForm>([=](TFileSelectionForm& form) {
            // The password is typed because the button is disabled while the edit is empty, and
            // click() on a disabled button does nothing.
            QTest::keyClicks(form.LabeledEdit1, password);
            // Replaces the "0" that each showing starts with. It also lets a test enter text that
            // is no number, such as "abc".
            form.MagicNComboBox->setText(magicNumber);
            form.ViewButton->click();
        });
        // Returns after the script has run and the dialog is over, so callers can check the
        // results on the next line.
        MainForm->View1->trigger();
    }

    // The first record of the viewer decides. A test that views several times and asks about a
    // later showing has to clear `shown` first. If the viewer was not shown at all, the answer is
    // false.
    bool viewerLeftOpen() const {
        for (const ScriptedModal::Shown& s : (*modal)->shown)
            if (s.kind == QLatin1String("modal") && s.text == QLatin1String("TFileSelectionForm"))
                return s.leftOpen;
        return false;
    }
};

TEST_F(PageViewerTest, EachShowingStartsAfreshAndViewFollowsThePassword) {
    TFileSelectionForm& viewer = *FileSelectionForm;
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Please, confirm your Password & Magic N°"));
    EXPECT_EQ(viewer.size(), QSize(246, 177));
    EXPECT_EQ(viewer.LabeledEdit1->echoMode(), QLineEdit::Password);
    EXPECT_EQ(viewer.LabeledEdit1Label->text(), QStringLiteral("Please enter your password here :"));
    EXPECT_EQ(viewer.MagicNComboBox->maxLength(), 3);
    EXPECT_EQ(viewer.ViewButton->size(), QSize(106, 36));
    // QDialog presses a default or auto-default button on Enter, so both properties must be off
    // for Enter to do nothing in the password edit.
    EXPECT_FALSE(viewer.ViewButton->isDefault() || viewer.ViewButton->autoDefault());
    EXPECT_EQ(viewer.OpenDialog1.settings.title, QStringLiteral("Select the files to view...."));

    // The form object lives on between showings. Its fields and dialog settings are therefore
    // spoilt here, to tell what the next showing resets (password, number, filters and filter
    // index) from what it leaves alone (the default extension).
    viewer.OpenDialog1.settings.filters = AliceFiles;
    viewer.OpenDialog1.settings.filterIndex = 2;
    viewer.OpenDialog1.settings.defaultExtension = QStringLiteral("ali");
    viewer.LabeledEdit1->setText(QStringLiteral("left over"));
    viewer.MagicNComboBox->setText(QStringLiteral("77"));
    (*modal)->onModal<TFileSelectionForm>([](TFileSelectionForm& form) {
        EXPECT_EQ(form.Label2->text(), QStringLiteral("Hi alice"));
        EXPECT_EQ(form.LabeledEdit1->text(), QString());
        EXPECT_EQ(form.MagicNComboBox->text(), QStringLiteral("0"));
        EXPECT_FALSE(form.ViewButton->isEnabled());
        EXPECT_EQ(form.focusWidget(), form.LabeledEdit1);
        EXPECT_EQ(form.OpenDialog1.settings.filters, AllFiles);
        EXPECT_EQ(form.OpenDialog1.settings.filterIndex, 1);
        EXPECT_EQ(form.OpenDialog1.settings.defaultExtension, QStringLiteral("ali"));
        // One lower-case "s" is enough: the button follows whether the edit holds any text, not
        // whether the password is right. Deleting the letter disables it again.
        QTest::keyClick(form.LabeledEdit1, Qt::Key_S);
        EXPECT_TRUE(form.ViewButton->isEnabled());
        QTest::keyClick(form.LabeledEdit1, Qt::Key_Backspace);
        EXPECT_FALSE(form.ViewButton->isEnabled());
        // Neither Enter nor Escape presses or closes anything.
        QTest::keyClick(form.LabeledEdit1, Qt::Key_S);
        QTest::keyClick(form.LabeledEdit1, Qt::Key_Return);
        QTest::keyClick(form.LabeledEdit1, Qt::Key_Escape);
        // A pressed button would have refused the password "s" and closed the dialog, so a form
        // that is still visible covers Enter as well as Escape.
        EXPECT_TRUE(form.isVisible());
        form.UpDown1->stepUp();
        EXPECT_EQ(form.MagicNComboBox->text(), QStringLiteral("1"));
    });
    MainForm->View1->trigger();
    // The script ends without closing the form, and the record notes it as left open. This
    // confirms from outside that no key closed it.
    EXPECT_TRUE(viewerLeftOpen());
    EXPECT_TRUE((*modal)->openRequests.empty());
}

TEST_F(PageViewerTest, PasswordShowsAsStarsAndLeavesNoUndoableCopy) {
    (*modal)->onModal<TFileSelectionForm>([](TFileSelectionForm& form) {
        QTest::keyClicks(form.LabeledEdit1, QStringLiteral("secret"));
        // displayText() is what the edit paints, one star for each of the six letters, while
        // text() would return the password itself.
        EXPECT_EQ(form.LabeledEdit1->displayText(), QStringLiteral("******"));
        form.done(1);
    });
    MainForm->View1->trigger();
    (*modal)->onModal<TFileSelectionForm>([](TFileSelectionForm& form) {
        // Undo is the first action of the second showing, so the one thing it could bring back is
        // the password typed in the showing before.
        form.LabeledEdit1->undo();
        EXPECT_EQ(form.LabeledEdit1->text(), QString());
        form.done(1);
    });
    MainForm->View1->trigger();
}

// Without a folder of its own, the open dialog starts where the pages are, not in the working directory.
TEST_F(PageViewerTest, OpenDialogStartsInTheStoreDirectoryWhileItHasNoInitialFolder) {
    // Each pair holds the folder set on the dialog and the folder it must open in. An empty
    // setting falls back to the store directory, a set one is used as it stands.
    const std::pair<QString, QString> cases[] = {
        {QString(), store_.path()},
        {QStringLiteral("/srv/pages"), QStringLiteral("/srv/pages")},
    };
    for (const auto& [initialDir, opensIn] : cases) {
        SCOPED_TRACE(initialDir.toStdString());
        FileSelectionForm->OpenDialog1.settings.initialDir = initialDir;
        view(QStringLiteral("Secret"), QStringLiteral("5"), {});
        // An assertion that stops the test, because back() on an empty list is undefined.
        ASSERT_FALSE((*modal)->openRequests.empty());
        EXPECT_EQ((*modal)->openRequests.back().initialDir, opensIn);
        // The fallback goes into the request alone. Written back to the setting, it would count as
        // a chosen folder at the next showing and no longer follow the store directory.
        EXPECT_EQ(FileSelectionForm->OpenDialog1.settings.initialDir, initialDir);
    }
}

TEST_F(PageViewerTest, SavedExampleIsShownDeciphered) {
    const QString path = savePage(QStringLiteral("Dear diary"));
    // Text that differs from the saved page shows that the view replaces the whole area. The empty
    // message list below shows that it does so without asking.
    MainForm->MyText->ReplaceText(QStringLiteral("unsaved text"));
    view(QStringLiteral("Secret"), QStringLiteral("5"), {path});

    EXPECT_EQ(MainForm->MyText->Text(), Heading + pageBlock(QStringLiteral("12 14 2002"), ExamplePage) + totalLine(1));
    EXPECT_FALSE(viewerLeftOpen());
    EXPECT_TRUE((*modal)->messages().isEmpty());
    ASSERT_EQ((*modal)->openRequests.size(), 1u);
    EXPECT_EQ((*modal)->openRequests[0].filters, AliceFiles);
    EXPECT_EQ((*modal)->openRequests[0].defaultExtension, QStringLiteral("ali"));
    EXPECT_EQ((*modal)->openRequests[0].filterIndex, 1);
    // Override cursors form a stack, so a null pointer means that every hourglass set during the
    // view was also taken back.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The view changes only the writing area, which enables "Save" and counts what it shows.
    EXPECT_TRUE(MainForm->SaveButton->isEnabled());
    EXPECT_EQ(MainForm->Label1->text(), QStringLiteral("Lines: ") + QString::number(MainForm->MyText->LineCount()));
    // The view builds its key from the dialog's entries. The key of the open session must stay as
    // it was, since later saves encipher with it.
    EXPECT_EQ(SessionKey, cipher::MakeSessionKey(std::u32string_view(U"Secret"), 5));
}

TEST_F(PageViewerTest, MagicNumberCountsModulo256AndAWrongOneGarblesSilently) {
    const QString path = savePage(QStringLiteral("Dear diary, 42 Oak Street.\r\nSee you at 7!"));
    const QString page = QStringLiteral("12 14 2002\r\n14:05:09\r\nDear diary, 42 Oak Street.\r\nSee you at 7!\r\n");
    // 261 is 256 + 5, so both numbers give the same key and the same readable page.
    for (const QString& magic : {QStringLiteral("5"), QStringLiteral("261")}) {
        SCOPED_TRACE(magic.toStdString());
        view(QStringLiteral("Secret"), magic, {path});
        EXPECT_EQ(MainForm->MyText->Text(), Heading + pageBlock(QStringLiteral("12 14 2002"), page) + totalLine(1));
    }

    // The password is checked but the number is not: 6 passes, no message appears and the page
    // comes out garbled.
    view(QStringLiteral("Secret"), QStringLiteral("6"), {path});
    const QString shown = MainForm->MyText->Text();
    // The name and size lines are not enciphered, and the garbled page is as long as the right
    // one. The head built from the right page therefore gives the offset where the garbled text
    // begins.
    const QString garbled =
        shown.mid(Heading.size() + blockHead(QStringLiteral("12 14 2002"), page).size(), page.size());
    // Must hold before the loop, which reads both strings at the same index.
    ASSERT_EQ(garbled.size(), page.size());
    // The loop below would also accept the correct page, so the difference is checked on its own.
    EXPECT_NE(garbled, page);
    for (qsizetype i = 0; i < page.size(); ++i) {
        const QChar want = page[i];
        const QChar got = garbled[i];
        SCOPED_TRACE(i);
        // The cipher keeps the kind of each character: digits stay digits, and letters keep their
        // case. All else stands unchanged, so "14:05:09" keeps its colons and the line breaks stay
        // in place.
        if (want.isDigit())
            EXPECT_TRUE(got.isDigit());
        else if (want.isUpper())
            EXPECT_TRUE(got.isUpper());
        else if (want.isLower())
            EXPECT_TRUE(got.isLower());
        else
            EXPECT_EQ(got, want);
    }
    EXPECT_TRUE(shown.endsWith(totalLine(1)));
    EXPECT_TRUE((*modal)->messages().isEmpty());
    EXPECT_TRUE((*modal)->errors().isEmpty());
}

TEST_F(PageViewerTest, PasswordThatDoesNotFitTheRecordIsRefused) {
    const QString path = savePage(QStringLiteral("Dear diary"));
    MainForm->MyText->ReplaceText(QStringLiteral("kept"));
    struct Case {
        QString customer;
        QString password;
    };
    // The comparison is exact: "secret" differs in one capital and "Secret " in a trailing blank.
    // The last case has the right password, but under a customer it does not belong to.
    const Case cases[] = {
        {QStringLiteral("alice"), QStringLiteral("secret")},
        {QStringLiteral("alice"), QStringLiteral("Secret ")},
        {QStringLiteral("nobody"), QStringLiteral("Secret")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.customer + "/" + c.password).toStdString());
        (*modal)->shown.clear();
        (*modal)->openAnswers.clear();
        // The viewer checks the password against the record of the customer named here, so
        // changing this variable is enough and no new session is opened.
        CurrentCustomer = c.customer;
        view(c.password, QStringLiteral("5"), {path});
        EXPECT_EQ((*modal)->messages(),
                  QStringList{QStringLiteral("Sorry, you cannot view those files because there "
                                             "is something wrong in your password and/or Magic N°")});
        // The refusal comes before the open dialog. The queued path is therefore never used up,
        // which is why each round empties `openAnswers`.
        EXPECT_TRUE((*modal)->openRequests.empty());
        EXPECT_FALSE(viewerLeftOpen());
        EXPECT_EQ(MainForm->MyText->Text(), QStringLiteral("kept"));
    }
}

TEST_F(PageViewerTest, CancelledOpenDialogLeavesTheWritingArea) {
    MainForm->MyText->ReplaceText(QStringLiteral("kept"));
    // The open dialog is still asked, hence one request below, but it returns no files. The viewer
    // then closes without writing even the heading.
    view(QStringLiteral("Secret"), QStringLiteral("5"), {});
    ASSERT_EQ((*modal)->openRequests.size(), 1u);
    EXPECT_EQ(MainForm->MyText->Text(), QStringLiteral("kept"));
    EXPECT_FALSE(viewerLeftOpen());
    // The customer's filter stays for the next showing to reset, the extension beyond it.
    EXPECT_EQ(FileSelectionForm->OpenDialog1.settings.filters, AliceFiles);
}

TEST_F(PageViewerTest, ChosenFilesFollowInTheDialogsOrderWithTheirTotal) {
    const QString first = savePage(QStringLiteral("First"), QDate(2002, 12, 14));
    const QString second = savePage(QStringLiteral("Second"), QDate(2002, 12, 15));
    // The later page is named first, so the expected order differs from both the order of the
    // dates and the order of saving.
    view(QStringLiteral("Secret"), QStringLiteral("5"), {second, first});
    EXPECT_EQ(MainForm->MyText->Text(),
              Heading +
                  pageBlock(QStringLiteral("12 15 2002"), QStringLiteral("12 15 2002\r\n14:05:09\r\nSecond\r\n")) +
                  pageBlock(QStringLiteral("12 14 2002"), QStringLiteral("12 14 2002\r\n14:05:09\r\nFirst\r\n")) +
                  totalLine(2));
}

TEST_F(PageViewerTest, FileThatFailsToLoadEndsTheViewAfterTheBlocksBefore) {
    const QString first = savePage(QStringLiteral("First"), QDate(2002, 12, 14));
    const QString third = savePage(QStringLiteral("Third"), QDate(2002, 12, 16));
    const QString gone = storePath(QStringLiteral("12 15 2002.ali"));
    // The missing file stands between two good ones: the first shows that finished blocks stay,
    // the third that nothing after the failure is loaded.
    view(QStringLiteral("Secret"), QStringLiteral("5"), {first, gone, third});

    EXPECT_EQ((*modal)->errors(), QStringList{QStringLiteral("Cannot open file ") + gone});
    EXPECT_EQ(MainForm->MyText->Text(),
              Heading + pageBlock(QStringLiteral("12 14 2002"), QStringLiteral("12 14 2002\r\n14:05:09\r\nFirst\r\n")));
    // A load error leaves the dialog open, unlike a refused password or a cancelled open dialog,
    // which close it.
    EXPECT_TRUE(viewerLeftOpen());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(PageViewerTest, MagicNumberThatIsNoNumberLeavesTheDialogOpen) {
    const QString path = savePage(QStringLiteral("Dear diary"));
    MainForm->MyText->ReplaceText(QStringLiteral("kept"));
    view(QStringLiteral("Secret"), QStringLiteral("abc"), {path});
    EXPECT_EQ((*modal)->errors(), QStringList{QStringLiteral("'abc' is not a valid integer value")});
    EXPECT_TRUE((*modal)->openRequests.empty());
    EXPECT_TRUE(viewerLeftOpen());
    EXPECT_EQ(MainForm->MyText->Text(), QStringLiteral("kept"));
    // The filters are alice's by now, so the viewer sets them before it converts the number. An
    // error in the number does not undo that.
    EXPECT_EQ(FileSelectionForm->OpenDialog1.settings.filters, AliceFiles);
}

// A page as a rich-edit control of the other platform saves it, written by hand: the page of the customer
// Zevaduz, password "Orchid7", Magic N° 42.
TEST_F(PageViewerTest, PageSavedByAnotherRichEditReadsBack) {
    openSession(QStringLiteral("Zevaduz"), QStringLiteral("Orchid7"), 42);
    const QString fixture =
        qEnvironmentVariable("HARBELIND_SOURCE_DIR") + QStringLiteral("/tests/journal/fixtures/12 24 2002.Zev");
    // If the environment variable is not set, the path starts at "/tests" and the test stops here,
    // instead of failing later with a load error of the viewer.
    ASSERT_TRUE(QFile::exists(fixture));
    view(QStringLiteral("Orchid7"), QStringLiteral("42"), {fixture});
    // The accented letter lies outside ASCII and the braces are group marks in RTF, so each has to
    // be read back from its escaped form before the text can be deciphered.
    const QString page = QStringLiteral("12 24 2002\r\n09:30:00\r\nCaf\u00e9 au lait, 3 croissants.\r\n"
                                        "Merry Xmas, {Uncle} Bob!\r\n");
    EXPECT_EQ(MainForm->MyText->Text(), Heading + pageBlock(QStringLiteral("12 24 2002"), page) + totalLine(1));
}

// Characters that a document's plain-text export replaces or turns into line breaks, and others that a
// round trip through text could lose, each inside a page line: the writing area holds the character where
// the page has it, the text after it deciphers with its own key positions, and saving the area again keeps
// it (a line or paragraph separator ends its line there, as every line break does).
TEST_F(PageViewerTest, EveryCharacterOfAPageReachesTheWritingAreaAsItStands) {
    struct Case {
        const char* name;
        char32_t character;
        bool breaksTheLine;
    };
    const Case cases[] = {
        {"no-break space", 0x00A0, false},
        {"line separator", 0x2028, true},
        {"paragraph separator", 0x2029, true},
        {"narrow no-break space", 0x202F, false},
        {"soft hyphen", 0x00AD, false},
        {"tab", 0x0009, false},
        {"zero-width no-break space", 0xFEFF, false},
        {"beyond the basic plane", 0x1F600, false},
    };
    // Every round saves over the same page of 12 14 2002, and the overwrite warning would
    // otherwise come up from the second round on.
    FormatForm->OverWriteWarn->setChecked(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString character = QString::fromUcs4(&c.character, 1);
        const QString line = QStringLiteral("Caf") + character + QStringLiteral("e at 42 Oak Street");
        // The page is enciphered as one text, so key positions run on across the lines, and split
        // afterwards. Splitting works because the cipher leaves CR LF as it is.
        QStringList pageLines =
            enciphered(QStringLiteral("12 14 2002\r\n") + line + QStringLiteral("\r\n"), QStringLiteral("Secret"), 5)
                .split(QStringLiteral("\r\n"));
        // The text ends in CR LF, so split() returns an empty last entry, which would be written
        // as an extra blank line.
        pageLines.removeLast();
        const QString viewed = storePath(QStringLiteral("viewed.ali"));
        WritePageFile(viewed, pageLines, MainForm->font());

        view(QStringLiteral("Secret"), QStringLiteral("5"), {viewed});
        // toPlainText() would turn no-break spaces into spaces and separators into line feeds.
        // toRawText() keeps them and marks the end of a paragraph with U+2029, so the line is
        // looked for between two of those.
        EXPECT_TRUE(MainForm->MyText->document()->toRawText().contains(
            QStringLiteral("12 14 2002") + QChar::ParagraphSeparator + line + QChar::ParagraphSeparator +
            QStringLiteral("------ End of Page ------")));

        save();
        const QString resaved = decipheredPage(storePath(QStringLiteral("12 14 2002.ali")));
        // A separator inside the line is saved as CR LF, which cuts "Caf" from "e at 42 Oak
        // Street". The other characters must come back in place.
        const QString kept = c.breaksTheLine ? QStringLiteral("Caf\r\ne at 42 Oak Street") : line;
        EXPECT_TRUE(resaved.contains(QStringLiteral("\r\n") + kept + QStringLiteral("\r\n")));
    }
}

TEST_F(PageViewerTest, BadFilesGiveTheirPlainTextOrAClearError) {
    QByteArray binary(4096, '\0');
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    QRandomGenerator random(7);
    for (char& byte : binary)
        byte = static_cast<char>(random.bounded(256));
    struct Case {
        QString name;
        QByteArray content;
        QString plain; // the text the file holds, or
        QString error; // the error it gives
    };
    // A missing closing brace still yields the text up to the end of the file. In the unbalanced
    // file the first "}" closes the outer group, so " more" is not read. 20000 open groups end in
    // an error instead of a page. Without an RTF header the bytes are taken as plain text, and
    // each line feed becomes CR LF.
    const Case cases[] = {
        {QStringLiteral("empty"), QByteArray(), QString(), QString()},
        {QStringLiteral("truncated"), QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard Abc\\par De"),
         QStringLiteral("Abc\r\nDe"), QString()},
        {QStringLiteral("unbalanced"), QByteArray("{\\rtf1 Abc\\par}}}} more{{"), QStringLiteral("Abc\r\n"), QString()},
        {QStringLiteral("nested"), QByteArray("{\\rtf1 ") + QByteArray(20000, '{') + "Abc", QString(),
         QStringLiteral("Failed to Load Stream")},
        {QStringLiteral("plain"), QByteArray("Not rich text.\nSecond line"),
         QStringLiteral("Not rich text.\r\nSecond line"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        (*modal)->shown.clear();
        const QString path = storePath(c.name + QStringLiteral(".ali"));
        writeFile(path, c.content);
        view(QStringLiteral("Secret"), QStringLiteral("5"), {path});
        if (c.error.isEmpty()) {
            EXPECT_TRUE((*modal)->errors().isEmpty());
            // These files hold ordinary text, which the viewer deciphers all the same, so the
            // expected page goes through the same decoding. The empty file gives a block with size
            // 0 and no added line break.
            EXPECT_EQ(MainForm->MyText->Text(),
                      Heading + pageBlock(c.name, deciphered(c.plain, QStringLiteral("Secret"), 5)) + totalLine(1));
        } else {
            EXPECT_EQ((*modal)->errors(), QStringList{c.error});
            EXPECT_EQ(MainForm->MyText->Text(), Heading);
        }
    }

    // Bytes that are no text come through as characters, line breaks as CR LF.
    const QString path = storePath(QStringLiteral("binary.ali"));
    writeFile(path, binary);
    (*modal)->shown.clear();
    view(QStringLiteral("Secret"), QStringLiteral("5"), {path});
    EXPECT_TRUE((*modal)->errors().isEmpty());
    EXPECT_TRUE(MainForm->MyText->Text().endsWith(totalLine(1)));
    QByteArray lines = binary;
    // CR LF pairs must be folded first, or the next step would count each as two breaks. After
    // both steps every break is one LF, which the page holds as two characters: the 6 bytes
    // "a\r\nb\rc" become 5 with 2 line feeds, and 5 + 2 = 7 is the length of "a\r\nb\r\nc".
    lines.replace("\r\n", "\n");
    lines.replace('\r', '\n');
    EXPECT_EQ(FileSelectionForm->Provisory->Text().size(), lines.size() + lines.count('\n'));
}

TEST_F(PageViewerTest, TextBeyondWhatTheWritingAreaTakesIsRefused) {
    // 126 characters and CR LF make lines of 128 bytes.
    const QByteArray line =
        QByteArray("Lorem ipsum dolor sit amet, 1234567890 consectetur adipiscing.").leftJustified(126, ' ') + "\r\n";
    // Adds whole lines until the size is reached, so the result can exceed it by less than one
    // line. 50 << 20 is a multiple of 128 and comes out exact, at 409600 lines.
    const auto pageOf = [&](qsizetype size) {
        QByteArray content;
        content.reserve(size + line.size());
        while (content.size() < size)
            content += line;
        return content;
    };
    const QString huge = storePath(QStringLiteral("huge.ali"));
    writeFile(huge, pageOf(50 << 20));
    view(QStringLiteral("Secret"), QStringLiteral("5"), {huge});
    EXPECT_EQ((*modal)->errors(), QStringList{QStringLiteral("Failed to Load Stream")});
    EXPECT_EQ(MainForm->MyText->Text(), Heading);
    EXPECT_TRUE(viewerLeftOpen());

    // Each of two pages fits, both together do not: the first is shown.
    const QString first = storePath(QStringLiteral("first.ali"));
    const QString second = storePath(QStringLiteral("second.ali"));
    // Each page takes a little over half the capacity. Two together exceed it by about 2048
    // characters, even before their name and end lines are counted.
    const QByteArray large = pageOf(RichEditCapacity / 2 + 1024);
    writeFile(first, large);
    writeFile(second, large);
    (*modal)->shown.clear();
    view(QStringLiteral("Secret"), QStringLiteral("5"), {first, second});
    EXPECT_EQ((*modal)->errors(), QStringList{QStringLiteral("Failed to Load Stream")});
    const QString shown = MainForm->MyText->Text();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("------ End of Page ------\r\n\r\n")));
    // The second page leaves no trace, not even its name line, so a block is written whole or not
    // at all.
    EXPECT_EQ(shown.count(QStringLiteral("File name: ")), 1);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

class PageViewerSoundTest : public PageViewerTest {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from here before the base fixture opens any window, and the test body
        // does not run.
        if (!qEnvironmentVariableIsSet("HARBELIND_SOUND_SERVER"))
            GTEST_SKIP() << "needs the private sound server: run through scripts/with-test-services";
        PageViewerTest::SetUp();
        installProgramFiles({QStringLiteral("valid.wav")});
        // Records the state at the moment the sound starts. By the time `view` returns, the total
        // line has been added and the cursor restored, so it could not be checked afterwards.
        QObject::connect(MainForm->SoundPlayer, &platform::MediaPlayer::started, [this](const QString& file) {
            played << QFileInfo(file).fileName();
            textWhilePlaying = MainForm->MyText->Text();
            hourglassWhilePlaying =
                QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        });
    }
    // File names without their folder, one entry for each sound started since SetUp.
    QStringList played;
    QString textWhilePlaying;
    bool hourglassWhilePlaying = false;
};

TEST_F(PageViewerSoundTest, ValidSoundPlaysAfterTheLastPageUnderTheHourglass) {
    const QString path = savePage(QStringLiteral("Dear diary"));
    view(QStringLiteral("Secret"), QStringLiteral("5"), {path});
    // Sound effects are off at first, so the same view plays nothing.
    EXPECT_TRUE(played.isEmpty());

    MainForm->Soundeffects1->setChecked(true);
    view(QStringLiteral("Secret"), QStringLiteral("5"), {path});
    EXPECT_EQ(played, QStringList{QStringLiteral("valid.wav")});
    // The total line is still missing at this moment: the sound starts between the last page and
    // that line.
    EXPECT_EQ(textWhilePlaying, Heading + pageBlock(QStringLiteral("12 14 2002"), ExamplePage));
    EXPECT_TRUE(hourglassWhilePlaying);

    // A page that fails to load ends the view before the sound.
    view(QStringLiteral("Secret"), QStringLiteral("5"), {path, storePath(QStringLiteral("gone.ali"))});
    // The one entry is from the view before, so the failed view added none.
    EXPECT_EQ(played.size(), 1);
}
