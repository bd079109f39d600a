/*
 * Prints the writing area through the print dialog into a PDF in a temporary folder, then reads
 * lines, words and page counts back from that file. The print target and the date settings are
 * global, so the fixture sets both for each test and puts the default printer back at the end. A
 * test fills the writing area, scripts the modal dialog and triggers the menu action; the lines
 * the dialog adds go into the writing area itself and are printed from there.
 */
#include "ProgramFixture.hpp"
#include "journal/MainUnit.hpp"
#include "journal/PrintingUnit.hpp"
#include "platform/app/Printer.hpp"
#include "platform/app/Timer.hpp"
#include "platform/text/DateTime.hpp"
#include "support/PrintedPage.hpp"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

// QString is in the global namespace, so GoogleTest finds this overload there and prints a string
// as quoted text.
static void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Compared letter for letter with the status bar. It stays there when a job fails, while a
// finished job puts the earlier text back.
const QString PrintingStatus = QStringLiteral(" Printng... Please wait...");

class PrintTest : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        ASSERT_TRUE(output_.isValid());
        // Switched off before the window is shown, so the timer cannot fire in the middle of a
        // test.
        main().ShowIntroFormTimer->setEnabled(false);
        showMainWindow();
        // As the splash leaves them at start-up.
        platform::dateSettings() = {QStringLiteral("/"), QStringLiteral("dd/mm/yyyy")};
        printTo(QStringLiteral("page.pdf"));
        main().StatusBar->setSimpleText(QStringLiteral("  Welcome to you, Marguerite"));
    }

    void TearDown() override {
        // The target is held by the Printer class, not by the fixture, and would otherwise still
        // point into this test's temporary folder in the next one.
        platform::Printer::useDefaultPrinter();
        ProgramFixture::TearDown();
    }

    // Sends the jobs that follow to this file and remembers it in `pdf`. It may be called while
    // the dialog is open, to give the next job a file of its own.
    QString printTo(const QString& name) {
        pdf = QDir(output_.path()).filePath(name);
        platform::Printer::printToFileForTests(pdf);
        return pdf;
    }

    // Opens the dialog from the menu and runs `script` while it is shown.
    void withPrintDialog(std::function<void(TPrintingForm&)> script) {
        (*modal)->onModal<TPrintingForm>(std::move(script));
        // Returns once the dialog is over, so a script may capture the test's local variables by
        // reference.
        main().Print1->trigger();
    }

    void expectNoErrors() const {
        EXPECT_TRUE((*modal)->errors().isEmpty()) << (*modal)->errors().join("; ").toStdString();
    }

    QTemporaryDir output_;
    // The target chosen last. The file does not exist until a job has been printed to it.
    QString pdf;
};

TEST_F(PrintTest, AnEmptyWritingAreaIsNotPrintedButALineBreakIs) {
    main().Print1->trigger();
    EXPECT_EQ((*modal)->messages(), QStringList{"Nothing is written at the moment, so you cannot print now !"});
    EXPECT_TRUE((*modal)->modals().isEmpty());

    (*modal)->shown.clear();
    // A lone line break has no visible character, but the text is not empty, and that is what
    // decides whether the dialog opens.
    main().MyText->ReplaceText(QStringLiteral("\r\n"));
    main().Print1->trigger();
    EXPECT_TRUE((*modal)->messages().isEmpty());
    EXPECT_EQ((*modal)->modals(), QStringList{"TPrintingForm"});
    EXPECT_EQ((*modal)->shown.front().caption, " Print...");
}

TEST_F(PrintTest, WithNoBoxCheckedPrintsTheLinesAndChangesNothing) {
    main().MyText->ReplaceText(QStringLiteral("Dear diary,\r\nthe pond froze tonight.\r\n\r\nMore tomorrow."));
    const QString before = main().MyText->Text();
    withPrintDialog([&](TPrintingForm& form) {
        EXPECT_EQ(form.RadioGroup1->ItemIndex(), 0);
        EXPECT_FALSE(form.Memo1->isEnabled());
        form.BitBtn1->click();
        // A finished job does not close the dialog, so a second one can be started from it.
        EXPECT_TRUE(form.isVisible());
    });
    expectNoErrors();
    EXPECT_EQ(main().MyText->Text(), before);
    // printed::lines reports no empty lines, so the blank third line of the text is missing here
    // although it was in the writing area.
    EXPECT_EQ(printed::lines(pdf), (QStringList{"Dear diary,", "the pond froze tonight.", "More tomorrow."}));
    EXPECT_EQ(printed::pageCount(pdf), 1);
    EXPECT_EQ(main().StatusBar->SimpleText(), "  Welcome to you, Marguerite");
}

TEST_F(PrintTest, EscapeAndEnterPressNothingAndTheCloseBoxCloses) {
    main().MyText->ReplaceText(QStringLiteral("entry"));
    withPrintDialog([&](TPrintingForm& form) {
        // A disabled widget ignores key events, so the edit has to be enabled for its round of the
        // loop to mean anything.
        form.AddText->setChecked(true);
        for (QWidget* target : std::initializer_list<QWidget*>{form.Memo1, form.BitBtn1, &form}) {
            QTest::keyClick(target, Qt::Key_Escape);
            QTest::keyClick(target, Qt::Key_Return);
            EXPECT_TRUE(form.isVisible()) << target->objectName().toStdString();
        }
        form.close();
        EXPECT_FALSE(form.isVisible());
    });
    EXPECT_EQ(main().MyText->Text(), QStringLiteral("entry"));
    // No file means that Enter did not start a job on any of the three targets.
    EXPECT_FALSE(QFile::exists(pdf));
}

struct AdditionCase {
    // Also becomes part of the test's name, so it may hold only characters GoogleTest allows
    // there.
    const char* name;
    bool addText, insertTime, insertDate;
    // Put into the edit in every case, even when `addText` is off. "DateAloneAtTheBottom" relies
    // on this to show that such text is not added.
    QString typed;
    // Index in the radio group: 0 adds the lines at the top, 1 at the bottom.
    int position;
    QStringList linesAfter;
};

void PrintTo(const AdditionCase& c, std::ostream* out) {
    *out << c.name;
}

class PrintAdditionsTest : public PrintTest, public ::testing::WithParamInterface<AdditionCase> {};

// The calendar shows another day: the date line is today's, in the start-up format.
TEST_P(PrintAdditionsTest, AddsTheCheckedLinesInOrderAndPrintsThem) {
    const AdditionCase& c = GetParam();
    main().MyText->ReplaceText(QStringLiteral("first\r\nsecond"));
    main().MonthCalendar->setSelectedDate(QDate(1999, 7, 1));
    withPrintDialog([&](TPrintingForm& form) {
        form.AddText->setChecked(c.addText);
        form.Memo1->setText(c.typed);
        form.InsertTime->setChecked(c.insertTime);
        form.InsertDate->setChecked(c.insertDate);
        form.RadioGroup1->setItemIndex(c.position);
        form.BitBtn1->click();
    });
    expectNoErrors();
    EXPECT_EQ(main().MyText->Lines(), c.linesAfter);
    // The writing area keeps an added empty line, but the reader of the PDF does not report one,
    // so it is taken out of the expected print.
    QStringList nonEmpty = c.linesAfter;
    nonEmpty.removeAll(QString());
    EXPECT_EQ(printed::lines(pdf), nonEmpty);
}

// The two ends mirror each other. At the top the order is date, time, text, and at the bottom
// text, time, date, so the date is always outermost. A checked but empty text still adds an empty
// line.
INSTANTIATE_TEST_SUITE_P(
    Boxes, PrintAdditionsTest,
    ::testing::Values(AdditionCase{"AllAtTheTop",
                                   true,
                                   true,
                                   true,
                                   "Added line",
                                   0,
                                   {"14/12/2002", "14:05:09", "Added line", "first", "second"}},
                      AdditionCase{"AllAtTheBottom",
                                   true,
                                   true,
                                   true,
                                   "Added line",
                                   1,
                                   {"first", "second", "Added line", "14:05:09", "14/12/2002"}},
                      AdditionCase{"EmptyTextAtTheTop", true, false, false, "", 0, {"", "first", "second"}},
                      AdditionCase{
                          "DateAloneAtTheBottom", false, false, true, "ignored", 1, {"first", "second", "14/12/2002"}}),
    [](const ::testing::TestParamInfo<AdditionCase>& testCase) { return std::string(testCase.param.name); });

TEST_F(PrintTest, DateLineFollowsTheFormatOfTheLastPageSave) {
    // Stands in for what saving a page leaves in the global settings; the dialog must use these
    // and not the start-up format.
    platform::dateSettings() = {QStringLiteral(" "), QStringLiteral("dddd/mmmm/yy")};
    main().MyText->ReplaceText(QStringLiteral("entry"));
    withPrintDialog([](TPrintingForm& form) {
        form.InsertDate->setChecked(true);
        form.BitBtn1->click();
    });
    EXPECT_EQ(main().MyText->Lines().front(),
              platform::FormatDate(QStringLiteral("dddd/mmmm/yy"), QDate(2002, 12, 14), platform::dateSettings()));
    // The slash in the format stands for the date separator, here a space, so the year 2002 ends
    // the line as " 02". This holds without relying on FormatDate for the expected value.
    EXPECT_TRUE(main().MyText->Lines().front().contains(QStringLiteral(" 02")));
}

TEST_F(PrintTest, PrintingTwiceAddsTwiceAndPrintsTwoOnePageJobs) {
    main().MyText->ReplaceText(QStringLiteral("entry"));
    QString firstJob, secondJob;
    withPrintDialog([&](TPrintingForm& form) {
        form.AddText->setChecked(true);
        form.Memo1->setText(QStringLiteral("signed"));
        form.RadioGroup1->setItemIndex(1);
        // Kept before `printTo` changes `pdf`, because both files are read after the dialog has
        // closed.
        firstJob = pdf;
        form.BitBtn1->click();
        secondJob = printTo(QStringLiteral("second.pdf"));
        form.BitBtn1->click();
    });
    expectNoErrors();
    // The added line stays in the writing area, so the second job prints the first "signed" and
    // its own.
    EXPECT_EQ(main().MyText->Lines(), (QStringList{"entry", "signed", "signed"}));
    EXPECT_EQ(printed::lines(firstJob), (QStringList{"entry", "signed"}));
    EXPECT_EQ(printed::lines(secondJob), (QStringList{"entry", "signed", "signed"}));
    EXPECT_EQ(printed::pageCount(firstJob), 1);
    EXPECT_EQ(printed::pageCount(secondJob), 1);
}

TEST_F(PrintTest, LinesAreCutAtTheRightMarginAndLeftOutBelowTheBottomOne) {
    // The page's own measures, from a job of its own.
    int lineHeight = 0, pageWidth = 0, pageHeight = 0;
    {
        // The probe's job goes to the default "page.pdf". The block ends it before the real job
        // starts, and that one is sent to "long.pdf".
        platform::Printer probe;
        probe.BeginDoc();
        lineHeight = probe.LineHeight();
        pageWidth = probe.PageWidth();
        pageHeight = probe.PageHeight();
        probe.EndDoc();
    }
    ASSERT_GT(lineHeight, 0);
    // Rounds up, because a line that starts above the bottom margin is printed even if it reaches
    // below it. With a height of 1000 and lines of 90, (600 + 89) / 90 = 7: the seventh starts at
    // 540, the eighth would start at 630, past 600.
    const int linesThatStartInside = (pageHeight - 400 + lineHeight - 1) / lineHeight;

    QStringList words;
    // 200 words of four characters make a line far wider than the page, so the right margin has to
    // cut it.
    for (int i = 1; i <= 200; ++i)
        words << QStringLiteral("w%1").arg(i, 3, 10, QLatin1Char('0'));
    QStringList lines{words.join(QLatin1Char(' '))};
    // Makes 20 lines more than fit, each with its own number, so a skipped or repeated line shows
    // up.
    for (int i = 2; i <= linesThatStartInside + 20; ++i)
        lines << QStringLiteral("Line %1").arg(i, 3, 10, QLatin1Char('0'));
    // One screen line per paragraph, however long.
    main().MyText->setWordWrap(false);
    main().MyText->ReplaceLines(lines);
    printTo(QStringLiteral("long.pdf"));
    withPrintDialog([](TPrintingForm& form) { form.BitBtn1->click(); });
    expectNoErrors();

    const QStringList printedLines = printed::lines(pdf);
    ASSERT_EQ(printedLines.size(), linesThatStartInside);
    // Starts at 1 because the first line is cut at the margin and cannot equal its source; it is
    // checked separately below.
    for (int i = 1; i < printedLines.size(); ++i)
        EXPECT_EQ(printedLines[i], lines[i]);
    EXPECT_EQ(printed::pageCount(pdf), 1);

    // The first line runs from the left margin to the right one, where its last character starts.
    const std::vector<printed::Word> printedWords = printed::words(pdf);
    ASSERT_GE(printedWords.size(), 2u);
    EXPECT_EQ(printedWords[0].text, "w001");
    double lineEnd = 0;
    // Words with the same top edge as the first belong to its line. The last of them sets the end
    // of the line.
    for (const printed::Word& w : printedWords)
        if (w.yMin == printedWords[0].yMin)
            lineEnd = w.xMax;
    const double printWidth = (pageWidth - 400) * printed::PointsPerDeviceUnit;
    // The average over the four characters of "w001". The width may be off by two such characters
    // either way, since the cut falls between characters and not exactly on the margin.
    const double characterWidth = (printedWords[0].xMax - printedWords[0].xMin) / 4;
    EXPECT_LT(lineEnd - printedWords[0].xMin, printWidth + 2 * characterWidth);
    EXPECT_GT(lineEnd - printedWords[0].xMin, printWidth - 2 * characterWidth);
    // The last printed word may be cut in the middle, so it is dropped before comparing with the
    // start of the source line.
    EXPECT_TRUE(lines.front().startsWith(printedLines.front().section(QLatin1Char(' '), 0, -2)));
}

TEST_F(PrintTest, AddTextEnablesTheEditWithItsTextAndTheEditTakesTheWritingAreasFont) {
    main().MyText->ReplaceText(QStringLiteral("entry"));
    QFont font = main().MyText->font();
    font.setFamily(QStringLiteral("Liberation Serif"));
    font.setPixelSize(21);
    main().MyText->setFont(font);
    main().MyText->setFontColor(QColor(200, 0, 0));
    withPrintDialog([](TPrintingForm& form) {
        EXPECT_EQ(form.Memo1->font().family(), "Liberation Serif");
        EXPECT_EQ(form.Memo1->font().pixelSize(), 21);
        EXPECT_EQ(form.Memo1->palette().color(QPalette::Text), QColor(200, 0, 0));
        form.AddText->setChecked(true);
        EXPECT_TRUE(form.Memo1->isEnabled());
        EXPECT_TRUE(form.Memo1->hasFocus());
        form.Memo1->setText(QStringLiteral("kept"));
        // Clearing the box disables the edit but must not empty it.
        form.AddText->setChecked(false);
        EXPECT_FALSE(form.Memo1->isEnabled());
        EXPECT_EQ(form.Memo1->text(), "kept");
        form.AddText->setChecked(true);
        form.InsertTime->setChecked(true);
        form.RadioGroup1->setItemIndex(1);
        // Hiding a QDialog ends its modal loop. The form itself and the state of its boxes remain
        // for the next showing.
        form.hide();
    });
    // Reopened from the main window: the choices are as they were left, the font follows the writing area again.
    font.setPixelSize(30);
    main().MyText->setFont(font);
    showMainWindow();
    withPrintDialog([](TPrintingForm& form) {
        EXPECT_TRUE(form.AddText->isChecked());
        EXPECT_TRUE(form.Memo1->isEnabled());
        EXPECT_EQ(form.Memo1->text(), "kept");
        EXPECT_TRUE(form.InsertTime->isChecked());
        EXPECT_EQ(form.RadioGroup1->ItemIndex(), 1);
        EXPECT_EQ(form.Memo1->font().pixelSize(), 30);
        form.hide();
    });
    expectNoErrors();
}

struct PrinterFailureCase {
    const char* name;
    // Runs in the test body, after the fixture has chosen "page.pdf", and so replaces that target.
    std::function<void(const QString& folder)> setUp;
    // May contain %FOLDER%, because the temporary folder is not known yet when the cases are
    // listed.
    QString error;
};

void PrintTo(const PrinterFailureCase& c, std::ostream* out) {
    *out << c.name;
}

class PrinterFailureTest : public PrintTest, public ::testing::WithParamInterface<PrinterFailureCase> {};

// The additions stay, the status bar keeps the printing text and the dialog stays open.
TEST_P(PrinterFailureTest, EndsInTheErrorBox) {
    GetParam().setUp(output_.path());
    main().MyText->ReplaceText(QStringLiteral("entry"));
    withPrintDialog([](TPrintingForm& form) {
        form.InsertTime->setChecked(true);
        form.BitBtn1->click();
        EXPECT_TRUE(form.isVisible());
    });
    // replace() changes the string in place and the parameter is const, so it works on a copy.
    const QString error = QString(GetParam().error).replace(QStringLiteral("%FOLDER%"), output_.path());
    EXPECT_EQ((*modal)->errors(), QStringList{error});
    // The time line is there although nothing was printed: the additions are made before the
    // printer is opened and are not taken back.
    EXPECT_EQ(main().MyText->Lines(), (QStringList{"14:05:09", "entry"}));
    EXPECT_EQ(main().StatusBar->SimpleText(), PrintingStatus);
}

INSTANTIATE_TEST_SUITE_P(
    Printers, PrinterFailureTest,
    ::testing::Values(PrinterFailureCase{"NoDefaultPrinter",
                                         [](const QString&) { platform::Printer::printWithoutPrinterForTests(); },
                                         "No default printer is set up, so nothing can be printed."},
                      PrinterFailureCase{"JobRefused",
                                         [](const QString& folder) {
                                             // The subfolder "missing" is not created, so the file
                                             // cannot be opened and the job is refused.
                                             platform::Printer::printToFileForTests(folder + "/missing/page.pdf");
                                         },
                                         "The printer \"%FOLDER%/missing/page.pdf\" refused the print job."}),
    [](const ::testing::TestParamInfo<PrinterFailureCase>& testCase) { return std::string(testCase.param.name); });

} // namespace
