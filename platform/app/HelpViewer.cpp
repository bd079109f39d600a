#include "platform/app/HelpViewer.hpp"
#include "platform/base/Error.hpp"
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QShortcut>
#include <QTextBrowser>
#include <QTextFrame>
#include <QUrl>
#include <QVBoxLayout>

namespace platform {

HelpViewer::HelpViewer(QWidget* parent) : QWidget(parent, Qt::Window), browser_(new QTextBrowser(this)) {
    setWindowTitle(QStringLiteral("Harbelind Help"));
    browser_->setOpenExternalLinks(true);
    browser_->viewport()->installEventFilter(this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QWidget::close);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->addWidget(browser_);
    layout->addWidget(buttons);
    buttons->setContentsMargins(6, 0, 6, 0);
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
        const Qt::WindowModality modality = modal ? Qt::ApplicationModal : Qt::NonModal;
        if (windowModality() != modality) {
            hide();
            setWindowModality(modality);
        }
    }
    show();
    browser_->setSource(url);
    leaveRoomBelowTheEnd();
    browser_->scrollToAnchor(topic);
    raise();
    activateWindow();
}

QString HelpViewer::topic() const {
    return browser_->source().fragment();
}

// A topic near the end of the document can be scrolled up to the top of the window only with a window's
// height of room below the end.
void HelpViewer::leaveRoomBelowTheEnd() {
    QTextFrame* root = browser_->document()->rootFrame();
    QTextFrameFormat format = root->frameFormat();
    const int room = browser_->viewport()->height();
    if (format.bottomMargin() != room) {
        format.setBottomMargin(room);
        root->setFrameFormat(format);
    }
}

bool HelpViewer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == browser_->viewport() && event->type() == QEvent::Resize)
        leaveRoomBelowTheEnd();
    return QWidget::eventFilter(watched, event);
}

// The document takes the colours of its shaded parts from the palette when it is read.
void HelpViewer::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && !browser_->source().isEmpty()) {
        browser_->reload();
        leaveRoomBelowTheEnd();
        browser_->scrollToAnchor(topic());
    }
}

} // namespace platform
