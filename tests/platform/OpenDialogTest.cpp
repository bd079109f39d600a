#include "platform/dialogs/DesktopModalService.hpp"
#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QListView>
#include <QTemporaryDir>
#include <QTimer>
#include <cctype>
#include <functional>
#include <gtest/gtest.h>
#include <string_view>

namespace {

struct Shown {
    QStringList listed; // the names in the dialog's folder, folders and files alike
    QString filter;     // the filter as the dialog shows it
    QStringList chosen; // what the dialog returned
};

// Shows the open dialog, reads what it lists once its folder is loaded, then lets `answer` end it.
Shown showOpenDialog(const std::function<QStringList()>& openFiles, const std::function<void(QFileDialog&)>& answer) {
    Shown shown;
    bool loaded = false;
    int polls = 0;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        auto* files = dialog ? dialog->findChild<QFileSystemModel*>() : nullptr;
        auto* view = dialog ? dialog->findChild<QListView*>(QStringLiteral("listView")) : nullptr;
        if (!files || !view)
            return;
        // The folder is read on another thread; the view has it all once the model says so.
        if (!loaded) {
            QObject::connect(files, &QFileSystemModel::directoryLoaded, [&loaded] { loaded = true; });
            loaded = files->rowCount(files->index(dialog->directory().absolutePath())) > 0;
        }
        if (!loaded && ++polls < 1000)
            return;
        QApplication::processEvents();
        const QAbstractItemModel* model = view->model();
        for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
            const QModelIndex index = model->index(row, 0, view->rootIndex());
            if (model->flags(index) & Qt::ItemIsEnabled)
                shown.listed << index.data().toString();
        }
        shown.listed.sort();
        shown.filter = dialog->selectedNameFilter();
        poll.stop();
        answer(*dialog);
    });
    poll.start();
    shown.chosen = openFiles();
    return shown;
}

void touch(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

struct ListingCase {
    const char* customerId;
    QStringList listed;   // the customer's pages, listed with the folder
    QStringList unlisted; // other customers' pages, some of which a wildcard would take
};

void PrintTo(const ListingCase& c, std::ostream* out) {
    *out << '"' << c.customerId << '"';
}

class OpenDialogListingTest : public ::testing::TestWithParam<ListingCase> {};

} // namespace

// The viewer's open dialog lists the customer's pages, a folder to go into, and nothing else, whatever
// characters the first three of the customer ID are.
TEST_P(OpenDialogListingTest, ListsTheCustomersPagesWhateverTheExtension) {
    const ListingCase& c = GetParam();
    const QString id = QString::fromUtf8(c.customerId);
    const QString extension = id.left(3);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QDir dir(folder.path());
    for (const QString& name : c.listed + c.unlisted + QStringList{"12 14 2002.bob", "12 14 2002." + extension + "x"})
        touch(dir.filePath(name));
    ASSERT_TRUE(dir.mkdir(QStringLiteral("older pages")));

    platform::OpenFileRequest request;
    request.title = QStringLiteral("Select the files to view....");
    request.filters = {{id + QStringLiteral(" files"), QStringLiteral("*.") + extension}};
    request.defaultExtension = extension;
    request.initialDir = folder.path();
    const auto service = platform::makeDesktopModalService();
    const auto open = [&] { return service->openFiles(nullptr, request); };
    const Shown cancelled = showOpenDialog(open, [](QFileDialog& dialog) { dialog.reject(); });
    QStringList expected = c.listed + QStringList{QStringLiteral("older pages")};
    expected.sort();
    EXPECT_EQ(cancelled.listed.join(" | ").toStdString(), expected.join(" | ").toStdString());
    EXPECT_EQ(cancelled.filter.toStdString(), (id + QStringLiteral(" files")).toStdString());
    EXPECT_TRUE(cancelled.chosen.isEmpty());

    // Chosen in the list, a page comes back by its whole name, blanks at its end included.
    const QString page = c.listed.front();
    const Shown chosen = showOpenDialog(open, [&](QFileDialog& dialog) {
        auto* view = dialog.findChild<QListView*>(QStringLiteral("listView"));
        const QModelIndexList found = view->model()->match(view->model()->index(0, 0, view->rootIndex()),
                                                           Qt::DisplayRole, page, 1, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        view->setCurrentIndex(found.front());
        static_cast<QDialog&>(dialog).accept();
    });
    EXPECT_EQ(chosen.chosen, QStringList{dir.filePath(page)}) << chosen.chosen.join(" | ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    CustomerIds, OpenDialogListingTest,
    ::testing::Values(ListingCase{"alice", {"12 14 2002.ali", "12 15 2002.ALI"}, {"12 14 2002.alx"}},
                      ListingCase{"Jo Ann", {"12 14 2002.Jo ", "12 15 2002.jo "}, {"12 14 2002.Jo"}},
                      ListingCase{"célia", {"12 14 2002.cél", "12 15 2002.CÉL"}, {"12 14 2002.cel"}},
                      ListingCase{"**star", {"12 14 2002.**s"}, {"12 14 2002.abs", "12 14 2002.s"}},
                      ListingCase{"?quoi", {"12 14 2002.?qu"}, {"12 14 2002.xqu"}},
                      ListingCase{"[ab]c", {"12 14 2002.[ab"}, {"12 14 2002.a"}},
                      ListingCase{"(paren", {"12 14 2002.(pa"}, {}}, ListingCase{"a)b", {"12 14 2002.a)b"}, {}},
                      ListingCase{"a|b", {"12 14 2002.a|b"}, {"12 14 2002.a"}},
                      ListingCase{"a;b c", {"12 14 2002.a;b"}, {"12 14 2002.a"}}),
    // Test names take only letters and digits: the case's number and the letters of its customer ID.
    [](const ::testing::TestParamInfo<ListingCase>& testCase) {
        std::string name = std::to_string(testCase.index) + "_";
        for (const char c : std::string_view(testCase.param.customerId))
            if (std::isalnum(static_cast<unsigned char>(c)))
                name += c;
        return name;
    });
