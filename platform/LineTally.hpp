#pragma once
#include <QFont>
#include <QObject>
#include <QTextOption>
#include <vector>

class QTextDocument;

namespace platform {

// The number of lines a document's layout gives its blocks, kept per block and in total so that an edit
// costs a recount of the blocks it touched, not of the whole text.
class LineTally : public QObject {
    Q_OBJECT
public:
    explicit LineTally(QTextDocument* document);

    // Lines of all blocks, an empty block counting one. The document's layout must be complete.
    qsizetype total();

private:
    struct LayoutKey {
        qreal textWidth = -1;
        qreal margin = -1;
        QFont font;
        QTextOption::WrapMode wrapMode = QTextOption::NoWrap;
        bool operator==(const LayoutKey&) const = default;
    };

    void contentsChange(int position, int charsRemoved, int charsAdded);
    void recountAll();
    void markDirty(qsizetype from, qsizetype to);
    LayoutKey currentKey() const;

    QTextDocument* document_;
    std::vector<int> lines_; // per block; -1 until counted
    qsizetype total_ = 0;
    // Blocks [dirtyFrom_, dirtyTo_) are to be counted again.
    qsizetype dirtyFrom_ = 0;
    qsizetype dirtyTo_ = 0;
    LayoutKey key_;
};

} // namespace platform
