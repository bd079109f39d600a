#pragma once
#include <QColor>
#include <QStringList>
#include <QTextEdit>

namespace platform {

class BlockTally;

// The journal's rich edit: lines as the control lays them out, the whole text with CR LF between lines,
// line-list editing, and a change notification after every change of its text, the program's own and
// while disabled included.
class RichEdit : public QTextEdit {
    Q_OBJECT
public:
    explicit RichEdit(QWidget* parent = nullptr);

    // The lines as laid out with word wrap (a wrapped paragraph gives one line per screen line); an
    // empty last line is not counted.
    QStringList Lines();
    // The number of Lines(), from counts kept per paragraph, so it stays cheap on a long text.
    int LineCount();

    // The whole text, CR LF between paragraphs.
    QString Text() const;
    // The length of Text() in characters (code points), from counts kept per paragraph.
    qsizetype TextLength() const;
    // Replaces the whole text; CR LF, LF or CR break lines.
    void setText(const QString& text);
    // Replaces the whole text by these lines, each followed by a line break.
    void setLines(const QStringList& lines);
    // Appends a line after the last one, followed by a line break.
    void AddLine(const QString& line);
    // Inserts a line before line `index` (a paragraph index), followed by a line break.
    void InsertLine(int index, const QString& line);
    // Empties the text; an empty control stays as it is and reports no change.
    void Clear();

    bool WordWrap() const { return wordWrap_; }
    void setWordWrap(bool wrap);

    // The font's colour and the background colour.
    QColor FontColor() const;
    void setFontColor(const QColor& color);
    QColor Color() const;
    void setColor(const QColor& color);

signals:
    void Changed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateWrapWidth();
    void ensureLaidOut();
    void finishLayout();

    // What the line counts were taken with; a change of any of these rewraps every paragraph.
    struct LayoutKey {
        qreal textWidth = -1;
        qreal margin = -1;
        QFont font;
        int wrapMode = -1;
        bool operator==(const LayoutKey&) const = default;
    };
    LayoutKey currentLayoutKey() const;

    bool wordWrap_ = true;
    BlockTally* lineTally_;
    BlockTally* plainTextTally_;
    LayoutKey countedLayout_;
};

} // namespace platform
