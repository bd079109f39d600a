/*
 * Lists each ready volume once, with its root as item data, and reports a change only when the
 * user picks a different entry. Filling the list ends by selecting the volume that holds the
 * process's current folder.
 */
#include "platform/controls/DriveComboBox.hpp"
#include <QDir>
#include <QStorageInfo>

namespace platform {

DriveComboBox::DriveComboBox(QWidget* parent) : QComboBox(parent) {
    refresh();
    connect(this, &QComboBox::activated, this, [this](int index) {
        // The signal also comes when the entry already shown is picked again.
        if (index == shownIndex_)
            return;
        shownIndex_ = index;
        emit Change();
    });
}

void DriveComboBox::refresh() {
    clear();
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady())
            continue;
        const QString root = QDir::cleanPath(volume.rootPath());
        if (roots.contains(root))
            continue;
        roots << root;
        const QString name = volume.displayName();
        addItem(name == root ? root : root + QStringLiteral("  [") + name + QLatin1Char(']'), root);
    }
    // driveOf falls back to "/", so the list must offer it.
    if (!roots.contains(QStringLiteral("/")))
        insertItem(0, QStringLiteral("/"), QStringLiteral("/"));
    setDrive(driveOf(QDir::currentPath(), roots));
}

QString DriveComboBox::Drive() const {
    return currentData().toString();
}

void DriveComboBox::setDrive(const QString& root) {
    // An unlisted root leaves the selection as it is.
    const int index = findData(QDir::cleanPath(root));
    if (index >= 0) {
        setCurrentIndex(index);
        shownIndex_ = index;
    }
}

QString DriveComboBox::driveOf(const QString& path, const QStringList& roots) {
    const QString clean = QDir::cleanPath(path);
    QString best = QStringLiteral("/");
    for (const QString& root : roots) {
        // The added slash keeps /mnt/usb2 from counting as inside /mnt/usb.
        const bool holds = root == QStringLiteral("/") || clean == root || clean.startsWith(root + QLatin1Char('/'));
        if (holds && root.size() > best.size())
            best = root;
    }
    return best;
}

} // namespace platform
