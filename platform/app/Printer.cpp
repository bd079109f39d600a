#include "platform/app/Printer.hpp"
#include "platform/base/Error.hpp"
#include <QFontMetrics>
#include <QPrinter>
#include <QPrinterInfo>

namespace platform {
namespace {

enum class Destination { DefaultPrinter, PdfFile, NoPrinter };

// Where jobs go; only tests change it.
struct Output {
    Destination destination = Destination::DefaultPrinter;
    QString pdfFile;
};

Output& output() {
    static Output current;
    return current;
}

std::unique_ptr<QPrinter> openPrinter() {
    switch (output().destination) {
    case Destination::NoPrinter:
        return nullptr;
    case Destination::PdfFile: {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(output().pdfFile);
        return printer;
    }
    case Destination::DefaultPrinter:
        break;
    }
    const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
    if (defaultPrinter.isNull())
        return nullptr;
    return std::make_unique<QPrinter>(defaultPrinter, QPrinter::HighResolution);
}

// How many leading characters of `text`, drawn from `x`, begin left of `right`; the last of them may
// reach beyond it and is cut by the clip.
qsizetype charactersStartingBefore(const QFontMetrics& metrics, const QString& text, int x, int right) {
    qsizetype low = 0;
    qsizetype high = text.size();
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        if (x + metrics.horizontalAdvance(text.left(middle - 1)) < right)
            low = middle;
        else
            high = middle - 1;
    }
    // A character outside the basic plane is not split at the edge.
    if (low > 0 && low < text.size() && text[low - 1].isHighSurrogate())
        ++low;
    return low;
}

} // namespace

Printer::Printer() : printer_(openPrinter()) {
    if (!printer_)
        throw Error(QStringLiteral("No default printer is set up, so nothing can be printed."));
}

Printer::~Printer() {
    if (canvas_.isActive())
        canvas_.end();
}

void Printer::BeginDoc() {
    if (canvas_.begin(printer_.get()))
        return;
    const QString name = printer_->outputFileName().isEmpty() ? printer_->printerName() : printer_->outputFileName();
    throw Error(QStringLiteral("The printer \"%1\" refused the print job.").arg(name));
}

void Printer::EndDoc() {
    if (!canvas_.end())
        throw Error(QStringLiteral("The print job could not be completed."));
}

int Printer::PageWidth() const {
    return printer_->width();
}

int Printer::PageHeight() const {
    return printer_->height();
}

int Printer::LineHeight() const {
    return QFontMetrics(canvas_.font(), printer_.get()).height();
}

void Printer::TextOut(const QRect& clip, int x, int y, const QString& text) {
    if (y >= clip.bottom() + 1 || x >= clip.right() + 1)
        return;
    // Characters wholly beyond the right edge are left out rather than drawn and clipped, so that the
    // printed document holds only the text that shows.
    const QFontMetrics metrics(canvas_.font(), printer_.get());
    const QString shown = text.left(charactersStartingBefore(metrics, text, x, clip.right() + 1));
    canvas_.save();
    canvas_.setClipRect(clip);
    canvas_.drawText(x, y + metrics.ascent(), shown);
    canvas_.restore();
}

void Printer::printToFileForTests(const QString& pdfFile) {
    output() = {Destination::PdfFile, pdfFile};
}

void Printer::printWithoutPrinterForTests() {
    output() = {Destination::NoPrinter, QString()};
}

void Printer::useDefaultPrinter() {
    output() = {};
}

} // namespace platform
