#include "ParagraphLayout.hpp"
#include "ScriptedModal.hpp"
#include "SideBySide.hpp"
#include "cipher/Cipher.hpp"
#include "customers/CustomerRecord.hpp"
#include "journal/FileSelectionUnit.hpp"
#include "journal/FormatUnit.hpp"
#include "journal/HarbelindProject.hpp"
#include "journal/MainUnit.hpp"
#include "journal/PageFile.hpp"
#include "journal/Session.hpp"
#include "platform/store/PasswordHash.hpp"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QStringTokenizer>
#include <QTemporaryDir>
#include <QTextDocument>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <map>
#include <memory>

// Viewing many pages in one view, and saving a large page against writing its bytes alone.

namespace {

const QString Password = QStringLiteral("Secret");
constexpr int MagicNumber = 5;

struct Session {
    QTemporaryDir configHome;
    QTemporaryDir store;
    std::unique_ptr<ScopedScriptedModal> modal;
    std::unique_ptr<HarbelindProgram> program;

    Session() {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome.path()));
        platform::setFastHashingForTests(true);
        modal = std::make_unique<ScopedScriptedModal>();
        program = std::make_unique<HarbelindProgram>();
        CustomerRecord::create(QStringLiteral("alice"), Password);
        CurrentCustomer = QStringLiteral("alice");
        CurrentPassword = Password;
        SessionKey = cipher::MakeSessionKey(Password.toStdU32String(), MagicNumber);
        MainForm->MyText->setEnabled(true);
        MainForm->setVisible(true);
        FormatForm->StoreDirectory->setText(store.path());
        FormatForm->OverWriteWarn->setChecked(false);
    }
};

// Made at first use, gone before the application object.
std::unique_ptr<Session> currentSession;

Session& session() {
    if (!currentSession)
        currentSession = std::make_unique<Session>();
    return *currentSession;
}

// Journal-like lines of about 60 characters, CR LF after each, up to `size` characters.
QStringList journalLines(qsizetype size) {
    const QStringList words = {"today",  "the",   "garden", "was", "quiet,", "and", "I",   "wrote", "3",  "letters",
                               "before", "noon.", "Later",  "we",  "walked", "to",  "the", "river", "at", "17:30."};
    QStringList lines;
    qsizetype total = 0;
    int next = 0;
    while (total < size) {
        QString line;
        // The blank after each word counts here and the last one is chopped, so a line has at
        // least 59 characters. The first stops after "noon." at 63, is chopped to 62 and adds 64
        // to the total.
        while (line.size() < 60)
            line += words[next++ % words.size()] + QLatin1Char(' ');
        line.chop(1);
        total += line.size() + 2;
        lines << line;
    }
    return lines;
}

// `count` enciphered page files of 2 KiB of text each, made once per count.
std::map<int, std::pair<std::unique_ptr<QTemporaryDir>, QStringList>> madePages;

QStringList pageFiles(int count) {
    // A null directory pointer marks a count whose files have not been made yet. SessionKey must
    // be set by then, so session() has to be called first.
    auto& entry = madePages[count];
    if (!entry.first) {
        entry.first = std::make_unique<QTemporaryDir>();
        const QStringList lines = journalLines(2048);
        const QString text = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
        const QString enciphered =
            QString::fromStdU32String(cipher::EncodeWithKey<char32_t>(text.toStdU32String(), SessionKey));
        // The cipher leaves CR and LF alone, so the line breaks survive it. The text ends with
        // one, which makes the last split element empty.
        QStringList encipheredLines = enciphered.split(QStringLiteral("\r\n"));
        encipheredLines.removeLast();
        for (int i = 0; i < count; ++i) {
            const QString path = QDir(entry.first->path()).filePath(QString::number(i) + QStringLiteral(".ali"));
            WritePageFile(path, encipheredLines, MainForm->BeforeSave->font());
            entry.second << path;
        }
    }
    return entry.second;
}

// One view of these files, as the customer asks for it.
void viewFiles(Session& s, const QStringList& files) {
    (*s.modal)->openAnswers.push_back(files);
    (*s.modal)->onModal<TFileSelectionForm>([](TFileSelectionForm& form) {
        form.LabeledEdit1->setText(Password);
        form.MagicNComboBox->setText(QString::number(MagicNumber));
        form.ViewButton->click();
    });
    MainForm->View1Click();
    (*s.modal)->shown.clear();
}

// The same, until the main window is painted again.
void viewAndPaint(Session& s, const QStringList& files) {
    viewFiles(s, files);
    QApplication::processEvents();
}

bool viewCompleted(const QStringList& files) {
    return MainForm->MyText->Text().endsWith(QStringLiteral("Total viewed files: ") + QString::number(files.size()) +
                                             QStringLiteral("\r\n"));
}

void BM_ViewPages(benchmark::State& state) {
    Session& s = session();
    const QStringList files = pageFiles(static_cast<int>(state.range(0)));
    for (auto _ : state)
        viewFiles(s, files);
    if (!viewCompleted(files))
        state.SkipWithError("the view did not complete");
}
BENCHMARK(BM_ViewPages)->Arg(365)->Arg(730)->Unit(benchmark::kMillisecond)->Iterations(3);

// Built before main starts, which is possible because strings need no application object.
const QString LargePage = journalLines(1 << 20).join(QStringLiteral("\r\n"));

void BM_SaveLargePage(benchmark::State& state) {
    session();
    for (auto _ : state) {
        state.PauseTiming();
        MainForm->MyText->ReplaceText(LargePage);
        state.ResumeTiming();
        MainForm->SaveButtonClick();
    }
    if (!MainForm->MyText->Text().isEmpty())
        state.SkipWithError("the save did not complete");
}
BENCHMARK(BM_SaveLargePage)->Unit(benchmark::kMillisecond)->Iterations(5);

// The bytes of the page file the save wrote, written again by themselves.
void BM_WriteLargePageBytes(benchmark::State& state) {
    Session& s = session();
    const QDir store(s.store.path());
    // The library may call this function repeatedly while it settles the iteration count. A later
    // call can find copy.bin here too, but that holds the same page's bytes.
    const QStringList written = store.entryList(QDir::Files);
    if (written.isEmpty()) {
        state.SkipWithError("run after BM_SaveLargePage");
        return;
    }
    QFile page(store.filePath(written.first()));
    page.open(QIODevice::ReadOnly);
    const QByteArray bytes = page.readAll();
    const QString target = store.filePath(QStringLiteral("copy.bin"));
    for (auto _ : state) {
        // QSaveFile writes to a temporary file and renames it on commit, so each round also pays
        // for creating and replacing a file.
        QSaveFile file(target);
        file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        file.write(bytes);
        file.commit();
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_WriteLargePageBytes)->Unit(benchmark::kMillisecond);

// What a view cannot do without: every file read, its RTF taken apart and its text deciphered, and the
// text laid out once at the writing area's width and in its font, with no widget. Gives the lines.
qsizetype readAndLayOut(const QStringList& files) {
    const std::string key = cipher::MakeSessionKey(Password.toStdU32String(), MagicNumber);
    const platform::RichEdit& area = *MainForm->MyText;
    const QFont font = area.document()->defaultFont();
    const qreal width = area.viewport()->width() - 2 * area.document()->documentMargin();
    qsizetype lines = 0;
    for (const QString& file : files) {
        const QString text = QString::fromStdU32String(cipher::DecodeWithKey(ReadPageCharacters(file), key));
        for (const QStringView paragraph : QStringTokenizer(text, u"\r\n"))
            lines += linesOfParagraph(paragraph.toString(), font, area.viewport(), width);
    }
    return lines;
}

// Viewing 730 pages of 2 KiB with the counts shown, against reading them and laying their text out once.
void BM_Viewing730Pages(benchmark::State& state) {
    Session& s = session();
    const QStringList files = pageFiles(730);
    bench::SideBySide timing;
    qsizetype lines = 0;
    for (auto _ : state)
        timing.inTurn([&] { viewAndPaint(s, files); }, [&] { lines = readAndLayOut(files); });
    if (!viewCompleted(files) || MainForm->Label1->text().isEmpty() || lines < files.size())
        state.SkipWithError("the view did not complete");
    timing.finish(state, "viewing-730-pages", 1.5);
}
BENCHMARK(BM_Viewing730Pages)->Iterations(6)->Unit(benchmark::kMillisecond);

// The heap the viewed text takes in the writing area, against a plain text edit of the same size and font
// holding the same text. Both are shown and painted; the heap in use is read before and after.
std::size_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void BM_Viewing730PagesMemory(benchmark::State& state) {
    Session& s = session();
    const QStringList files = pageFiles(730);
    double viewed = 0;
    double plain = 0;
    for (auto _ : state) {
        viewAndPaint(s, files);
        const QString text = MainForm->MyText->Text();
        MainForm->MyText->ClearText();
        QApplication::processEvents();
        const std::size_t beforeView = heapInUse();
        viewAndPaint(s, files);
        viewed = static_cast<double>(heapInUse() - beforeView);

        QPlainTextEdit edit;
        edit.resize(MainForm->MyText->size());
        edit.setFont(MainForm->MyText->font());
        edit.show();
        QApplication::processEvents();
        const std::size_t beforePlain = heapInUse();
        edit.setPlainText(text);
        QApplication::processEvents();
        plain = static_cast<double>(heapInUse() - beforePlain);
    }
    if (!viewCompleted(files))
        state.SkipWithError("the view did not complete");
    state.counters["viewed_MiB"] = viewed / (1 << 20);
    state.counters["plain_MiB"] = plain / (1 << 20);
    state.counters["ratio"] = viewed / plain;
}
BENCHMARK(BM_Viewing730PagesMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// Saving a 1 MiB page with "Show encryption" off, against writing the bytes of its file with QSaveFile,
// sync included. The text is put back untimed before every save.
void BM_Saving1MiB(benchmark::State& state) {
    Session& s = session();
    MainForm->EncryptionCheckBox->setChecked(false);
    const auto save = [] {
        MainForm->MyText->ReplaceText(LargePage);
        MainForm->SaveButtonClick();
    };
    save();
    const QDir store(s.store.path());
    QFile written(store.filePath(store.entryList(QDir::Files).value(0)));
    written.open(QIODevice::ReadOnly);
    const QByteArray bytes = written.readAll();
    const QString copy = store.filePath(QStringLiteral("copy.bin"));
    const auto writeBytes = [&] {
        QSaveFile file(copy);
        file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        file.write(bytes);
        file.commit();
    };
    bench::SideBySide timing;
    for (auto _ : state) {
        // The page is on screen before "Save" is pressed, as it is when the customer has written it.
        MainForm->MyText->ReplaceText(LargePage);
        QApplication::processEvents();
        timing.inTurn([] { MainForm->SaveButtonClick(); }, writeBytes);
    }
    if (bytes.size() < LargePage.size() || !MainForm->MyText->Text().isEmpty())
        state.SkipWithError("the save did not complete");
    timing.finish(state, "saving-1MiB", 6);
}
BENCHMARK(BM_Saving1MiB)->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int result = bench::runWithGoals(argc, argv);
    madePages.clear();
    currentSession.reset();
    return result;
}
