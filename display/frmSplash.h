#pragma once
// Display's start-up window: opens the program's connection to the shared
// database (never registering a data source), reads the settings record in
// Display's length, refuses a second running copy, loads the interface
// language the main program stored and, one second later, opens the control
// window.

#include <QWidget>

#include <optional>

class QLabel;
class QTimer;

namespace display {

class frmSplash : public QWidget
{
    Q_OBJECT
public:
    // `anotherCopyRunning`: another copy of Display was running when this
    // one started (the caller holds the instance lock for the program's life).
    explicit frmSplash(bool anotherCopyRunning, QWidget *parent = nullptr);

    // The start-up steps. The exit code when the program must end now
    // (the reason has been shown); nothing while the start goes on.
    std::optional<int> Form_Load();
    // Opens the control window and closes the splash.
    void Timer1_Timer();

    QLabel *lblVersion;
    QTimer *Timer1;

private:
    bool anotherCopyRunning_;
};

} // namespace display
