#include "platform/app/Pictures.hpp"
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <array>

// The pictures are compiled into the static platform library, where nothing refers to them: the linker
// keeps them only because this call names their registration function. It must stand outside any namespace.
static void registerPictureResources() {
    Q_INIT_RESOURCE(pictures);
}

namespace platform {
namespace {

const QString PictureFolder = QStringLiteral(":/pictures/");

void ensurePictureResources() {
    [[maybe_unused]] static const bool registered = (registerPictureResources(), true);
}

struct MenuPicture {
    const char* freedesktopName; // empty where no theme icon says the same
    const char* fileName;
};

// Indexed by the menu picture's number; the comment names the menu items that use it.
constexpr std::array<MenuPicture, MenuImageCount> MenuPictures{{
    {"preferences-system", "menu-00.svg"},       // Preferences
    {"", "menu-01.svg"},                         // not used by a menu item
    {"application-exit", "menu-02.svg"},         // Exit
    {"help-browser", "menu-03.svg"},             // Help
    {"", "menu-04.svg"},                         // not used by a menu item
    {"", "menu-05.svg"},                         // not used by a menu item
    {"", "menu-06.svg"},                         // not used by a menu item
    {"help-contents", "menu-07.svg"},            // Contents
    {"edit-paste", "menu-08.svg"},               // Paste
    {"edit-copy", "menu-09.svg"},                // Copy
    {"edit-cut", "menu-10.svg"},                 // Cut
    {"edit-select-all", "menu-11.svg"},          // Select all
    {"edit-delete", "menu-12.svg"},              // Clear all, Delete current Customer
    {"document-open", "menu-13.svg"},            // View files
    {"", "menu-14.svg"},                         // not used by a menu item
    {"document-save", "menu-15.svg"},            // Save the current desktop
    {"", "menu-16.svg"},                         // not used by a menu item
    {"preferences-desktop-font", "menu-17.svg"}, // Choose a font
    {"dialog-password", "menu-18.svg"},          // Open another session
    {"system-log-out", "menu-19.svg"},           // Close my session
    {"", "menu-20.svg"},                         // Choose format and location
    {"", "menu-21.svg"},                         // Program
    {"", "menu-22.svg"},                         // Edit
    {"system-users", "menu-23.svg"},             // Customer
    {"help-about", "menu-24.svg"},               // About
    {"document-print", "menu-25.svg"},           // Print
    {"audio-volume-high", "menu-26.svg"},        // Sound effects
}};

} // namespace

QIcon themedIcon(const QString& freedesktopName, const QString& fallbackResource) {
    ensurePictureResources();
    const QIcon own = QFile::exists(fallbackResource) ? QIcon(fallbackResource) : QIcon();
    if (freedesktopName.isEmpty()) {
        return own;
    }
    return QIcon::fromTheme(freedesktopName, own);
}

QIcon pictureIcon(const QString& fileName) {
    return themedIcon(QString(), PictureFolder + fileName);
}

QIcon menuImage(int index) {
    if (index < 0 || index >= MenuImageCount) {
        return QIcon();
    }
    const MenuPicture& picture = MenuPictures[static_cast<std::size_t>(index)];
    return themedIcon(QString::fromLatin1(picture.freedesktopName), PictureFolder + QLatin1String(picture.fileName));
}

QPixmap logoPixmap() {
    return logoPixmap(LogoSize);
}

QPixmap logoPixmap(const QSize& size, qreal devicePixelRatio) {
    ensurePictureResources();
    QSvgRenderer renderer(PictureFolder + QStringLiteral("logo.svg"));
    if (!renderer.isValid() || size.isEmpty() || devicePixelRatio <= 0) {
        return QPixmap();
    }
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return pixmap;
}

QStringList pictureResources() {
    ensurePictureResources();
    QStringList paths;
    const QStringList names = QDir(PictureFolder).entryList(QDir::Files, QDir::Name);
    for (const QString& name : names) {
        paths << PictureFolder + name;
    }
    return paths;
}

} // namespace platform
