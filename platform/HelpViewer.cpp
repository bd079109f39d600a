/*
 * Shows a local help file in a text browser, with the topic as the URL's fragment. showTopic
 * checks the file before it touches the window, so a failure leaves the page shown before in
 * place.
 */
#include "platform/HelpViewer.hpp"
#include "platform/Error.hpp"
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace platform {

HelpViewer::HelpViewer(QWidget* parent) : QWidget(parent, Qt::Window), browser_(new QTextBrowser(this)) {
    setWindowTitle(QStringLiteral("Harbelind Help"));
    browser_->setOpenExternalLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    resize(640, 480);
}

void HelpViewer::showTopic(const QString& file, const QString& topic) {
    const QFileInfo info(file);
    if (file.isEmpty() || !info.isFile() || !info.isReadable())
        throw Error(QStringLiteral("Cannot open the help file %1.").arg(QDir::toNativeSeparators(file)));
    QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
    url.setFragment(topic);
    // Help asked for from a modal dialog must not be blocked by it.
    if (const QWidget* modal = QApplication::activeModalWidget(); modal != this) {
        // An open modal dialog makes the viewer application-modal, so that it takes input above
        // the dialog; with none open it becomes non-modal. If the viewer is itself the active
        // modal widget, its modality stays.
        const Qt::WindowModality modality = modal ? Qt::ApplicationModal : Qt::NonModal;
        if (windowModality() != modality) {
            // Qt applies a new modality only when a window is shown, so a visible one is hidden
            // first and shown again below.
            hide();
            setWindowModality(modality);
        }
    }
    browser_->setSource(url);
    show();
    raise();
    activateWindow();
}

QString HelpViewer::topic() const {
    return browser_->source().fragment();
}

} // namespace platform
