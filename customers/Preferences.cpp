#include "customers/Preferences.hpp"
#include "customers/CustomerRecord.hpp"
#include "customers/KeyUnit.hpp"
#include "customers/StoredFont.hpp"
#include "journal/FileSelectionUnit.hpp"
#include "journal/FormatUnit.hpp"
#include "journal/MainUnit.hpp"
#include "platform/store/Registry.hpp"
#include <QGuiApplication>
#include <functional>

namespace {

// Qt fonts carry no character set. The one a restore brought is kept with the font's family, and a save
// gives it back while the writing area still has that family; any other font is ANSI (0).
const char* const CharsetProperty = "storedCharset";

void keepWritingAreaCharset(int charset) {
    MainForm->MyText->setProperty(CharsetProperty, QVariantList{charset, MainForm->MyText->font().family()});
}

int writingAreaCharset() {
    const QVariantList kept = MainForm->MyText->property(CharsetProperty).toList();
    if (kept.size() == 2 && kept[1].toString() == MainForm->MyText->font().family())
        return kept[0].toInt();
    return 0;
}

// The writing area's text starts in the system's window-text colour, which the record holds as such.
constexpr unsigned WindowTextColor = 0x80000008u;

int storedWritingAreaColor() {
    const platform::RichEdit& text = *MainForm->MyText;
    if (!text.palette().isBrushSet(QPalette::Active, QPalette::Text))
        return static_cast<int>(WindowTextColor);
    return StoredColor(text.FontColor());
}

void restoreWritingAreaColor(int value) {
    platform::RichEdit& text = *MainForm->MyText;
    if (static_cast<unsigned>(value) != WindowTextColor) {
        text.setFontColor(ColorFromStored(value, QGuiApplication::palette()));
        return;
    }
    // Every colour the writing area has of its own but the text's, which follows the system again.
    const QPalette own = text.palette();
    QPalette palette;
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto colorRole = static_cast<QPalette::ColorRole>(role);
            if (colorRole != QPalette::Text && own.isBrushSet(group, colorRole))
                palette.setBrush(group, colorRole, own.brush(group, colorRole));
        }
    text.setPalette(palette);
}

void changeWritingAreaFont(const std::function<void(QFont&)>& change) {
    QFont font = MainForm->MyText->font();
    change(font);
    MainForm->MyText->setFont(font);
}

// Applies a value only when the record holds it; a value of another type stops the restore with the
// registry's error.
class PreferenceReader {
public:
    explicit PreferenceReader(platform::Registry& registry) : registry_(registry) {}

    void string(const QString& name, const std::function<void(const QString&)>& apply) {
        if (registry_.ValueExists(name))
            apply(registry_.ReadString(name));
    }
    void integer(const QString& name, const std::function<void(int)>& apply) {
        if (registry_.ValueExists(name))
            apply(registry_.ReadInteger(name));
    }
    // A check box set this way runs its handler only when its state changes.
    void boolean(const QString& name, const std::function<void(bool)>& apply) {
        if (registry_.ValueExists(name))
            apply(registry_.ReadBool(name));
    }

private:
    platform::Registry& registry_;
};

} // namespace

void SaveCustomerPreferences() {
    platform::Registry registry;
    registry.OpenKey(CustomerKeyPath(CurrentCustomer), true);
    const platform::RichEdit& text = *MainForm->MyText;
    const QFont font = text.font();
    const int pixelsPerInch = text.logicalDpiY();
    registry.WriteString(QStringLiteral("F"), font.family());
    registry.WriteInteger(QStringLiteral("Fs"), StoredFontSize(font, pixelsPerInch));
    registry.WriteInteger(QStringLiteral("Fco"), storedWritingAreaColor());
    registry.WriteInteger(QStringLiteral("Fch"), writingAreaCharset());
    registry.WriteInteger(QStringLiteral("Fhe"), StoredFontHeight(font, pixelsPerInch));
    registry.WriteBool(QStringLiteral("It"), MainForm->IncludeTimeCheckBox->isChecked());
    registry.WriteBool(QStringLiteral("Id"), MainForm->IncludeDateCheckBox->isChecked());
    registry.WriteBool(QStringLiteral("HP"), KeyForm->HidePassword->isChecked());
    registry.WriteBool(QStringLiteral("P"), MainForm->PrivacyCheckBox->isChecked());
    registry.WriteBool(QStringLiteral("SE"), MainForm->EncryptionCheckBox->isChecked());
    registry.WriteInteger(QStringLiteral("J"), FormatForm->DayRadioGroup->ItemIndex());
    registry.WriteInteger(QStringLiteral("M"), FormatForm->MonthRadioGroup->ItemIndex());
    registry.WriteInteger(QStringLiteral("A"), FormatForm->YearRadioGroup->ItemIndex());
    registry.WriteInteger(QStringLiteral("fd"), FormatForm->DateRadioGroup->ItemIndex());
    registry.WriteBool(QStringLiteral("Sc"), FormatForm->ShowCalendarCheckBox->isChecked());
    registry.WriteString(QStringLiteral("Store"), FormatForm->StoreDirectory->text());
    registry.WriteBool(QStringLiteral("WStat"), FormatForm->OverWriteWarn->isChecked());
    registry.WriteBool(QStringLiteral("Sound"), MainForm->Soundeffects1->isChecked());
}

void RestoreCustomerPreferences() {
    platform::Registry registry;
    registry.OpenKey(CustomerKeyPath(CurrentCustomer), false);
    PreferenceReader read(registry);
    platform::RichEdit& text = *MainForm->MyText;
    const int pixelsPerInch = text.logicalDpiY();

    read.string(QStringLiteral("F"), [](const QString& name) {
        if (!name.isEmpty())
            changeWritingAreaFont([&](QFont& font) { font.setFamily(name); });
    });
    read.integer(QStringLiteral("Fs"), [&](int size) {
        changeWritingAreaFont([&](QFont& font) { ApplyStoredFontSize(font, size, pixelsPerInch); });
    });
    read.integer(QStringLiteral("Fco"), [](int color) { restoreWritingAreaColor(color); });
    read.integer(QStringLiteral("Fch"), [](int charset) { keepWritingAreaCharset(charset & 0xFF); });
    read.integer(QStringLiteral("Fhe"),
                 [](int height) { changeWritingAreaFont([&](QFont& font) { ApplyStoredFontHeight(font, height); }); });
    read.boolean(QStringLiteral("P"), [](bool on) { MainForm->PrivacyCheckBox->setChecked(on); });
    read.boolean(QStringLiteral("It"), [](bool on) { MainForm->IncludeTimeCheckBox->setChecked(on); });
    read.boolean(QStringLiteral("Id"), [](bool on) { MainForm->IncludeDateCheckBox->setChecked(on); });
    read.boolean(QStringLiteral("HP"), [](bool on) { KeyForm->HidePassword->setChecked(on); });
    read.boolean(QStringLiteral("SE"), [](bool on) { MainForm->EncryptionCheckBox->setChecked(on); });
    read.integer(QStringLiteral("J"), [](int index) { FormatForm->DayRadioGroup->setItemIndex(index); });
    read.integer(QStringLiteral("M"), [](int index) { FormatForm->MonthRadioGroup->setItemIndex(index); });
    read.integer(QStringLiteral("A"), [](int index) { FormatForm->YearRadioGroup->setItemIndex(index); });
    read.integer(QStringLiteral("fd"), [](int index) { FormatForm->DateRadioGroup->setItemIndex(index); });
    read.boolean(QStringLiteral("Sc"), [](bool on) { FormatForm->ShowCalendarCheckBox->setChecked(on); });
    read.string(QStringLiteral("Store"), [&](const QString& folder) {
        FormatForm->StoreDirectory->setText(folder);
        FileSelectionForm->OpenDialog1.settings.initialDir = registry.ReadString(QStringLiteral("Store"));
    });
    read.boolean(QStringLiteral("WStat"), [](bool on) { FormatForm->OverWriteWarn->setChecked(on); });
    // The menu item has no handler of its own here: no sound plays.
    read.boolean(QStringLiteral("Sound"), [](bool on) { MainForm->Soundeffects1->setChecked(on); });
}
