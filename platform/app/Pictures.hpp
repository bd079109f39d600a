#pragma once
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>

namespace platform {

// The pictures live in resources under ":/pictures/". Reach them through these functions rather than by
// path alone: the first call registers them, which a static library does not do by itself.

// The menu pictures are numbered 0 to MenuImageCount - 1.
inline constexpr int MenuImageCount = 27;

// The size the logo is drawn for; windows may stretch it.
inline constexpr QSize LogoSize{244, 43};

// The desktop's icon of that freedesktop name when its theme has one, else the picture at fallbackResource
// (":/pictures/save.svg"). An empty name always gives our own picture; a resource that does not exist
// gives a null icon when the theme has nothing either.
QIcon themedIcon(const QString& freedesktopName, const QString& fallbackResource);

// One of our own pictures by its file name ("clock.svg"), whatever the desktop theme.
QIcon pictureIcon(const QString& fileName);

// The menu picture of that number, from the desktop theme where a freedesktop icon means the same, else our
// own; a null icon for a number outside 0 to MenuImageCount - 1.
QIcon menuImage(int index);

// The logo, rendered at LogoSize, or at the given size and pixel ratio for windows that stretch it.
QPixmap logoPixmap();
QPixmap logoPixmap(const QSize& size, qreal devicePixelRatio = 1.0);

// Resource paths of all our pictures (":/pictures/..."), in name order.
QStringList pictureResources();

} // namespace platform
