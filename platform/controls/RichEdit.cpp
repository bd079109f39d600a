#include "platform/controls/RichEdit.hpp"
#include "platform/text/BlockTally.hpp"
#include <QCoreApplication>
#include <QMimeData>
#include <QResizeEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <climits>

namespace platform {
namespace {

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

// What ends a paragraph in the document's own text: its paragraph mark, and the marks around a table.
bool endsParagraph(QChar c) {
    return c == QChar::ParagraphSeparator || c == QChar(0xFDD0) || c == QChar(0xFDD1);
}

// Text in the area's own font, with no object in it: laid out by itself, it breaks where the area's layout
// breaks it.
bool isPlainText(const QTextBlock& block) {
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().propertyCount() > 0)
            return false;
    return true;
}

} // namespace

RichEdit::RichEdit(QWidget* parent)
    : QPlainTextEdit(parent), lineTally_(new BlockTally<ParagraphLines>(
                                  document(), [this](const QTextBlock& block) { return layOutLines(block); },
                                  [](const ParagraphLines& lines) { return static_cast<qsizetype>(lines.count()); })),
      plainTextTally_(new BlockTally<int>(document(), plainTextExcess, [](int excess) { return qsizetype{excess}; })) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    connect(this, &QPlainTextEdit::textChanged, this, &RichEdit::Changed);
}

RichEdit::ParagraphLines RichEdit::linesOf(const QTextBlock& block, const QTextLayout& layout) {
    ParagraphLines lines;
    lines.length = block.length() - 1;
    if (layout.lineCount() > 1) {
        lines.lengths.reserve(layout.lineCount());
        for (int i = 0; i < layout.lineCount(); ++i)
            lines.lengths.push_back(layout.lineAt(i).textLength());
    }
    return lines;
}

// Plain text is measured by a layout of its own, as the area's layout would lay it out, so that the area
// keeps no layout for a paragraph off screen. Formatted text is laid out by the area's layout itself; a
// paragraph that was not on screen gives its layout back afterwards, since a kept layout would make every
// edit of the widest paragraph measure all the others.
RichEdit::ParagraphLines RichEdit::layOutLines(const QTextBlock& block) {
    if (isPlainText(block)) {
        measuring_.setText(block.text());
        measuring_.beginLayout();
        for (QTextLine line = measuring_.createLine(); line.isValid(); line = measuring_.createLine())
            line.setLineWidth(measuringWidth_);
        measuring_.endLayout();
        return linesOf(block, measuring_);
    }
    const bool laidOutBefore = block.layout()->lineCount() > 0;
    plainLayout()->ensureBlockLayout(block);
    const ParagraphLines lines = linesOf(block, *block.layout());
    if (!laidOutBefore)
        QTextBlock(block).clearLayout();
    return lines;
}

QPlainTextDocumentLayout* RichEdit::plainLayout() const {
    return static_cast<QPlainTextDocumentLayout*>(document()->documentLayout());
}

void RichEdit::setWordWrap(bool wrap) {
    wordWrap_ = wrap;
    setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

RichEdit::LayoutKey RichEdit::currentLayoutKey() const {
    const QTextOption option = document()->defaultTextOption();
    return {viewport()->width(),       document()->documentMargin(),
            document()->defaultFont(), static_cast<int>(option.wrapMode()),
            option.tabStopDistance(),  static_cast<int>(option.flags())};
}

namespace {

void sendPendingResize(QWidget& widget) {
    if (!widget.testAttribute(Qt::WA_PendingResizeEvent))
        return;
    widget.setAttribute(Qt::WA_PendingResizeEvent, false);
    QResizeEvent resized(widget.size(), QSize());
    QCoreApplication::sendEvent(&widget, &resized);
}

} // namespace

void RichEdit::ensureLaidOut() {
    // A hidden area is told its size only when it is shown. It wraps at its own width all the same, so
    // that the lines it reports are those the user sees: its own size places the viewport, and the
    // viewport's gives the width to wrap at.
    sendPendingResize(*this);
    sendPendingResize(*viewport());
    const LayoutKey layout = currentLayoutKey();
    if (!(layout == countedLayout_)) {
        countedLayout_ = layout;
        measuring_.setFont(QFont(layout.font, viewport()));
        measuring_.setTextOption(document()->defaultTextOption());
        // As the area's layout takes it: no width means no wrapping, and the margins are within the width.
        measuringWidth_ = (layout.textWidth > 0 ? layout.textWidth : INT_MAX) - 2 * layout.margin;
        lineTally_->recountAll();
    }
}

bool RichEdit::lastLineIsEmpty() const {
    const int length = document()->characterCount() - 1;
    if (length == 0)
        return true;
    const QChar last = document()->characterAt(length - 1);
    return endsParagraph(last) || last == QChar::LineSeparator;
}

void RichEdit::ForEachLine(const std::function<void(QStringView)>& visit) {
    ensureLaidOut();
    const bool dropLastLine = lastLineIsEmpty();
    const QString text = document()->toRawText();
    const qsizetype paragraphs = document()->blockCount();
    // Every paragraph but the last ends in one mark of the text.
    qsizetype start = 0;
    for (qsizetype number = 0; number < paragraphs; ++number) {
        const ParagraphLines& lines = lineTally_->at(number);
        const int shown = number == paragraphs - 1 && dropLastLine ? lines.count() - 1 : lines.count();
        qsizetype lineStart = start;
        for (int i = 0; i < shown; ++i) {
            const qsizetype length = lines.lengths.empty() ? lines.length : lines.lengths[i];
            QStringView line = QStringView(text).mid(lineStart, length);
            lineStart += length;
            // A forced line break ends its line; it is no character of it.
            if (line.endsWith(QChar::LineSeparator))
                line.chop(1);
            visit(line);
        }
        start += lines.length + 1;
    }
}

QStringList RichEdit::Lines() {
    QStringList lines;
    ForEachLine([&](QStringView line) { lines << line.toString(); });
    return lines;
}

int RichEdit::LineCount() {
    ensureLaidOut();
    qsizetype count = lineTally_->total();
    if (lastLineIsEmpty())
        --count;
    return static_cast<int>(count);
}

QString RichEdit::Text() const {
    const QString raw = document()->toRawText();
    QString text;
    text.reserve(raw.size() + document()->blockCount());
    for (const QChar c : raw) {
        if (endsParagraph(c) || c == QChar::LineSeparator)
            text += QStringLiteral("\r\n");
        else
            text += c;
    }
    return text;
}

qsizetype RichEdit::TextLength() const {
    // Every block holds one separator; the last one is not part of the text, the others count as CR LF.
    return document()->characterCount() - 1 + document()->blockCount() - 1 + plainTextTally_->total();
}

void RichEdit::ReplaceText(const QString& text) {
    // The new text is plain: the formatting at the caret does not carry over into it.
    QTextCursor caret = textCursor();
    caret.clearSelection();
    caret.setCharFormat(QTextCharFormat());
    setTextCursor(caret);
    QPlainTextEdit::setPlainText(text);
}

void RichEdit::ReplaceLines(const QStringList& lines) {
    QString text;
    for (const QString& line : lines)
        text += line + QLatin1Char('\n');
    ReplaceText(text);
}

void RichEdit::AddLine(const QString& line) {
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    QString insertion;
    if (!document()->isEmpty() && !cursor.block().text().isEmpty())
        insertion += QLatin1Char('\n');
    insertion += line + QLatin1Char('\n');
    cursor.insertText(insertion);
}

void RichEdit::InsertLine(int index, const QString& line) {
    const QTextBlock block = document()->findBlockByNumber(index);
    if (!block.isValid()) {
        AddLine(line);
        return;
    }
    QTextCursor cursor(block);
    cursor.insertText(line + QLatin1Char('\n'));
}

void RichEdit::ClearText() {
    if (document()->isEmpty())
        return;
    QPlainTextEdit::clear();
}

bool RichEdit::canInsertFromMimeData(const QMimeData* source) const {
    return source->hasHtml() || QPlainTextEdit::canInsertFromMimeData(source);
}

// Formatted text is pasted with its formatting, as into any rich edit.
void RichEdit::insertFromMimeData(const QMimeData* source) {
    if (!source->hasHtml()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    QTextCursor cursor = textCursor();
    cursor.insertFragment(QTextDocumentFragment::fromHtml(source->html(), document()));
    setTextCursor(cursor);
    ensureCursorVisible();
}

QColor RichEdit::FontColor() const {
    return palette().color(QPalette::Text);
}

void RichEdit::setFontColor(const QColor& color) {
    setRoleColor(QPalette::Text, color);
}

QColor RichEdit::Color() const {
    return palette().color(QPalette::Base);
}

void RichEdit::setColor(const QColor& color) {
    setRoleColor(QPalette::Base, color);
}

// The same colour whether the area is active, inactive or disabled.
void RichEdit::setRoleColor(QPalette::ColorRole role, const QColor& color) {
    QPalette p = palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(group, role, color);
    setPalette(p);
}

} // namespace platform
