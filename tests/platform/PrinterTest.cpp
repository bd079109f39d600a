#include "platform/app/Printer.hpp"
#include "platform/base/Error.hpp"
#include "support/PrintedPage.hpp"
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

namespace {

class PrinterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        pdf = QDir(folder.path()).filePath(QStringLiteral("page.pdf"));
        platform::Printer::printToFileForTests(pdf);
    }
    void TearDown() override { platform::Printer::useDefaultPrinter(); }

    QTemporaryDir folder;
    QString pdf;
};

// A rectangle one inch wide: a long line shows up to its right edge and no further, a line below it not at
// all, and the lines drawn before stay.
TEST_F(PrinterTest, TextIsClippedToTheRectangle) {
    QString longLine;
    for (int i = 1; i <= 60; ++i)
        longLine += QStringLiteral("%1 ").arg(i, 2, 10, QLatin1Char('0'));
    int lineHeight = 0;
    {
        platform::Printer printer;
        printer.BeginDoc();
        lineHeight = printer.LineHeight();
        const QRect clip(1200, 1200, 1200, 3 * lineHeight);
        printer.TextOut(clip, 1200, 1200, QStringLiteral("above"));
        printer.TextOut(clip, 1200, 1200 + lineHeight, longLine);
        printer.TextOut(clip, 1200, 1200 + 3 * lineHeight, QStringLiteral("below"));
        printer.TextOut(clip, 2400, 1200 + 2 * lineHeight, QStringLiteral("right"));
        printer.EndDoc();
    }
    const std::vector<printed::Word> words = printed::words(pdf);
    ASSERT_GE(words.size(), 3u);
    EXPECT_EQ(words.front().text, "above");
    QStringList texts;
    double lineEnd = 0;
    for (const printed::Word& w : words) {
        texts << w.text;
        if (w.text != QStringLiteral("above"))
            lineEnd = std::max(lineEnd, w.xMax);
    }
    EXPECT_FALSE(texts.contains("below"));
    EXPECT_FALSE(texts.contains("right"));
    EXPECT_EQ(texts[1], "01");
    // The last character shown starts inside the inch and may reach at most one character beyond it.
    const double left = words.front().xMin;
    const double inch = 1200 * printed::PointsPerDeviceUnit;
    const double characterWidth = words[1].xMax - words[1].xMin;
    EXPECT_LT(lineEnd - left, inch + characterWidth) << texts.join(' ').toStdString();
    EXPECT_GT(lineEnd - left, inch - 2 * characterWidth) << texts.join(' ').toStdString();
    EXPECT_GT(lineHeight, 0);
}

TEST_F(PrinterTest, PageIsMeasuredInDeviceUnitsAtHighResolution) {
    platform::Printer printer;
    // A4 or Letter at 1200 dots per inch, less the printer's own margins.
    EXPECT_GT(printer.PageWidth(), 9000);
    EXPECT_LT(printer.PageWidth(), 10300);
    EXPECT_GT(printer.PageHeight(), 12000);
    EXPECT_LT(printer.PageHeight(), 14100);
}

TEST_F(PrinterTest, NoDefaultPrinterIsAnError) {
    platform::Printer::printWithoutPrinterForTests();
    try {
        platform::Printer printer;
        FAIL() << "a printer was found";
    } catch (const platform::Error& error) {
        EXPECT_EQ(error.text(), "No default printer is set up, so nothing can be printed.");
    }
}

} // namespace
