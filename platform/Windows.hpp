#pragma once
#include <QSize>

class QWidget;

namespace platform {

// Gives a top-level window the fixed client size of its layout and centres it on its screen.
void fixClientSize(QWidget* window, QSize clientSize);
void centreOnScreen(QWidget* window);

} // namespace platform

namespace platform {

// For a window that has just become active: true when it took over from another window of the program
// (or is the first), false when the program as a whole got the focus back from another application,
// which is not an activation of one of its windows.
bool isFormActivation(QWidget* window);

} // namespace platform
