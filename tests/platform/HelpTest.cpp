#include "platform/Help.hpp"
#include "ScriptedModal.hpp"
#include "platform/Application.hpp"
#include "platform/Error.hpp"
#include "platform/HelpViewer.hpp"
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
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
        for (int topic : {1, 2, 5, 7, 8}) {
            html += QStringLiteral("<h2><a name=\"context-%1\"></a>Topic %1</h2>").arg(topic);
            // Sixty paragraphs per topic make the page much taller than the window, so that a jump
            // to an anchor shows in the scroll bar's value.
            for (int i = 0; i < 60; ++i)
                html += QStringLiteral("<p>Text of topic %1.</p>").arg(topic);
        }
        file.write(html.toUtf8() + "</body></html>");
        file.close();
        platform::Application::instance().setHelpFile(helpFile);
        // The filter is a member of the fixture, and Qt forgets an event filter once its object is
        // destroyed, so it does not outlast the test.
        qApp->installEventFilter(&helpKey);
    }
    void TearDown() override { platform::Application::instance().reset(); }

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

} // namespace

TEST_F(HelpTest, ContextIsTheFirstNumberFromTheControlUpToItsWindowOnly) {
    QWidget main;
    platform::setHelpContext(&main, 1);
    auto* group = new QWidget(&main);
    auto* button = new QPushButton(group);
    // Children on the stack come after their parent, so that they are destroyed first and leave
    // its list before it deletes the children it still has.
    QWidget numberedGroup(&main);
    platform::setHelpContext(&numberedGroup, 4);
    auto* inNumberedGroup = new QPushButton(&numberedGroup);
    QDialog dialogOfMain(&main);
    auto* edit = new QLineEdit(&dialogOfMain);

    EXPECT_EQ(platform::helpContextOf(button), 1);
    EXPECT_EQ(platform::helpContextOf(&main), 1);
    EXPECT_EQ(platform::helpContextOf(inNumberedGroup), 4);
    // The search ends at the dialog, which is a window itself, so the 1 set on its parent is not
    // found.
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
    // Expecting null here needs a start without a help window; one left over from an earlier test
    // would fail this.
    EXPECT_EQ(platform::helpViewer(), nullptr);
    QTest::keyClick(edit, Qt::Key_F1);
    platform::HelpViewer* viewer = platform::helpViewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->topic(), "context-8");
    EXPECT_EQ(viewer->browser()->source().toLocalFile(), QFileInfo(helpFile).absoluteFilePath());
    EXPECT_GT(viewer->browser()->verticalScrollBar()->value(), 0) << "scrolled down to its topic";

    // The viewer is hidden rather than closed, so that its visibility tells whether the next F1
    // brought it up again.
    viewer->hide();
    QDialog unnumbered;
    auto* other = new QLineEdit(&unnumbered);
    showActive(unnumbered);
    other->setFocus();
    QTest::keyClick(other, Qt::Key_F1);
    EXPECT_FALSE(viewer->isVisible());
    EXPECT_TRUE(modal->shown.empty());
}

TEST_F(HelpTest, ContentsReuseTheOneHelpWindow) {
    platform::showHelpContext(5);
    platform::HelpViewer* first = platform::helpViewer();
    // Topic 5 lies below the sixty paragraphs of each topic before it, so its scroll value must
    // exceed that of the contents at the top.
    const int topicScroll = first->browser()->verticalScrollBar()->value();
    platform::showHelpContents();
    EXPECT_EQ(platform::helpViewer(), first);
    EXPECT_EQ(first->topic(), "contents");
    EXPECT_LT(first->browser()->verticalScrollBar()->value(), topicScroll);
}

TEST_F(HelpTest, AMissingHelpFileIsReportedByName) {
    QFile::remove(helpFile);
    QDialog numbered;
    platform::setHelpContext(&numbered, 2);
    showActive(numbered);
    QTest::keyClick(&numbered, Qt::Key_F1);
    // The key press turns the failure into a message for the user, while a direct call lets the
    // exception out to its caller.
    EXPECT_EQ(modal->errors(), QStringList{"Cannot open the help file " + helpFile + "."});
    EXPECT_THROW(platform::showHelpContents(), platform::Error);
}

TEST_F(HelpTest, HelpAskedForFromAModalDialogTakesInputAboveIt) {
    QDialog dialog;
    dialog.setWindowModality(Qt::ApplicationModal);
    showActive(dialog);
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
    platform::showHelpContext(2);
    EXPECT_EQ(QApplication::activeModalWidget(), platform::helpViewer());

    // The modality is chosen anew at each showing: once the dialog is gone, the same request must
    // no longer block the other windows.
    platform::helpViewer()->close();
    dialog.close();
    platform::showHelpContents();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "without a modal dialog the help window is modeless";
    EXPECT_TRUE(platform::helpViewer()->isVisible());
}
