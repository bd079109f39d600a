/*
 * Follows context help from a number set on a widget, through F1 or a direct call, to the one help
 * window scrolled to the topic's anchor. The HelpTest cases run on a generated help file in a
 * temporary folder, registered with the application before the test body starts. The
 * HelpDocumentTest cases read the program's own help from the folder named by HARBELIND_SOURCE_DIR
 * and check its contrast and its wording. Helpers measure where an anchor lies and which colour
 * stands behind a text.
 */
#include "platform/app/Help.hpp"
#include "ScriptedModal.hpp"
#include "platform/app/Application.hpp"
#include "platform/app/HelpViewer.hpp"
#include "platform/base/Error.hpp"
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextTable>
#include <cmath>
#include <gtest/gtest.h>

namespace {

class HelpTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        helpFile = QDir(folder.path()).filePath(QStringLiteral("HARBELIND.html"));
        QFile file(helpFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QString html = QStringLiteral("<html><body><h1><a name=\"contents\"></a>Contents</h1>");
        // The last topic is short, as the About box's is.
        for (int topic : {1, 5, 7, 8, 2}) {
            // One arg call fills both places, so topic 8 gets the anchor context-8.
            html += QStringLiteral("<h2><a name=\"context-%1\"></a>Topic %1</h2>").arg(topic);
            for (int i = 0; i < (topic == 2 ? 2 : 60); ++i)
                html += QStringLiteral("<p>Text of topic %1.</p>").arg(topic);
        }
        file.write(html.toUtf8() + "</body></html>");
        file.close();
        platform::Application::instance().setHelpFile(helpFile);
        // A filter on the application object sees the keys sent to widgets in all windows. It
        // drops out when helpKey is destroyed with the fixture.
        qApp->installEventFilter(&helpKey);
    }
    // The application object is shared by the whole process, so it is reset before the next test.
    void TearDown() override { platform::Application::instance().reset(); }

    // Showing and activating take effect while events are processed; without that the focus set
    // afterwards might not hold.
    void showActive(QWidget& window) {
        window.show();
        window.activateWindow();
        QApplication::processEvents();
    }

    QTemporaryDir folder;
    QString helpFile;
    ScopedScriptedModal modal;
    platform::HelpKey helpKey;
};

// The top of the block that holds the anchor, in document coordinates.
int anchorTop(const QTextBrowser& browser, const QString& anchor) {
    // Gives -1 when no block carries the anchor. The result is in the same pixels as the vertical
    // scroll bar's value, so the two can be compared directly.
    const QTextDocument* document = browser.document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
            if (fragment.fragment().charFormat().anchorNames().contains(anchor))
                return qRound(document->documentLayout()->blockBoundingRect(block).top());
    return -1;
}

// WCAG's relative luminance and contrast ratio.
double luminance(const QColor& colour) {
    // Undoes the sRGB curve, so that black gives 0 and white gives 1 before the channels are
    // weighted.
    const auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. Black on
    // white gives 1.05 / 0.05 = 21, and equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour behind a fragment: its own, its block's, its table cell's, its frames', or the window's.
QColor backgroundOf(const QTextBlock& block, const QTextCharFormat& format, const QPalette& palette) {
    // NoBrush means that this level sets no background, and the search moves one level outwards.
    // The innermost one set is what the reader sees.
    if (format.background().style() != Qt::NoBrush)
        return format.background().color();
    if (block.blockFormat().background().style() != Qt::NoBrush)
        return block.blockFormat().background().color();
    // The cursor stands at the start of the block, which is enough to find the cell around it.
    const QTextCursor cursor(block);
    if (const QTextTable* table = cursor.currentTable()) {
        const QTextCharFormat cell = table->cellAt(cursor).format();
        if (cell.background().style() != Qt::NoBrush)
            return cell.background().color();
    }
    // A table is a frame as well, so its own background is met here. The root frame has no parent,
    // which ends the loop.
    for (const QTextFrame* frame = cursor.currentFrame(); frame; frame = frame->parentFrame())
        if (frame->frameFormat().background().style() != Qt::NoBrush)
            return frame->frameFormat().background().color();
    return palette.color(QPalette::Base);
}

// Covers window, text, button, link and selection colours; roles not set here keep those of the
// default palette.
QPalette darkPalette() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(53, 53, 53));
    dark.setColor(QPalette::WindowText, QColor(238, 238, 238));
    dark.setColor(QPalette::Base, QColor(36, 36, 36));
    dark.setColor(QPalette::AlternateBase, QColor(53, 53, 53));
    dark.setColor(QPalette::Text, QColor(238, 238, 238));
    dark.setColor(QPalette::Button, QColor(53, 53, 53));
    dark.setColor(QPalette::ButtonText, QColor(238, 238, 238));
    dark.setColor(QPalette::Link, QColor(120, 180, 255));
    dark.setColor(QPalette::LinkVisited, QColor(200, 160, 255));
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
    return dark;
}

} // namespace

// The search climbs through the parents and takes the nearest number: the button finds 1 on the
// main widget, while the one in numberedGroup stops at 4. It ends at the first window, so the edit
// in the dialog gets 0, meaning no number, although the dialog's parent has one.
TEST_F(HelpTest, ContextIsTheFirstNumberFromTheControlUpToItsWindowOnly) {
    QWidget main;
    platform::setHelpContext(&main, 1);
    auto* group = new QWidget(&main);
    auto* button = new QPushButton(group);
    QWidget numberedGroup(&main);
    platform::setHelpContext(&numberedGroup, 4);
    auto* inNumberedGroup = new QPushButton(&numberedGroup);
    QDialog dialogOfMain(&main);
    auto* edit = new QLineEdit(&dialogOfMain);

    EXPECT_EQ(platform::helpContextOf(button), 1);
    EXPECT_EQ(platform::helpContextOf(&main), 1);
    EXPECT_EQ(platform::helpContextOf(inNumberedGroup), 4);
    EXPECT_EQ(platform::helpContextOf(edit), 0) << "a window's owner lends it no number";
    EXPECT_EQ(platform::helpContextOf(nullptr), 0);
}

TEST_F(HelpTest, F1OpensTheTopicOfTheFocusedWindowAndNothingWithoutANumber) {
    QDialog numbered;
    platform::setHelpContext(&numbered, 8);
    auto* edit = new QLineEdit(&numbered);
    showActive(numbered);
    edit->setFocus();

    QTest::keyClick(edit, Qt::Key_F1, Qt::ShiftModifier);
    // F1 with Shift is not the help key, and no help window has been made for it.
    EXPECT_EQ(platform::helpViewer(), nullptr);
    QTest::keyClick(edit, Qt::Key_F1);
    platform::HelpViewer* viewer = platform::helpViewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->topic(), "context-8");
    EXPECT_EQ(viewer->browser()->source().toLocalFile(), QFileInfo(helpFile).absoluteFilePath());
    // Topics 1, 5 and 7 come before topic 8, so the bar must have left 0.
    EXPECT_GT(viewer->browser()->verticalScrollBar()->value(), 0) << "scrolled down to its topic";

    // Hidden first, so that an F1 which wrongly opened help would show below.
    viewer->hide();
    QDialog unnumbered;
    auto* other = new QLineEdit(&unnumbered);
    showActive(unnumbered);
    other->setFocus();
    QTest::keyClick(other, Qt::Key_F1);
    EXPECT_FALSE(viewer->isVisible());
    // Without a number F1 does nothing at all; it raises no message either.
    EXPECT_TRUE(modal->shown.empty());
}

TEST_F(HelpTest, ContentsReuseTheOneHelpWindow) {
    platform::showHelpContext(5);
    platform::HelpViewer* first = platform::helpViewer();
    // Topic 5 lies below the whole of topic 1, so its position is well above 0 and the contents
    // must scroll back up.
    const int topicScroll = first->browser()->verticalScrollBar()->value();
    platform::showHelpContents();
    EXPECT_EQ(platform::helpViewer(), first);
    EXPECT_EQ(first->topic(), "contents");
    EXPECT_LT(first->browser()->verticalScrollBar()->value(), topicScroll);
}

TEST_F(HelpTest, AMissingHelpFileIsReportedByName) {
    // Removed after SetUp has registered it, so the application still has a path but the file is
    // gone.
    QFile::remove(helpFile);
    QDialog numbered;
    platform::setHelpContext(&numbered, 2);
    showActive(numbered);
    QTest::keyClick(&numbered, Qt::Key_F1);
    // A key press has no caller to catch an error, so it ends as a message; the direct call below
    // throws instead.
    EXPECT_EQ(modal->errors(), QStringList{"Cannot open the help file " + helpFile + "."});
    EXPECT_THROW(platform::showHelpContents(), platform::Error);
}

TEST_F(HelpTest, HelpAskedForFromAModalDialogTakesInputAboveIt) {
    QDialog dialog;
    // Shown with show() and not exec(), so the test goes on running while the dialog is modal.
    dialog.setWindowModality(Qt::ApplicationModal);
    showActive(dialog);
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
    platform::showHelpContext(2);
    // A modal dialog blocks input to other windows, so the help window has to become modal itself
    // to be usable.
    EXPECT_EQ(QApplication::activeModalWidget(), platform::helpViewer());

    platform::helpViewer()->close();
    dialog.close();
    platform::showHelpContents();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "without a modal dialog the help window is modeless";
    EXPECT_TRUE(platform::helpViewer()->isVisible());
}

TEST_F(HelpTest, EachTopicOpensAtTheTopOfTheWindowTheLastOneToo) {
    for (const QString& topic : {QStringLiteral("context-2"), QStringLiteral("context-8"), QStringLiteral("context-1"),
                                 QStringLiteral("contents")}) {
        // The contents have no number and are opened by their own call. For the others mid(8) cuts
        // off "context-", leaving "2" as the number.
        if (topic == QLatin1String("contents"))
            platform::showHelpContents();
        else
            platform::showHelpContext(topic.mid(8).toInt());
        QApplication::processEvents();
        const QTextBrowser& browser = *platform::helpViewer()->browser();
        const int top = anchorTop(browser, topic);
        // A missing anchor gives -1 and ends the test here, before it could be taken for a
        // position.
        ASSERT_GE(top, 0) << topic.toStdString();
        // Topic 2 has too little text below it to fill the window, so the document needs extra
        // room at its end to bring it to the top. Two pixels are allowed for rounding.
        EXPECT_NEAR(browser.verticalScrollBar()->value(), top, 2) << topic.toStdString();
    }
    // The window grown taller still brings the last topic to its top.
    platform::helpViewer()->resize(640, 900);
    platform::showHelpContext(2);
    QApplication::processEvents();
    const QTextBrowser& browser = *platform::helpViewer()->browser();
    EXPECT_NEAR(browser.verticalScrollBar()->value(), anchorTop(browser, QStringLiteral("context-2")), 2);
}

TEST_F(HelpTest, HelpWindowClosesWithEscapeOrItsCloseButton) {
    platform::showHelpContext(5);
    platform::HelpViewer* viewer = platform::helpViewer();
    QApplication::processEvents();
    ASSERT_TRUE(viewer->isVisible());
    // Sent to the browser inside the window, so the key has to reach the window from its child.
    QTest::keyClick(viewer->browser(), Qt::Key_Escape);
    EXPECT_FALSE(viewer->isVisible()) << "Escape";

    platform::showHelpContents();
    QApplication::processEvents();
    // The same pointer still serves, since closing hides the window and does not delete it.
    ASSERT_TRUE(viewer->isVisible());
    QPushButton* close = nullptr;
    for (QPushButton* button : viewer->findChildren<QPushButton*>())
        if (button->isVisible() && button->text().remove(QLatin1Char('&')) == QLatin1String("Close"))
            close = button;
    ASSERT_NE(close, nullptr) << "a visible button \"Close\"";
    close->click();
    EXPECT_FALSE(viewer->isVisible()) << "the close button";
}

// Every text of the program's own help stands out from what is behind it, under a light palette and a
// dark one alike, also when the desktop's palette changes while the help is open.
TEST(HelpDocumentTest, TextIsReadableUnderLightAndDarkPalettes) {
    const QString document = qEnvironmentVariable("HARBELIND_SOURCE_DIR") + QStringLiteral("/assets/HARBELIND.html");
    ASSERT_TRUE(QFileInfo::exists(document)) << document.toStdString();
    // The palette belongs to the whole application and is put back at the end for the tests that
    // follow.
    const QPalette before = QApplication::palette();
    platform::HelpViewer viewer;
    viewer.showTopic(document, QStringLiteral("context-8"));
    struct Case {
        const char* name;
        QPalette palette;
    };
    // Going back to light shows whether colours chosen for the dark palette are left behind.
    for (const Case& c :
         {Case{"light", QPalette(Qt::white)}, Case{"dark", darkPalette()}, Case{"light again", QPalette(Qt::white)}}) {
        QApplication::setPalette(c.palette);
        QApplication::processEvents();
        const QPalette palette = viewer.browser()->palette();
        // Makes sure the new palette has reached the browser, since the ratios below are measured
        // with it.
        ASSERT_EQ(palette.color(QPalette::Base), c.palette.color(QPalette::Base)) << c.name;
        int unreadable = 0;
        for (QTextBlock block = viewer.browser()->document()->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                // Blank text shows no ink, so its colour does not matter.
                if (fragment.text().trimmed().isEmpty())
                    continue;
                const QTextCharFormat format = fragment.charFormat();
                // Text without a colour of its own is drawn in the palette's text colour.
                const QColor text = format.foreground().style() != Qt::NoBrush ? format.foreground().color()
                                                                               : palette.color(QPalette::Text);
                const QColor background = backgroundOf(block, format, palette);
                const double ratio = contrast(text, background);
                // 4.5 is WCAG's minimum for normal text. The count goes up for failing fragments
                // alone, and the first five are described, which keeps the output short when a
                // whole page fails.
                if (ratio < 4.5 && ++unreadable <= 5)
                    ADD_FAILURE() << c.name << ": \"" << fragment.text().left(40).toStdString() << "\" "
                                  << text.name().toStdString() << " on " << background.name().toStdString()
                                  << ", contrast " << ratio;
            }
        EXPECT_EQ(unreadable, 0) << c.name;
        // The change of palette must not lose the open topic.
        EXPECT_EQ(viewer.topic(), "context-8") << c.name;
    }
    QApplication::setPalette(before);
}

namespace {

// The plain text of one topic of the program's help: from its anchor to the next rule.
QString helpTopicText(const QString& anchor) {
    // Empty when the file cannot be read or the anchor is not found, which the test below takes as
    // a failure.
    QFile file(qEnvironmentVariable("HARBELIND_SOURCE_DIR") + QStringLiteral("/assets/HARBELIND.html"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString html = QString::fromUtf8(file.readAll());
    // Matches the tag literally, so an anchor written with other attributes or spacing is not
    // found.
    const qsizetype start = html.indexOf(QStringLiteral("<a name=\"%1\">").arg(anchor));
    if (start < 0)
        return {};
    // Letting a document read the markup drops the tags, and simplified turns line breaks into
    // single blanks, so a phrase is found even where the source wraps or marks it up.
    QTextDocument topic;
    topic.setHtml(html.mid(start, html.indexOf(QStringLiteral("<hr>"), start) - start));
    return topic.toPlainText().simplified();
}

} // namespace

// What the help says the program does where it could be taken either way: a declined overwrite and an
// exit sound that cannot be played.
TEST(HelpDocumentTest, SaysWhatTheProgramDoes) {
    struct Case {
        const char* topic;
        QStringList says;
        // Phrases that would contradict the ones above, so that an outdated statement left beside
        // the right one is noticed.
        QStringList neverSays;
    };
    const Case cases[] = {
        {"saving",
         {"answering No keeps the old page", "your new text stays in the writing area"},
         {"the writing area is emptied all the same", "the new text is not kept anywhere"}},
        {"sounds",
         {"If a file exists but cannot be played, an error is shown", "exit.wav", "the program closes all the same"},
         {"the program does not close"}},
    };
    for (const Case& c : cases) {
        const QString text = helpTopicText(QString::fromLatin1(c.topic));
        // Without this, an empty text would pass the check for unwanted phrases.
        ASSERT_FALSE(text.isEmpty()) << c.topic;
        for (const QString& said : c.says)
            EXPECT_TRUE(text.contains(said, Qt::CaseInsensitive)) << c.topic << ": \"" << said.toStdString() << "\"";
        for (const QString& unsaid : c.neverSays)
            EXPECT_FALSE(text.contains(unsaid, Qt::CaseInsensitive))
                << c.topic << ": \"" << unsaid.toStdString() << "\"";
    }
}
