/*
 * Builds the font and colour dialog from one choice, reads that choice back untouched, then alters
 * the font and the colour through their own widgets and reads again. The dialog is not shown.
 */
#include "platform/FontColorDialog.hpp"
#include <QComboBox>
#include <QFontDialog>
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

    QFont bold(QStringLiteral("Liberation Sans"), 10);
    bold.setBold(true);
    dialog.fontPart()->setCurrentFont(bold);
    dialog.colourList()->setCurrentIndex(dialog.colourList()->findText(QStringLiteral("Red")));
    const platform::FontChoice chosen = dialog.choice();
    EXPECT_EQ(chosen.font.family(), "Liberation Sans");
    EXPECT_TRUE(chosen.font.bold());
    // The new font has no underline, so the effects must come from the font set last, not from the
    // one given at the start.
    EXPECT_FALSE(chosen.font.underline());
    EXPECT_EQ(chosen.color, QColor(255, 0, 0));
}
