#include "ScriptedModal.hpp"
#include "cipher/Cipher.hpp"
#include "customers/CustomerRecord.hpp"
#include "journal/FileSelectionUnit.hpp"
#include "journal/FormatUnit.hpp"
#include "journal/HarbelindProject.hpp"
#include "journal/MainUnit.hpp"
#include "journal/PageFile.hpp"
#include "platform/PasswordHash.hpp"
#include "platform/Registry.hpp"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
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
        platform::Registry registry;
        registry.OpenKey(CustomerKeyPath(QStringLiteral("alice")), true);
        WriteCustomerPassword(registry, Password);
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
    auto& entry = madePages[count];
    if (!entry.first) {
        entry.first = std::make_unique<QTemporaryDir>();
        const QStringList lines = journalLines(2048);
        const QString text = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
        const QString enciphered =
            QString::fromStdU32String(cipher::EncodeWithKey<char32_t>(text.toStdU32String(), SessionKey));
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

void BM_ViewPages(benchmark::State& state) {
    Session& s = session();
    const QStringList files = pageFiles(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        (*s.modal)->openAnswers.push_back(files);
        (*s.modal)->onModal<TFileSelectionForm>([](TFileSelectionForm& form) {
            form.LabeledEdit1->setText(Password);
            form.MagicNComboBox->setText(QString::number(MagicNumber));
            form.ViewButton->click();
        });
        MainForm->View1Click();
    }
    if (!MainForm->MyText->Text().endsWith(QStringLiteral("Total viewed files: ") + QString::number(files.size()) +
                                           QStringLiteral("\r\n")))
        state.SkipWithError("the view did not complete");
    (*s.modal)->shown.clear();
}
BENCHMARK(BM_ViewPages)->Arg(365)->Arg(730)->Unit(benchmark::kMillisecond)->Iterations(3);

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
        QSaveFile file(target);
        file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        file.write(bytes);
        file.commit();
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_WriteLargePageBytes)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    madePages.clear();
    currentSession.reset();
    return 0;
}
