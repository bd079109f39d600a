#pragma once
#include <QSize>
#include <vector>

class QWidget;

namespace platform {

// Gives a top-level window the fixed client size of its layout and centres it on its screen.
void fixClientSize(QWidget* window, QSize clientSize);
void centreOnScreen(QWidget* window);

// Tab order through the controls in this order. A control that takes no focus itself (a radio group)
// stands for the controls inside it, so it works for controls whose parts are made after the layout.
void setTabOrder(const std::vector<QWidget*>& controls);

} // namespace platform

namespace platform {

// For a window that has just become active: true when it took over from another window of the program
// (or is the first), false when the program as a whole got the focus back from another application,
// which is not an activation of one of its windows.
bool isFormActivation(QWidget* window);

} // namespace platform
