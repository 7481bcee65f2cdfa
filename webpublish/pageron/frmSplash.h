#pragma once
// The page generator's start-up window: switches translation on and connects
// to the shared database as Klubbix set it up (ending with a message when it
// has not), reads the settings record, refuses a second copy and shows the
// version; one second later it opens step 1.

#include <QWidget>

class QLabel;
class QTimer;

namespace pageron {

class frmSplash : public QWidget
{
    Q_OBJECT
public:
    enum class LoadResult { Started, EndProgram };

    // `anotherCopyRunning`: another copy held the instance lock when this
    // one started.
    explicit frmSplash(bool anotherCopyRunning, QWidget *parent = nullptr);

    LoadResult Form_Load();
    void Timer1_Timer();

    QLabel *lblVersion;
    QTimer *Timer1;

private:
    bool anotherCopyRunning_;
};

} // namespace pageron
