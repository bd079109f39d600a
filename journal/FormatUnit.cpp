/*
 * Turns the choices in this window into a date format and a store folder for page files. A folder
 * picked in the list goes straight into the store path, and the calendar's visibility follows its
 * check box at once. The date format waits for the button, which trims the path, rebuilds the
 * format from the four radio groups and closes the window. The handlers reach through MainForm, so
 * the main window must exist before they run.
 */
#include "journal/FormatUnit.hpp"
#include "journal/MainUnit.hpp"
#include "journal/Session.hpp"
#include "platform/app/Fonts.hpp"
#include "platform/app/Handlers.hpp"
#include "platform/app/Help.hpp"
#include "platform/app/Pictures.hpp"
#include "platform/app/Windows.hpp"

QString FileDateFormat;
TFormatForm* FormatForm = nullptr;

// Day and month fall back to two digits for an index other than 1 or 2, including -1 for no
// choice. Year and order test only for 0, so other values give four digits and month first. For
// example, 2, 1, 0, 0 gives "dddd/mmm/yy".
QString BuildDateFormat(int dayIndex, int monthIndex, int yearIndex, int orderIndex) {
    const QString day = dayIndex == 1   ? QStringLiteral("ddd")
                        : dayIndex == 2 ? QStringLiteral("dddd")
                                        : QStringLiteral("dd");
    const QString month = monthIndex == 1   ? QStringLiteral("mmm")
                          : monthIndex == 2 ? QStringLiteral("mmmm")
                                            : QStringLiteral("mm");
    const QString year = yearIndex == 0 ? QStringLiteral("yy") : QStringLiteral("yyyy");
    const QString slash = QStringLiteral("/");
    return orderIndex == 0 ? day + slash + month + slash + year : month + slash + day + slash + year;
}

// No cancel button: Escape leaves the window open.
TFormatForm::TFormatForm(QWidget* parent)
    : platform::FormDialog(parent, {platform::CloseBox::Closes, platform::EscapeKey::PressesNothing}) {
    setupUi(this);
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setFont(platform::makeFont(QStringLiteral("MS Sans Serif"), -11));
    // Positions matter: BuildDateFormat maps 0, 1 and 2 to number, abbreviation and full name, and
    // customer records store the bare index. Reordering the items would change what saved
    // preferences mean.
    const QStringList dayMonthItems = {QStringLiteral("as a number with a leading zero"),
                                       QStringLiteral("as an abbreviation"), QStringLiteral("as a full name")};
    DayRadioGroup->setItems(dayMonthItems);
    MonthRadioGroup->setItems(dayMonthItems);
    YearRadioGroup->setItems({QStringLiteral("as a two-digit number"), QStringLiteral("as a four-digit number")});
    DateRadioGroup->setItems({QStringLiteral("day / month / year"), QStringLiteral("month / day / year")});
    // These starting choices correspond to "mm/dd/yyyy", but FileDateFormat is not filled from
    // them here.
    DayRadioGroup->setItemIndex(0);
    MonthRadioGroup->setItemIndex(0);
    YearRadioGroup->setItemIndex(1);
    DateRadioGroup->setItemIndex(1);
    // The radio buttons exist only now, after the layout set its tab order.
    platform::setTabOrder({DayRadioGroup, MonthRadioGroup, YearRadioGroup, DateRadioGroup, ShowCalendarCheckBox,
                           BitBtn1, StoreDirectory, DriveComboBox1, RescueID, DirectoryListBox1, OverWriteWarn});
    BitBtn1->setFont(platform::makeFont(QStringLiteral("MS Sans Serif"), -16, true));
    BitBtn1->setIcon(platform::pictureIcon(QStringLiteral("clock.svg")));
    BitBtn1->setIconSize(QSize(16, 16));
    // Not a default button either: Enter in the window presses nothing.
    pressNothingOnEnter({BitBtn1});
    platform::fixClientSize(this, QSize(475, 396));
    platform::setHelpContext(this, 5);
    platform::bind(BitBtn1, &QPushButton::clicked, this, &TFormatForm::BitBtn1Click);
    // Bound to toggled, not clicked, so that restoring a preference with setChecked also shows or
    // hides the calendar.
    platform::bind(ShowCalendarCheckBox, &QCheckBox::toggled, this, &TFormatForm::ShowCalendarCheckBoxClick);
    platform::bind(DriveComboBox1, &platform::DriveComboBox::Change, this, &TFormatForm::DriveComboBox1Change);
    platform::bind(DirectoryListBox1, &platform::DirectoryListBox::Change, this, &TFormatForm::DirectoryListBox1Change);
}

void TFormatForm::BitBtn1Click() {
    QString directory = StoreDirectory->text();
    if (directory.endsWith(QLatin1Char('/'))) {
        directory.chop(1);
        // Written back because the edit itself is the setting that the page viewer and the
        // preferences read.
        StoreDirectory->setText(directory);
    }
    FileDateFormat = BuildDateFormat(DayRadioGroup->ItemIndex(), MonthRadioGroup->ItemIndex(),
                                     YearRadioGroup->ItemIndex(), DateRadioGroup->ItemIndex());
    MainForm->PlaySound(QStringLiteral("valid.wav"), true);
    done(1);
}

void TFormatForm::ShowCalendarCheckBoxClick() {
    MainForm->MonthCalendar->setVisible(ShowCalendarCheckBox->isChecked());
}

void TFormatForm::DriveComboBox1Change() {
    DirectoryListBox1->setDrive(DriveComboBox1->Drive());
}

void TFormatForm::DirectoryListBox1Change() {
    QString directory = DirectoryListBox1->Directory();
    if (RescueID->isChecked()) {
        // A volume's root already ends in the separator.
        if (!directory.endsWith(QLatin1Char('/')))
            directory += QLatin1Char('/');
        // With customer "Ann", "/home" becomes "/home/Ann" and the root "/" becomes "/Ann".
        directory += CurrentCustomer;
    }
    StoreDirectory->setText(directory);
}
