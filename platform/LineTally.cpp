/*
 * Keeps a line count per block and their sum, and counts lazily. Edits arrive through
 * contentsChange, which resizes lines_ to match the blocks and widens the dirty range; total()
 * then asks the layout about the dirty blocks alone. The total_ field is always the sum of the
 * positive entries in lines_, so an entry must be subtracted before it is overwritten or removed.
 */
#include "platform/LineTally.hpp"
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <algorithm>

namespace platform {

LineTally::LineTally(QTextDocument* document) : QObject(document), document_(document) {
    connect(document, &QTextDocument::contentsChange, this, &LineTally::contentsChange);
    recountAll();
}

// These settings can rewrap the text without an edit, so total() compares them with those of its
// last full recount.
LineTally::LayoutKey LineTally::currentKey() const {
    return {document_->textWidth(), document_->documentMargin(), document_->defaultFont(),
            document_->defaultTextOption().wrapMode()};
}

// Counts nothing itself: it marks every block for the next total().
void LineTally::recountAll() {
    lines_.assign(static_cast<std::size_t>(document_->blockCount()), -1);
    total_ = 0;
    dirtyFrom_ = 0;
    dirtyTo_ = static_cast<qsizetype>(lines_.size());
}

void LineTally::markDirty(qsizetype from, qsizetype to) {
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
void LineTally::contentsChange(int position, int, int charsAdded) {
    // Positions are held to the document's last character, since findBlock gives no valid block
    // beyond it.
    const int lastPosition = std::max(0, document_->characterCount() - 1);
    const qsizetype first = document_->findBlock(std::min(position, lastPosition)).blockNumber();
    const qsizetype last = document_->findBlock(std::min(position + charsAdded, lastPosition)).blockNumber();
    const qsizetype newSpan = last - first + 1;
    // The blocks outside the touched run are unchanged, so the old run follows from the difference
    // in size. Splitting block 2 of five gives first 2, last 3 and newSpan 2; with six blocks now,
    // oldSpan is 5 - 6 + 2 = 1.
    const qsizetype oldSpan = static_cast<qsizetype>(lines_.size()) - document_->blockCount() + newSpan;
    if (first < 0 || newSpan < 1 || oldSpan < 0 || first + oldSpan > static_cast<qsizetype>(lines_.size())) {
        recountAll();
        return;
    }

    const auto begin = lines_.begin() + first;
    for (auto it = begin; it != begin + oldSpan; ++it)
        if (*it > 0)
            total_ -= *it;
    if (newSpan > oldSpan)
        lines_.insert(begin + oldSpan, static_cast<std::size_t>(newSpan - oldSpan), -1);
    else
        lines_.erase(begin + newSpan, begin + oldSpan);
    std::fill(lines_.begin() + first, lines_.begin() + first + newSpan, -1);

    if (dirtyFrom_ < dirtyTo_) {
        const qsizetype shift = newSpan - oldSpan;
        // Carries an earlier dirty range over to the new numbering. In the split above, [4, 5)
        // becomes [5, 6), and markDirty then joins it with [2, 4) to [2, 6). A bound inside the
        // replaced run moves to that run's edge.
        const auto moved = [&](qsizetype index, qsizetype inside) {
            return index < first ? index : index >= first + oldSpan ? index + shift : inside;
        };
        dirtyFrom_ = moved(dirtyFrom_, first);
        dirtyTo_ = dirtyTo_ <= first ? dirtyTo_ : moved(dirtyTo_, first + newSpan);
    }
    markDirty(first, first + newSpan);
}

qsizetype LineTally::total() {
    const LayoutKey key = currentKey();
    // Tables lay out their cells together, so an edit in one cell can rewrap another.
    const bool hasFrames = !document_->rootFrame()->childFrames().isEmpty();
    if (!(key == key_) || hasFrames || static_cast<qsizetype>(lines_.size()) != document_->blockCount()) {
        key_ = key;
        recountAll();
    }
    if (dirtyFrom_ >= dirtyTo_)
        return total_;
    QTextBlock block = document_->findBlockByNumber(static_cast<int>(dirtyFrom_));
    for (qsizetype i = dirtyFrom_; i < dirtyTo_ && block.isValid(); ++i, block = block.next()) {
        auto& stored = lines_[static_cast<std::size_t>(i)];
        if (stored > 0)
            total_ -= stored;
        // A block whose layout has no lines still counts one.
        stored = std::max(1, block.layout()->lineCount());
        total_ += stored;
    }
    dirtyFrom_ = dirtyTo_ = 0;
    return total_;
}

} // namespace platform
