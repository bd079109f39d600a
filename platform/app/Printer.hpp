#pragma once
#include <QPainter>
#include <QRect>
#include <QString>
#include <memory>

class QPrinter;

namespace platform {

// One print job on the default printer, drawn in the printer's device units.
class Printer {
public:
    // Takes the default printer; throws Error when none is set up.
    Printer();
    ~Printer();
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    // Starts the job; throws Error when the printer refuses it.
    void BeginDoc();
    // Ends the job and hands the pages to the printer.
    void EndDoc();

    // The printable area in device units.
    int PageWidth() const;
    int PageHeight() const;

    // The height of one line of text in the canvas's font, in device units; only during a job.
    int LineHeight() const;
    // Draws `text` with its top left corner at (x, y), showing only what lies inside `clip`; only during a
    // job.
    void TextOut(const QRect& clip, int x, int y, const QString& text);

    // For tests only: print into a PDF file instead of the default printer, behave as a system without a
    // default printer, or go back to the default printer.
    static void printToFileForTests(const QString& pdfFile);
    static void printWithoutPrinterForTests();
    static void useDefaultPrinter();

private:
    std::unique_ptr<QPrinter> printer_;
    QPainter canvas_;
};

} // namespace platform
