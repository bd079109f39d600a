#include "platform/text/BlockTally.hpp"
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>
#include <limits>

namespace platform {

namespace {
// Counts may be negative.
constexpr int Uncounted = std::numeric_limits<int>::min();
} // namespace

BlockTally::BlockTally(QTextDocument* document, Counter counter)
    : QObject(document), document_(document), counter_(std::move(counter)) {
    connect(document, &QTextDocument::contentsChange, this, &BlockTally::contentsChange);
    recountAll();
}

void BlockTally::recountAll() {
    counts_.assign(static_cast<std::size_t>(document_->blockCount()), Uncounted);
    total_ = 0;
    dirtyFrom_ = 0;
    dirtyTo_ = static_cast<qsizetype>(counts_.size());
}

void BlockTally::markDirty(qsizetype from, qsizetype to) {
    if (dirtyFrom_ >= dirtyTo_) {
        dirtyFrom_ = from;
        dirtyTo_ = to;
        return;
    }
    dirtyFrom_ = std::min(dirtyFrom_, from);
    dirtyTo_ = std::max(dirtyTo_, to);
}

// The text before `position` and after the added characters is as it was, so the blocks before and after
// the touched ones are the same in number; only the touched run is replaced and counted again.
void BlockTally::contentsChange(int position, int, int charsAdded) {
    const int lastPosition = std::max(0, document_->characterCount() - 1);
    const qsizetype first = document_->findBlock(std::min(position, lastPosition)).blockNumber();
    const qsizetype last = document_->findBlock(std::min(position + charsAdded, lastPosition)).blockNumber();
    const qsizetype newSpan = last - first + 1;
    const qsizetype oldSpan = static_cast<qsizetype>(counts_.size()) - document_->blockCount() + newSpan;
    if (first < 0 || newSpan < 1 || oldSpan < 1 || first + oldSpan > static_cast<qsizetype>(counts_.size())) {
        recountAll();
        return;
    }

    const auto begin = counts_.begin() + first;
    for (auto it = begin; it != begin + oldSpan; ++it)
        if (*it != Uncounted)
            total_ -= *it;
    if (newSpan > oldSpan)
        counts_.insert(begin + oldSpan, static_cast<std::size_t>(newSpan - oldSpan), Uncounted);
    else
        counts_.erase(begin + newSpan, begin + oldSpan);
    std::fill(counts_.begin() + first, counts_.begin() + first + newSpan, Uncounted);

    if (dirtyFrom_ < dirtyTo_) {
        const qsizetype shift = newSpan - oldSpan;
        const auto moved = [&](qsizetype index, qsizetype inside) {
            return index < first ? index : index >= first + oldSpan ? index + shift : inside;
        };
        dirtyFrom_ = moved(dirtyFrom_, first);
        dirtyTo_ = dirtyTo_ <= first ? dirtyTo_ : moved(dirtyTo_, first + newSpan);
    }
    markDirty(first, first + newSpan);
}

qsizetype BlockTally::total() {
    if (static_cast<qsizetype>(counts_.size()) != document_->blockCount())
        recountAll();
    if (dirtyFrom_ >= dirtyTo_)
        return total_;
    QTextBlock block = document_->findBlockByNumber(static_cast<int>(dirtyFrom_));
    for (qsizetype i = dirtyFrom_; i < dirtyTo_ && block.isValid(); ++i, block = block.next()) {
        int& stored = counts_[static_cast<std::size_t>(i)];
        if (stored != Uncounted)
            total_ -= stored;
        stored = counter_(block);
        total_ += stored;
    }
    dirtyFrom_ = dirtyTo_ = 0;
    return total_;
}

} // namespace platform
