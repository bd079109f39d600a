#include "platform/controls/RichEdit.hpp"
#include "platform/text/BlockTally.hpp"
#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>

namespace platform {
namespace {

QString toDocumentText(const QString& text) {
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return plain;
}

// Without word wrap a paragraph's lines are those its forced line breaks make; no layout is needed.
QStringList unwrappedLines(const QTextBlock& block) {
    return block.text().split(QChar::LineSeparator);
}

// How much longer a paragraph is in Text() than in the document: a line break within the paragraph is
// written as CR LF, and a character beyond the basic plane takes two code units but is one character.
int plainTextExcess(const QTextBlock& block) {
    const QString text = block.text();
    int excess = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QChar::LineSeparator)
            ++excess;
        else if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            --excess;
    }
    return excess;
}

} // namespace

RichEdit::RichEdit(QWidget* parent)
    : QTextEdit(parent),
      lineTally_(new BlockTally(document(),
                                [this](const QTextBlock& block) {
                                    return wordWrap_ ? qMax(1, block.layout()->lineCount())
                                                     : static_cast<int>(unwrappedLines(block).size());
                                })),
      plainTextTally_(new BlockTally(document(), plainTextExcess)) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::FixedPixelWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Qt lays a replaced or restyled document out in steps; an edit made before the last step leaves the
    // paragraphs after it without lines (not drawn, not counted). So no change leaves steps pending.
    connect(this, &QTextEdit::textChanged, this, &RichEdit::finishLayout);
    connect(this, &QTextEdit::textChanged, this, &RichEdit::Changed);
    updateWrapWidth();
}

void RichEdit::finishLayout() {
    // An edit without word wrap (the hidden buffers) is laid out only when it is painted.
    if (!wordWrap_)
        return;
    document()->documentLayout()->documentSize();
}

void RichEdit::changeEvent(QEvent* event) {
    QTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        finishLayout();
}

void RichEdit::setWordWrap(bool wrap) {
    wordWrap_ = wrap;
    setLineWrapMode(wrap ? QTextEdit::FixedPixelWidth : QTextEdit::NoWrap);
    updateWrapWidth();
    finishLayout();
}

// Wrapping follows the control's own width whether or not it was ever shown, so the lines it reports
// are those the user sees.
void RichEdit::updateWrapWidth() {
    if (!wordWrap_)
        return;
    const int scrollBar = verticalScrollBar()->sizeHint().width();
    const int width = qMax(1, this->width() - 2 * frameWidth() - scrollBar);
    if (lineWrapColumnOrWidth() != width) {
        setLineWrapColumnOrWidth(width);
        finishLayout();
    }
}

void RichEdit::resizeEvent(QResizeEvent* event) {
    QTextEdit::resizeEvent(event);
    updateWrapWidth();
}

void RichEdit::ensureLaidOut() {
    updateWrapWidth();
    finishLayout();
}

QStringList RichEdit::Lines() {
    ensureLaidOut();
    QStringList lines;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        if (!wordWrap_) {
            lines << unwrappedLines(block);
            continue;
        }
        const QString text = block.text();
        const QTextLayout* layout = block.layout();
        const int count = layout ? layout->lineCount() : 0;
        if (count == 0) {
            lines << text;
            continue;
        }
        for (int i = 0; i < count; ++i) {
            const QTextLine line = layout->lineAt(i);
            lines << text.mid(line.textStart(), line.textLength());
        }
    }
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

RichEdit::LayoutKey RichEdit::currentLayoutKey() const {
    return {document()->textWidth(), document()->documentMargin(), document()->defaultFont(),
            static_cast<int>(document()->defaultTextOption().wrapMode())};
}

int RichEdit::LineCount() {
    ensureLaidOut();
    const LayoutKey layout = currentLayoutKey();
    // Tables lay out their cells together, so an edit in one cell can rewrap another.
    if (!(layout == countedLayout_) || !document()->rootFrame()->childFrames().isEmpty()) {
        countedLayout_ = layout;
        lineTally_->recountAll();
    }
    qsizetype count = lineTally_->total();
    if (document()->lastBlock().length() <= 1)
        --count;
    return static_cast<int>(count);
}

QString RichEdit::Text() const {
    QString text = toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

qsizetype RichEdit::TextLength() const {
    // Every block holds one separator; the last one is not part of the text, the others count as CR LF.
    return document()->characterCount() - 1 + document()->blockCount() - 1 + plainTextTally_->total();
}

void RichEdit::setText(const QString& text) {
    setPlainText(toDocumentText(text));
}

void RichEdit::setLines(const QStringList& lines) {
    QString text;
    for (const QString& line : lines)
        text += line + QLatin1Char('\n');
    setText(text);
}

void RichEdit::AddLine(const QString& line) {
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    QString insertion;
    if (!document()->isEmpty() && !cursor.block().text().isEmpty())
        insertion += QLatin1Char('\n');
    insertion += toDocumentText(line) + QLatin1Char('\n');
    cursor.insertText(insertion);
}

void RichEdit::InsertLine(int index, const QString& line) {
    const QTextBlock block = document()->findBlockByNumber(index);
    if (!block.isValid()) {
        AddLine(line);
        return;
    }
    QTextCursor cursor(block);
    cursor.insertText(toDocumentText(line) + QLatin1Char('\n'));
}

void RichEdit::Clear() {
    if (document()->isEmpty())
        return;
    clear();
}

QColor RichEdit::FontColor() const {
    return palette().color(QPalette::Text);
}

void RichEdit::setFontColor(const QColor& color) {
    QPalette p = palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(group, QPalette::Text, color);
    setPalette(p);
}

QColor RichEdit::Color() const {
    return palette().color(QPalette::Base);
}

void RichEdit::setColor(const QColor& color) {
    QPalette p = palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(group, QPalette::Base, color);
    setPalette(p);
}

} // namespace platform
