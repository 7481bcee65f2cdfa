#pragma once
// The main program's start-up window: connects to the shared database
// (registering the data source first when it is missing), reads the settings,
// shows the version, switches translation on and loads the language, or hands
// over to the first-start language chooser. One second after it was created
// its timer refuses a second running copy or opens the main window.

#include <QPointer>
#include <QWidget>

class QLabel;
class QTimer;

namespace klubbix {

class frmShowLangShooser;

class frmSplash : public QWidget
{
    Q_OBJECT
public:
    // How the load ended.
    enum class LoadResult {
        Started,     // waiting for the timer (or for the language chooser)
        EndProgram,  // the database cannot be reached: the program ends
    };

    // `anotherCopyRunning`: another copy of the program was running when
    // this one started (the caller holds the instance lock for the program's
    // life).
    explicit frmSplash(bool anotherCopyRunning, QWidget *parent = nullptr);
    ~frmSplash() override;

    LoadResult Form_Load();
    void Timer1_Timer();

    // The language chooser shown at first start; null otherwise.
    frmShowLangShooser *languageChooser() const;
    // The chooser was closed without a choice: nothing is left to wait for,
    // so the start ends and the program with it.
    void LanguageChooserClosed();

    QLabel *lblVersion;
    QTimer *Timer1;

private:
    bool anotherCopyRunning_;
    QPointer<frmShowLangShooser> chooser_;
};

} // namespace klubbix
