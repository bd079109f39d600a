/*
 * Shows the open folder, its parents and its subfolders as one indented list. Each row carries its
 * full path as item data, so the indented label is never parsed. Double click and Enter both go
 * through openItem to setDirectory, which stores the cleaned path, rebuilds the rows and only then
 * emits Change.
 */
#include "platform/controls/DirectoryListBox.hpp"
#include <QDir>
#include <QKeyEvent>
#include <QStorageInfo>

namespace platform {
namespace {

constexpr int PathRole = Qt::UserRole;

} // namespace

DirectoryListBox::DirectoryListBox(QWidget* parent) : QListWidget(parent) {
    connect(this, &QListWidget::itemDoubleClicked, this, &DirectoryListBox::openItem);
    directory_ = QDir::cleanPath(QDir::currentPath());
    fill();
}

void DirectoryListBox::setDirectory(const QString& path) {
    const QString clean = QDir::cleanPath(path);
    if (clean == directory_)
        return;
    directory_ = clean;
    fill();
    emit Change();
}

void DirectoryListBox::setDrive(const QString& root) {
    const QString cleanRoot = QDir::cleanPath(root);
    const QString current = QDir::cleanPath(QDir::currentPath());
    // Volumes are compared by root, so with a volume mounted at /mnt/usb and the current folder
    // inside it, asking for "/" goes to "/" itself.
    const bool currentIsThere = QDir::cleanPath(QStorageInfo(current).rootPath()) == cleanRoot;
    const QString target = currentIsThere ? current : cleanRoot;
    // Changing the volume always reports a change of folder, also when it lands on the folder shown.
    if (target == directory_) {
        emit Change();
        return;
    }
    setDirectory(target);
}

void DirectoryListBox::openItem(QListWidgetItem* item) {
    // The path is copied out of the item before fill() deletes it.
    if (item)
        setDirectory(item->data(PathRole).toString());
}

void DirectoryListBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        openItem(currentItem());
        return;
    }
    QListWidget::keyPressEvent(event);
}

void DirectoryListBox::fill() {
    clear();
    // The list keeps to one volume: its top row is the volume's root, named by its full path.
    const QStorageInfo volume(directory_);
    const QString volumeRoot = volume.isValid() ? QDir::cleanPath(volume.rootPath()) : QStringLiteral("/");
    QStringList chain;
    // Walks upwards, prepending each folder: with the root "/", /home/docs gives "/", "/home",
    // "/home/docs", indented by 0, 2 and 4 spaces, and its subfolders by 6. A failing cdUp() also
    // ends the walk.
    for (QDir dir(directory_);;) {
        const QString path = QDir::cleanPath(dir.absolutePath());
        chain.prepend(path);
        if (path == volumeRoot || dir.isRoot() || !dir.cdUp())
            break;
    }
    int depth = 0;
    for (const QString& path : chain) {
        const QString name = path == chain.first() ? path : QDir(path).dirName();
        auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + name, this);
        item->setData(PathRole, path);
        ++depth;
    }
    const QFileInfoList subfolders =
        QDir(directory_).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& sub : subfolders) {
        auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + sub.fileName(), this);
        item->setData(PathRole, QDir::cleanPath(sub.absoluteFilePath()));
    }
    // The chain's last entry is the open folder, here row 2.
    setCurrentRow(static_cast<int>(chain.size()) - 1);
}

} // namespace platform
