#pragma once
#include <QComboBox>

namespace platform {

// The machine's mounted volumes; a volume's root is "/" or its mount point.
class DriveComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit DriveComboBox(QWidget* parent = nullptr);

    // The root of the volume shown.
    QString Drive() const;
    void setDrive(const QString& root);
    // Reads the mounted volumes again.
    void refresh();

    // The volume that holds `path`: the root with the longest match.
    static QString driveOf(const QString& path, const QStringList& roots);

signals:
    // The user chose another volume.
    void Change();

private:
    int shownIndex_ = -1;
};

} // namespace platform
