#pragma once
// The FTP publisher's window. It collects the web host's FTP settings, and its
// start command logs in, uploads a consistent copy of the shared database as
// "KlubbaV2.mdb", logs out, stores the settings and shows the finish page. It
// drives one clsFTP on our FTP control and hands the control's events to it.
// No text of this program is translated.

#include "shared/ui/StoredBoxes.h"
#include "webpublish/ftp/FtpSettings.h"
#include "webpublish/ftp/frmFinish.h"
#include "webpublish/ftp/frmLog.h"

#include <QColor>
#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace platform {
class FtpControl;
}
class HeldCopy;

namespace klubbixftp {

class clsFTP;

class frmFTP : public QWidget
{
    Q_OBJECT
public:
    explicit frmFTP(QWidget *parent = nullptr);
    ~frmFTP() override;

    // Shows the window with the stored settings and attaches the FTP class.
    void Form_Load();
    // The login step (Alt+L).
    void cmdLogin_Click();
    // "Starta överföring".
    void Command2_Click();
    // "Avsluta" and closing the window: store the settings, log out, end.
    void Command1_Click();
    // "Visa log...".
    void Label7_Click();
    // Alt+A: abort what runs.
    void cmdAbort_Click();
    // Alt+Q: log out and end without storing the settings.
    void cmdQuit_Click();

    clsFTP *ftpClass() const { return ftp_.get(); }
    // The log window as it is now (none after it was closed, until the next line).
    frmLog *logWindow() const { return log_; }
    frmFinish *finishPage() const { return finish_; }
    bool bLoginOk = false;

    QLabel *labHeader = nullptr;
    QLabel *labHelpText = nullptr;
    QLabel *Label1 = nullptr;
    QPlainTextEdit *tboxDbPath = nullptr;
    QCheckBox *checkUpdateDb = nullptr;
    QLabel *Label6 = nullptr;
    QLineEdit *tboxHostName = nullptr;
    QLineEdit *tboxLoginName = nullptr;
    QLineEdit *tboxPassword = nullptr;
    QLineEdit *tboxWorkingDirectory = nullptr;
    QPlainTextEdit *txtStatus = nullptr;
    QLabel *labFileNr = nullptr;
    QLabel *labFileSize = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QLabel *PercentGauge = nullptr;
    QLabel *Label7 = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *Command1 = nullptr;
    platform::FtpControl *FTP = nullptr;

    // Never shown: their values are only stored and restored, or they are
    // reached by their access keys alone.
    QCheckBox *CheckBackPic = nullptr;
    QCheckBox *CheckBigPic = nullptr;
    QCheckBox *CheckSmallPic = nullptr;
    QComboBox *cboHostName = nullptr;
    QListWidget *lstDirs = nullptr;
    QListWidget *lstFiles = nullptr;
    QPushButton *cmdLogin = nullptr;
    QPushButton *cmdAbort = nullptr;
    QPushButton *cmdQuit = nullptr;
    QCheckBox *chkBinary = nullptr;
    QCheckBox *chkConfirm = nullptr;
    QCheckBox *chkAutoUpdate = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    friend class HandlerScope;

    void buildWindow();
    void ShowStatus(const QString &text, const QColor &color = Qt::black);
    void ResetCaption();
    void setHostColor(const QColor &color);
    bool readDatabasePath(QString *error);
    QString databaseFile() const { return databaseFile_; }
    bool KopieraFil(const QString &inFile, HeldCopy &copy);
    void removeAbandonedCopies();
    // The boxes whose values go into the settings file.
    std::vector<StoredBox> storedBoxes() const;
    void RefreshRemoteListing();
    bool ChangeRemoteWorkingDirectory(const QString &inWorkingDir);
    bool UploadFile(const QString &localPath, const QString &remoteName);
    void logOutNow();
    void showStoredSettings();
    // Why the settings could not be read at the start, and what to do.
    QString settingsNotReadText() const;
    void collectSettings();
    bool storeSettings();
    void LogLine(const QString &text);
    void showProgress(qint64 bytes);
    // Ends the program; when an FTP operation waits, it is aborted and the
    // program ends once the handlers that wait have returned.
    void requestEnd(int exitCode);
    bool ending() const { return endCode_.has_value(); }

    std::unique_ptr<clsFTP> ftp_;
    QPointer<frmLog> log_;
    QPointer<frmFinish> finish_;
    FtpSettings settings_;
    // The settings file was read at the start: only then is it written.
    bool settingsRead_ = false;
    QString settingsFailure_;
    // The database file the upload copies: the file itself, or in the shared
    // folder the name the copy of a server database is made beside.
    QString databaseFile_;
    qint64 lFileSize = 0;
    QElapsedTimer progressShown_; // when the percentage was last drawn
    int busy_ = 0; // handlers of this window inside an FTP operation
    std::optional<int> endCode_;
};

} // namespace klubbixftp
