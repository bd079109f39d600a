/*
 * Runs the same checks over a table of the program's dialogs. The first suite shows each window
 * modally and tries Escape, Enter and the close box, then looks at which password edits were
 * emptied. The second sends show events to the windows that have a show handler and tells a
 * restore by the window system from a showing by the program. All checks run inside a modal
 * handler chosen by the window's class name, while the window is open.
 */
#include "ProgramFixture.hpp"
#include "customers/KeyUnit.hpp"
#include "customers/PassswordConfirmUnit.hpp"
#include "journal/FileSelectionUnit.hpp"
#include "journal/FormatUnit.hpp"
#include "journal/InfoUnit.hpp"
#include "journal/IntroUnit.hpp"
#include "journal/PrintingUnit.hpp"
#include <QApplication>
#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <QShowEvent>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>
#include <ostream>

namespace {

// What each of the program's windows does with Escape, its close box and Enter, and which password edits
// it empties once it is closed, whichever way.
struct WindowCase {
    const char* name;
    // A function and not a pointer, so the form is looked up when the test runs and not when the
    // table is initialised, before any test has started.
    QDialog* (*window)();
    bool closeBoxCloses;
    const char* defaultButton; // the button Enter presses; none when empty
    // Password edits that are not named here must keep their text, so an empty list means that
    // nothing may be cleared.
    QStringList emptiedOnClose;
};

// googletest finds this by argument lookup and prints the short name in failure messages instead
// of the raw bytes of the struct.
void PrintTo(const WindowCase& c, std::ostream* out) {
    *out << c.name;
}

const WindowCase WindowCases[] = {
    {"identification", []() -> QDialog* { return KeyForm; }, false, "", {"LabeledEdit2"}},
    {"deletion", []() -> QDialog* { return PasswordConfirmationForm; }, false, "", {}},
    {"viewer", []() -> QDialog* { return FileSelectionForm; }, true, "", {"LabeledEdit1"}},
    {"format", []() -> QDialog* { return FormatForm; }, true, "", {}},
    {"printing", []() -> QDialog* { return PrintingForm; }, true, "", {}},
    {"about", []() -> QDialog* { return InfoForm; }, false, "BitBtn3", {}},
    {"splash", []() -> QDialog* { return IntroForm; }, false, "", {}},
};

class WindowKeysTest : public ProgramFixture, public ::testing::WithParamInterface<WindowCase> {};

// The order matters: the keys are tried first because they need an open window, the close box
// comes next, and the password edits are read last, once the window is closed.
TEST_P(WindowKeysTest, EscapeTheCloseBoxAndEnterDoWhatTheWindowDeclares) {
    const WindowCase& c = GetParam();
    QDialog& window = *c.window();
    showMainWindow();
    bool ran = false;
    (*modal)->onModal(QString::fromLatin1(window.metaObject()->className()), [&](QDialog& shown) {
        ran = true;
        ASSERT_EQ(&shown, &window);
        QList<QLineEdit*> passwordEdits;
        for (QLineEdit* edit : window.findChildren<QLineEdit*>())
            if (edit->echoMode() == QLineEdit::Password) {
                // Filled first, since an edit that was empty from the start would look as if
                // closing had emptied it.
                edit->setText(QStringLiteral("secret"));
                passwordEdits << edit;
            }
        // A window in which no control has had the focus returns null here, and the window itself
        // then takes its place.
        QWidget* focus = window.focusWidget() ? window.focusWidget() : &window;

        // A key can be handled by the focused control or by the dialog itself, so both are tried.
        for (QWidget* target : {focus, static_cast<QWidget*>(&window)}) {
            QTest::keyClick(target, Qt::Key_Escape);
            EXPECT_TRUE(window.isVisible()) << "Escape on " << target->objectName().toStdString();
        }
        for (QPushButton* button : window.findChildren<QPushButton*>())
            EXPECT_EQ(button->isDefault(), button->objectName() == QLatin1String(c.defaultButton))
                << button->objectName().toStdString();
        // Enter is tried only where no button is the default. In the about box it would press
        // BitBtn3 and end the showing before the close box is tested.
        if (QString::fromLatin1(c.defaultButton).isEmpty()) {
            for (QWidget* target : {focus, static_cast<QWidget*>(&window)}) {
                QTest::keyClick(target, Qt::Key_Return);
                QTest::keyClick(target, Qt::Key_Enter, Qt::KeypadModifier);
                EXPECT_TRUE(window.isVisible()) << "Enter on " << target->objectName().toStdString();
            }
        }

        EXPECT_EQ(window.close(), c.closeBoxCloses);
        EXPECT_EQ(window.isVisible(), !c.closeBoxCloses);
        // A window that refused the close request is ended in code. This lets the modal showing
        // finish and makes the emptying rule testable for these windows too.
        if (window.isVisible())
            window.done(1);
        for (QLineEdit* edit : passwordEdits)
            EXPECT_EQ(edit->text().isEmpty(), c.emptiedOnClose.contains(edit->objectName()))
                << edit->objectName().toStdString();
    });
    platform::modal().showModal(window);
    EXPECT_TRUE(ran);
    EXPECT_FALSE((*modal)->shown.back().leftOpen);
    EXPECT_TRUE((*modal)->errors().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(EachWindow, WindowKeysTest, ::testing::ValuesIn(WindowCases),
                         [](const ::testing::TestParamInfo<WindowCase>& testCase) {
                             // The name becomes part of the test's name, where googletest accepts
                             // only letters, digits and underscores, and it must be unique within
                             // the table.
                             return std::string(testCase.param.name);
                         });

// A show of the window system's own, such as the restore of a minimised window, is no new showing: the
// window's fields stay as the customer left them.
struct ShowingCase {
    const char* name;
    QDialog* (*window)();
    // Returned as QObject because the controls have different classes; the test reads and writes
    // them through their common "text" property.
    QObject* (*field)(); // a control whose text the window's show handler sets
};

void PrintTo(const ShowingCase& c, std::ostream* out) {
    *out << c.name;
}

class WindowShowingTest : public ProgramFixture, public ::testing::WithParamInterface<ShowingCase> {};

TEST_P(WindowShowingTest, OnlyTheProgramsOwnShowingStartsTheWindowAfresh) {
    const ShowingCase& c = GetParam();
    QDialog& window = *c.window();
    showMainWindow();
    (*modal)->onModal(QString::fromLatin1(window.metaObject()->className()), [&](QDialog&) {
        QObject& field = *c.field();
        // Plays the part of the customer's input: the restore must leave "77" in place, while the
        // program's own showing must replace it.
        field.setProperty("text", QStringLiteral("77"));
        QShowEvent restored;
        QSpontaneKeyEvent::setSpontaneous(&restored);
        // notify() is called directly because sendEvent() would reset the spontaneous flag, and
        // the event would then look like a showing by the program.
        QApplication::instance()->notify(&window, &restored);
        EXPECT_EQ(field.property("text").toString(), QStringLiteral("77"));

        QShowEvent shownAgain;
        // Here that reset is wanted: the event arrives as not spontaneous, so the show handler has
        // to set the field anew.
        QApplication::sendEvent(&window, &shownAgain);
        EXPECT_NE(field.property("text").toString(), QStringLiteral("77"));
    });
    platform::modal().showModal(window);
    EXPECT_TRUE((*modal)->errors().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    EachWindowWithAShowHandler, WindowShowingTest,
    ::testing::Values(ShowingCase{"identification", []() -> QDialog* { return KeyForm; },
                                  []() -> QObject* { return KeyForm->LabeledEdit1; }},
                      ShowingCase{"deletion", []() -> QDialog* { return PasswordConfirmationForm; },
                                  []() -> QObject* { return PasswordConfirmationForm->Label1; }},
                      ShowingCase{"viewer", []() -> QDialog* { return FileSelectionForm; },
                                  []() -> QObject* { return FileSelectionForm->MagicNComboBox; }}),
    [](const ::testing::TestParamInfo<ShowingCase>& testCase) { return std::string(testCase.param.name); });

} // namespace
