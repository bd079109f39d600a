#include "journal/FormatUnit.hpp"
#include "platform/Fonts.hpp"
#include "platform/Handlers.hpp"
#include "platform/Help.hpp"
#include "platform/Windows.hpp"

QString FileDateFormat;
TFormatForm* FormatForm = nullptr;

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

TFormatForm::TFormatForm(QWidget* parent) : QDialog(parent) {
    setupUi(this);
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setFont(platform::makeFont(QStringLiteral("MS Sans Serif"), -11));
    const QStringList dayMonthItems = {QStringLiteral("as a number with a leading zero"),
                                       QStringLiteral("as an abbreviation"), QStringLiteral("as a full name")};
    DayRadioGroup->setItems(dayMonthItems);
    MonthRadioGroup->setItems(dayMonthItems);
    YearRadioGroup->setItems({QStringLiteral("as a two-digit number"), QStringLiteral("as a four-digit number")});
    DateRadioGroup->setItems({QStringLiteral("day / month / year"), QStringLiteral("month / day / year")});
    DayRadioGroup->setItemIndex(0);
    MonthRadioGroup->setItemIndex(0);
    YearRadioGroup->setItemIndex(1);
    DateRadioGroup->setItemIndex(1);
    BitBtn1->setFont(platform::makeFont(QStringLiteral("MS Sans Serif"), -16, true));
    platform::fixClientSize(this, QSize(475, 396));
    platform::setHelpContext(this, 5);
    platform::bind(BitBtn1, &QPushButton::clicked, this, &TFormatForm::BitBtn1Click);
    platform::bind(ShowCalendarCheckBox, &QCheckBox::toggled, this, &TFormatForm::ShowCalendarCheckBoxClick);
    platform::bind(DriveComboBox1, &platform::DriveComboBox::Change, this, &TFormatForm::DriveComboBox1Change);
    platform::bind(DirectoryListBox1, &platform::DirectoryListBox::Change, this, &TFormatForm::DirectoryListBox1Change);
}

void TFormatForm::BitBtn1Click() {}

void TFormatForm::ShowCalendarCheckBoxClick() {}

void TFormatForm::DriveComboBox1Change() {}

void TFormatForm::DirectoryListBox1Change() {}
