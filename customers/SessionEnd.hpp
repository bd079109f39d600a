#pragma once

class TMainForm;

enum class SessionEnding {
    Closing,  // the customer closed the session: "Save" is disabled before the writing area is cleared
    Deletion, // the customer's record was removed: "Save" is left to the writing area's change rule
};

// Empties the session state and brings the main window's session controls back to the no-session state.
// "Show encryption", "Privacy", the font and the calendar stay as they are.
void EndSession(TMainForm& main, SessionEnding ending);
