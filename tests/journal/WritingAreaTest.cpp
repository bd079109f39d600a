/*
 * Exercises the writing area of the main window and what hangs on it: line and character counts,
 * the Save button, the edit commands, privacy colours, the font dialog and the calendar's today
 * button. Text is changed through code, typed keys, menu actions and shortcuts, and the labels are
 * compared after each change. The area starts out disabled, so tests that type enable it first,
 * while menu commands must work without that. Text() uses "\r\n" for a line break whereas the
 * clipboard uses "\n", and the counts follow the former.
 */
#include "ProgramFixture.hpp"
#include "journal/MainUnit.hpp"
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>
#include <QTextCursor>

using WritingAreaTest = ProgramFixture;

namespace {

// A snapshot of what the user sees: the two captions as shown and the state of the Save button.
struct Counts {
    QString lines;
    QString characters;
    bool saveEnabled;
};

Counts counts(const TMainForm& form) {
    return {form.Label1->text(), form.Label2->text(), form.SaveButton->isEnabled()};
}

// Also demands an enabled Save button, since each change of the text has to enable it. The check
// says something about the latest change only if the caller disabled the button before making it.
void expectCounts(const TMainForm& form, int lines, int characters, const std::string& after) {
    const Counts now = counts(form);
    EXPECT_EQ(now.lines, QStringLiteral("Lines: %1").arg(lines)) << after;
    EXPECT_EQ(now.characters, QStringLiteral("Characters: %1").arg(characters)) << after;
    EXPECT_TRUE(now.saveEnabled) << after;
}

// Thirty words with single spaces and no line break: 10 words of 8 characters, 20 of 9 and 29
// spaces, 289 characters in all. More than one line can therefore only come from wrapping.
QString longParagraph() {
    QString text;
    for (int i = 0; i < 30; ++i)
        text += QStringLiteral("journal%1 ").arg(i);
    return text.trimmed();
}

} // namespace

TEST_F(WritingAreaTest, CountsDescribeTheTextAfterEveryChange) {
    struct Case {
        QString text;
        int lines;
        int characters;
    };
    // A break counts as two characters, and an empty line after the last break does not count:
    // "abc\r\n" is 1 line and 3 + 2 = 5 characters. The emoji takes two UTF-16 units but counts
    // once, so the last case gives 6 and not 7.
    const Case cases[] = {
        {"abc", 1, 3}, {"abc\r\n", 1, 5},  {"abc\r\ndef", 2, 8},
        {"", 0, 0},    {"\r\n\r\n", 2, 4}, {"d\u00e9j\u00e0 \U0001F600", 1, 6},
    };
    for (const Case& c : cases) {
        // Different text goes in first so that the replacement is a real change in every case,
        // even for the empty text. Save is then disabled to show that this change enables it.
        main().MyText->ReplaceText(QStringLiteral("something else"));
        main().SaveButton->setEnabled(false);
        main().MyText->ReplaceText(c.text);
        expectCounts(main(), c.lines, c.characters, c.text.toStdString());
    }

    // Key events do not reach a disabled widget, so typing needs the area enabled.
    main().MyText->setEnabled(true);
    main().MyText->ClearText();
    QTest::keyClicks(main().MyText, QStringLiteral("abc"));
    QTest::keyClick(main().MyText, Qt::Key_Return);
    expectCounts(main(), 1, 5, "typing abc and a line break");
    QTest::keyClicks(main().MyText, QStringLiteral("def"));
    expectCounts(main(), 2, 8, "typing def on the second line");
}

// Enter ends a paragraph, Shift+Enter forces a line break within it: either way the empty line after the
// break is not counted, and a line typed there is.
TEST_F(WritingAreaTest, TheEmptyLineAfterEitherBreakIsNotCounted) {
    main().MyText->setEnabled(true);
    struct Case {
        const char* name;
        Qt::KeyboardModifiers modifiers;
    };
    // Both breaks are run through the same steps with the same expected numbers; Clearall1 gives
    // each pass an empty start.
    for (const Case& c : {Case{"Enter", Qt::NoModifier}, Case{"Shift+Enter", Qt::ShiftModifier}}) {
        SCOPED_TRACE(c.name);
        main().Clearall1->trigger();
        QTest::keyClicks(main().MyText, QStringLiteral("abc"));
        QTest::keyClick(main().MyText, Qt::Key_Return, c.modifiers);
        expectCounts(main(), 1, 5, "abc and a break");
        QTest::keyClicks(main().MyText, QStringLiteral("def"));
        expectCounts(main(), 2, 8, "def after the break");
        QTest::keyClick(main().MyText, Qt::Key_Return, c.modifiers);
        QTest::keyClick(main().MyText, Qt::Key_Return, c.modifiers);
        // The text is now "abc\r\ndef\r\n\r\n": 3 + 2 + 3 + 2 + 2 = 12 characters. The lines are
        // abc, def and the empty one between the last two breaks; the one after the final break is
        // left out.
        expectCounts(main(), 3, 12, "two more breaks: one empty line between, one after");
        EXPECT_EQ(main().MyText->Lines().size(), 3);
    }
}

TEST_F(WritingAreaTest, AWrappedParagraphCountsTheLinesItIsShownOn) {
    // The main window is still hidden: the writing area wraps at its own width all the same.
    main().MyText->ReplaceText(longParagraph());
    // The number of wrapped lines depends on font and width, so it is read from the area and not
    // fixed; at least three prove that wrapping took place.
    const int shownLines = main().MyText->Lines().size();
    ASSERT_GE(shownLines, 3);
    expectCounts(main(), shownLines, longParagraph().size(), "a long paragraph");
    showMainWindow();
    // Showing the window must not wrap the text anew, or the label counted while it was hidden
    // would be out of date.
    EXPECT_EQ(main().MyText->Lines().size(), shownLines);

    main().MyText->setEnabled(true);
    // Backspace deletes in front of the cursor, so the cursor has to stand at the end first.
    QTextCursor cursor(main().MyText->document());
    cursor.movePosition(QTextCursor::End);
    main().MyText->setTextCursor(cursor);
    // Each key removes one character, as the paragraph holds neither breaks nor surrogate pairs,
    // so the loop ends at exactly 20.
    while (main().MyText->Text().size() > 20)
        QTest::keyClick(main().MyText, Qt::Key_Backspace);
    expectCounts(main(), 1, 20, "deleting back to one line");
}

// The steps build on each other: the pasted text is the material for the cut and copy checks that
// follow.
TEST_F(WritingAreaTest, EditCommandsActOnTheDisabledWritingAreaWithoutASession) {
    ASSERT_FALSE(main().MyText->isEnabled());
    QClipboard* clipboard = QApplication::clipboard();

    // Clearing the empty writing area is no change: the counts stay empty and "Save" disabled.
    main().Clearall1->trigger();
    EXPECT_EQ(main().Label1->text(), "");
    EXPECT_EQ(main().Label2->text(), "");
    EXPECT_FALSE(main().SaveButton->isEnabled());

    clipboard->setText(QStringLiteral("pasted\nhere"));
    main().Paste1->trigger();
    EXPECT_EQ(main().MyText->Text(), "pasted\r\nhere");
    // "pasted" and "here" with a two-character break give 6 + 2 + 4 = 12.
    expectCounts(main(), 2, 12, "paste");

    // A marker text: with nothing selected, Cut and Copy must neither replace the clipboard nor
    // change the text, and so must not enable Save.
    clipboard->setText(QStringLiteral("untouched"));
    main().SaveButton->setEnabled(false);
    main().Cut1->trigger();
    main().Copy1->trigger();
    EXPECT_EQ(clipboard->text(), "untouched") << "nothing was selected";
    EXPECT_EQ(main().MyText->Text(), "pasted\r\nhere");
    EXPECT_FALSE(main().SaveButton->isEnabled());

    main().Selectall1->trigger();
    main().Copy1->trigger();
    EXPECT_EQ(clipboard->text(), "pasted\nhere");
    main().Cut1->trigger();
    EXPECT_EQ(main().MyText->Text(), "");
    expectCounts(main(), 0, 0, "cut all");

    auto* formatted = new QMimeData;
    formatted->setHtml(QStringLiteral("<b>bold</b> plain"));
    formatted->setText(QStringLiteral("bold plain"));
    // The clipboard takes ownership of the object, so it is not deleted here.
    clipboard->setMimeData(formatted);
    main().Paste1->trigger();
    EXPECT_EQ(main().MyText->Text(), "bold plain");
    QTextCursor cursor(main().MyText->document());
    // charFormat() describes the character before the cursor: position 2 looks at the "o" of
    // "bold", position 8 at the "a" of "plain".
    cursor.setPosition(2);
    EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold);
    cursor.setPosition(8);
    EXPECT_NE(cursor.charFormat().fontWeight(), QFont::Bold);

    main().SaveButton->setEnabled(false);
    main().Clearall1->trigger();
    EXPECT_EQ(main().MyText->Text(), "");
    expectCounts(main(), 0, 0, "clear all");
}

// Keys go to whatever has the focus inside the calendar, yet the edit shortcuts must act on the
// writing area and leave the calendar's date and focus as they were.
TEST_F(WritingAreaTest, EditShortcutsWorkWhileTheCalendarHasTheFocus) {
    showMainWindow();
    main().MonthCalendar->setFocus();
    QApplication::processEvents();
    QWidget* focus = QApplication::focusWidget();
    // The calendar may pass the focus on to one of its inner widgets, so a descendant is accepted
    // as well.
    ASSERT_TRUE(focus && (focus == main().MonthCalendar || main().MonthCalendar->isAncestorOf(focus)));
    const QDate calendarDate = main().MonthCalendar->selectedDate();

    QApplication::clipboard()->setText(QStringLiteral("from the calendar"));
    QTest::keyClick(focus, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(main().MyText->Text(), "from the calendar");
    expectCounts(main(), 1, 17, "Ctrl+V");

    // Emptied first, because the clipboard still holds the same text from the paste and would hide
    // a copy that did nothing.
    QApplication::clipboard()->clear();
    QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(focus, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "from the calendar");
    QTest::keyClick(focus, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(main().MyText->Text(), "");
    EXPECT_EQ(main().MonthCalendar->selectedDate(), calendarDate);
    EXPECT_EQ(QApplication::focusWidget(), focus);
}

TEST_F(WritingAreaTest, PrivacyColoursAreSilverOnGreyAndBackToWhiteAndBlack) {
    // Colours of a dark desktop theme, which unchecking "Privacy" must not bring back.
    main().MyText->setColor(QColor(30, 30, 30));
    main().MyText->setFontColor(QColor(220, 220, 220));
    struct Step {
        bool privacy;
        QColor background;
        QColor text;
    };
    // On, off and on again: the middle step expects plain white and black and not the dark colours
    // set above, and the last leaves "Privacy" checked for the font part below.
    for (const Step& step :
         {Step{true, QColor(192, 192, 192), QColor(128, 128, 128)}, Step{false, QColor(255, 255, 255), QColor(0, 0, 0)},
          Step{true, QColor(192, 192, 192), QColor(128, 128, 128)}}) {
        main().PrivacyCheckBox->setChecked(step.privacy);
        EXPECT_EQ(main().MyText->Color(), step.background) << step.privacy;
        EXPECT_EQ(main().MyText->FontColor(), step.text) << step.privacy;
        // Qt paints disabled text from a separate palette group, so setting only the active colour
        // would not show while the area is disabled.
        EXPECT_EQ(main().MyText->palette().color(QPalette::Disabled, QPalette::Text), step.text)
            << "the disabled writing area shows the same colours";
    }

    // A font chosen under "Privacy" keeps its colour until "Privacy" is unchecked.
    (*modal)->fontAnswers.push_back(platform::FontChoice{QFont(QStringLiteral("Liberation Serif"), 12), Qt::red});
    main().Chooseafont1->trigger();
    EXPECT_EQ(main().MyText->Color(), QColor(192, 192, 192));
    EXPECT_EQ(main().MyText->FontColor(), QColor(Qt::red));
    // The box is still checked from the last step, so the click unchecks it and the red of the
    // chosen font gives way to black.
    main().PrivacyCheckBox->click();
    EXPECT_EQ(main().MyText->FontColor(), QColor(0, 0, 0));
}

TEST_F(WritingAreaTest, FontDialogOpensOnItsOwnLastFontNotTheWritingAreas) {
    // Three answers are queued below, one for each opening of the dialog: this font with its
    // colour, then two cancellations, written as std::nullopt.
    QFont chosen(QStringLiteral("Liberation Serif"), 14);
    chosen.setItalic(true);
    chosen.setUnderline(true);
    chosen.setStrikeOut(true);
    (*modal)->fontAnswers.push_back(platform::FontChoice{chosen, QColor(0, 0, 128)});
    (*modal)->fontAnswers.push_back(std::nullopt);
    (*modal)->fontAnswers.push_back(std::nullopt);

    main().Chooseafont1->trigger();
    ASSERT_EQ((*modal)->fontRequests.size(), 1u);
    // The dialog starts from a font of its own, not bold, although the writing area's font is bold
    // at this point.
    const QFont first = (*modal)->fontRequests[0].font;
    EXPECT_EQ(first.family(), "MS Sans Serif");
    EXPECT_EQ(first.pixelSize(), 11);
    EXPECT_FALSE(first.bold());
    EXPECT_FALSE(first.italic());
    const QFont applied = main().MyText->font();
    EXPECT_EQ(applied.family(), "Liberation Serif");
    EXPECT_EQ(applied.pointSize(), 14);
    EXPECT_TRUE(applied.italic());
    EXPECT_TRUE(applied.underline());
    EXPECT_TRUE(applied.strikeOut());
    EXPECT_FALSE(applied.bold()) << "the whole font replaces the writing area's bold one";
    EXPECT_EQ(main().MyText->FontColor(), QColor(0, 0, 128));

    // Set from elsewhere (as restored preferences do): the dialog still opens on its own font.
    main().MyText->setFont(QFont(QStringLiteral("Liberation Mono"), 9));
    main().Chooseafont1->trigger();
    ASSERT_EQ((*modal)->fontRequests.size(), 2u);
    // The request carries the font accepted the first time, not the Liberation Mono set in
    // between.
    EXPECT_EQ((*modal)->fontRequests[1].font, chosen);
    EXPECT_EQ((*modal)->fontRequests[1].color, QColor(0, 0, 128));
    EXPECT_EQ(main().MyText->font().family(), "Liberation Mono") << "cancelled: nothing changes";

    main().Chooseafont1->trigger();
    EXPECT_EQ((*modal)->fontRequests[2].font, chosen) << "a cancelled choice is not remembered";
}

// The tests take 14 December 2002 as today, whatever day they run on.
TEST_F(WritingAreaTest, TodayPutsTheCalendarOnTodaysDateAndMonth) {
    main().MonthCalendar->setSelectedDate(QDate(2001, 3, 9));
    main().BitBtn1->click();
    EXPECT_EQ(main().MonthCalendar->selectedDate(), QDate(2002, 12, 14));
    EXPECT_EQ(main().MonthCalendar->monthShown(), 12);
    EXPECT_EQ(main().MonthCalendar->yearShown(), 2002);

    // Already on today but showing another month.
    main().MonthCalendar->setCurrentPage(2002, 5);
    main().BitBtn1->click();
    EXPECT_EQ(main().MonthCalendar->selectedDate(), QDate(2002, 12, 14));
    EXPECT_EQ(main().MonthCalendar->monthShown(), 12);
}
