#include "platform/controls/RichEdit.hpp"
#include "platform/controls/HiddenEdit.hpp"
#include "support/ParagraphLayout.hpp"
#include <QApplication>
#include <QPlainTextDocumentLayout>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// The lines the area draws: every paragraph laid out by the area's own layout, as painting lays it out.
int drawnLineCount(platform::RichEdit& edit) {
    auto* layout = qobject_cast<QPlainTextDocumentLayout*>(edit.document()->documentLayout());
    int lines = 0;
    for (QTextBlock block = edit.document()->begin(); block.isValid(); block = block.next()) {
        layout->ensureBlockLayout(block);
        lines += block.layout()->lineCount();
    }
    return lines;
}

// Each paragraph laid out by itself in the area's font at the width it shows text in.
int lineCountAtWidth(const QStringList& paragraphs, const platform::RichEdit& edit) {
    const qreal width = edit.viewport()->width() - 2 * edit.document()->documentMargin();
    int lines = 0;
    for (const QString& paragraph : paragraphs)
        lines += linesOfParagraph(paragraph, edit.font(), edit.viewport(), width);
    return lines;
}

QStringList journalParagraphs() {
    QStringList paragraphs;
    for (int i = 0; i < 12; ++i)
        paragraphs << QStringLiteral("Day %1: the wind came down from the hills and we walked along the river, "
                                     "past the mill and the old bridge.")
                          .arg(i)
                          .repeated(1 + i % 3);
    paragraphs << QStringLiteral("short") << QString()
               << QStringLiteral("unbrokenwordlongerthananylineoftheareaeven"
                                 "atitswidestandinitssmallestfontsize");
    return paragraphs;
}

struct WrapChange {
    const char* name;
    bool shown;
    int width;     // 0: unchanged
    int pointSize; // 0: unchanged
};

void PrintTo(const WrapChange& change, std::ostream* out) {
    *out << change.name;
}

class WrappedLinesTest : public ::testing::TestWithParam<WrapChange> {};

} // namespace

// After the area's width or font changes, its count and its lines are those it now draws, whether it is
// on screen or not.
TEST_P(WrappedLinesTest, CountAndLinesFollowAWidthOrFontChange) {
    const WrapChange& change = GetParam();
    const QStringList paragraphs = journalParagraphs();
    platform::RichEdit edit;
    edit.resize(360, 200);
    edit.setFont(QFont(QStringLiteral("Liberation Sans"), 10));
    if (change.shown) {
        edit.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    }
    edit.ReplaceText(paragraphs.join(QLatin1Char('\n')));
    const int before = edit.LineCount();
    ASSERT_EQ(before, drawnLineCount(edit));

    if (change.width)
        edit.resize(change.width, 200);
    if (change.pointSize)
        edit.setFont(QFont(QStringLiteral("Liberation Sans"), change.pointSize));
    QApplication::processEvents();

    const int after = edit.LineCount();
    EXPECT_NE(after, before) << "the change rewraps the paragraphs";
    EXPECT_EQ(after, drawnLineCount(edit));
    EXPECT_EQ(after, lineCountAtWidth(paragraphs, edit));
    const QStringList lines = edit.Lines();
    EXPECT_EQ(lines.size(), after);
    EXPECT_EQ(lines.join(QString()), paragraphs.join(QString())) << "the lines hold every character once";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, WrappedLinesTest,
    ::testing::Values(WrapChange{"ShownNarrower", true, 200, 0}, WrapChange{"ShownWider", true, 560, 0},
                      WrapChange{"ShownLargerFont", true, 0, 14}, WrapChange{"ShownSmallerFont", true, 0, 7},
                      WrapChange{"ShownNarrowerAndLargerFont", true, 240, 13},
                      WrapChange{"HiddenNarrower", false, 200, 0}, WrapChange{"HiddenLargerFont", false, 0, 14}),
    [](const ::testing::TestParamInfo<WrapChange>& testCase) { return testCase.param.name; });

// Formatted text is laid out by the area's own layout, plain text by a layout of the count's: both give the
// lines the area draws, the paragraph being edited included.
TEST(RichEditTest, FormattedAndPlainParagraphsCountAsDrawn) {
    platform::RichEdit edit;
    edit.resize(300, 200);
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    edit.ReplaceText(journalParagraphs().join(QLatin1Char('\n')));
    QTextCursor cursor(edit.document()->findBlockByNumber(3));
    cursor.insertHtml(QStringLiteral("<b>bold words that take more room than plain ones do</b> and "
                                     "<span style='font-size:22pt'>large words at the start of a paragraph</span>"));
    edit.setTextCursor(QTextCursor(edit.document()->findBlockByNumber(7)));
    QTest::keyClicks(&edit, QStringLiteral("typed where the caret is, enough to wrap once more "));
    EXPECT_EQ(edit.LineCount(), drawnLineCount(edit));
    for (const int width : {180, 420}) {
        edit.resize(width, 200);
        QApplication::processEvents();
        EXPECT_EQ(edit.LineCount(), drawnLineCount(edit)) << width;
    }
}

// The area's text goes in and out through its own operations: Qt's names for them would change or read it
// with other line breaks, other characters or another notification, and do not compile.
template <typename Edit>
concept ClearsLikeQt = requires(Edit& edit) {
    edit.clear();
};
template <typename Edit>
concept TakesPlainTextLikeQt = requires(Edit& edit, const QString& text) {
    edit.setPlainText(text);
}
|| requires(Edit& edit, const QString& text) {
    edit.appendPlainText(text);
}
|| requires(Edit& edit, const QString& text) {
    edit.insertPlainText(text);
}
|| requires(Edit& edit, const QString& text) {
    edit.appendHtml(text);
};
template <typename Edit>
concept GivesPlainTextLikeQt = requires(const Edit& edit) {
    edit.toPlainText();
};
template <typename Edit>
concept SetsTextLikeQt = requires(Edit& edit, const QString& text) {
    edit.setText(text);
};
static_assert(!ClearsLikeQt<platform::RichEdit> && !TakesPlainTextLikeQt<platform::RichEdit> &&
              !GivesPlainTextLikeQt<platform::RichEdit> && !SetsTextLikeQt<platform::RichEdit>);
static_assert(ClearsLikeQt<QPlainTextEdit>, "the check itself finds Qt's names");

// A hidden edit gives its line breaks back as CR LF, as a rich edit does, and every other character as it
// stands.
TEST(HiddenEditTest, LineBreaksComeBackAsCrLfAndEveryOtherCharacterAsItStands) {
    struct Case {
        std::u32string given;
        std::u32string held;
    };
    const Case cases[] = {
        {U"a\r\nb\r\n", U"a\r\nb\r\n"},
        {U"a\nb\rc", U"a\r\nb\r\nc"},
        {U"\r\r\n\n", U"\r\n\r\n\r\n"},
        {U"a\u00A0b\u2028c\u2029d\u00ADe\tf\uFEFF\U0001F600", U"a\u00A0b\u2028c\u2029d\u00ADe\tf\uFEFF\U0001F600"},
        {U"", U""},
    };
    platform::HiddenEdit edit;
    for (const Case& c : cases) {
        edit.ReplaceCharacters(c.given);
        EXPECT_TRUE(edit.Characters() == c.held) << QString::fromStdU32String(c.given).toStdString();
        EXPECT_EQ(edit.Text(), QString::fromStdU32String(c.held));
    }
    EXPECT_TRUE(edit.isHidden());
    edit.ClearText();
    EXPECT_TRUE(edit.Characters().empty());
}

// Replacing the text (a view, a page shown enciphered) gives plain text in the area's font, whatever
// formatting the caret stood in before.
TEST(RichEditTest, ReplacedTextCarriesNoFormattingOfTheCaret) {
    platform::RichEdit edit;
    edit.resize(300, 200);
    QTextCursor cursor(edit.document());
    cursor.insertHtml(QStringLiteral("<b>pasted bold words</b>"));
    edit.setTextCursor(cursor);
    edit.ReplaceText(QStringLiteral("viewed\r\npage"));
    for (QTextBlock block = edit.document()->begin(); block.isValid(); block = block.next())
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
            EXPECT_EQ(it.fragment().charFormat().propertyCount(), 0) << it.fragment().text().toStdString();
}
