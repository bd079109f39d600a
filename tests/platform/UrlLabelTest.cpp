/*
 * Sends hover and click events to a UrlLabel and checks its link look and the address it opens.
 * The fixture routes https addresses to an OpenedUrls object, so a click fills a list instead of
 * starting a browser.
 */
#include "platform/controls/UrlLabel.hpp"
#include <QApplication>
#include <QDesktopServices>
#include <QEnterEvent>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// QDesktopServices calls the handler by slot name, so this has to be a QObject with meta-object
// code.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

class UrlLabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &opened, "open");
        label.setText(QStringLiteral("https://harbelind.example.org"));
        label.resize(200, 20);
        label.show();
    }
    // The handler is registered for the whole process and must not outlive the fixture's object.
    void TearDown() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }

    QColor textColour() const { return label.palette().color(QPalette::WindowText); }

    OpenedUrls opened;
    platform::UrlLabel label;
};

} // namespace

TEST_F(UrlLabelTest, LooksLikeALinkAndLightsUpUnderTheMouse) {
    EXPECT_TRUE(label.font().underline());
    EXPECT_EQ(label.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(textColour(), QColor(Qt::black));

    // Sent directly, so the real pointer's position does not matter.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&label, &enter);
    EXPECT_EQ(textColour(), QColor(Qt::blue));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&label, &leave);
    EXPECT_EQ(textColour(), QColor(Qt::black));

    // The new font has no underline; the label must add it again.
    label.setFont(QFont(QStringLiteral("Liberation Sans"), 12));
    EXPECT_TRUE(label.font().underline());
}

TEST_F(UrlLabelTest, LeftClickOpensTheCaptionInTheBrowser) {
    QTest::mouseClick(&label, Qt::RightButton);
    EXPECT_TRUE(opened.urls.isEmpty());
    QTest::mouseClick(&label, Qt::LeftButton);
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls[0], QUrl(QStringLiteral("https://harbelind.example.org")));
}

#include "UrlLabelTest.moc"
