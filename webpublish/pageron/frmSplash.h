#pragma once
// The page generator's start-up window: connects to the shared database
// (registering the data source in the program folder when the first attempt
// fails), reads the settings record, switches translation on, refuses a second
// copy and shows the version; one second later it opens step 1.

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
