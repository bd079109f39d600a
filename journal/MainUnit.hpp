/*
 * Combines the generated layout with the window's timers, sound player, font dialog and event
 * handlers. Once the constructor has connected them, control enters through Qt events and the
 * bound handlers, while the splash and PageSave reach the window from outside through its public
 * members.
 */
#pragma once
#include "platform/dialogs/FontDialog.hpp"
#include "ui_MainUnit.h"
#include <QMainWindow>

namespace platform {
// Only pointers to these are held here, so declarations suffice; FontDialog is a value and needs
// its header.
class MediaPlayer;
class Timer;
} // namespace platform

class TMainForm : public QMainWindow, public Ui::TMainForm {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    platform::Timer* ShowIntroFormTimer;
    platform::Timer* TimeTimer;
    platform::MediaPlayer* SoundPlayer;
    // The writing area's font dialog, with a font of its own.
    platform::FontDialog FontDialog;

    // The sound rule for one of the program's sound files.
    void PlaySound(const QString& fileName, bool waitForEnd);

    void FormCreate();
    void FormActivate();
    void FormCloseQuery(bool& CanClose);
    void ShowIntroFormTimerTimer();
    void TimeTimerTimer();

    void MyTextChange();
    void PrivacyCheckBoxClick();
    void BitBtn1Click();
    void Chooseafont1Click();
    void Cut1Click();
    void Copy1Click();
    void Paste1Click();
    void Selectall1Click();
    void Clearall1Click();

    void Exit1Click();
    void Customer1Click();
    void index1Click();
    void About1Click();

    void Chooseadateformat1Click();
    void SaveButtonClick();
    void View1Click();
    void Print1Click();

    void Openanothersession1Click();
    void ClosemysessionClick();
    void Deletemyself1Click();
    void Savethecurrentdesktop1Click();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void bindHandlers();
    void setProgramDir();
    void showPictures();
};

// The splash shows the main window through this pointer, so it must be set before the countdown
// ends.
extern TMainForm* MainForm;
