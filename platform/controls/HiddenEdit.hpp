#pragma once
#include <QString>
#include <QWidget>
#include <string>

namespace platform {

// A rich edit that the customer never sees: it holds a text, CR LF between lines, and takes its window's
// font, but lays nothing out and draws nothing.
class HiddenEdit : public QWidget {
    Q_OBJECT
public:
    explicit HiddenEdit(QWidget* parent = nullptr);

    // The text, one character a position, as the cipher runs over it.
    const std::u32string& Characters() const { return text_; }
    // Replaces the whole text. A lone CR or LF becomes CR LF, as a rich edit gives its line breaks back;
    // every other character is kept as it stands.
    void ReplaceCharacters(std::u32string text);

    QString Text() const;
    void ReplaceText(const QString& text);
    void ClearText();

private:
    std::u32string text_;
};

} // namespace platform
