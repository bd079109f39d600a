#include "customers/Preferences.hpp"
#include "customers/CustomerRecord.hpp"
#include "customers/KeyUnit.hpp"
#include "customers/StoredFont.hpp"
#include "journal/FileSelectionUnit.hpp"
#include "journal/FormatUnit.hpp"
#include "journal/MainUnit.hpp"
#include "journal/Session.hpp"
#include <QGuiApplication>
#include <QVariant>
#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Qt fonts carry no character set. The one a restore brought is kept with the font's family, and a save
// gives it back while the writing area still has that family; any other font is ANSI (0).
const char* const CharsetProperty = "storedCharset";

// Pairs the number with the family the font has at this moment, so the family must be applied
// first. A later change of family needs no clean-up: the pair simply stops matching.
void keepWritingAreaCharset(int charset) {
    MainForm->MyText->setProperty(CharsetProperty, QVariantList{charset, MainForm->MyText->font().family()});
}

int writingAreaCharset() {
    const QVariantList kept = MainForm->MyText->property(CharsetProperty).toList();
    // A property that was never set gives an empty list, so the size is tested before the
    // elements. With {161, "Arial"} kept, the result is 161 while the family is Arial and 0 once
    // it is Verdana.
    if (kept.size() == 2 && kept[1].toString() == MainForm->MyText->font().family())
        return kept[0].toInt();
    return 0;
}

// The writing area's text starts in the system's window-text colour, which the record holds as such.
constexpr unsigned WindowTextColor = 0x80000008u;

int storedWritingAreaColor() {
    const platform::RichEdit& text = *MainForm->MyText;
    // An unset text brush means the colour is inherited, not chosen. Saving the system value
    // instead of the present RGB lets the text follow a later change of the system's colours.
    if (!text.palette().isBrushSet(QPalette::Active, QPalette::Text))
        return static_cast<int>(WindowTextColor);
    return StoredColor(text.FontColor());
}

void restoreWritingAreaColor(int value) {
    platform::RichEdit& text = *MainForm->MyText;
    // Any other value, including another system colour, becomes a fixed colour here; only window
    // text is restored as "not set".
    if (static_cast<unsigned>(value) != WindowTextColor) {
        text.setFontColor(ColorFromStored(value, QGuiApplication::palette()));
        return;
    }
    // Every colour the writing area has of its own but the text's, which follows the system again.
    const QPalette own = text.palette();
    // QPalette offers no call to unset one role, so the palette is rebuilt from an empty one and
    // the text role is left out.
    QPalette palette;
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto colorRole = static_cast<QPalette::ColorRole>(role);
            // Copies only brushes that were set explicitly. Copying the inherited ones as well
            // would mark them as set and stop them from following the system.
            if (colorRole != QPalette::Text && own.isBrushSet(group, colorRole))
                palette.setBrush(group, colorRole, own.brush(group, colorRole));
        }
    text.setPalette(palette);
}

// Starts from the font as it is now, so successive calls add up: a change of size keeps the family
// applied before it.
void changeWritingAreaFont(const std::function<void(QFont&)>& change) {
    QFont font = MainForm->MyText->font();
    change(font);
    MainForm->MyText->setFont(font);
}

int pixelsPerInch() {
    return MainForm->MyText->logicalDpiY();
}

// One value of a desktop save: the record's value, its place in the restore's order, the control's state
// that a save takes, and how a restore applies it. A check box set by a restore runs its handler only when
// its state changes; the radio groups and the menu item run none.
struct Preference {
    RecordValue value;
    int restoredAs;
    QVariant (*take)();
    void (*apply)(const QVariant& value);
};

// In the order of a save. A restore takes "P" sixth, right after the font values: when "Privacy" changes,
// its handler replaces the colour that "Fco" gave.
const Preference Preferences[] = {
    {{"F", ValueKind::String},
     1,
     [] { return QVariant(MainForm->MyText->font().family()); },
     [](const QVariant& name) {
         if (!name.toString().isEmpty())
             changeWritingAreaFont([&](QFont& font) { font.setFamily(name.toString()); });
     }},
    {{"Fs", ValueKind::Integer},
     2,
     [] { return QVariant(StoredFontSize(MainForm->MyText->font(), pixelsPerInch())); },
     [](const QVariant& size) {
         changeWritingAreaFont([&](QFont& font) { ApplyStoredFontSize(font, size.toInt(), pixelsPerInch()); });
     }},
    {{"Fco", ValueKind::Integer},
     3,
     [] { return QVariant(storedWritingAreaColor()); },
     [](const QVariant& color) { restoreWritingAreaColor(color.toInt()); }},
    {{"Fch", ValueKind::Integer},
     4,
     [] { return QVariant(writingAreaCharset()); },
     [](const QVariant& charset) { keepWritingAreaCharset(charset.toInt() & 0xFF); }},
    {{"Fhe", ValueKind::Integer},
     5,
     [] { return QVariant(StoredFontHeight(MainForm->MyText->font(), pixelsPerInch())); },
     [](const QVariant& height) {
         changeWritingAreaFont([&](QFont& font) { ApplyStoredFontHeight(font, height.toInt()); });
     }},
    {{"It", ValueKind::Boolean},
     7,
     [] { return QVariant(MainForm->IncludeTimeCheckBox->isChecked()); },
     [](const QVariant& on) { MainForm->IncludeTimeCheckBox->setChecked(on.toBool()); }},
    {{"Id", ValueKind::Boolean},
     8,
     [] { return QVariant(MainForm->IncludeDateCheckBox->isChecked()); },
     [](const QVariant& on) { MainForm->IncludeDateCheckBox->setChecked(on.toBool()); }},
    {{"HP", ValueKind::Boolean},
     9,
     [] { return QVariant(KeyForm->HidePassword->isChecked()); },
     [](const QVariant& on) { KeyForm->HidePassword->setChecked(on.toBool()); }},
    {{"P", ValueKind::Boolean},
     6,
     [] { return QVariant(MainForm->PrivacyCheckBox->isChecked()); },
     [](const QVariant& on) { MainForm->PrivacyCheckBox->setChecked(on.toBool()); }},
    {{"SE", ValueKind::Boolean},
     10,
     [] { return QVariant(MainForm->EncryptionCheckBox->isChecked()); },
     [](const QVariant& on) { MainForm->EncryptionCheckBox->setChecked(on.toBool()); }},
    {{"J", ValueKind::Integer},
     11,
     [] { return QVariant(FormatForm->DayRadioGroup->ItemIndex()); },
     [](const QVariant& index) { FormatForm->DayRadioGroup->setItemIndex(index.toInt()); }},
    {{"M", ValueKind::Integer},
     12,
     [] { return QVariant(FormatForm->MonthRadioGroup->ItemIndex()); },
     [](const QVariant& index) { FormatForm->MonthRadioGroup->setItemIndex(index.toInt()); }},
    {{"A", ValueKind::Integer},
     13,
     [] { return QVariant(FormatForm->YearRadioGroup->ItemIndex()); },
     [](const QVariant& index) { FormatForm->YearRadioGroup->setItemIndex(index.toInt()); }},
    {{"fd", ValueKind::Integer},
     14,
     [] { return QVariant(FormatForm->DateRadioGroup->ItemIndex()); },
     [](const QVariant& index) { FormatForm->DateRadioGroup->setItemIndex(index.toInt()); }},
    {{"Sc", ValueKind::Boolean},
     15,
     [] { return QVariant(FormatForm->ShowCalendarCheckBox->isChecked()); },
     [](const QVariant& on) { FormatForm->ShowCalendarCheckBox->setChecked(on.toBool()); }},
    {{"Store", ValueKind::String},
     16,
     [] { return QVariant(FormatForm->StoreDirectory->text()); },
     [](const QVariant& folder) {
         FormatForm->StoreDirectory->setText(folder.toString());
         FileSelectionForm->OpenDialog1.settings.initialDir = folder.toString();
     }},
    {{"WStat", ValueKind::Boolean},
     17,
     [] { return QVariant(FormatForm->OverWriteWarn->isChecked()); },
     [](const QVariant& on) { FormatForm->OverWriteWarn->setChecked(on.toBool()); }},
    {{"Sound", ValueKind::Boolean},
     18,
     [] { return QVariant(MainForm->Soundeffects1->isChecked()); },
     [](const QVariant& on) { MainForm->Soundeffects1->setChecked(on.toBool()); }},
};

std::vector<const Preference*> inRestoreOrder() {
    std::vector<const Preference*> order;
    for (const Preference& preference : Preferences)
        order.push_back(&preference);
    std::sort(order.begin(), order.end(),
              [](const Preference* a, const Preference* b) { return a->restoredAs < b->restoredAs; });
    return order;
}

} // namespace

void SaveCustomerPreferences() {
    std::vector<std::pair<RecordValue, QVariant>> values;
    for (const Preference& preference : Preferences)
        values.emplace_back(preference.value, preference.take());
    CustomerRecord(CurrentCustomer).replace(values);
}

void RestoreCustomerPreferences() {
    CustomerRecord record(CurrentCustomer);
    // A value of another kind than its own stops the restore with the store's error.
    for (const Preference* preference : inRestoreOrder())
        if (record.holds(preference->value))
            preference->apply(record.read(preference->value));
}
