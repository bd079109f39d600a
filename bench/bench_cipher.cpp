#include "cipher/Cipher.hpp"
#include <benchmark/benchmark.h>
#include <cstring>
#include <random>
#include <string>
#include <type_traits>
#include <utility>

namespace {

constexpr std::size_t TextSize = std::size_t{64} << 20;

// Journal-like prose: small-letter words, a capital after a full stop, now and then a figure, punctuation,
// blanks and CR LF line breaks.
std::string makeJournalText(std::size_t size) {
    std::mt19937 random(1252);
    std::uniform_int_distribution<int> wordLength(1, 9);
    std::uniform_int_distribution<int> letter('a', 'z');
    std::uniform_int_distribution<int> digit('0', '9');
    std::uniform_int_distribution<int> percent(0, 99);
    std::string text;
    text.reserve(size + 16);
    bool sentenceStart = true;
    while (text.size() < size) {
        const bool figure = percent(random) < 4;
        const int length = wordLength(random);
        for (int i = 0; i < length; ++i) {
            char c = static_cast<char>(figure ? digit(random) : letter(random));
            if (i == 0 && sentenceStart && !figure)
                c = static_cast<char>(c - 'a' + 'A');
            text += c;
        }
        sentenceStart = false;
        const int p = percent(random);
        if (p < 8) {
            text += ". ";
            sentenceStart = true;
        } else if (p < 14) {
            text += ", ";
        } else if (p < 16) {
            text += ".\r\n";
            sentenceStart = true;
        } else {
            text += ' ';
        }
    }
    text.resize(size);
    return text;
}

const std::string& journalText() {
    static const std::string text = makeJournalText(TextSize);
    return text;
}

const std::u32string& journalText32() {
    static const std::u32string text(journalText().begin(), journalText().end());
    return text;
}

const std::string& sessionKey() {
    static const std::string key = cipher::MakeSessionKey(std::string_view("Morning tea!"), 1987);
    return key;
}

// The text's first state.range(0) units.
template <typename CharT> std::basic_string_view<CharT> textOf(const benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    if constexpr (std::is_same_v<CharT, char>)
        return std::string_view(journalText()).substr(0, size);
    else
        return std::u32string_view(journalText32()).substr(0, size);
}

void setBytes(benchmark::State& state, std::size_t bytes) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

// The floor the cipher is measured against: copying the same text into a buffer that already exists.
void BM_Memcpy(benchmark::State& state) {
    const std::string_view text = textOf<char>(state);
    std::string target(text.size(), '\0');
    for (auto _ : state) {
        std::memcpy(target.data(), text.data(), text.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    setBytes(state, text.size());
}

// What every function that returns a fresh string of this size pays before any work of its own.
void BM_CopyIntoNewString(benchmark::State& state) {
    const std::string_view text = textOf<char>(state);
    for (auto _ : state) {
        std::string copy(text);
        benchmark::DoNotOptimize(copy.data());
    }
    setBytes(state, text.size());
}

void BM_EncodeWithKey(benchmark::State& state) {
    const std::string_view text = textOf<char>(state);
    for (auto _ : state) {
        std::string enciphered = cipher::EncodeWithKey(text, sessionKey());
        benchmark::DoNotOptimize(enciphered.data());
    }
    setBytes(state, text.size());
}

// The page save hands its text over: enciphered in its own memory, no new string.
void BM_EncodeWithKeyHandedOver(benchmark::State& state) {
    std::string text(textOf<char>(state));
    for (auto _ : state) {
        text = cipher::EncodeWithKey(std::move(text), sessionKey());
        benchmark::DoNotOptimize(text.data());
    }
    setBytes(state, text.size());
}

void BM_DecodeWithKey(benchmark::State& state) {
    const std::string enciphered = cipher::EncodeWithKey(textOf<char>(state), sessionKey());
    for (auto _ : state) {
        std::string text = cipher::DecodeWithKey<char>(enciphered, sessionKey());
        benchmark::DoNotOptimize(text.data());
    }
    setBytes(state, enciphered.size());
}

void BM_EncodeWithKeyChar32(benchmark::State& state) {
    const std::u32string_view text = textOf<char32_t>(state);
    for (auto _ : state) {
        std::u32string enciphered = cipher::EncodeWithKey(text, sessionKey());
        benchmark::DoNotOptimize(enciphered.data());
    }
    setBytes(state, text.size() * sizeof(char32_t));
}

// What the save and the viewer run: the program's text, one character a unit, shifted in its own memory.
void BM_EncodeWithKeyChar32HandedOver(benchmark::State& state) {
    std::u32string text(textOf<char32_t>(state));
    for (auto _ : state) {
        text = cipher::EncodeWithKey(std::move(text), sessionKey());
        benchmark::DoNotOptimize(text.data());
    }
    setBytes(state, text.size() * sizeof(char32_t));
}

void BM_DecodeWithKeyChar32HandedOver(benchmark::State& state) {
    std::u32string text = cipher::EncodeWithKey(textOf<char32_t>(state), sessionKey());
    for (auto _ : state) {
        text = cipher::DecodeWithKey(std::move(text), sessionKey());
        benchmark::DoNotOptimize(text.data());
    }
    setBytes(state, text.size() * sizeof(char32_t));
}

// A journal page, and the large text whose fresh pages cost more than the copy itself.
void textSizes(benchmark::internal::Benchmark* b) {
    b->Arg(64 << 10)->Arg(64 << 20)->Unit(benchmark::kMicrosecond)->MinWarmUpTime(0.2);
}

} // namespace

BENCHMARK(BM_Memcpy)->Apply(textSizes);
BENCHMARK(BM_CopyIntoNewString)->Apply(textSizes);
BENCHMARK(BM_EncodeWithKey)->Apply(textSizes);
BENCHMARK(BM_EncodeWithKeyHandedOver)->Apply(textSizes);
BENCHMARK(BM_DecodeWithKey)->Apply(textSizes);
BENCHMARK(BM_EncodeWithKeyChar32)->Apply(textSizes);
BENCHMARK(BM_EncodeWithKeyChar32HandedOver)->Apply(textSizes);
BENCHMARK(BM_DecodeWithKeyChar32HandedOver)->Apply(textSizes);

BENCHMARK_MAIN();
