#pragma once
#include <QString>
#include <stdexcept>

namespace platform {

// An error whose text is shown to the user as it stands, in the application's error box.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()), text_(message) {}
    const QString& text() const noexcept { return text_; }

private:
    QString text_;
};

} // namespace platform
