#include "platform/dialogs/FilteredFileDialog.hpp"
#include <QFileSystemModel>
#include <QSortFilterProxyModel>

namespace platform {

class FileNameFilterModel : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void setFilter(const FileFilter& filter) {
        filter_ = filter;
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!files)
            return true;
        const QModelIndex index = files->index(row, 0, parent);
        return files->isDir(index) || filter_.matches(files->fileName(index));
    }

private:
    FileFilter filter_{QString(), QStringLiteral("*")};
};

namespace {

// Qt's own filter takes every name; the dialog shows only the description, as the request names it.
QString qtNameFilter(const FileFilter& filter) {
    return filter.description + QStringLiteral(" (*)");
}

} // namespace

FilteredFileDialog::FilteredFileDialog(QWidget* parent, const OpenFileRequest& request)
    : QFileDialog(parent, request.title, request.initialDir), filters_(request.filters),
      names_(new FileNameFilterModel(this)) {
    // The desktop's own dialog would filter by its own syntax again.
    setOption(QFileDialog::DontUseNativeDialog);
    setOption(QFileDialog::HideNameFilterDetails);
    setFileMode(QFileDialog::ExistingFiles);
    setDefaultSuffix(request.defaultExtension);
    setProxyModel(names_);
    QStringList nameFilters;
    for (const FileFilter& filter : filters_)
        nameFilters << qtNameFilter(filter);
    setNameFilters(nameFilters);
    connect(this, &QFileDialog::filterSelected, this, &FilteredFileDialog::useFilter);
    if (request.filterIndex >= 1 && request.filterIndex <= nameFilters.size())
        selectNameFilter(nameFilters[request.filterIndex - 1]);
    useFilter(selectedNameFilter());
}

// The dialog names the chosen filter as it shows it: the description alone, without blanks around it.
void FilteredFileDialog::useFilter(const QString& shownFilter) {
    for (const FileFilter& filter : filters_)
        if (shownFilter == filter.description.trimmed() || shownFilter == qtNameFilter(filter)) {
            names_->setFilter(filter);
            return;
        }
}

} // namespace platform
