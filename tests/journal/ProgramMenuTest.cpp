#include "ProgramFixture.hpp"
#include "customers/KeyUnit.hpp"
#include "customers/PassswordConfirmUnit.hpp"
#include "journal/FileSelectionUnit.hpp"
#include "journal/FormatUnit.hpp"
#include "journal/InfoUnit.hpp"
#include "journal/IntroUnit.hpp"
#include "journal/MainUnit.hpp"
#include "journal/PrintingUnit.hpp"
#include "platform/app/Application.hpp"
#include "platform/app/Help.hpp"
#include "platform/app/HelpViewer.hpp"
#include "platform/app/Pictures.hpp"
#include "platform/controls/UrlLabel.hpp"
#include "platform/sound/MediaPlayer.hpp"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <QTextBrowser>

namespace {

class ProgramMenuTest : public ProgramFixture {
protected:
    // Only the bare file name is recorded, so expectations such as "exit.wav" do not depend on
    // where the program folder lies. The visibility flag is overwritten at each start and
    // therefore describes the latest sound.
    void SetUp() override {
        ProgramFixture::SetUp();
        QObject::connect(main().SoundPlayer, &platform::MediaPlayer::started, [this](const QString& file) {
            startedSounds << QFileInfo(file).fileName();
            windowVisibleWhileSounding = main().isVisible();
        });
    }

    // A variable that is set but empty counts as no server, just like one that is not set at all.
    static bool haveSoundServer() { return !qEnvironmentVariableIsEmpty("HARBELIND_SOUND_SERVER"); }

    void installHelpFile() {
        installProgramFiles({"HARBELIND.html"});
        platform::Application::instance().setHelpFile(QDir(programFolder()).filePath("HARBELIND.html"));
    }

    // The file is closed, and so flushed, when the local QFile goes out of scope; the content is
    // on disk once the helper returns. A failed ASSERT_TRUE leaves only this helper, not the test
    // that called it.
    void writeProgramFile(const QString& name, const QByteArray& content) {
        QFile file(QDir(programFolder()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QStringList startedSounds;
    bool windowVisibleWhileSounding = false;
};

} // namespace

// Soundeffects1 is left as the fixture sets it up, and the unsaved text is there to show that even
// pending work raises no question.
TEST_F(ProgramMenuTest, ExitClosesAtOnceAndSilentlyWithSoundEffectsOff) {
    installProgramFiles({"exit.wav"});
    showMainWindow();
    main().MyText->ReplaceText(QStringLiteral("unsaved text"));
    main().Exit1->trigger();
    EXPECT_FALSE(main().isVisible());
    EXPECT_TRUE(startedSounds.isEmpty());
    EXPECT_TRUE((*modal)->shown.empty()) << "nothing is asked on the way out";
}

// The checks follow trigger() directly, with no event processing between, so the whole sequence of
// playing, waiting and closing has to be over by the time the action returns.
TEST_F(ProgramMenuTest, ExitPlaysTheExitSoundToItsEndBeforeTheWindowCloses) {
    if (!haveSoundServer())
        GTEST_SKIP() << "needs the private sound server: run through scripts/with-test-services";
    installProgramFiles({"exit.wav"});
    showMainWindow();
    main().Soundeffects1->setChecked(true);
    main().MyText->ReplaceText(QStringLiteral("unsaved text"));
    main().Exit1->trigger();
    EXPECT_EQ(startedSounds, QStringList{"exit.wav"});
    EXPECT_TRUE(windowVisibleWhileSounding);
    EXPECT_FALSE(main().SoundPlayer->isPlaying()) << "the close waited for the end of the sound";
    EXPECT_FALSE(main().isVisible());
    EXPECT_TRUE((*modal)->shown.empty());
}

// Two closes of the same main window: first with no exit.wav in the folder, then with a file that
// exists but cannot be played. The sound option checked for the first close is still on for the
// second.
TEST_F(ProgramMenuTest, ClosingWithAMissingOrUnplayableExitSound) {
    if (!haveSoundServer())
        GTEST_SKIP() << "needs the private sound server: run through scripts/with-test-services";
    showMainWindow();
    main().Soundeffects1->setChecked(true);
    main().close();
    EXPECT_FALSE(main().isVisible()) << "a missing sound is no failure";
    EXPECT_TRUE((*modal)->shown.empty());

    // The content begins like a wave file but has no valid data after that, so the failure comes
    // from the media system and not from a file that cannot be found.
    writeProgramFile("exit.wav", "RIFF but not a wave file");
    showMainWindow();
    main().close();
    // ASSERT rather than EXPECT, because the next line reads the first element and must not run on
    // an empty list.
    ASSERT_EQ((*modal)->errors().size(), 1) << "the media system's message is shown";
    EXPECT_FALSE((*modal)->errors()[0].isEmpty());
    EXPECT_FALSE(main().isVisible()) << "and the program closes all the same";
    EXPECT_TRUE(startedSounds.isEmpty());
}

TEST_F(ProgramMenuTest, OpeningTheCustomerAndHelpMenusPlaysThePaperSoundWithoutWaiting) {
    if (!haveSoundServer())
        GTEST_SKIP() << "needs the private sound server: run through scripts/with-test-services";
    installProgramFiles({"paper.wav"});
    showMainWindow();
    // popup() returns without waiting for a choice, unlike exec(), so the helper can let pending
    // events run and then hide the menu itself.
    const auto open = [](QMenu* menu) {
        menu->popup(QPoint(10, 10));
        QApplication::processEvents();
        menu->hide();
    };

    open(main().Customer1);
    open(main().Help1);
    EXPECT_TRUE(startedSounds.isEmpty()) << "sound effects are off";

    main().Soundeffects1->setChecked(true);
    for (QMenu* menu : {main().File1, main().Edit1})
        open(menu);
    EXPECT_TRUE(startedSounds.isEmpty()) << "these menus make no sound";

    // The open helper is not used here because it hides the menu again; the checks below need the
    // menu and the sound at the same moment. No events are processed in between, so the start must
    // be reported from within popup() itself.
    main().Customer1->popup(QPoint(10, 10));
    EXPECT_EQ(startedSounds, QStringList{"paper.wav"});
    EXPECT_TRUE(main().SoundPlayer->isPlaying()) << "the menu opens while the sound plays";
    EXPECT_TRUE(main().Customer1->isVisible());
    main().Customer1->hide();
    open(main().Help1);
    // One entry per opening: the Customer menu gave the first and the Help menu the second, which
    // shows that a repeated sound is started afresh.
    EXPECT_EQ(startedSounds, (QStringList{"paper.wav", "paper.wav"}));
    EXPECT_TRUE((*modal)->shown.empty());
}

// Each window is shown in turn and gets one F1; the viewer must then either show that window's
// topic or stay hidden.
TEST_F(ProgramMenuTest, F1OpensTheTopicOfEachWindowAndNothingWhereThereIsNone) {
    installHelpFile();
    struct Case {
        QWidget* window;
        QString topic; // empty: F1 does nothing
    };
    const Case cases[] = {
        {MainForm, "context-1"}, {InfoForm, "context-2"},          {FormatForm, "context-5"},
        {KeyForm, "context-7"},  {FileSelectionForm, "context-8"}, {PrintingForm, ""},
        {IntroForm, ""},         {PasswordConfirmationForm, ""},
    };
    for (const Case& c : cases) {
        const std::string name = c.window->metaObject()->className();
        // Hides what the previous pass opened. Otherwise a window without a topic would seem to
        // have opened the viewer, and one with a topic could pass on an old display.
        if (platform::HelpViewer* viewer = platform::helpViewer())
            viewer->hide();
        c.window->show();
        c.window->activateWindow();
        QApplication::processEvents();
        // The key goes to a control where the window has one: its number is looked up from there.
        for (QWidget* control : c.window->findChildren<QWidget*>())
            if ((control->focusPolicy() & Qt::TabFocus) && control->isVisible() && control->isEnabled()) {
                // The first visible, enabled control that takes Tab focus is enough, so the search
                // stops here. A window without one keeps the key for itself.
                control->setFocus();
                break;
            }
        QWidget* focus = QApplication::focusWidget();
        // The application's focus may be null or still lie in another window, such as the main
        // form, which stays shown. In both cases the key goes to the window under test.
        QWidget* target = focus && focus->window() == c.window ? focus : c.window;
        QTest::keyClick(target, Qt::Key_F1);

        platform::HelpViewer* viewer = platform::helpViewer();
        if (c.topic.isEmpty()) {
            EXPECT_TRUE(!viewer || !viewer->isVisible()) << name;
        } else {
            ASSERT_TRUE(viewer) << name;
            EXPECT_TRUE(viewer->isVisible()) << name;
            EXPECT_EQ(viewer->topic(), c.topic) << name;
            // The viewer can report a topic that the help text lacks, so the anchor itself is
            // looked up too: for the main form the page must contain name="context-1".
            EXPECT_TRUE(viewer->browser()->toHtml().contains("name=\"" + c.topic + "\"")) << name << ": no such topic";
        }
        if (c.window != MainForm)
            c.window->hide();
    }
    EXPECT_TRUE((*modal)->errors().isEmpty());
}

// The path is set before any file exists there, so the first trigger must report it in full. After
// the file is installed, the same menu item has to open it.
TEST_F(ProgramMenuTest, ContentsOpensTheHelpFileAndAMissingOneIsNamed) {
    const QString helpFile = QDir(programFolder()).filePath("HARBELIND.html");
    platform::Application::instance().setHelpFile(helpFile);
    main().index1->trigger();
    EXPECT_EQ((*modal)->errors(), QStringList{"Cannot open the help file " + helpFile + "."});
    EXPECT_TRUE(!platform::helpViewer() || !platform::helpViewer()->isVisible());

    installHelpFile();
    main().index1->trigger();
    ASSERT_TRUE(platform::helpViewer());
    EXPECT_TRUE(platform::helpViewer()->isVisible());
    EXPECT_EQ(platform::helpViewer()->topic(), "contents");
    // Still the single error from the first attempt: the successful opening added none.
    EXPECT_EQ((*modal)->errors().size(), 1);
}

// The second pass shows that the box can be opened again after OK and starts on the same tab. The
// handler is registered before the trigger because it has to act while the box is open.
TEST_F(ProgramMenuTest, AboutBoxShowsOnItsAboutTabEachTimeAndOkClosesIt) {
    showMainWindow();
    for (int showing = 1; showing <= 2; ++showing) {
        bool ran = false;
        (*modal)->onModal<TInfoForm>([&](TInfoForm& about) {
            ran = true;
            EXPECT_EQ(about.PageControl1->currentWidget(), about.AboutTabSheet) << showing;
            EXPECT_TRUE(about.AboutTabSheet->isVisible()) << showing;
            // "OK" is the only way out.
            QTest::keyClick(&about, Qt::Key_Escape);
            // Neither Escape above nor this close request may end the box, hence the visibility
            // check before OK is clicked.
            about.close();
            EXPECT_TRUE(about.isVisible()) << showing;
            about.BitBtn3->click();
        });
        main().About1->trigger();
        ASSERT_TRUE(ran);
        // The list grows by one per pass, 1 and then 2. ASSERT also guards the calls to back()
        // that follow.
        ASSERT_EQ((*modal)->shown.size(), static_cast<std::size_t>(showing));
        EXPECT_EQ((*modal)->shown.back().text, "TInfoForm");
        EXPECT_FALSE((*modal)->shown.back().leftOpen) << "OK closed it";
        EXPECT_EQ(InfoForm->result(), 1);
    }
}

// Pins sizes, texts and relative positions. Equal minimum and maximum sizes mean that the user
// cannot resize the box.
TEST_F(ProgramMenuTest, AboutBoxLayout) {
    TInfoForm& about = *InfoForm;
    about.show();
    QApplication::processEvents();
    EXPECT_EQ(about.windowTitle(), "Info...");
    EXPECT_EQ(about.size(), QSize(434, 263));
    EXPECT_EQ(about.minimumSize(), about.maximumSize());
    EXPECT_FALSE(about.windowFlags() & (Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint));
    EXPECT_EQ(about.font().family(), "Arial");
    EXPECT_EQ(about.font().pixelSize(), 12);

    EXPECT_EQ(about.PageControl1->geometry(), QRect(0, 0, 434, 216));
    ASSERT_EQ(about.PageControl1->count(), 1);
    EXPECT_EQ(about.PageControl1->tabText(0), "About");
    EXPECT_FALSE(about.PageControl1->tabIcon(0).isNull());

    EXPECT_EQ(about.Image1->size(), QSize(259, 61));
    EXPECT_FALSE(about.Image1->pixmap().isNull());
    EXPECT_LT(about.Image1->x(), about.Panel3->x()) << "logo left, version right";
    EXPECT_EQ(about.Label4->text(), "Version 1.0");
    EXPECT_TRUE(about.Panel3->isAncestorOf(about.Label4));
    EXPECT_EQ(about.Label7->text(), "Please visit website for info and update:");
    EXPECT_TRUE(about.Label7->wordWrap());
    // bottom() of a QRect is y + height - 1, so a greater y means the label starts below the logo
    // without sharing a pixel row.
    EXPECT_GT(about.Label7->y(), about.Image1->geometry().bottom());
    EXPECT_GT(about.URLLabel1->y(), about.Label7->geometry().bottom());
    EXPECT_EQ(about.URLLabel1->text(), "https://harbelind.example.org");
    EXPECT_TRUE(about.URLLabel1->font().underline());

    EXPECT_EQ(about.BitBtn3->text(), "OK");
    EXPECT_EQ(about.BitBtn3->size(), QSize(75, 36));
    // The middle is 434 / 2 = 217. A 75 pixel wide button can only be centred with rounding: at x
    // = 179 its centre is 216, at x = 180 it is 217, and the tolerance of 1 accepts both.
    EXPECT_NEAR(about.BitBtn3->geometry().center().x(), 434 / 2, 1);
    EXPECT_GE(about.BitBtn3->y(), 216);
    EXPECT_EQ(about.BitBtn3->font().pixelSize(), 15);
    EXPECT_TRUE(about.BitBtn3->font().bold());
}
