/*
 * Checks the font and colour dialog through the choice it returns and through the keyboard. One
 * test opens it on a given font and colour, reads the choice back untouched, then changes both
 * parts and reads it again. The parameterised test focuses a control named in its parameter, sends
 * Return, Enter or Escape, and expects the dialog to close with the matching result. Finding that
 * control depends on the order of the children inside Qt's font dialog.
 */
#include "platform/dialogs/FontColorDialog.hpp"
#include <QApplication>
#include <QComboBox>
#include <QFontDialog>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <gtest/gtest.h>

TEST(FontColorDialogTest, OpensOnTheCurrentChoiceAndReturnsFaceEffectsAndColour) {
    QFont current(QStringLiteral("Liberation Serif"), 14);
    current.setUnderline(true);
    current.setStrikeOut(true);
    platform::FontColorDialog dialog({current, QColor(0x12, 0x34, 0x56)});

    platform::FontChoice unchanged = dialog.choice();
    EXPECT_EQ(unchanged.font.family(), "Liberation Serif");
    EXPECT_EQ(unchanged.font.pointSize(), 14);
    EXPECT_TRUE(unchanged.font.underline());
    EXPECT_TRUE(unchanged.font.strikeOut());
    EXPECT_EQ(unchanged.color, QColor(0x12, 0x34, 0x56));

    // This font has no underline, so the one from the opening font must be gone from the next
    // choice.
    QFont bold(QStringLiteral("Liberation Sans"), 10);
    bold.setBold(true);
    dialog.fontPart()->setCurrentFont(bold);
    // findText gives -1 for a missing entry, which would clear the selection; the colour check
    // below would then fail.
    dialog.colourList()->setCurrentIndex(dialog.colourList()->findText(QStringLiteral("Red")));
    const platform::FontChoice chosen = dialog.choice();
    EXPECT_EQ(chosen.font.family(), "Liberation Sans");
    EXPECT_TRUE(chosen.font.bold());
    EXPECT_FALSE(chosen.font.underline());
    EXPECT_EQ(chosen.color, QColor(255, 0, 0));
}

namespace {

struct KeyCase {
    const char* focus; // the part of the dialog that has the focus
    Qt::Key key;
    // The dialog code expected after the key, QDialog::Accepted or QDialog::Rejected.
    int result;
};

// GoogleTest finds this overload by the argument's type and uses it in messages in place of the
// raw bytes of the struct. Key_Enter prints as Return as well.
void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << c.focus << (c.key == Qt::Key_Escape ? ", Escape" : ", Return");
}

class FontColorDialogKeyTest : public ::testing::TestWithParam<KeyCase> {};

// Turns a name such as "style list" into the widget; null if the name is unknown or the font part
// has fewer controls than expected.
QWidget* partOf(platform::FontColorDialog& dialog, const QString& name) {
    if (name == QLatin1String("colour list"))
        return dialog.colourList();
    // The font part's own controls, in their order: family, style and size, each an edit above a list.
    const QList<QLineEdit*> edits = dialog.fontPart()->findChildren<QLineEdit*>();
    const QList<QListView*> lists = dialog.fontPart()->findChildren<QListView*>();
    const QStringList names = {QStringLiteral("family"), QStringLiteral("style"), QStringLiteral("size")};
    // The first word picks the column: "style list" gives "style", index 1.
    const qsizetype index = names.indexOf(name.section(QLatin1Char(' '), 0, 0));
    if (index < 0 || edits.size() < 3 || lists.size() < 3)
        return nullptr;
    // The cast gives both branches a common pointer type.
    return name.endsWith(QLatin1String("list")) ? static_cast<QWidget*>(lists[index]) : edits[index];
}

} // namespace

TEST_P(FontColorDialogKeyTest, ReturnPressesOkAndEscapeCancelsWhereverTheFocusIs) {
    const KeyCase& c = GetParam();
    platform::FontColorDialog dialog({QFont(QStringLiteral("Liberation Serif"), 12), QColor(Qt::black)});
    dialog.show();
    dialog.activateWindow();
    QApplication::processEvents();
    QWidget* focus = partOf(dialog, QString::fromLatin1(c.focus));
    ASSERT_NE(focus, nullptr) << c.focus;
    focus->setFocus();
    QApplication::processEvents();

    // Sent to the widget that really holds the focus, which may be another one if the control
    // passes its focus on.
    QTest::keyClick(QApplication::focusWidget(), c.key);
    QApplication::processEvents();
    // Rejected is 0, which is also the result of a dialog not yet closed, so the Escape cases need
    // this check beside the next.
    EXPECT_FALSE(dialog.isVisible()) << c.focus;
    EXPECT_EQ(dialog.result(), c.result) << c.focus;
    EXPECT_EQ(dialog.choice().font.family(), "Liberation Serif");
}

INSTANTIATE_TEST_SUITE_P(Keys, FontColorDialogKeyTest,
                         ::testing::Values(KeyCase{"family list", Qt::Key_Return, QDialog::Accepted},
                                           KeyCase{"family edit", Qt::Key_Return, QDialog::Accepted},
                                           KeyCase{"style list", Qt::Key_Enter, QDialog::Accepted},
                                           KeyCase{"size edit", Qt::Key_Return, QDialog::Accepted},
                                           KeyCase{"size list", Qt::Key_Return, QDialog::Accepted},
                                           KeyCase{"colour list", Qt::Key_Return, QDialog::Accepted},
                                           KeyCase{"family list", Qt::Key_Escape, QDialog::Rejected},
                                           KeyCase{"size edit", Qt::Key_Escape, QDialog::Rejected},
                                           KeyCase{"colour list", Qt::Key_Escape, QDialog::Rejected}),
                         [](const ::testing::TestParamInfo<KeyCase>& testCase) {
                             // Test names may hold letters, digits and underscores and must be
                             // unique in the suite, so "size edit" with Escape becomes
                             // "size_edit_escape".
                             QString name = QString::fromLatin1(testCase.param.focus) +
                                            (testCase.param.key == Qt::Key_Escape ? QStringLiteral(" escape")
                                                                                  : QStringLiteral(" return"));
                             return name.replace(QLatin1Char(' '), QLatin1Char('_')).toStdString();
                         });
