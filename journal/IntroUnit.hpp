#pragma once
#include "ui_IntroUnit.h"
#include <QDialog>

namespace platform {
class Timer;
}

// The splash window shown at start-up while the main window is still hidden.
class TIntroForm : public QDialog, public Ui::TIntroForm {
    Q_OBJECT
public:
    explicit TIntroForm(QWidget* parent = nullptr);

    platform::Timer* IntroTimer;
    platform::Timer* WaitingTimer;

    void FormActivate();
    void IntroTimerTimer();
    void WaitingTimerTimer();

    // Only the countdown closes the splash: Escape and the window manager's close do nothing.
    void reject() override;

protected:
    void changeEvent(QEvent* event) override;
};

extern TIntroForm* IntroForm;
