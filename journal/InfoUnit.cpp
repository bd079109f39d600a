/*
 * Builds a fixed-size dialog on a generated layout and closes it with result 1 from BitBtn3. The
 * main window selects the About tab and then shows the shared InfoForm modally, so that pointer
 * must be set before the menu item is used.
 */
#include "journal/InfoUnit.hpp"
#include "platform/app/Fonts.hpp"
#include "platform/app/Handlers.hpp"
#include "platform/app/Help.hpp"
#include "platform/app/Pictures.hpp"
#include "platform/app/Windows.hpp"

TInfoForm* InfoForm = nullptr;

namespace {
constexpr int AboutPictureIndex = 24;
}

// "OK" is the only way out: Escape and the window manager's close do nothing.
TInfoForm::TInfoForm(QWidget* parent)
    : platform::FormDialog(parent, {platform::CloseBox::DoesNothing, platform::EscapeKey::PressesNothing}) {
    setupUi(this);
    // CustomizeWindowHint drops the default title bar buttons, leaving the caption alone.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFont(platform::makeFont(QStringLiteral("Arial"), -12));
    PageControl1->setTabIcon(PageControl1->indexOf(AboutTabSheet), platform::menuImage(AboutPictureIndex));
    Image1->setPixmap(platform::logoPixmap(Image1->size(), devicePixelRatioF()));
    BitBtn3->setFont(platform::makeFont(QStringLiteral("Arial"), -15, true));
    platform::fixClientSize(this, QSize(434, 263));
    platform::setHelpContext(this, 2);
    platform::bind(BitBtn3, &QPushButton::clicked, this, &TInfoForm::BitBtn3Click);
}

void TInfoForm::BitBtn3Click() {
    done(1);
}
