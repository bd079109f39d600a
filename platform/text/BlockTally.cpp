/*
 * Works out which text blocks a document change replaced, and keeps one half-open range of pending
 * blocks in step with such changes.
 */
#include "platform/text/BlockTally.hpp"
#include <algorithm>

namespace platform::detail {

ReplacedBlocks replacedBlocks(const QTextDocument& document, qsizetype blocksBefore, int position, int charsAdded) {
    const int lastPosition = std::max(0, document.characterCount() - 1);
    const qsizetype first = document.findBlock(std::min(position, lastPosition)).blockNumber();
    const qsizetype last = document.findBlock(std::min(position + charsAdded, lastPosition)).blockNumber();
    // The old count follows from the change in the total. Splitting block 2 of 5 gives 6 blocks
    // with first 2 and last 3: after is 2, before is 5 - 6 + 2 = 1.
    ReplacedBlocks replaced{first, blocksBefore - document.blockCount() + last - first + 1, last - first + 1};
    replaced.valid =
        first >= 0 && replaced.after >= 1 && replaced.before >= 1 && first + replaced.before <= blocksBefore;
    return replaced;
}

void PendingBlocks::add(qsizetype first, qsizetype last) {
    if (empty()) {
        from = first;
        to = last;
        return;
    }
    from = std::min(from, first);
    to = std::max(to, last);
}

void PendingBlocks::follow(const ReplacedBlocks& replaced) {
    if (!empty()) {
        const qsizetype shift = replaced.after - replaced.before;
        const auto moved = [&](qsizetype index, qsizetype inside) {
            return index < replaced.first ? index : index >= replaced.first + replaced.before ? index + shift : inside;
        };
        // Pending 4 to 6, with block 1 replaced by two, shifts by 1 to 5 to 7; the add below then
        // widens it to 1 to 7. An end inside the replaced blocks moves to their new edge.
        from = moved(from, replaced.first);
        to = to <= replaced.first ? to : moved(to, replaced.first + replaced.after);
    }
    add(replaced.first, replaced.first + replaced.after);
}

} // namespace platform::detail
