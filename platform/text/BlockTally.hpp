#pragma once
#include <QObject>
#include <QTextBlock>
#include <QTextDocument>
#include <functional>
#include <optional>
#include <vector>

namespace platform {

namespace detail {

// The run of blocks that one edit replaced: [first, first + before) as they were, [first, first + after)
// as they are. Invalid when the edit cannot be placed, and everything is to be described again.
struct ReplacedBlocks {
    qsizetype first = 0;
    qsizetype before = 0;
    qsizetype after = 0;
    bool valid = false;
};
ReplacedBlocks replacedBlocks(const QTextDocument& document, qsizetype blocksBefore, int position, int charsAdded);

// Blocks [from, to) are to be described again.
struct PendingBlocks {
    qsizetype from = 0;
    qsizetype to = 0;

    bool empty() const { return from >= to; }
    void add(qsizetype first, qsizetype last);
    // The pending blocks after an edit replaced `replaced`, which become pending too.
    void follow(const ReplacedBlocks& replaced);
};

} // namespace detail

// A record per block of a document, what `describe` makes of the block, and the sum of the records'
// weights, kept so that an edit costs describing the blocks it touched again, not the whole text.
template <typename Record> class BlockTally : public QObject {
public:
    using Describe = std::function<Record(const QTextBlock&)>;
    using Weigh = std::function<qsizetype(const Record&)>;

    BlockTally(QTextDocument* document, Describe describe, Weigh weigh)
        : QObject(document), document_(document), describe_(std::move(describe)), weigh_(std::move(weigh)) {
        connect(document, &QTextDocument::contentsChange, this,
                [this](int position, int, int charsAdded) { contentsChange(position, charsAdded); });
        recountAll();
    }

    // The sum over all blocks, describing again the blocks changed since the last call.
    qsizetype total() {
        refresh();
        return total_;
    }

    // The record of the block of that number, described again if it changed.
    const Record& at(qsizetype blockNumber) {
        refresh();
        return *records_[static_cast<std::size_t>(blockNumber)];
    }

    // Every block is described again at the next call, for changes that reach all blocks at once.
    void recountAll() {
        records_.assign(static_cast<std::size_t>(document_->blockCount()), std::nullopt);
        total_ = 0;
        pending_ = {0, static_cast<qsizetype>(records_.size())};
    }

private:
    // The text before `position` and after the added characters is as it was, so the blocks before and
    // after the touched ones are the same in number; only the touched run is replaced.
    void contentsChange(int position, int charsAdded) {
        const detail::ReplacedBlocks replaced =
            detail::replacedBlocks(*document_, static_cast<qsizetype>(records_.size()), position, charsAdded);
        if (!replaced.valid) {
            recountAll();
            return;
        }
        const auto begin = records_.begin() + replaced.first;
        for (auto it = begin; it != begin + replaced.before; ++it)
            if (*it)
                total_ -= weigh_(**it);
        if (replaced.after > replaced.before)
            records_.insert(begin + replaced.before, static_cast<std::size_t>(replaced.after - replaced.before),
                            std::nullopt);
        else
            records_.erase(begin + replaced.after, begin + replaced.before);
        std::fill(records_.begin() + replaced.first, records_.begin() + replaced.first + replaced.after, std::nullopt);
        pending_.follow(replaced);
    }

    void refresh() {
        if (static_cast<qsizetype>(records_.size()) != document_->blockCount())
            recountAll();
        if (pending_.empty())
            return;
        QTextBlock block = document_->findBlockByNumber(static_cast<int>(pending_.from));
        for (qsizetype i = pending_.from; i < pending_.to && block.isValid(); ++i, block = block.next()) {
            std::optional<Record>& stored = records_[static_cast<std::size_t>(i)];
            if (stored)
                total_ -= weigh_(*stored);
            stored = describe_(block);
            total_ += weigh_(*stored);
        }
        pending_ = {};
    }

    QTextDocument* document_;
    Describe describe_;
    Weigh weigh_;
    std::vector<std::optional<Record>> records_; // records of pending blocks are not in total_
    qsizetype total_ = 0;
    detail::PendingBlocks pending_;
};

} // namespace platform
