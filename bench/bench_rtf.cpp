#include "platform/text/Rtf.hpp"

#include <benchmark/benchmark.h>

#include <random>

namespace rtf = platform::rtf;

namespace {

// A line as a page holds it: enciphered words, now and then a character beyond ASCII.
std::u32string pageLine(std::mt19937& random) {
    constexpr std::u32string_view Alphabet =
        U"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .,;:'\u00E9\u20AC\u4E2D";
    std::u32string line;
    const std::size_t length = 20 + random() % 60;
    for (std::size_t i = 0; i < length; ++i)
        line += Alphabet[random() % (random() % 8 == 0 ? Alphabet.size() : 40)];
    return line;
}

// A page file of about 2 KiB.
std::string pageDocument(std::mt19937& random) {
    std::vector<std::u32string> lines;
    std::string document;
    while (document.size() < 2048) {
        lines.push_back(pageLine(random));
        document = rtf::writeDocument(lines, rtf::Font{});
    }
    return document;
}

// The viewer reads a year or two of pages at once; the time must grow with their number, no faster.
void BM_ReadPages(benchmark::State& state) {
    std::mt19937 random(1);
    std::vector<std::string> documents;
    std::size_t bytes = 0;
    for (int i = 0; i < state.range(0); ++i) {
        documents.push_back(pageDocument(random));
        bytes += documents.back().size();
    }
    for (auto _ : state) {
        for (const auto& document : documents)
            benchmark::DoNotOptimize(rtf::readPlainText(document));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_ReadPages)->Arg(365)->Arg(730)->Unit(benchmark::kMillisecond);

void BM_WriteMegabytePage(benchmark::State& state) {
    std::mt19937 random(2);
    std::vector<std::u32string> lines;
    std::size_t characters = 0;
    while (characters < (1u << 20)) {
        lines.push_back(pageLine(random));
        characters += lines.back().size() + 2;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(rtf::writeDocument(lines, rtf::Font{}));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * characters));
}
BENCHMARK(BM_WriteMegabytePage)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
