#pragma once
#include <QObject>
#include <functional>
#include <vector>

class QTextBlock;
class QTextDocument;

namespace platform {

// One number per block of a document and their sum, kept so that an edit costs a recount of the blocks
// it touched, not of the whole text.
class BlockTally : public QObject {
    Q_OBJECT
public:
    using Counter = std::function<int(const QTextBlock&)>;

    BlockTally(QTextDocument* document, Counter counter);

    // The sum over all blocks, counting again the blocks changed since the last call.
    qsizetype total();
    // Every block is counted again at the next total(), for changes that reach all blocks at once.
    void recountAll();

private:
    void contentsChange(int position, int charsRemoved, int charsAdded);
    void markDirty(qsizetype from, qsizetype to);

    QTextDocument* document_;
    Counter counter_;
    std::vector<int> counts_; // per block; counts of dirty blocks are not in total_
    qsizetype total_ = 0;
    // Blocks [dirtyFrom_, dirtyTo_) are to be counted again.
    qsizetype dirtyFrom_ = 0;
    qsizetype dirtyTo_ = 0;
};

} // namespace platform
