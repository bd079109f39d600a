#pragma once
#include <QColor>
#include <QPlainTextEdit>
#include <QStringList>
#include <QStringView>
#include <QTextLayout>
#include <QVarLengthArray>
#include <functional>
#include <utility>

namespace platform {

template <typename Record> class BlockTally;

// The journal's writing area: lines as the control lays them out, the whole text with CR LF between lines,
// line-list editing, and a change notification after every change of its text, the program's own and
// while disabled included. The lines of each paragraph are measured once and kept until it changes, while
// the area lays out only what it shows: typing, counting and reading the lines cost what changed, not the
// whole text.
class RichEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit RichEdit(QWidget* parent = nullptr);

    // The lines as laid out with word wrap (a wrapped paragraph gives one line per screen line); an
    // empty last line is not counted.
    QStringList Lines();
    // Each of Lines() in turn, without building the list.
    void ForEachLine(const std::function<void(QStringView)>& visit);
    // The number of Lines(), from counts kept per paragraph.
    int LineCount();

    // The whole text, CR LF between paragraphs and for a line break within one, every other character as
    // the area holds it.
    QString Text() const;
    // The length of Text() in characters (code points), from counts kept per paragraph.
    qsizetype TextLength() const;
    // Replaces the whole text; CR LF, LF or CR break lines.
    void ReplaceText(const QString& text);
    // Replaces the whole text by these lines, each followed by a line break.
    void ReplaceLines(const QStringList& lines);
    // Appends a line after the last one, followed by a line break.
    void AddLine(const QString& line);
    // Inserts a line before line `index` (a paragraph index), followed by a line break.
    void InsertLine(int index, const QString& line);
    // Empties the text; an empty area stays as it is and reports no change.
    void ClearText();

    bool WordWrap() const { return wordWrap_; }
    void setWordWrap(bool wrap);

    // The font's colour and the background colour.
    QColor FontColor() const;
    void setFontColor(const QColor& color);
    QColor Color() const;
    void setColor(const QColor& color);

    // The text goes in and out through the operations above only: these would change or read it with
    // other line breaks, other characters or another notification.
    void clear() = delete;
    void setPlainText(const QString&) = delete;
    QString toPlainText() const = delete;
    void appendPlainText(const QString&) = delete;
    void insertPlainText(const QString&) = delete;
    void appendHtml(const QString&) = delete;
    void setDocument(QTextDocument*) = delete;

signals:
    void Changed();

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void setRoleColor(QPalette::ColorRole role, const QColor& color);
    QPlainTextDocumentLayout* plainLayout() const;
    void ensureLaidOut();
    bool lastLineIsEmpty() const;

    // What the line counts were taken with; a change of any of these rewraps every paragraph.
    struct LayoutKey {
        int textWidth = -1;
        qreal margin = -1;
        QFont font;
        int wrapMode = -1;
        qreal tabStop = -1;
        int flags = -1;
        bool operator==(const LayoutKey&) const = default;
    };
    LayoutKey currentLayoutKey() const;

    // A paragraph's length and its lines as laid out: the length of each, or none when it fits on one line.
    struct ParagraphLines {
        int length = 0;
        // Most paragraphs take a few lines: kept in place, they cost no allocation of their own.
        QVarLengthArray<int, 4> lengths;
        int count() const { return lengths.empty() ? 1 : static_cast<int>(lengths.size()); }

        ParagraphLines() = default;
        ParagraphLines(const ParagraphLines&) = default;
        ParagraphLines(ParagraphLines&&) = default;
        ParagraphLines& operator=(const ParagraphLines&) = default;
        // Qt 6.4's moving assignment of a QVarLengthArray loses the heap buffer it held: copy the lengths.
        ParagraphLines& operator=(ParagraphLines&& other) { return *this = std::as_const(other); }
        ~ParagraphLines() = default;
    };
    static ParagraphLines linesOf(const QTextBlock& block, const QTextLayout& layout);
    ParagraphLines layOutLines(const QTextBlock& block);

    QTextLayout measuring_;
    qreal measuringWidth_ = 0;
    bool wordWrap_ = true;
    BlockTally<ParagraphLines>* lineTally_;
    BlockTally<int>* plainTextTally_;
    LayoutKey countedLayout_;
};

} // namespace platform
