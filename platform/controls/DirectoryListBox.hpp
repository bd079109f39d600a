#pragma once
#include <QListWidget>

namespace platform {

// The folders of one volume: the open folder with its parents up to the volume's root above it and its
// sub-folders below.
// Double click or Enter on a folder opens it; merely selecting one changes nothing.
class DirectoryListBox : public QListWidget {
    Q_OBJECT
public:
    explicit DirectoryListBox(QWidget* parent = nullptr);

    // The open folder: a volume's root ends in "/", any other folder has no trailing "/".
    QString Directory() const { return directory_; }
    void setDirectory(const QString& path);
    // Moves to a volume: to the process's current folder when it lies there, else to its root.
    void setDrive(const QString& root);

    // Opens the folder of a row (the user's double click or Enter).
    void openItem(QListWidgetItem* item);

signals:
    // The open folder changed.
    void Change();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fill();

    QString directory_;
};

} // namespace platform
