#pragma once
#include "platform/dialogs/FormDialog.hpp"
#include "ui_IntroUnit.h"

namespace platform {
class Timer;
}

// The splash window shown at start-up while the main window is still hidden.
class TIntroForm : public platform::FormDialog, public Ui::TIntroForm {
    Q_OBJECT
public:
    explicit TIntroForm(QWidget* parent = nullptr);

    platform::Timer* IntroTimer;
    platform::Timer* WaitingTimer;

    void FormActivate();
    void IntroTimerTimer();
    void WaitingTimerTimer();
};

extern TIntroForm* IntroForm;
