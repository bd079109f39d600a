#pragma once
#include "platform/app/ModalService.hpp"
#include <QFileDialog>

namespace platform {

class FileNameFilterModel;

// The desktop's multi-select open dialog for an open-file request. It lists the folders and the files that
// the chosen filter matches by its own rule: Qt's name filters cannot say a pattern whose extension holds a
// blank, a non-ASCII letter, a wildcard or a parenthesis.
class FilteredFileDialog : public QFileDialog {
    Q_OBJECT
public:
    FilteredFileDialog(QWidget* parent, const OpenFileRequest& request);

private:
    void useFilter(const QString& shownFilter);

    QList<FileFilter> filters_;
    FileNameFilterModel* names_;
};

} // namespace platform
