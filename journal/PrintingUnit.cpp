/*
 * Runs the print dialog. On activation its memo takes on the look of the main form's writing area;
 * pressing the button writes the chosen additions into that area and then prints its lines on a
 * single page. Both steps reach the text through the global MainForm, so that form must exist
 * before this window becomes active.
 */
#include "journal/PrintingUnit.hpp"
#include "journal/MainUnit.hpp"
#include "platform/app/Fonts.hpp"
#include "platform/app/Handlers.hpp"
#include "platform/app/Pictures.hpp"
#include "platform/app/Printer.hpp"
#include "platform/app/Windows.hpp"
#include "platform/text/DateTime.hpp"

TPrintingForm* PrintingForm = nullptr;

namespace {

constexpr int PageMargin = 200;

// One page: the lines one below the other inside the margins, cut at the right and bottom margins.
void printOnePage(const QStringList& lines) {
    platform::Printer printer;
    printer.BeginDoc();
    // On a page of 2000 by 3000 units this is 1600 by 2600 starting at (200, 200), so bottom() is
    // 2799.
    const QRect printArea(PageMargin, PageMargin, printer.PageWidth() - 2 * PageMargin,
                          printer.PageHeight() - 2 * PageMargin);
    const int lineHeight = printer.LineHeight();
    int top = PageMargin;
    for (const QString& line : lines) {
        // A line that starts on the last row inside the area is still sent; the first to start
        // below it ends the printing, and no second page is begun.
        if (top > printArea.bottom())
            break;
        printer.TextOut(printArea, PageMargin, top, line);
        top += lineHeight;
    }
    printer.EndDoc();
}

} // namespace

// No cancel button: Escape leaves the window open; only the close box closes it.
TPrintingForm::TPrintingForm(QWidget* parent)
    : platform::FormDialog(parent, {platform::CloseBox::Closes, platform::EscapeKey::PressesNothing}) {
    setupUi(this);
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setFont(platform::makeFont(QStringLiteral("MS Sans Serif"), -11));
    RadioGroup1->setItems({QStringLiteral("at the top"), QStringLiteral("at the bottom")});
    RadioGroup1->setItemIndex(0);
    BitBtn1->setIcon(platform::pictureIcon(QStringLiteral("printer.svg")));
    pressNothingOnEnter({BitBtn1});
    onFormActivate([this] { FormActivate(); });
    platform::fixClientSize(this, QSize(339, 184));
    platform::bind(AddText, &QCheckBox::toggled, this, &TPrintingForm::AddTextClick);
    platform::bind(BitBtn1, &QPushButton::clicked, this, &TPrintingForm::BitBtn1Click);
}

void TPrintingForm::FormActivate() {
    Memo1->setFont(MainForm->MyText->font());
    QPalette palette = Memo1->palette();
    // All three groups are set because the memo is disabled while AddText is unticked and would
    // otherwise fall back to the grey of the Disabled group.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Text, MainForm->MyText->FontColor());
    Memo1->setPalette(palette);
}

void TPrintingForm::AddTextClick() {
    Memo1->setEnabled(AddText->isChecked());
    if (AddText->isChecked())
        Memo1->setFocus();
}

// Inserted at the top one after the other, the date ends first; appended, it ends last.
void TPrintingForm::makeAdditions() {
    // The lines go into the writing area itself and stay there after printing, so a second press
    // adds them again.
    platform::RichEdit& text = *MainForm->MyText;
    const bool atTop = RadioGroup1->ItemIndex() == 0;
    const auto add = [&](const QString& line) {
        if (atTop)
            text.InsertLine(0, line);
        else
            text.AddLine(line);
    };
    if (AddText->isChecked())
        add(Memo1->text());
    if (InsertTime->isChecked())
        add(platform::TimeToStr(platform::Clock::time()));
    if (InsertDate->isChecked())
        add(platform::DateToStr(platform::Clock::today()));
}

void TPrintingForm::BitBtn1Click() {
    makeAdditions();
    platform::StatusBar& status = *MainForm->StatusBar;
    const QString remembered = status.SimpleText();
    status.setSimpleText(QStringLiteral(" Printng... Please wait..."));
    // Lines() is read after makeAdditions, which is how the additions reach the paper.
    printOnePage(MainForm->MyText->Lines());
    status.setSimpleText(remembered);
}
