/*
 * Checks the way from program start to the main window: one timer opens the modal splash, the
 * splash's own two timers count it down, and its last tick closes it and shows the main window.
 * Timers are fired by hand, so no test waits for real time; their intervals and precision are
 * checked separately. Other tests cover two settings made on the way, the date format and the
 * program folder in ProgramDir. Splash checks run inside a modal handler, which has to be
 * registered before the first timer is fired.
 */
#include "ProgramFixture.hpp"
#include "journal/IntroUnit.hpp"
#include "journal/MainUnit.hpp"
#include "journal/Session.hpp"
#include "platform/app/Application.hpp"
#include "platform/app/Timer.hpp"
#include "platform/text/DateTime.hpp"
#include "support/QtPrinting.hpp"
#include <QAbstractEventDispatcher>
#include <QKeySequence>
#include <QTest>
#include <QTimer>

class StartupTest : public ProgramFixture {
protected:
    // Set in the constructor because googletest calls SetUp only after construction, so the
    // fixture already sees the flag there. The tests need ShowIntroFormTimer still enabled when
    // they begin.
    StartupTest() { keepSplashTimer_ = true; }
};

// Follows the chain of timers in order: ShowIntroFormTimer opens the splash, IntroTimer fires once
// and starts WaitingTimer, and WaitingTimer's ticks end the splash.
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

        // IntroTimer's work is done after one firing: it has to switch itself off and hand over to
        // WaitingTimer.
        splash.IntroTimer->fire();
        EXPECT_FALSE(splash.IntroTimer->Enabled());
        ASSERT_TRUE(splash.WaitingTimer->Enabled());
        EXPECT_EQ(splash.WaitingTimer->Interval(), 1000);

        struct Tick {
            QString counterAfter;
            bool splashOpen;
        };
        // The counter starts at "2". Two ticks take it to "1" and "0" with the splash still open;
        // the third finds 0, leaves the text alone and closes. The main window must appear in that
        // same tick.
        for (const Tick& tick : {Tick{"1", true}, Tick{"0", true}, Tick{"0", false}}) {
            splash.WaitingTimer->fire();
            EXPECT_EQ(splash.Waiting->text(), tick.counterAfter);
            EXPECT_EQ(splash.isVisible(), tick.splashOpen);
            EXPECT_EQ(main().isVisible(), !tick.splashOpen);
        }
        EXPECT_FALSE(splash.WaitingTimer->Enabled());
        EXPECT_EQ(splash.result(), 1);
    });
    // The handler above runs inside this call, as the splash is modal; splashRan guards against a
    // pass in which its checks never ran.
    main().ShowIntroFormTimer->fire();

    EXPECT_TRUE(splashRan);
    EXPECT_FALSE(main().ShowIntroFormTimer->Enabled());
    EXPECT_EQ((*modal)->modals(), QStringList{"TIntroForm"});
    EXPECT_TRUE((*modal)->errors().isEmpty());
}

// Neither a key nor the window manager's close ends the splash early: only its third tick does.
TEST_F(StartupTest, SplashIgnoresKeysAndCloseRequestsUntilItsThirdTick) {
    bool splashRan = false;
    (*modal)->onModal<TIntroForm>([&](TIntroForm& splash) {
        splashRan = true;
        struct Key {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
        };
        // Covers the usual ways to dismiss a dialog: Escape, both Enter keys, Space for a focused
        // button, and Alt+F4, next to an ordinary letter.
        const Key keys[] = {{Qt::Key_Escape, Qt::NoModifier},    {Qt::Key_Return, Qt::NoModifier},
                            {Qt::Key_Enter, Qt::KeypadModifier}, {Qt::Key_Space, Qt::NoModifier},
                            {Qt::Key_A, Qt::NoModifier},         {Qt::Key_F4, Qt::AltModifier}};
        splash.IntroTimer->fire();
        for (int tick = 0; tick < 3; ++tick) {
            for (const Key& key : keys) {
                QTest::keyClick(&splash, key.key, key.modifiers);
                EXPECT_TRUE(splash.isVisible())
                    << QKeySequence(key.key | key.modifiers).toString().toStdString() << " before tick " << tick + 1;
            }
            // close() returns false when the window refuses the close event. The request is
            // repeated before each of the three ticks, so no stage of the countdown lets it
            // through.
            EXPECT_FALSE(splash.close()) << "a close request before tick " << tick + 1;
            EXPECT_TRUE(splash.isVisible());
            EXPECT_FALSE(main().isVisible());
            splash.WaitingTimer->fire();
        }
        EXPECT_FALSE(splash.isVisible());
        EXPECT_TRUE(main().isVisible());
        EXPECT_EQ(splash.result(), 1);
    });
    main().ShowIntroFormTimer->fire();
    EXPECT_TRUE(splashRan);
}

// Coarse timers may fire up to 5 % early, which shortens the splash and lets the clock skip a second.
TEST_F(StartupTest, TheProgramsTimersArePrecise) {
    struct Case {
        const char* name;
        platform::Timer* timer;
        int interval;
    };
    const Case cases[] = {{"ShowIntroFormTimer", main().ShowIntroFormTimer, 500},
                          {"TimeTimer", main().TimeTimer, 1000},
                          {"IntroTimer", IntroForm->IntroTimer, 300},
                          {"WaitingTimer", IntroForm->WaitingTimer, 1000}};
    for (const Case& c : cases) {
        // Only a running timer is registered with the event dispatcher, so each one is enabled for
        // the query and stopped again afterwards.
        c.timer->setEnabled(true);
        const QTimer* running = c.timer->findChild<QTimer*>();
        ASSERT_NE(running, nullptr) << c.name;
        // The dispatcher reports what Qt really uses, interval and timer type, and not what the
        // wrapper claims. The const_cast is needed only because the query takes a non-const
        // object.
        const QList<QAbstractEventDispatcher::TimerInfo> registered =
            QAbstractEventDispatcher::instance()->registeredTimers(const_cast<QTimer*>(running));
        ASSERT_EQ(registered.size(), 1) << c.name;
        EXPECT_EQ(registered.front().interval, c.interval) << c.name;
        EXPECT_EQ(registered.front().timerType, Qt::PreciseTimer) << c.name;
        c.timer->setEnabled(false);
    }
}

TEST_F(StartupTest, DateSettingsOfTheSplashHoldWhateverTheSystemFormat) {
    // Begins with a separator and an order that differ from the splash's own, so the expected text
    // can only come from the settings made when the splash is activated.
    platform::dateSettings() = {QStringLiteral("-"), QStringLiteral("yyyy/mm/dd")};
    main().ShowIntroFormTimer->fire();
    EXPECT_EQ(platform::DateToStr(QDate(2002, 12, 14)), "14/12/2002");
    // Day and month are both below ten here, which checks the leading zeros: 5 January becomes
    // "05/01".
    EXPECT_EQ(platform::DateToStr(QDate(2026, 1, 5)), "05/01/2026");
}

TEST_F(StartupTest, ProgramDirIsTheProgramFolderWithExactlyOneSlash) {
    struct Case {
        QString exe;
        QString programDir;
    };
    // An ordinary folder gains its slash, the root folder already is one and must not become "//",
    // and a doubled slash before the file name shrinks to one.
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
    // The value is already there before the window has been shown or activated, so code that runs
    // early can build paths from it.
    EXPECT_EQ(ProgramDir, programFolder() + "/");
    platform::Application::instance().setExeName("/opt/journal/harbelind");
    // The executable path was changed after creation; showing the window has to compute the folder
    // again and not keep the first one.
    showMainWindow();
    EXPECT_EQ(ProgramDir, "/opt/journal/");
}
