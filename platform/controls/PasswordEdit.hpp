#pragma once
#include <QLineEdit>
#include <QString>

namespace platform {

// Shows "*" for each character of a masked edit. Set it after the edit's font: a style sheet given in a
// layout keeps the edit from taking its window's font.
inline void showStars(QLineEdit* edit) {
    edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
}

// Empties a password edit. setText, unlike clear, also drops the edit's undo history, which would keep
// the password and give it back on undo.
inline void emptyPasswordEdit(QLineEdit* edit) {
    edit->setText(QString());
}

} // namespace platform
