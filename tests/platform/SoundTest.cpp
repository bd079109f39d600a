/*
 * Plays real wave files through a MediaPlayer against a running sound server and checks what
 * started, how long it sounded and what is left afterwards. Two outside witnesses back the
 * player's own state: the server's stream list, read through pactl, and the thread names under
 * /proc/self/task. The SoundTest fixture holds the application object, a temporary folder and the
 * player, and logs the path of each started signal. The case without a sound server stays outside
 * the fixture and runs in a child process with its own environment.
 */
#include "platform/base/Error.hpp"
#include "platform/sound/MediaPlayer.hpp"
#include "platform/sound/SoundEffects.hpp"
#include "platform/sound/WaveFile.hpp"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

using platform::Error;
using platform::MediaPlayer;
using platform::PlaySoundEffect;

namespace {

// The order matters: exit.wav comes first, so a test that loops over the list has it playing
// before the other names are tried.
const QStringList SoundFiles{"exit.wav", "write.wav", "paper.wav", "valid.wav"};

// Ends in a slash so that a file name can be appended directly.
QString programDir() {
    return qEnvironmentVariable("HARBELIND_TEST_PROGRAM_DIR") + '/';
}

// Gives 0 for a file that cannot be read as well as for one that cannot be decoded. EachSoundTest
// asserts a value above 0 first, since a lower time bound of 0 would prove nothing.
qint64 durationUs(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const auto sound = platform::decodeWave(file.readAll());
    return sound ? sound->durationUs() : 0;
}

qint64 elapsedUs(const QElapsedTimer& clock) {
    return clock.nsecsElapsed() / 1000;
}

// The playback streams of this process at the sound server, as the server's own client lists them.
int serverStreamsOfThisProcess() {
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("sink-inputs")});
    // A failed listing gives -1, so it can pass neither for "no streams" nor for "one stream".
    if (!pactl.waitForFinished() || pactl.exitCode() != 0)
        return -1;
    const QString listing = QString::fromUtf8(pactl.readAllStandardOutput());
    // The closing quote belongs to the pattern: without it process 12 would also count the streams
    // of process 123.
    return listing.count(QStringLiteral("application.process.id = \"%1\"").arg(QCoreApplication::applicationPid()));
}

// The threads of this process that run the sound library's loop, by the names they run under: ours, or the
// library's own name for it.
QStringList soundLibraryThreads() {
    QStringList names;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + "/comm"));
        // A thread may end between the listing and this open; it is then simply left out.
        if (!comm.open(QIODevice::ReadOnly))
            continue;
        const QString name = QString::fromUtf8(comm.readAll()).trimmed();
        if (name == "sound output" || name == "threaded-ml")
            names << name;
    }
    // One entry for each thread, so a name can occur more than once.
    return names;
}

// Sleeps without running events, so the player must notice the end of a sound without this
// thread's event loop. Reaching the limit is not reported: a caller has to ask isPlaying() to tell
// it from a normal end.
void waitWhilePlaying(const MediaPlayer& player, qint64 atMostUs) {
    QElapsedTimer clock;
    clock.start();
    while (player.isPlaying() && elapsedUs(clock) < atMostUs)
        QThread::msleep(5);
}

// Added to the sound's own length: a sound of 0.5 s is given up after 3.5 s. A sound that ends
// properly never uses it up.
constexpr qint64 EndMarginUs = 3'000'000;

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp also keeps the test body from running.
        if (qEnvironmentVariableIsEmpty("HARBELIND_SOUND_SERVER"))
            GTEST_SKIP() << "needs the private sound server: run through scripts/with-test-services (make test does)";
        ASSERT_TRUE(folder.isValid());
        // A lambda connected without a context object runs directly inside the emitting call. The
        // tests rely on this when they compare startedFiles without running an event loop.
        QObject::connect(&player, &MediaPlayer::started, [this](const QString& file) { startedFiles << file; });
    }

    QString folderPath() const { return folder.path() + '/'; }

    // A failed assertion here ends only this helper; the calling test is marked failed but goes
    // on.
    void writeFile(const QString& name, const QByteArray& content) {
        QFile file(folderPath() + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    void copySound(const QString& name) { ASSERT_TRUE(QFile::copy(programDir() + name, folderPath() + name)); }

    // QCoreApplication keeps references to argc and argv, so these members are declared before app
    // and outlive it.
    char programName[16] = "sound_test";
    char* argv[2] = {programName, nullptr};
    int argc = 1;
    QCoreApplication app{argc, argv};
    QTemporaryDir folder;
    // Declared after app and folder, so it is destroyed before either of them.
    MediaPlayer player;
    QStringList startedFiles;
};

TEST_F(SoundTest, SwitchedOffNothingIsOpenedOrPlayed) {
    // Had the rule opened this file, it would have raised an error.
    writeFile(QStringLiteral("exit.wav"), "not a sound");
    for (const QString& name : SoundFiles) {
        for (const bool wait : {false, true}) {
            EXPECT_NO_THROW(PlaySoundEffect(player, false, folderPath(), name, wait));
            EXPECT_NO_THROW(PlaySoundEffect(player, false, programDir(), name, wait));
        }
    }
    EXPECT_TRUE(startedFiles.isEmpty());
    EXPECT_TRUE(player.FileName().isEmpty());
    EXPECT_FALSE(player.isOpen());
    // A failed pactl call gives -1 and fails here too.
    EXPECT_EQ(serverStreamsOfThisProcess(), 0);
}

TEST_F(SoundTest, OnlyTheFilesPresentPlayAndMissingOnesAreSkippedSilently) {
    copySound(QStringLiteral("exit.wav"));
    // A directory bearing a sound's name must be skipped just like write.wav and valid.wav, which
    // do not exist at all.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("paper.wav")));
    const QString exitPath = folderPath() + "exit.wav";
    for (const QString& name : SoundFiles)
        EXPECT_NO_THROW(PlaySoundEffect(player, true, folderPath(), name, false)) << name.toStdString();

    EXPECT_EQ(startedFiles, QStringList{exitPath});
    // The skipped ones did not touch the player: the first sound still plays.
    EXPECT_EQ(player.FileName(), exitPath);
    EXPECT_EQ(player.playingFile(), exitPath);
}

class EachSoundTest : public SoundTest, public ::testing::WithParamInterface<const char*> {
protected:
    QString path() const { return programDir() + GetParam(); }
};

TEST_P(EachSoundTest, PlaysOnAfterReturningAndEndsByItself) {
    const qint64 duration = durationUs(path());
    ASSERT_GT(duration, 0);
    QElapsedTimer clock;
    clock.start();
    PlaySoundEffect(player, true, programDir(), GetParam(), false);

    EXPECT_EQ(startedFiles, QStringList{path()});
    EXPECT_EQ(player.playingFile(), path());
    EXPECT_EQ(serverStreamsOfThisProcess(), 1);

    waitWhilePlaying(player, duration + EndMarginUs);
    EXPECT_FALSE(player.isPlaying());
    // The clock started before the call, so time spent opening only adds to the reading. A sound
    // of 500 ms must take at least 450 ms; the tenth allows for an end reported slightly early.
    EXPECT_GE(elapsedUs(clock), duration * 9 / 10);
    EXPECT_TRUE(player.isOpen());
}

TEST_P(EachSoundTest, WaitingHoldsTheThreadUntilTheEndWithoutRunningItsEvents) {
    const qint64 duration = durationUs(path());
    ASSERT_GT(duration, 0);
    bool timerFired = false;
    // Due after 20 ms, well within the 200 ms that WaveFileTest demands of each program sound. It
    // can fire only when this thread processes events.
    QTimer::singleShot(20, [&] { timerFired = true; });
    QElapsedTimer clock;
    clock.start();
    PlaySoundEffect(player, true, programDir(), GetParam(), true);

    EXPECT_GE(elapsedUs(clock), duration * 9 / 10);
    EXPECT_EQ(startedFiles, QStringList{path()});
    EXPECT_FALSE(player.isPlaying());
    // The wait request is used up by the command that waited.
    EXPECT_FALSE(player.Wait());
    EXPECT_FALSE(timerFired);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    EXPECT_TRUE(timerFired) << "the timer was due all along";
}

// Test names may hold only letters, digits and underscores, so "exit.wav" becomes "exit".
INSTANTIATE_TEST_SUITE_P(Files, EachSoundTest, ::testing::Values("exit.wav", "write.wav", "paper.wav", "valid.wav"),
                         [](const auto& testCase) { return QString(testCase.param).section('.', 0, 0).toStdString(); });

struct Succession {
    const char* name;
    QString first;
    QString second;
};

// GoogleTest finds this by argument type and prints the case name instead of the raw bytes of the
// struct.
void PrintTo(const Succession& c, std::ostream* out) {
    *out << c.name;
}

class SuccessionTest : public SoundTest, public ::testing::WithParamInterface<Succession> {};

TEST_P(SuccessionTest, TheNextSoundCutsThePreviousAndPlaysFromItsStart) {
    const QString first = programDir() + GetParam().first;
    const QString second = programDir() + GetParam().second;
    PlaySoundEffect(player, true, programDir(), GetParam().first, false);
    ASSERT_EQ(player.playingFile(), first);
    QThread::msleep(100);

    // The steps are taken one by one here, so that the state between them can be checked: Open
    // alone must already silence the earlier sound.
    player.setFileName(second);
    player.Open();
    EXPECT_FALSE(player.isPlaying());
    EXPECT_TRUE(player.playingFile().isEmpty());

    QElapsedTimer clock;
    clock.start();
    player.Play();
    EXPECT_EQ(player.playingFile(), second);
    EXPECT_EQ(serverStreamsOfThisProcess(), 1);
    const qint64 duration = durationUs(second);
    waitWhilePlaying(player, duration + EndMarginUs);
    // Shows that the second sound did not resume where the first was cut: 100 ms into an 800 ms
    // sound only 700 ms would remain, less than the 720 ms demanded.
    EXPECT_GE(elapsedUs(clock), duration * 9 / 10);
    // When both names are equal, only the two entries here tell a restart from a sound that just
    // went on.
    EXPECT_EQ(startedFiles, (QStringList{first, second}));
}

INSTANTIATE_TEST_SUITE_P(Cases, SuccessionTest,
                         ::testing::Values(Succession{"anotherFile", "exit.wav", "valid.wav"},
                                           Succession{"sameFileAgain", "paper.wav", "paper.wav"}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// A sound library thread still running when the program exits races the library's teardown, which
// aborted the program now and then on a busy machine.
TEST_F(SoundTest, NoSoundThreadOutlivesThePlayerThatPlayed) {
    // Threads that exist already are not the concern of this test, so they are subtracted at the
    // end.
    const QStringList before = soundLibraryThreads();
    {
        // The inner scope destroys this player before the threads are listed again.
        MediaPlayer other;
        PlaySoundEffect(other, true, programDir(), QStringLiteral("write.wav"), false);
        ASSERT_TRUE(other.isPlaying());
        ASSERT_GT(soundLibraryThreads().size(), before.size()) << "the sound thread is not where this test looks";
    }
    QStringList left = soundLibraryThreads();
    // Removes one entry for each earlier thread, so a second thread of the same name would still
    // remain and fail the test.
    for (const QString& name : before)
        left.removeOne(name);
    EXPECT_TRUE(left.isEmpty()) << "still running: " << left.join(", ").toStdString();
}

TEST_F(SoundTest, WaitHoldsForTheNextCommandOnly) {
    player.setFileName(programDir() + "exit.wav");
    player.setWait(true);
    player.Open();
    // Open was the next command and used up the request, so Play below returns while the sound is
    // still running.
    EXPECT_FALSE(player.Wait());
    player.Play();
    EXPECT_EQ(player.playingFile(), programDir() + "exit.wav");
}

struct NotAWave {
    const char* name;
    QByteArray content;
};

void PrintTo(const NotAWave& c, std::ostream* out) {
    *out << c.name;
}

class NotAWaveTest : public SoundTest, public ::testing::WithParamInterface<NotAWave> {};

TEST_P(NotAWaveTest, OpenFailsNamingTheFileAndLeavesNothingOpen) {
    // A sound is already playing, so the failing open must also end that one.
    PlaySoundEffect(player, true, programDir(), QStringLiteral("exit.wav"), false);
    ASSERT_TRUE(player.isPlaying());
    writeFile(QStringLiteral("valid.wav"), GetParam().content);
    const QString path = folderPath() + "valid.wav";

    try {
        PlaySoundEffect(player, true, folderPath(), QStringLiteral("valid.wav"), true);
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(error.text(), "Cannot play the sound file '" + path + "': it is not a playable wave file.");
    }
    EXPECT_FALSE(player.isOpen());
    EXPECT_FALSE(player.isPlaying());
    // With nothing open, play fails unreported.
    EXPECT_NO_THROW(player.Play());
    // The one entry is exit.wav; neither the failed open nor the Play after it added another.
    EXPECT_EQ(startedFiles.size(), 1);
}

// A RIFF header, a chunk header and the shortest format body take 12 + 8 + 16 = 36 bytes, so 30
// bytes cannot hold a complete format.
QByteArray validWaveStart() {
    QFile file(programDir() + "valid.wav");
    return file.open(QIODevice::ReadOnly) ? file.read(30) : QByteArray();
}

INSTANTIATE_TEST_SUITE_P(Cases, NotAWaveTest,
                         ::testing::Values(NotAWave{"text", "Dear diary, today I wrote no sound.\n"},
                                           NotAWave{"empty", QByteArray()},
                                           NotAWave{"headerCutShort", validWaveStart()}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// Runs in a process of its own, so that this process never reached a sound server.
int openWithNoSoundServer(const QString& path) {
    // Must be set before the player first looks for a server. The socket path does not exist, so
    // connecting fails.
    qputenv("PULSE_SERVER", "unix:/nonexistent/harbelind-no-sound-server/native");
    char programName[] = "sound_test";
    char* argv[] = {programName, nullptr};
    int argc = 1;
    QCoreApplication app(argc, argv);
    MediaPlayer player;
    player.setFileName(path);
    try {
        player.Open();
    } catch (const Error& error) {
        // The death test matches its pattern against the child's stderr.
        std::fprintf(stderr, "%s\n", qPrintable(error.text()));
        // Exit codes: 0 for an error with nothing left open, 2 for an error with the player still
        // open, 1 for no error at all.
        return player.isOpen() ? 2 : 0;
    }
    return 1;
}

TEST(NoAudioOutputDeathTest, OpenFailsNamingTheFile) {
    // In this style the child starts the test program afresh and runs this test from its
    // beginning, instead of going on from a fork of the parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QString path = programDir() + "valid.wav";
    // Rules out the file itself as the reason for the failure.
    ASSERT_GT(durationUs(path), 0);
    EXPECT_EXIT(std::exit(openWithNoSoundServer(path)), ::testing::ExitedWithCode(0),
                "Cannot play the sound file '.*/valid\\.wav': no audio output device is available\\.");
}

} // namespace
