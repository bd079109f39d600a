/*
 * Shows Qt's own font dialog as one part of a larger window, with a colour list and one OK/Cancel
 * pair beneath it. The constructor loads the current choice into both parts and ties their endings
 * to this dialog's accept and reject. The event filter turns Enter in the font part into OK for
 * the whole window. choice() reads the live widgets, so the caller has to look at the dialog's
 * result to know whether the user confirmed.
 */
#include "platform/dialogs/FontColorDialog.hpp"
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace platform {
namespace {

struct NamedColour {
    const char* name;
    QRgb rgb;
};

// The sixteen colours of a classic font dialog's colour list.
constexpr NamedColour namedColours[] = {
    {"Black", 0x000000},  {"Maroon", 0x800000},  {"Green", 0x008000}, {"Olive", 0x808000},
    {"Navy", 0x000080},   {"Purple", 0x800080},  {"Teal", 0x008080},  {"Gray", 0x808080},
    {"Silver", 0xC0C0C0}, {"Red", 0xFF0000},     {"Lime", 0x00FF00},  {"Yellow", 0xFFFF00},
    {"Blue", 0x0000FF},   {"Fuchsia", 0xFF00FF}, {"Aqua", 0x00FFFF},  {"White", 0xFFFFFF},
};

QPixmap swatch(const QColor& colour) {
    QPixmap pixmap(24, 12);
    pixmap.fill(colour);
    return pixmap;
}

} // namespace

FontColorDialog::FontColorDialog(const FontChoice& current, QWidget* parent)
    : QDialog(parent), fonts_(new QFontDialog(this)), colours_(new QComboBox(this)) {
    setWindowTitle(QStringLiteral("Font"));
    // The embedded part must be Qt's own widget, since a native dialog could not sit in a layout,
    // and it goes without buttons because this window supplies them.
    fonts_->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    // A dialog is a top-level window even when it has a parent; the plain widget flag makes it a
    // child that the layout can place.
    fonts_->setWindowFlags(Qt::Widget);
    fonts_->setCurrentFont(current.font);

    for (const NamedColour& named : namedColours)
        colours_->addItem(swatch(QColor(named.rgb)), QString::fromLatin1(named.name), QColor(named.rgb));
    // The comparison covers the whole QColor, alpha included, while the listed colours are opaque.
    // Any colour that differs from all sixteen, such as 0x123456, is added as "Custom", so that OK
    // without a change gives it back as it came.
    int index = colours_->findData(current.color);
    if (index < 0) {
        colours_->addItem(swatch(current.color), QStringLiteral("Custom"), current.color);
        index = colours_->count() - 1;
    }
    colours_->setCurrentIndex(index);

    auto* colourRow = new QHBoxLayout;
    auto* colourLabel = new QLabel(QStringLiteral("&Colour:"), this);
    colourLabel->setBuddy(colours_);
    colourRow->addWidget(colourLabel);
    colourRow->addWidget(colours_);
    colourRow->addStretch();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The font part is a dialog of its own: Return and Escape in it would end that part alone, or nothing.
    connect(fonts_, &QDialog::accepted, this, &QDialog::accept);
    connect(fonts_, &QDialog::rejected, this, &QDialog::reject);
    fonts_->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fonts_);
    layout->addLayout(colourRow);
    layout->addWidget(buttons);
}

// Key presses that the font part's children leave unhandled climb to the font part, and are seen
// here before its own key handling. Returning true ends the event there. Escape is let through and
// arrives by way of the rejected signal.
bool FontColorDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == fonts_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

FontChoice FontColorDialog::choice() const {
    return {fonts_->currentFont(), colours_->currentData().value<QColor>()};
}

} // namespace platform
