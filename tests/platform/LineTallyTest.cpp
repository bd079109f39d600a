/*
 * Compares the line count that the rich edit control keeps up to date by itself with counts taken
 * independently, after long random series of edits and after a table cell changes its neighbours'
 * widths. One helper does the comparing; the tests only bring the control into new states and name
 * the steps that led there, so that a failure can be traced.
 */
#include "platform/RichEdit.hpp"
#include <QRandomGenerator>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// The count that LineCount() keeps incrementally, against Lines(), which walks the whole layout, and, when
// asked, against a fresh control of the same size and font laid out from scratch with the same text.
void expectCountMatchesLayout(platform::RichEdit& edit, const std::string& step, bool againstFresh = true) {
    const int count = edit.LineCount();
    ASSERT_EQ(count, edit.Lines().size()) << "after " << step;
    // Laying out a second control is slow, so callers can leave it out and rely on Lines() alone.
    if (!againstFresh)
        return;
    platform::RichEdit fresh;
    fresh.resize(edit.size());
    fresh.setFont(edit.font());
    fresh.setHtml(edit.toHtml());
    ASSERT_EQ(count, fresh.LineCount()) << "after " << step << ", laid out afresh";
}

QString randomText(QRandomGenerator& random, int length) {
    // One character in 32 is a line break, so longer texts often split a paragraph, and the blanks
    // give places to wrap.
    static const QString alphabet = QStringLiteral("abcdefghij klmnop qrstu vwxyz  \n");
    QString text;
    for (int i = 0; i < length; ++i)
        text += alphabet[random.bounded(alphabet.size())];
    return text;
}

} // namespace

TEST(LineTallyTest, CountFollowsEveryKindOfEdit) {
    platform::RichEdit edit;
    edit.resize(200, 150);
    // The fixed seed gives the same series of edits on each run, so a failing step number can be
    // reached again.
    QRandomGenerator random(20021214);
    QString paragraph;
    for (int i = 0; i < 40; ++i)
        paragraph += QStringLiteral("word%1 ").arg(i);
    // The start covers wrapped, short and empty paragraphs, including an empty one at the very
    // end.
    edit.setText(paragraph + "\nshort\n\n" + paragraph + "\n");
    expectCountMatchesLayout(edit, "setText");

    // Several edits between two counts as well as one, so that counts pending from earlier edits must follow
    // the blocks that later edits move.
    for (int step = 0; step < 300; ++step) {
        std::string what;
        for (int edits = random.bounded(1, 4); edits > 0; --edits) {
            QTextCursor cursor(edit.document());
            // The document counts its closing paragraph separator as a character, which no cursor
            // can pass. An empty document counts 1, so length is 0 and the only position drawn is
            // 0.
            const int length = edit.document()->characterCount() - 1;
            cursor.setPosition(random.bounded(length + 1));
            // Insertion has two of the eight cases, which helps the text to grow despite the
            // deletions.
            switch (random.bounded(8)) {
            case 0:
            case 1:
                what += " insert";
                cursor.insertText(randomText(random, random.bounded(1, 60)));
                break;
            case 2:
                what += " delete";
                // The end is cut to the last valid position; Qt would refuse one beyond it and
                // leave the selection empty.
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
        // Each step is checked against Lines(), but just every fourth, 75 of the 300, against a
        // fresh control.
        expectCountMatchesLayout(edit, what + " (step " + std::to_string(step) + ")", step % 4 == 0);
    }

    edit.Clear();
    // An empty document still holds one empty block, yet it must count as no lines.
    EXPECT_EQ(edit.LineCount(), 0);
    // Without a line break these 8000 words form a single paragraph, so the count comes from
    // wrapping alone.
    edit.setText(paragraph.repeated(200));
    expectCountMatchesLayout(edit, "long paragraph");
    EXPECT_GT(edit.LineCount(), 200);
}

TEST(LineTallyTest, TablesAreCountedWhenACellRewrapsItsNeighbours) {
    platform::RichEdit edit;
    edit.resize(300, 150);
    edit.setHtml(QStringLiteral("<p>before</p><table border=1><tr><td>one two three four</td><td>x</td></tr></table>"
                                "<p>after</p>"));
    expectCountMatchesLayout(edit, "table");
    QTextCursor cursor = edit.document()->find(QStringLiteral("x"));
    ASSERT_FALSE(cursor.isNull());
    // The cursor still selects the x that was found, so the long text replaces it. The wider
    // column squeezes the first cell, whose lines change although its text does not.
    cursor.insertText(QStringLiteral("a much longer cell text that takes the width from its neighbour"));
    expectCountMatchesLayout(edit, "cell grows");
}
