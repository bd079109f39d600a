#include "customers/SessionEnd.hpp"
#include "journal/MainUnit.hpp"
#include "journal/Session.hpp"

void EndSession(TMainForm& main, SessionEnding ending) {
    ClearSessionData();
    if (ending == SessionEnding::Closing)
        main.SaveButton->setEnabled(false);
    main.Closemysession->setEnabled(false);
    main.View1->setEnabled(false);
    main.Preferences1->menuAction()->setEnabled(false);
    main.MyText->setEnabled(false);
    main.Deletemyself1->setEnabled(false);
    main.IncludeTimeCheckBox->setChecked(true);
    main.IncludeDateCheckBox->setChecked(true);
    // Clearing a writing area that held text is a change of it: the counts go to 0 and "Save" is enabled.
    main.MyText->ClearText();
    main.BeforeSave->ClearText();
    // Closing writes the status text first, deleting the caption first.
    const QString caption = QStringLiteral(" Harbelind :    [ No session is active ]");
    if (ending == SessionEnding::Deletion)
        main.setWindowTitle(caption);
    main.StatusBar->setSimpleText(QStringLiteral("  No Session is active"));
    if (ending == SessionEnding::Closing)
        main.setWindowTitle(caption);
}
