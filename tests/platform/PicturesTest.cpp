/*
 * Checks the program's SVG pictures from source folder to finished icon, and the links inside the
 * help document. Pictures are rendered to images and judged by the share of pixels drawn, so a
 * file that loads but paints nothing still fails. The help page is loaded into a QTextDocument,
 * and its anchors and internal links are gathered as two sets that can be compared.
 */
#include "platform/app/Pictures.hpp"
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QSvgRenderer>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// The test program's main makes the application object: the disabled look of an icon comes from its style.
class PicturesTest : public ::testing::Test {
protected:
    // Unset, the variable gives an empty string and the paths below start at the file system root;
    // the tests using it then stop at their first ASSERT.
    static QString sourceDir() { return qEnvironmentVariable("HARBELIND_SOURCE_DIR"); }
};

// Share of pixels that are not fully transparent.
double coverage(const QImage& image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    qsizetype drawn = 0;
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            // Faint antialiased edge pixels count as fully as solid ones. At 16 by 16 there are
            // 256 pixels, so a share above 0.2 takes at least 52 of them.
            drawn += qAlpha(argb.pixel(x, y)) > 0 ? 1 : 0;
        }
    }
    // A null image has no pixels and would divide by zero; it counts as nothing drawn.
    return argb.isNull() ? 0.0 : static_cast<double>(drawn) / static_cast<double>(argb.width() * argb.height());
}

QImage render(QSvgRenderer& renderer, const QSize& size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, which coverage would otherwise count as drawn.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Without bounds the picture is scaled to fill the whole image, so the size passed in sets the
    // scale.
    renderer.render(&painter);
    return image;
}

TEST_F(PicturesTest, EveryPictureFileIsInTheResources) {
    const QDir folder(sourceDir() + "/forms/pictures");
    const QStringList files = folder.entryList({"*.svg"}, QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty()) << "no pictures found in " << folder.path().toStdString();
    QStringList expected;
    for (const QString& file : files) {
        expected << ":/pictures/" + file;
    }
    // The lists are compared in order, so pictureResources must return its paths sorted by file
    // name as well as complete, with no extras.
    EXPECT_EQ(platform::pictureResources(), expected);
}

TEST_F(PicturesTest, EveryPictureIsValidSvgAndDrawsAtEverySize) {
    const QStringList resources = platform::pictureResources();
    ASSERT_FALSE(resources.isEmpty());
    for (const QString& resource : resources) {
        SCOPED_TRACE(resource.toStdString());
        QSvgRenderer renderer(resource);
        ASSERT_TRUE(renderer.isValid());
        const QSize canvas = renderer.defaultSize();
        // The logo is the one picture with a fixed size that need not be square, so it skips the
        // glyph checks.
        if (resource.endsWith("/logo.svg")) {
            EXPECT_EQ(canvas, platform::LogoSize);
            EXPECT_GT(coverage(render(renderer, canvas)), 0.15);
            continue;
        }
        EXPECT_EQ(canvas.width(), canvas.height()) << "a glyph is drawn on a square";
        for (const int side : {16, 32, 64}) {
            const double drawn = coverage(render(renderer, QSize(side, side)));
            EXPECT_GT(drawn, 0.2) << "at " << side << " px";
        }
    }
}

TEST_F(PicturesTest, ButtonGlyphsExistAndGreyOutWhenDisabled) {
    for (const char* name : {"save.svg", "today.svg", "clock.svg", "padlock.svg", "printer.svg", "enter.svg",
                             "clear.svg", "abort.svg", "proceed.svg", "app.svg"}) {
        SCOPED_TRACE(name);
        const QIcon icon = platform::pictureIcon(QString::fromLatin1(name));
        ASSERT_FALSE(icon.isNull());
        const QImage normal = icon.pixmap(16, 16).toImage();
        const QImage disabled = icon.pixmap(16, 16, QIcon::Disabled).toImage();
        EXPECT_GT(coverage(normal), 0.2);
        EXPECT_GT(coverage(disabled), 0.2);
        // An icon that ignored the disabled mode would pass both coverage checks; only this
        // comparison catches it.
        EXPECT_NE(normal, disabled);
    }
}

TEST_F(PicturesTest, MenuImagesCoverTheWholeListAndNothingElse) {
    for (int index = 0; index < platform::MenuImageCount; ++index) {
        SCOPED_TRACE(index);
        const QIcon icon = platform::menuImage(index);
        ASSERT_FALSE(icon.isNull());
        EXPECT_GT(coverage(icon.pixmap(16, 16).toImage()), 0.1);
    }
    // Valid indexes run from 0 to MenuImageCount - 1; one step outside at either end gives a null
    // icon instead of failing.
    EXPECT_TRUE(platform::menuImage(-1).isNull());
    EXPECT_TRUE(platform::menuImage(platform::MenuImageCount).isNull());
}

TEST_F(PicturesTest, ThemedIconFallsBackToOurOwnPicture) {
    const QIcon own = platform::pictureIcon("clock.svg");
    // No icon theme is expected to have this name, so the lookup has to end at the resource. An
    // empty name takes the same way, and if the resource is missing too, the result is a null
    // icon.
    const QIcon fallback = platform::themedIcon("harbelind-no-such-icon", ":/pictures/clock.svg");
    ASSERT_FALSE(fallback.isNull());
    EXPECT_EQ(fallback.pixmap(16, 16).toImage(), own.pixmap(16, 16).toImage());
    EXPECT_EQ(platform::themedIcon(QString(), ":/pictures/clock.svg").pixmap(16, 16).toImage(),
              own.pixmap(16, 16).toImage());
    EXPECT_TRUE(platform::themedIcon("harbelind-no-such-icon", ":/pictures/no-such-picture.svg").isNull());
}

TEST_F(PicturesTest, LogoRendersAtItsSizeAndSharpWhenStretched) {
    const QPixmap logo = platform::logoPixmap();
    ASSERT_FALSE(logo.isNull());
    EXPECT_EQ(logo.size(), platform::LogoSize);
    EXPECT_GT(coverage(logo.toImage()), 0.15);

    // The size is in logical pixels and the second argument is the device pixel ratio: 326 by 56
    // at 2.0 makes 652 by 112 real pixels that still lay out as 326 by 56.
    const QPixmap stretched = platform::logoPixmap(QSize(326, 56), 2.0);
    EXPECT_EQ(stretched.size(), QSize(652, 112));
    EXPECT_EQ(stretched.deviceIndependentSize(), QSizeF(326, 56));
    EXPECT_GT(coverage(stretched.toImage()), 0.15);

    // One zero side is enough to give a null pixmap.
    EXPECT_TRUE(platform::logoPixmap(QSize(0, 43)).isNull());
}

// Anchors as the help window's text engine sees them, not as the file spells them.
QSet<QString> anchorsOf(const QTextDocument& document) {
    QSet<QString> anchors;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            // One fragment can carry several anchor names, so all of them are taken.
            for (const QString& name : fragment.fragment().charFormat().anchorNames()) {
                anchors.insert(name);
            }
        }
    }
    return anchors;
}

QSet<QString> internalLinksOf(const QTextDocument& document) {
    QSet<QString> links;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QString href = fragment.fragment().charFormat().anchorHref();
            if (href.startsWith('#')) {
                // Dropping the # makes links comparable with anchor names: "#context-1" becomes
                // "context-1". Links to other places are left out.
                links.insert(href.mid(1));
            }
        }
    }
    return links;
}

TEST_F(PicturesTest, HelpDocumentHasContentsAndATopicForEveryHelpContext) {
    QFile file(sourceDir() + "/assets/HARBELIND.html");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    QTextDocument document;
    document.setHtml(QString::fromUtf8(file.readAll()));
    const QSet<QString> anchors = anchorsOf(document);
    for (const char* anchor : {"contents", "context-1", "context-2", "context-5", "context-7", "context-8"}) {
        EXPECT_TRUE(anchors.contains(QString::fromLatin1(anchor))) << anchor;
    }
    const QSet<QString> links = internalLinksOf(document);
    // Proves that links were found at all; with an empty set the loop below would pass without
    // checking anything.
    EXPECT_TRUE(links.contains("context-1"));
    for (const QString& link : links) {
        EXPECT_TRUE(anchors.contains(link)) << "link to a missing topic: #" << link.toStdString();
    }
}

} // namespace
