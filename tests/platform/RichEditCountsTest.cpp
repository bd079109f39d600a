#include "platform/controls/RichEdit.hpp"
#include <QRandomGenerator>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// The counts kept paragraph by paragraph, against the whole text: LineCount() against Lines(), which walks
// the whole layout, and, when asked, against a fresh control of the same size and font laid out from
// scratch with the same text; TextLength() against the characters of Text().
void expectCountsMatchText(platform::RichEdit& edit, const std::string& step, bool againstFresh = true) {
    ASSERT_EQ(edit.TextLength(), edit.Text().toUcs4().size()) << "after " << step;
    const int count = edit.LineCount();
    ASSERT_EQ(count, edit.Lines().size()) << "after " << step;
    if (!againstFresh)
        return;
    platform::RichEdit fresh;
    fresh.resize(edit.size());
    fresh.setFont(edit.font());
    fresh.document()->setHtml(edit.document()->toHtml());
    ASSERT_EQ(count, fresh.LineCount()) << "after " << step << ", laid out afresh";
}

QString randomText(QRandomGenerator& random, int length) {
    // Letters, blanks, paragraph breaks, a line break within a paragraph and a character beyond the basic plane.
    static const QStringList alphabet =
        QString::fromUtf8("a b c d e f g h i j k l m n o p q r s t u v w x y z \u00e9 \U0001F600")
            .split(QLatin1Char(' ')) +
        QStringList{" ", " ", "\n", QString(QChar::LineSeparator)};
    QString text;
    for (int i = 0; i < length; ++i)
        text += alphabet[random.bounded(alphabet.size())];
    return text;
}

} // namespace

TEST(RichEditCountsTest, CountFollowsEveryKindOfEdit) {
    platform::RichEdit edit;
    edit.resize(200, 150);
    QRandomGenerator random(20021214);
    QString paragraph;
    for (int i = 0; i < 40; ++i)
        paragraph += QStringLiteral("word%1 ").arg(i);
    edit.ReplaceText(paragraph + "\nshort\n\n" + paragraph + "\n");
    expectCountsMatchText(edit, "setText");

    // Several edits between two counts as well as one, so that counts pending from earlier edits must follow
    // the blocks that later edits move.
    for (int step = 0; step < 300; ++step) {
        std::string what;
        for (int edits = random.bounded(1, 4); edits > 0; --edits) {
            QTextCursor cursor(edit.document());
            const int length = edit.document()->characterCount() - 1;
            cursor.setPosition(random.bounded(length + 1));
            switch (random.bounded(8)) {
            case 0:
            case 1:
                what += " insert";
                cursor.insertText(randomText(random, random.bounded(1, 60)));
                break;
            case 2:
                what += " delete";
                cursor.setPosition(std::min(length, cursor.position() + random.bounded(1, 80)),
                                   QTextCursor::KeepAnchor);
                cursor.removeSelectedText();
                break;
            case 3:
                what += " formatted insert";
                cursor.insertHtml(QStringLiteral("<p><b>bold words</b> and <span style='font-size:20pt'>big ones</span>"
                                                 "</p><p>another paragraph with several words in it</p>"));
                break;
            case 4:
                what += " undo";
                edit.undo();
                break;
            case 5:
                what += " line edits";
                edit.InsertLine(random.bounded(edit.document()->blockCount()), randomText(random, 30));
                edit.AddLine(randomText(random, 70));
                break;
            case 6:
                what += " font";
                edit.setFont(QFont(QStringLiteral("Liberation Sans"), random.bounded(7, 16)));
                break;
            case 7:
                what += " resize";
                edit.resize(random.bounded(120, 400), 150);
                break;
            }
        }
        ASSERT_NO_FATAL_FAILURE(
            expectCountsMatchText(edit, what + " (step " + std::to_string(step) + ")", step % 4 == 0));
    }

    edit.ClearText();
    EXPECT_EQ(edit.LineCount(), 0);
    edit.ReplaceText(paragraph.repeated(200));
    expectCountsMatchText(edit, "long paragraph");
    EXPECT_GT(edit.LineCount(), 200);
}

TEST(RichEditCountsTest, TablesAreCountedWhenACellRewrapsItsNeighbours) {
    platform::RichEdit edit;
    edit.resize(300, 150);
    edit.document()->setHtml(
        QStringLiteral("<p>before</p><table border=1><tr><td>one two three four five six</td><td>zz</td></tr></table>"
                       "<p>after</p>"));
    expectCountsMatchText(edit, "table");
    QTextCursor cursor = edit.document()->find(QStringLiteral("zz"));
    ASSERT_FALSE(cursor.isNull());
    cursor.insertText(QStringLiteral("a much longer cell text that takes the width from its neighbour"));
    expectCountsMatchText(edit, "cell grows");
}
