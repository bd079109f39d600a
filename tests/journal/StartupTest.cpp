#include "ProgramFixture.hpp"
#include "journal/IntroUnit.hpp"
#include "journal/MainUnit.hpp"
#include "platform/Application.hpp"
#include "platform/DateTime.hpp"
#include "platform/Timer.hpp"
#include "support/QtPrinting.hpp"

class StartupTest : public ProgramFixture {
protected:
    StartupTest() { keepSplashTimer_ = true; }
};

TEST_F(StartupTest, SplashCountsDownThreeTicksThenShowsTheMainWindow) {
    EXPECT_FALSE(main().isVisible());
    EXPECT_FALSE(IntroForm->isVisible());
    ASSERT_TRUE(main().ShowIntroFormTimer->Enabled());
    EXPECT_EQ(main().ShowIntroFormTimer->Interval(), 500);
    EXPECT_FALSE(IntroForm->IntroTimer->Enabled());
    EXPECT_FALSE(IntroForm->WaitingTimer->Enabled());

    bool splashRan = false;
    (*modal)->onModal<TIntroForm>([&](TIntroForm& splash) {
        splashRan = true;
        // Activated: date settings, counter and the first timer.
        EXPECT_TRUE(splash.isVisible());
        EXPECT_EQ(platform::dateSettings().DateSeparator, "/");
        EXPECT_EQ(platform::dateSettings().ShortDateFormat, "dd/mm/yyyy");
        EXPECT_EQ(platform::DateToStr(QDate(2002, 12, 14)), "14/12/2002");
        EXPECT_EQ(splash.Waiting->text(), "2");
        EXPECT_FALSE(splash.Waiting->isVisible());
        EXPECT_TRUE(splash.IntroTimer->Enabled());
        EXPECT_EQ(splash.IntroTimer->Interval(), 300);
        EXPECT_FALSE(main().isVisible());

        splash.IntroTimer->fire();
        EXPECT_FALSE(splash.IntroTimer->Enabled());
        ASSERT_TRUE(splash.WaitingTimer->Enabled());
        EXPECT_EQ(splash.WaitingTimer->Interval(), 1000);

        struct Tick {
            QString counterAfter;
            bool splashOpen;
        };
        for (const Tick& tick : {Tick{"1", true}, Tick{"0", true}, Tick{"0", false}}) {
            splash.WaitingTimer->fire();
            EXPECT_EQ(splash.Waiting->text(), tick.counterAfter);
            EXPECT_EQ(splash.isVisible(), tick.splashOpen);
            EXPECT_EQ(main().isVisible(), !tick.splashOpen);
        }
        EXPECT_FALSE(splash.WaitingTimer->Enabled());
        EXPECT_EQ(splash.result(), 1);
    });
    main().ShowIntroFormTimer->fire();

    EXPECT_TRUE(splashRan);
    EXPECT_FALSE(main().ShowIntroFormTimer->Enabled());
    EXPECT_EQ((*modal)->modals(), QStringList{"TIntroForm"});
    EXPECT_TRUE((*modal)->errors().isEmpty());
}

TEST_F(StartupTest, DateSettingsOfTheSplashHoldWhateverTheSystemFormat) {
    platform::dateSettings() = {QStringLiteral("-"), QStringLiteral("yyyy/mm/dd")};
    main().ShowIntroFormTimer->fire();
    EXPECT_EQ(platform::DateToStr(QDate(2002, 12, 14)), "14/12/2002");
    EXPECT_EQ(platform::DateToStr(QDate(2026, 1, 5)), "05/01/2026");
}

TEST_F(StartupTest, ProgramDirIsTheProgramFolderWithExactlyOneSlash) {
    struct Case {
        QString exe;
        QString programDir;
    };
    for (const Case& c : {Case{"/opt/journal/harbelind", "/opt/journal/"}, Case{"/harbelind", "/"},
                          Case{"/opt/journal//harbelind", "/opt/journal/"}}) {
        platform::Application::instance().setExeName(c.exe);
        main().FormActivate();
        EXPECT_EQ(ProgramDir, c.programDir) << c.exe.toStdString();
    }
}

// Without a window manager, or under focus-stealing prevention, the main window may never become active.
TEST_F(StartupTest, ProgramDirIsKnownFromCreationAndBecomingVisibleSetsItAgain) {
    EXPECT_FALSE(main().isActiveWindow());
    EXPECT_EQ(ProgramDir, programFolder() + "/");
    platform::Application::instance().setExeName("/opt/journal/harbelind");
    showMainWindow();
    EXPECT_EQ(ProgramDir, "/opt/journal/");
}
