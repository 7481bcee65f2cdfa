#include "webpublish/ftp/frmFTP.h"

#include "platform/ftp/FtpControl.h"
#include "platform/ui/MessageBox.h"
#include "shared/data/modAccessHandler.h"
#include "shared/ui/ClickLabel.h"
#include "shared/ui/Manifest.h"
#include "shared/ui/ProgramEnd.h"
#include "shared/ui/StoredBoxes.h"
#include "platform/ui/Twips.h"
#include "webpublish/ftp/HeaderBand.h"
#include "webpublish/ftp/UploadNumbers.h"
#include "webpublish/ftp/clsFTP.h"
#include "webpublish/ftp/frmFinish.h"
#include "webpublish/ftp/frmLog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

#include <cerrno>

namespace klubbixftp {

namespace {

const QString kUnexpected = QStringLiteral("Ett oväntat fel inträffade: ");
const QString kRemoteName = QStringLiteral("KlubbaV2.mdb");

QLineEdit *NewBox(QWidget *parent, const char *name)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QCheckBox *NewCheck(QWidget *parent, const char *name, const QString &text, bool checked)
{
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(checked);
    return box;
}

void SetBackground(QWidget *widget, QPalette::ColorRole role, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(role, color);
    widget->setPalette(palette);
}

} // namespace

// Counts the window's handlers that are inside an FTP operation; the last one
// out carries out an end asked for meanwhile.
class HandlerScope
{
public:
    explicit HandlerScope(frmFTP &window) : window_(window) { ++window_.busy_; }
    ~HandlerScope()
    {
        if (--window_.busy_ == 0 && window_.endCode_)
            EndProgram(*window_.endCode_);
    }
    HandlerScope(const HandlerScope &) = delete;
    HandlerScope &operator=(const HandlerScope &) = delete;

private:
    frmFTP &window_;
};

frmFTP::frmFTP(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint)
{
    // The program's first window: the manifest step runs before anything else.
    EnsureManifestFile();
    setObjectName(QStringLiteral("frmFTP"));
    FTP = new platform::FtpControl(this);
    FTP->setObjectName(QStringLiteral("FTP"));
    // The class exists from the start; until bInit attaches the control every
    // operation answers that it is not initialised.
    ftp_ = std::make_unique<clsFTP>();
    buildWindow();
}

frmFTP::~frmFTP()
{
    if (log_)
        delete log_;
    if (finish_)
        delete finish_;
}

void frmFTP::buildWindow()
{
    setFixedSize(Px(8175), Px(6510));

    labHeader = new QLabel(QStringLiteral("Klubbex FTP"));
    labHeader->setObjectName(QStringLiteral("labHeader"));
    QFont headerFont = labHeader->font();
    headerFont.setBold(true);
    headerFont.setPointSize(12);
    labHeader->setFont(headerFont);

    Command2 = new QPushButton(QStringLiteral("Starta överföring"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command1 = new QPushButton(QStringLiteral("Avsluta"), this);
    Command1->setObjectName(QStringLiteral("Command1"));

    labHelpText = new QLabel(QStringLiteral("För att publicera data som finns i Klubbix på Internet måste data "
                                            "överföras till er ISP(webhotell). Ange de inställningar du erhållit "
                                            "från din ISP nedan, välj vad du vill uppdatera och tryck på \"") +
                                 Command2->text() + QStringLiteral("\"."),
                             this);
    labHelpText->setObjectName(QStringLiteral("labHelpText"));
    labHelpText->setWordWrap(true);

    QFont bold = font();
    bold.setBold(true);
    Label1 = new QLabel(QStringLiteral("Sökväg till databas"), this);
    Label1->setFont(bold);
    tboxDbPath = new QPlainTextEdit(this);
    tboxDbPath->setObjectName(QStringLiteral("tboxDbPath"));
    tboxDbPath->setReadOnly(true);
    tboxDbPath->setFocusPolicy(Qt::NoFocus);
    tboxDbPath->setFixedHeight(Px(600));
    SetBackground(tboxDbPath, QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
    checkUpdateDb = NewCheck(this, "checkUpdateDb", QStringLiteral("Uppdatera databas"), true);

    // The host settings on white.
    auto *isp = new QWidget(this);
    isp->setAutoFillBackground(true);
    SetBackground(isp, QPalette::Window, Qt::white);
    Label6 = new QLabel(QStringLiteral("ISP-inställningar"), isp);
    Label6->setFont(bold);
    tboxHostName = NewBox(isp, "tboxHostName");
    tboxLoginName = NewBox(isp, "tboxLoginName");
    tboxPassword = NewBox(isp, "tboxPassword");
    tboxPassword->setEchoMode(QLineEdit::Password);
    tboxPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    tboxWorkingDirectory = NewBox(isp, "tboxWorkingDirectory");
    LimitToFieldWidths(storedBoxes());
    auto *ispForm = new QFormLayout;
    ispForm->addRow(QStringLiteral("Ftp-address "), tboxHostName);
    ispForm->addRow(QStringLiteral("Userid"), tboxLoginName);
    ispForm->addRow(QStringLiteral("Password"), tboxPassword);
    ispForm->addRow(QStringLiteral("Startdir."), tboxWorkingDirectory);
    auto *ispLayout = new QVBoxLayout(isp);
    ispLayout->setContentsMargins(Px(120), Px(60), Px(120), Px(60));
    ispLayout->addWidget(Label6);
    ispLayout->addLayout(ispForm);

    auto *status = new QGroupBox(QStringLiteral("FTP-status"), this);
    txtStatus = new QPlainTextEdit(status);
    txtStatus->setObjectName(QStringLiteral("txtStatus"));
    // Keys typed here change nothing.
    txtStatus->setReadOnly(true);
    txtStatus->setFixedHeight(Px(480));
    labFileNr = new QLabel(status);
    labFileNr->setFrameShape(QFrame::Box);
    labFileSize = new QLabel(status);
    labFileSize->setObjectName(QStringLiteral("labFileSize"));
    labFileSize->setFrameShape(QFrame::Box);
    ProgressBar1 = new QProgressBar(status);
    ProgressBar1->setTextVisible(false);
    PercentGauge = new QLabel(QStringLiteral("0%"), status);
    PercentGauge->setObjectName(QStringLiteral("PercentGauge"));
    PercentGauge->setFixedWidth(Px(600));
    PercentGauge->setAlignment(Qt::AlignCenter);
    auto *files = new QHBoxLayout;
    files->addWidget(labFileNr, 1);
    files->addWidget(labFileSize, 2);
    auto *progress = new QHBoxLayout;
    progress->addWidget(ProgressBar1, 1);
    progress->addWidget(PercentGauge);
    auto *statusLayout = new QVBoxLayout(status);
    statusLayout->addWidget(txtStatus);
    statusLayout->addLayout(files);
    statusLayout->addLayout(progress);

    auto *showLog = new ClickLabel(QStringLiteral("Visa log..."), this);
    Label7 = showLog;
    Label7->setObjectName(QStringLiteral("Label7"));
    QFont underlined = font();
    underlined.setUnderline(true);
    Label7->setFont(underlined);
    SetBackground(Label7, QPalette::WindowText, palette().color(QPalette::Highlight));
    Label7->setCursor(Qt::PointingHandCursor);
    connect(showLog, &ClickLabel::clicked, this, &frmFTP::Label7_Click);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(Label7);
    bottom->addStretch(1);
    bottom->addWidget(Command2);
    bottom->addWidget(Command1);
    connect(Command2, &QPushButton::clicked, this, &frmFTP::Command2_Click);
    connect(Command1, &QPushButton::clicked, this, &frmFTP::Command1_Click);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(Px(240), Px(60), Px(240), Px(120));
    body->setSpacing(Px(60));
    body->addWidget(labHelpText);
    body->addWidget(Label1);
    body->addWidget(tboxDbPath);
    body->addWidget(checkUpdateDb);
    body->addWidget(isp);
    body->addWidget(status);
    body->addStretch(1);
    body->addLayout(bottom);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(MakeHeaderBand(labHeader, this));
    layout->addLayout(body, 1);

    // Never shown.
    CheckBackPic = NewCheck(this, "CheckBackPic", QStringLiteral("Uppdatera bakgrundsbild "), false);
    CheckBigPic = NewCheck(this, "CheckBigPic", QStringLiteral("Uppdatera stora bilder"), false);
    CheckSmallPic = NewCheck(this, "CheckSmallPic", QStringLiteral("Uppdatera små bilder"), false);
    cboHostName = new QComboBox(this);
    lstDirs = new QListWidget(this);
    lstFiles = new QListWidget(this);
    cmdLogin = new QPushButton(QStringLiteral("&Login"), this);
    cmdLogin->setObjectName(QStringLiteral("cmdLogin"));
    cmdAbort = new QPushButton(QStringLiteral("&Abort"), this);
    cmdQuit = new QPushButton(QStringLiteral("&Quit"), this);
    chkBinary = NewCheck(this, "chkBinary", QStringLiteral("&Binary"), true);
    chkConfirm = NewCheck(this, "chkConfirm", QStringLiteral("&Confirm"), true);
    chkAutoUpdate = NewCheck(this, "chkAutoUpdate", QStringLiteral("Auto &Update"), false);
    for (QCheckBox *kept : {CheckBackPic, CheckBigPic, CheckSmallPic})
        kept->setEnabled(false);
    for (QWidget *hidden : std::initializer_list<QWidget *>{CheckBackPic, CheckBigPic, CheckSmallPic, cboHostName,
                                                            lstDirs, lstFiles, cmdLogin, cmdAbort, cmdQuit, chkBinary,
                                                            chkConfirm, chkAutoUpdate})
        hidden->hide();
    // Their access keys are all that reaches them.
    const auto key = [this](QKeyCombination combination, auto action) {
        connect(new QShortcut(QKeySequence(combination), this), &QShortcut::activated, this, action);
    };
    key(Qt::ALT | Qt::Key_L, [this] {
        if (cmdLogin->isEnabled())
            cmdLogin_Click();
    });
    key(Qt::ALT | Qt::Key_A, [this] { cmdAbort_Click(); });
    key(Qt::ALT | Qt::Key_Q, [this] { cmdQuit_Click(); });
    key(Qt::ALT | Qt::Key_B, [this] { chkBinary->toggle(); });
    key(Qt::ALT | Qt::Key_C, [this] { chkConfirm->toggle(); });
    key(Qt::ALT | Qt::Key_U, [this] { chkAutoUpdate->toggle(); });
}

// ---- small routines -----------------------------------------------------------

void frmFTP::ShowStatus(const QString &text, const QColor &color)
{
    QPalette palette = txtStatus->palette();
    palette.setColor(QPalette::Text, color);
    txtStatus->setPalette(palette);
    txtStatus->setPlainText(text);
}

void frmFTP::ResetCaption() { setWindowTitle(QString::fromLatin1(kProductName)); }

void frmFTP::setHostColor(const QColor &color) { SetBackground(tboxHostName, QPalette::Base, color); }

void frmFTP::LogLine(const QString &text)
{
    if (!log_) {
        log_ = new frmLog;
        log_->hide();
    }
    log_->List1->addItem(text);
}

// The database folder, as the data source names it, and which database the
// box names (a file, or a database on a server); the connection is closed
// again at once.
bool frmFTP::readDatabasePath(QString *error)
{
    DatabaseOpenFailure failure;
    if (!OpenFilledDatabase(QString::fromLatin1(kDataSourceName), &failure)) {
        *error = QStringLiteral("Det gick inte att öppna datakällan %1 eller dess databas.")
                     .arg(QString::fromLatin1(kDataSourceName)) +
            DescribeOpenFailure(failure);
        return false;
    }
    databaseFile_ = GetDatabaseFolder() + QStringLiteral("/KlubbaV2.mdb");
    const QString shown = DatabaseShownName();
    CloseDatabaseConnection();
    tboxDbPath->setPlainText(shown);
    return true;
}

void frmFTP::showProgress(qint64 bytes)
{
    if (lFileSize <= 0)
        return;
    const int percent = ProgressPercent(bytes, lFileSize);
    // A chunk is written every few microseconds: the percentage is drawn at
    // most every 100 ms, and always when the file is whole.
    if (percent < 100 && progressShown_.isValid() && progressShown_.elapsed() < 100)
        return;
    progressShown_.start();
    PercentGauge->setText(QString::number(percent) + QLatin1Char('%'));
    ProgressBar1->setValue(percent);
    PercentGauge->repaint();
}

void frmFTP::collectSettings()
{
    const auto flag = [](const QCheckBox *box) { return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); };
    settings_.FtpHost = tboxHostName->text();
    settings_.FtpUser = tboxLoginName->text();
    settings_.FtpPassword = tboxPassword->text();
    settings_.FtpStartDirectory = tboxWorkingDirectory->text();
    settings_.UpdateDatabase = flag(checkUpdateDb);
    settings_.UpdateBackground = flag(CheckBackPic);
    settings_.UpdateLargePictures = flag(CheckBigPic);
    settings_.UpdateSmallPictures = flag(CheckSmallPic);
}

std::vector<StoredBox> frmFTP::storedBoxes() const
{
    return {
        {tboxHostName, QStringLiteral("Ftp-address"), kFtpHostWidth},
        {tboxLoginName, QStringLiteral("Userid"), kFtpUserWidth},
        {tboxPassword, QStringLiteral("Password"), kFtpPasswordWidth},
        {tboxWorkingDirectory, QStringLiteral("Startdir."), kFtpStartDirectoryWidth},
    };
}

bool frmFTP::storeSettings()
{
    // Stored as typed or not at all: a password cut short or with a
    // character the file cannot hold would fail the next login.
    if (!CheckStoredBoxes(storedBoxes()))
        return false;
    collectSettings();
    QString error;
    if (WriteFtpSettings(settings_, &error))
        return true;
    MsgBox(kUnexpected + error, QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
    return false;
}

void frmFTP::requestEnd(int exitCode)
{
    endCode_ = exitCode;
    if (busy_ == 0) {
        EndProgram(exitCode);
        return;
    }
    // An end from inside a wait would never return to the event loop: stop
    // the operation, and the handlers that waited end the program on their
    // way out.
    ftp_->bAbort();
}

void frmFTP::showStoredSettings()
{
    tboxHostName->setText(settings_.FtpHost.trimmed());
    tboxLoginName->setText(settings_.FtpUser.trimmed());
    tboxPassword->setText(settings_.FtpPassword.trimmed());
    tboxWorkingDirectory->setText(settings_.FtpStartDirectory.trimmed());
    // A new, empty file leaves the boxes as they are.
    const auto ticked = [](QString flag) { return flag.remove(QLatin1Char(' ')) == QLatin1String("1"); };
    const QString update = QString(settings_.UpdateDatabase).remove(QLatin1Char(' '));
    if (update == QLatin1String("1") || update == QLatin1String("0")) {
        checkUpdateDb->setChecked(ticked(settings_.UpdateDatabase));
        CheckBackPic->setChecked(ticked(settings_.UpdateBackground));
        CheckBigPic->setChecked(ticked(settings_.UpdateLargePictures));
        CheckSmallPic->setChecked(ticked(settings_.UpdateSmallPictures));
    }
}

QString frmFTP::settingsNotReadText() const
{
    return settingsFailure_ + QStringLiteral("\n\nInställningarna kunde inte läsas: de sparas inte och ingenting "
                                             "överförs. Rätta felet och starta programmet igen.");
}

// ---- start ------------------------------------------------------------------------

void frmFTP::Form_Load()
{
    setWindowTitle(QString::fromLatin1(kProductName));
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    ProgressBar1->setRange(0, 100);
    if (!log_)
        log_ = new frmLog; // loaded, not shown

    // A start that fails half-way must leave a window that works whole: a
    // database that cannot be opened now (the server down, the file away) is
    // opened again by the start command, so the window goes on loading; the
    // stored settings are shown and kept, and the FTP class is attached.
    QString error;
    if (!readDatabasePath(&error))
        MsgBox(error + QStringLiteral("\n\nRätta felet och tryck sedan på \"") + Command2->text() +
                   QStringLiteral("\": databasen öppnas då på nytt."),
               QMessageBox::Critical, QString(), QMessageBox::Ok, this);
    removeAbandonedCopies();
    // Settings that could not be read are never written: the file would lose
    // the house's host and password to the empty boxes.
    settingsRead_ = ReadFtpSettings(settings_, &error);
    if (settingsRead_) {
        showStoredSettings();
    } else {
        settingsFailure_ = error;
        MsgBox(settingsNotReadText(), QMessageBox::Critical, QString(), QMessageBox::Ok, this);
    }

    connect(ftp_.get(), &clsFTP::logLine, this, &frmFTP::LogLine);
    ForwardControlEvents(*FTP, *ftp_);
    // The window's own part of the data events, after the class has counted.
    connect(FTP, &platform::FtpControl::DataControlPacketReceived, this,
            [this] { showProgress(ftp_->lTotalDataBytesIn()); });
    // The wait for the transfer's end runs the event loop: the window stays
    // live without a pass of its own per chunk.
    connect(FTP, &platform::FtpControl::DataControlPacketSent, this,
            [this] { showProgress(ftp_->lTotalDataBytesOut()); });
    if (!ftp_->bInit(FTP)) {
        ShowStatus(ftp_->sGetLastError(), Qt::red);
        MsgBox(QStringLiteral("ERROR: Unable to initialize FTP class module!"), QMessageBox::NoIcon, QString(),
               QMessageBox::Ok, this);
        requestEnd(1);
    }
}

// ---- the FTP steps -------------------------------------------------------------------

void frmFTP::cmdLogin_Click()
{
    HandlerScope scope(*this);
    cmdLogin->setEnabled(false);
    const QString host = tboxHostName->text();
    ShowStatus(QStringLiteral("Connecting to: ") + host);
    if (ftp_->bLogin(host, tboxLoginName->text(), tboxPassword->text(), tboxWorkingDirectory->text())) {
        ShowStatus(QStringLiteral("Connected to: ") + host);
        cmdLogin->setText(QStringLiteral("&Logout"));
        setHostColor(Qt::green);
        RefreshRemoteListing();
        bLoginOk = true;
    } else {
        ShowStatus(ftp_->sGetLastError(), Qt::red);
        bLoginOk = false;
    }
    cmdLogin->setEnabled(true);
}

void frmFTP::RefreshRemoteListing()
{
    ShowStatus(QStringLiteral("Uppdaterar kataloglistning..."));
    if (ftp_->bGetDirectory()) {
        ShowStatus(QStringLiteral("Klar"));
        ResetCaption();
    } else {
        ShowStatus(ftp_->sGetLastError(), Qt::red);
    }
}

bool frmFTP::ChangeRemoteWorkingDirectory(const QString &inWorkingDir)
{
    if (ftp_->bGetDirectory(inWorkingDir)) {
        ShowStatus(QStringLiteral("Klar..."));
        ResetCaption();
        return true;
    }
    ShowStatus(ftp_->sGetLastError(), Qt::red);
    return false;
}

bool frmFTP::UploadFile(const QString &localPath, const QString &remoteName)
{
    // The file goes to a name of its own beside the remote one and takes the
    // remote name only once the server confirmed the whole file: the web host
    // holds the old copy or the new one, never a part.
    // The database always goes as an image: an ASCII transfer would change
    // its bytes on many servers. The hidden "Binary" box has no say here.
    const QString uploadName = remoteName + QStringLiteral(".tmp");
    const bool uploaded = ftp_->bPutFile(localPath, uploadName, true) && ftp_->bRenameFile(uploadName, remoteName);
    PercentGauge->setText(QStringLiteral("0"));
    if (uploaded) {
        ShowStatus(QStringLiteral("Klar"));
        if (chkAutoUpdate->isChecked())
            RefreshRemoteListing();
    } else {
        ShowStatus(QStringLiteral("Fil överföring misslyckad - ") + ftp_->sGetLastError(), Qt::red);
    }
    lFileSize = 0;
    return uploaded;
}

void frmFTP::logOutNow()
{
    HandlerScope scope(*this);
    ShowStatus(QStringLiteral("Logging Out Of: ") + tboxHostName->text());
    QCoreApplication::processEvents();
    const bool loggedOut = ftp_->bLogout();
    if (loggedOut)
        QCoreApplication::processEvents();
    else
        ShowStatus(ftp_->sGetLastError(), Qt::red);
    if (ftp_->bLoggedIn() && !loggedOut)
        return;
    ShowStatus(QStringLiteral("Ingen Kontakt"));
    lstDirs->clear();
    lstFiles->clear();
    cmdLogin->setText(QStringLiteral("&Login"));
    setHostColor(Qt::white);
    FTP->setWorkingDirectory(QString());
    setWindowTitle(QStringLiteral("Publicera data"));
}

// Copies of the database that an upload killed on its way left beside it;
// copies still in use by a running upload are held and stay.
void frmFTP::removeAbandonedCopies()
{
    const QFileInfo database(databaseFile());
    if (database.fileName().isEmpty())
        return;
    const QDir folder = database.absoluteDir();
    const QStringList entries =
        folder.entryList({database.fileName() + QLatin1Char('*')}, QDir::Files | QDir::Hidden, QDir::NoSort);
    for (const QString &entry : entries)
        if (IsSnapshotName(database.fileName(), entry))
            RemoveAbandonedCopy(folder.filePath(entry));
}

// The database as a copy made for the upload, beside the database file, held
// by `copy` until it goes. False, after telling the user why, when no copy
// could be made.
bool frmFTP::KopieraFil(const QString &inFile, HeldCopy &copy)
{
    const QString name = SnapshotName(inFile, QTime::currentTime());
    QString target = name;
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = name + QLatin1Char('-') + QString::number(n);
    // A database on a server is copied from one snapshot of it into the
    // same kind of file.
    DatabaseCopyFailure failure;
    if (SnapshotDataSource(QString::fromLatin1(kDataSourceName), inFile, target, &failure, &copy))
        return true;
    if (failure.sourceMissing) {
        MsgBox(QStringLiteral("Fil hittades inte. Nuvarande sökväg: ") + QLatin1Char('\r') + inFile.trimmed(),
               QMessageBox::Information, QStringLiteral("Info"), QMessageBox::Ok, this);
    } else if (failure.code == ENOENT) {
        MsgBox(QStringLiteral("Felaktig destination. Katalog saknas."), QMessageBox::Information,
               QStringLiteral("Info"), QMessageBox::Ok, this);
    } else {
        MsgBox(QStringLiteral("Ett oväntat fel har uppstått.\r\nFel nr: ") + QString::number(failure.code) +
                   QLatin1Char(' ') + failure.text,
               QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
    }
    return false;
}

void frmFTP::Command2_Click()
{
    HandlerScope scope(*this);
    // The run ends by storing the settings, which were never read.
    if (!settingsRead_) {
        MsgBox(settingsNotReadText(), QMessageBox::Information, QStringLiteral("Info"), QMessageBox::Ok, this);
        return;
    }
    // The settings are stored at the end of the run: what they cannot hold is
    // refused before anything starts.
    if (!CheckStoredBoxes(storedBoxes()))
        return;
    // The connection always goes to port 21: a port typed after the host
    // would only read "Host not found".
    static const QRegularExpression hostAndPort(QStringLiteral("^[^:]+:[0-9]*$"));
    if (hostAndPort.match(tboxHostName->text().trimmed()).hasMatch()) {
        setHostColor(Qt::red);
        MsgBox(QStringLiteral("Ange bara värdnamnet i Ftp-address, utan port (till exempel ftp.example.se). "
                              "Klubbix FTP ansluter alltid till port 21."),
               QMessageBox::Information, QStringLiteral("Info"), QMessageBox::Ok, this);
        tboxHostName->setFocus();
        return;
    }
    PercentGauge->setText(QStringLiteral("0"));
    QString error;
    if (!readDatabasePath(&error)) {
        MsgBox(kUnexpected + error, QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
        return;
    }
    // Still logged in from a command that failed half-way: a new session, as
    // some servers refuse a second USER on one connection. Not while another
    // handler of this window waits (a second press during an upload).
    if (busy_ == 1 && ftp_->bLoggedIn()) {
        logOutNow();
        if (ending())
            return;
    }
    cmdLogin_Click();
    if (ending())
        return;
    if (!bLoginOk) {
        setHostColor(Qt::red);
        return;
    }

    if (checkUpdateDb->isChecked()) {
        removeAbandonedCopies();
        HeldCopy copy;
        if (!KopieraFil(databaseFile(), copy))
            return;
        lFileSize = QFileInfo(copy.path()).size();
        labFileSize->setText(FileSizeText(lFileSize));
        if (!ChangeRemoteWorkingDirectory(FTP->WorkingDirectory()) || ending())
            return;
        const bool uploaded = UploadFile(copy.path(), kRemoteName);
        if (!copy.remove(&error)) {
            MsgBox(kUnexpected + error, QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
            return;
        }
        if (!uploaded || ending())
            return;
    }

    // A second press, refused while this one waited, asked for the end.
    if (!bLoginOk) {
        logOutNow();
        return;
    }
    logOutNow();
    if (ending())
        return;
    if (!storeSettings())
        return;
    finish_ = new frmFinish;
    finish_->Form_Load();
    finish_->show();
    hide();
}

void frmFTP::Command1_Click()
{
    HandlerScope scope(*this);
    // A value the file cannot hold keeps the window open to be mended;
    // settings that were never read are left in the file as they are.
    if (settingsRead_ && !storeSettings())
        return;
    if (ftp_->bLoggedIn() && !ftp_->bLogout())
        ShowStatus(ftp_->sGetLastError(), Qt::red);
    requestEnd(0);
}

void frmFTP::cmdQuit_Click()
{
    HandlerScope scope(*this);
    if (ftp_->bLoggedIn() && !ftp_->bLogout())
        ShowStatus(ftp_->sGetLastError(), Qt::red);
    requestEnd(0);
}

void frmFTP::cmdAbort_Click()
{
    if (ftp_->bAbort())
        ShowStatus(QStringLiteral("Klar"));
    else
        ShowStatus(ftp_->sGetLastError(), Qt::red);
}

void frmFTP::Label7_Click()
{
    if (!log_)
        log_ = new frmLog;
    log_->show();
    log_->raise();
}

void frmFTP::closeEvent(QCloseEvent *event)
{
    // The program ends through the end command, which stores the settings.
    event->ignore();
    Command1_Click();
}

} // namespace klubbixftp
