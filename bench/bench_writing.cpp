#include "SideBySide.hpp"
#include "journal/HarbelindProject.hpp"
#include "journal/MainUnit.hpp"
#include "platform/app/Application.hpp"
#include "platform/app/Timer.hpp"
#include <QApplication>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <benchmark/benchmark.h>

namespace {

constexpr int TextAtEnd = 0;
constexpr int TextAtStart = 1;

// A journal text of about `size` characters: paragraphs of a few hundred characters, as pages are written.
QString journalText(qsizetype size) {
    const QString sentence = QStringLiteral("Today the wind came down from the hills and I walked along the river. ");
    QString text;
    for (int paragraph = 0; text.size() < size; ++paragraph) {
        for (int i = 0; i < 3 + paragraph % 4 && text.size() < size; ++i)
            text += sentence;
        text += QLatin1Char('\n');
    }
    text.truncate(size);
    return text;
}

// The main window on a text, the caret in the middle of its first or last paragraph, typing enabled.
struct WritingArea {
    WritingArea(qsizetype size, int where) {
        platform::Application::instance().setTitle(QStringLiteral("Harbelind 1.0"));
        MainForm->ShowIntroFormTimer->setEnabled(false);
        MainForm->show();
        MainForm->MyText->setEnabled(true);
        MainForm->MyText->setFocus();
        MainForm->MyText->ReplaceText(journalText(size));
        const QTextBlock paragraph = where == TextAtStart ? MainForm->MyText->document()->firstBlock()
                                                          : MainForm->MyText->document()->lastBlock().previous();
        QTextCursor caret(paragraph);
        caret.setPosition(paragraph.position() + paragraph.length() / 2);
        MainForm->MyText->setTextCursor(caret);
        QApplication::processEvents();
    }
    HarbelindProgram program;
};

void setLabel(benchmark::State& state) {
    state.SetLabel((state.range(0) >= 1024 * 1024 ? "1 MiB" : "10 KiB") +
                   std::string(state.range(1) == TextAtStart ? ", first paragraph" : ", last paragraph"));
}

// One typed character, with the count and "Save" updated as after every change. The character is taken
// back untimed, so that every iteration types into the same text.
void BM_TypeOneCharacter(benchmark::State& state) {
    WritingArea area(state.range(0), static_cast<int>(state.range(1)));
    platform::RichEdit* text = MainForm->MyText;
    for (auto _ : state) {
        QTest::keyClick(text, Qt::Key_E);
        state.PauseTiming();
        QTest::keyClick(text, Qt::Key_Backspace);
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(MainForm->Label1->text());
    setLabel(state);
}

// The counts alone, after one typed character: what the program itself adds to a keystroke.
void BM_CountsAfterOneCharacter(benchmark::State& state) {
    WritingArea area(state.range(0), static_cast<int>(state.range(1)));
    QTextCursor caret = MainForm->MyText->textCursor();
    for (auto _ : state) {
        state.PauseTiming();
        caret.insertText(QStringLiteral("e"));
        state.ResumeTiming();
        MainForm->MyTextChange();
        state.PauseTiming();
        caret.deletePreviousChar();
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(MainForm->Label1->text());
    setLabel(state);
}

void sizesAndPlaces(benchmark::internal::Benchmark* benchmark) {
    for (int where : {TextAtEnd, TextAtStart})
        for (int size : {10 * 1024, 1024 * 1024})
            benchmark->Args({size, where});
    benchmark->Unit(benchmark::kMicrosecond);
}

// Counts the paint events of a widget, so that a timed key is known to include its painting.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// A main window of its own on a text, shown, typing enabled, the caret in the middle of the first or the
// last paragraph.
struct ShownWritingArea {
    ShownWritingArea(qsizetype size, int where) {
        form.ShowIntroFormTimer->setEnabled(false);
        form.show();
        form.MyText->setEnabled(true);
        form.MyText->ReplaceText(journalText(size));
        const QTextDocument& document = *form.MyText->document();
        const QTextBlock paragraph = where == TextAtStart ? document.firstBlock() : document.lastBlock().previous();
        QTextCursor caret(paragraph);
        caret.setPosition(paragraph.position() + paragraph.length() / 2);
        form.MyText->setTextCursor(caret);
        QApplication::processEvents();
    }

    // One key and everything it sets off until the window is painted again.
    void type(Qt::Key key) {
        const int paintsBefore = paints.paints;
        QTest::keyClick(form.MyText, key);
        QApplication::processEvents();
        if (paints.paints == paintsBefore)
            ++unpaintedKeys;
    }

    TMainForm form;
    PaintCounter paints{form.MyText->viewport()};
    int unpaintedKeys = 0;
};

// A typed key with the counts updated and the area painted, caret in the first paragraph of 4 MiB, against
// the same at the end of 10 KiB. Each character is taken back untimed, so every key types into the same text.
void BM_TypingAtTheTopOf4MiB(benchmark::State& state) {
    ShownWritingArea large(4 * 1024 * 1024, TextAtStart);
    ShownWritingArea small(10 * 1024, TextAtEnd);
    bench::SideBySide timing;
    for (auto _ : state) {
        timing.inTurn([&] { large.type(Qt::Key_E); }, [&] { small.type(Qt::Key_E); });
        large.type(Qt::Key_Backspace);
        small.type(Qt::Key_Backspace);
    }
    if (large.unpaintedKeys > 0 || small.unpaintedKeys > 0)
        state.SkipWithError("a typed key was not painted");
    if (large.form.Label1->text() != QStringLiteral("Lines: ") + QString::number(large.form.MyText->LineCount()))
        state.SkipWithError("the counts were not updated");
    timing.finish(state, "typing-at-top-4MiB", 2);
}

} // namespace

BENCHMARK(BM_TypeOneCharacter)->Apply(sizesAndPlaces);
// The timed part is small beside the untimed edits, so a fixed number of rounds keeps the run short.
BENCHMARK(BM_CountsAfterOneCharacter)->Apply(sizesAndPlaces)->Iterations(1000);
BENCHMARK(BM_TypingAtTheTopOf4MiB)->Iterations(400)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    return bench::runWithGoals(argc, argv);
}
