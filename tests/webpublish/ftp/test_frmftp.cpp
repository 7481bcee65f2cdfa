// The FTP publisher's window against a real FTP server (pyftpdlib) or the
// scripted one, with a real database and settings file, offscreen; its
// settings file; and the real KlubbixFTP executable's start.

#include "platform/core/ProgramFolder.h"
#include "platform/data/OdbcDsn.h"
#include "platform/ftp/FtpControl.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/Version.h"
#include "shared/data/modAccessHandler.h"
#include "shared/ui/Manifest.h"
#include "shared/ui/ProgramEnd.h"
#include "tests/support/FileProbes.h"
#include "tests/support/ScriptedFtpServer.h"
#include "tests/support/ShownNames.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WidgetTestSupport.h"
#include "tests/webpublish/ftp/RealFtpServer.h"
#include "webpublish/ftp/FtpSettings.h"
#include "webpublish/ftp/UploadNumbers.h"
#include "webpublish/ftp/clsFTP.h"
#include "webpublish/ftp/frmFTP.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>


#include <sys/stat.h>

using namespace klubbixftp;

namespace {

// Host used in the stored and typed settings when a test talks to its local FTP server.
const QString kHost = QStringLiteral("127.0.0.1");
// The build's extension: the tests' program folder has none.
const QString kExtension = QStringLiteral(KLUBBIX_BUILD_PROGRAM_DIR "/libklubbixunicode.so");

// Returns an empty array when the file cannot be opened. A missing file therefore compares equal
// to another missing file in the before-and-after checks of the settings file.
QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Builds the settings that a test stores. When `update` is empty the three picture flags are empty
// too; otherwise they are background "0", large "1" and small "0". For update "1" the encoded
// record therefore ends in the flags "1010".
FtpSettings Settings(const QString &host, const QString &user, const QString &password, const QString &directory,
                     const QString &update)
{
    FtpSettings s;
    s.FtpHost = host;
    s.FtpUser = user;
    s.FtpPassword = password;
    s.FtpStartDirectory = directory;
    s.UpdateDatabase = update;
    s.UpdateBackground = update.isEmpty() ? QString() : QStringLiteral("0");
    s.UpdateLargePictures = update.isEmpty() ? QString() : QStringLiteral("1");
    s.UpdateSmallPictures = update.isEmpty() ? QString() : QStringLiteral("0");
    return s;
}

} // namespace

// Fixture for one test: init builds a fresh environment, database, program folder and message and
// end hooks, and cleanup tears them down with the window first. Tests open the window through
// openWindow and then drive it by clicks and keys.
class FrmFtpTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    // Program folder of the test's own, set in init, so that the manifest and the listing file
    // land there and vanish with it.
    std::unique_ptr<QTemporaryDir> program;
    // Replaced by each openWindow; assigning a new window destroys the old one.
    std::unique_ptr<frmFTP> window;
    // Messages recorded through RecordMessages instead of being shown. Tests clear it before the
    // step whose messages they count.
    QList<ShownMessage> shown;
    // Codes passed to the program-end handler. It stays empty while the program goes on, and holds
    // {0} after one normal end.
    QList<int> ends;

    // The window on the test's server port, loaded.
    void openWindow(quint16 port)
    {
        // The port is set before Form_Load, so the window is loaded with the test server's port
        // already in place instead of 21.
        window = std::make_unique<frmFTP>();
        window->FTP->setAccessPort(port);
        window->Form_Load();
    }
    // Returns an empty list when there is no log window, for example after the shown log was
    // closed and discarded.
    QStringList logLines() const
    {
        QStringList lines;
        if (frmLog *log = window->logWindow())
            for (int i = 0; i < log->List1->count(); ++i)
                lines << log->List1->item(i)->text();
        return lines;
    }
    // Lines containing the texts of `wanted` appear in the log in this order.
    bool logHasInOrder(const QStringList &wanted) const
    {
        const QStringList lines = logLines();
        qsizetype at = 0;
        for (const QString &text : wanted) {
            while (at < lines.size() && !lines[at].contains(text))
                ++at;
            if (at == lines.size()) {
                qWarning() << "missing in order:" << text;
                return false;
            }
            // Moving past the matched line keeps one line from satisfying two wanted texts.
            ++at;
        }
        return true;
    }
    // Files beside the database other than the database, its log files and lock.
    QStringList strayFiles() const
    {
        QStringList stray;
        for (const QString &name : QDir(env->databaseFolder()).entryList(QDir::Files))
            if (name != "KlubbaV2.mdb" && name != "KlubbaV2.mdb-wal" && name != "KlubbaV2.mdb-shm" &&
                name != "KlubbaV2.ldb")
                stray << name;
        return stray;
    }
    QColor statusColor() const { return window->txtStatus->palette().color(QPalette::Text); }
    QColor hostColor() const { return window->tboxHostName->palette().color(QPalette::Base); }
    // A settings file that reading created is empty, so this is false until a write stores a full
    // record.
    bool settingsStored() const { return QFileInfo(FtpSettingsPath()).size() == kFtpSettingsRecordLength; }
    // Each row carries a 300-character text so the database file has bulk; the upload tests need
    // the upload to span several data packets. Doing all inserts in one transaction commits them
    // at once.
    void fillDatabase(int rows)
    {
        QVERIFY(OpenDatabaseConnection(kDataSourceName));
        {
            DbTransaction transaction;
            QSqlQuery insert(gblConnection());
            QVERIFY(insert.prepare("INSERT INTO kund (kundnr, ovrigt) VALUES (?, ?)"));
            for (int i = 1; i <= rows; ++i) {
                insert.addBindValue(i);
                insert.addBindValue(QString(300, QChar('k')));
                QVERIFY(insert.exec());
            }
            QVERIFY(transaction.commit());
        }
        // A single kategori row, 'klar'. The upload test expects it to be the only one in the
        // uploaded copy.
        ExecOrFail("INSERT INTO kategori (typ) VALUES ('klar')");
        CloseDatabaseConnection();
    }

    // The database the data source names cannot be opened: its file moved
    // away, no data source at all, or the data source naming another
    // system's SQLite file.
    void breakDatabase(const QString &cause)
    {
        // "missing" moves the file aside; "dsn" points ODBCINI at a file the test never creates;
        // any other cause registers a data source naming a new SQLite file with an unrelated
        // table.
        if (cause == "missing") {
            QVERIFY(QFile::rename(env->databaseFile(), env->databaseFile() + ".away"));
        } else if (cause == "dsn") {
            qputenv("ODBCINI", QFile::encodeName(env->root() + "/none.ini"));
        } else {
            const QString other = env->root() + "/other.db";
            // The statements print nothing, so an empty output means the file was made without
            // error.
            QCOMPARE(SqliteProgram(other, "CREATE TABLE customers(id); INSERT INTO customers VALUES (1);"), "");
            QVERIFY(env->writeDataSourceByHand(other, kExtension));
        }
    }
    // Undoes breakDatabase: it moves the file back, or re-registers the data source with the real
    // database file.
    void mendDatabase(const QString &cause)
    {
        if (cause == "missing") {
            QVERIFY(QFile::rename(env->databaseFile() + ".away", env->databaseFile()));
        } else {
            QVERIFY(env->writeDataSourceByHand(env->databaseFile(), kExtension));
        }
    }

private Q_SLOTS:
    // Qt's test mode sends standard locations to test folders, so the settings file does not touch
    // the real user's.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        // The database is upgraded and then closed again, so the window opens it on its own as the
        // program does.
        QVERIFY(env->openUpgradedDatabase());
        CloseDatabaseConnection();
        // The listing file and the manifest go to a program folder of our own.
        program = std::make_unique<QTemporaryDir>();
        SetProgramFolder(program->path());
        shown.clear();
        ends.clear();
        RecordMessages(shown);
        SetProgramEndHandler([this](int code) { ends << code; });
        // Removing the settings folder makes each test start without a settings file; the "new
        // file" expectations depend on this.
        QDir(QFileInfo(FtpSettingsPath()).absolutePath()).removeRecursively();
    }
    void cleanup()
    {
        // The window goes first, while the hooks, the database and the environment it used are
        // still in place.
        window.reset();
        SetProgramEndHandler({});
        SetMessageHook({});
        CloseDatabaseConnection();
        env.reset();
    }

    // ---- numbers -------------------------------------------------------------------

    void fileSizeText_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        // The kB figure is bytes divided by 1000, rounded half to even: 1234567 gives 1234.567,
        // shown as 1235; 2500 gives 2.5, shown as 2; 3500 gives 3.5, shown as 4.
        QTest::newRow("1 234 567") << qint64(1234567) << "Filstorlek i kB: 1235";
        QTest::newRow("2 500: half to even, down") << qint64(2500) << "Filstorlek i kB: 2";
        QTest::newRow("3 500: half to even, up") << qint64(3500) << "Filstorlek i kB: 4";
        QTest::newRow("499") << qint64(499) << "Filstorlek i kB: 0";
        // 500 bytes is exactly 0.5 kB and rounds to even 0, while 501 crosses the half and gives
        // 1.
        QTest::newRow("500") << qint64(500) << "Filstorlek i kB: 0";
        QTest::newRow("501") << qint64(501) << "Filstorlek i kB: 1";
        QTest::newRow("zero") << qint64(0) << "Filstorlek i kB: 0";
        // Five billion bytes needs more than 32 bits, so the size must not pass through an int.
        QTest::newRow("over 4 GB") << qint64(5000000000) << "Filstorlek i kB: 5000000";
    }
    void fileSizeText()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(FileSizeText(bytes), text);
    }

    void progressPercent_data()
    {
        QTest::addColumn<qint64>("done");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<int>("percent");
        QTest::newRow("nothing") << qint64(0) << qint64(1000) << 0;
        QTest::newRow("half") << qint64(500) << qint64(1000) << 50;
        // Percent is done × 100 / total rounded half to even: 1/200 is 0.5, giving 0; 3/200 is
        // 1.5, giving 2; 5/200 is 2.5, giving 2.
        QTest::newRow("0,5 to even 0") << qint64(1) << qint64(200) << 0;
        QTest::newRow("1,5 to even 2") << qint64(3) << qint64(200) << 2;
        QTest::newRow("2,5 to even 2") << qint64(5) << qint64(200) << 2;
        QTest::newRow("all") << qint64(1000) << qint64(1000) << 100;
        // Bytes beyond the size are capped at 100, and a zero total gives 0 instead of dividing by
        // zero.
        QTest::newRow("more than the file") << qint64(1500) << qint64(1000) << 100;
        QTest::newRow("no size") << qint64(10) << qint64(0) << 0;
        // 3e9 × 100 overflows 32 bits; the expected 75 shows the product is formed in 64 bits.
        QTest::newRow("large file") << qint64(3000000000) << qint64(4000000000) << 75;
    }
    void progressPercent()
    {
        QFETCH(qint64, done);
        QFETCH(qint64, total);
        QFETCH(int, percent);
        QCOMPARE(ProgressPercent(done, total), percent);
    }

    void snapshotName()
    {
        // 14:32:21.537 is 14×3600 + 32×60 + 21 = 52341 seconds. Two decimals give the suffix
        // 52341.53, appended straight after the database path.
        const QString name = SnapshotName("/data/KlubbaV2.mdb", QTime(14, 32, 21, 537));
        QVERIFY(name.startsWith("/data/KlubbaV2.mdb"));
        bool ok = false;
        // The suffix starts after the 18 characters of "/data/KlubbaV2.mdb". It is parsed in the
        // system locale, because the decimal separator follows the locale, point or comma.
        const double seconds = QLocale::system().toDouble(name.mid(18), &ok);
        QVERIFY2(ok, qPrintable(name));
        QCOMPARE(seconds, 52341.53);
    }

    // ---- the settings file ------------------------------------------------------------

    void settingsRecord()
    {
        // Host 60 characters and password 300 characters are longer than their fields, the user
        // name and directory hold non-ASCII letters, and the directory has blanks at both ends.
        FtpSettings s = Settings(QString(60, 'h'), QString::fromUtf8("användare"), QString(300, QChar(0xE5)),
                                 "  /www/åäö  ", "1");
        const QByteArray record = EncodeFtpSettings(s);
        // Layout: host 50 bytes at 0, user 50 at 50, password 255 at 100, start directory 225 at
        // 355, then four one-byte flags at 580; 580 + 4 = 584.
        QCOMPARE(record.size(), 584);
        QCOMPARE(record.mid(0, 50), QByteArray(50, 'h'));
        // One byte per character (code point 0xE4 becomes byte 0xE4), with the field filled with
        // blanks, shown here by the blank after the name.
        QCOMPARE(record.mid(50, 10), QByteArray("anv\xe4ndare "));
        QCOMPARE(record.mid(100, 255), QByteArray(255, '\xe5'));
        QCOMPARE(record.mid(355, 16), QByteArray("  /www/\xe5\xe4\xf6      "));
        // Flags in order: database "1", background "0", large pictures "1", small pictures "0", as
        // Settings builds them for update "1".
        QCOMPARE(record.mid(580), QByteArray("1010"));

        const FtpSettings back = DecodeFtpSettings(record);
        QCOMPARE(back.FtpHost, QString(50, 'h'));
        QCOMPARE(back.FtpPassword, QString(255, QChar(0xE5)));
        // Decoding drops only the trailing blank fill. The leading blanks stay, and the two typed
        // trailing blanks go with the fill.
        QCOMPARE(back.FtpStartDirectory, QString::fromUtf8("  /www/åäö")); // only the fill goes
        QCOMPARE(back.UpdateLargePictures, "1");

        // A short record, and fields filled with NULs, read as empty fields.
        QByteArray shortRecord("ftp.host.se");
        // A record shorter than 584 bytes, or fields of NUL bytes, must decode without error to
        // empty fields; an empty array gives an empty host.
        shortRecord.append(20, '\0');
        const FtpSettings partial = DecodeFtpSettings(shortRecord);
        QCOMPARE(partial.FtpHost, "ftp.host.se");
        QCOMPARE(partial.FtpUser, "");
        QCOMPARE(partial.UpdateDatabase, "");
        QCOMPARE(DecodeFtpSettings(QByteArray()).FtpHost, "");
    }

    void settingsFileIsTheUsersAlone()
    {
        // The file lives under the home folder; with Qt's test mode that is a test location, and
        // init has removed it.
        const QString path = FtpSettingsPath();
        const QString folder = QFileInfo(path).absolutePath();
        QVERIFY(path.startsWith(QDir::homePath()));
        QVERIFY(path.endsWith("/KlubbixFTP/Ftpklubb.sav"));

        // A new file: created empty, 0600 in a 0700 folder, empty fields.
        FtpSettings read = Settings("x", "x", "x", "x", "x");
        QString error;
        // Reading a missing file is not an error: it creates an empty file and overwrites every
        // field of `read` with an empty value, even though all were "x" before.
        QVERIFY2(ReadFtpSettings(read, &error), qPrintable(error));
        QCOMPARE(QFileInfo(path).size(), 0);
        QCOMPARE(FileMode(path), 0600u);
        QCOMPARE(FileMode(folder), 0700u);
        QCOMPARE(read.FtpHost, "");
        QCOMPARE(read.UpdateDatabase, "");

        // Every write leaves 0600, even over a file that someone opened up.
        const FtpSettings written = Settings("ftp.host.se", "klubb", "hemligt", "www", "0");
        QVERIFY(WriteFtpSettings(written, &error));
        QCOMPARE(FileMode(path), 0600u);
        // The file and folder are opened up by hand to 0644 and 0755; the next write must narrow
        // both back.
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0644) == 0);
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
        QVERIFY(WriteFtpSettings(written, &error));
        QCOMPARE(FileMode(path), 0600u);
        // Reading narrows what it finds.
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0664) == 0);
        // A read, not only a write, narrows the modes it finds: 0664 becomes 0600 and the folder
        // returns to 0700.
        QVERIFY(ReadFtpSettings(read, &error));
        QCOMPARE(FileMode(path), 0600u);
        QCOMPARE(FileMode(folder), 0700u);
        QCOMPARE(read.FtpHost, "ftp.host.se");
        QCOMPARE(read.FtpPassword, "hemligt");
        QCOMPARE(read.FtpStartDirectory, "www");
        QCOMPARE(read.UpdateDatabase, "0");
        QCOMPARE(QFileInfo(path).size(), 584);
    }

    void windowShowsTheStoredSettings_data()
    {
        QTest::addColumn<bool>("newFile");
        QTest::addColumn<QString>("update");
        QTest::addColumn<bool>("databaseTicked");
        QTest::addColumn<bool>("largePicturesTicked");
        // With no stored file the database box starts ticked and large pictures unticked.
        QTest::newRow("new file: defaults") << true << "" << true << false;
        QTest::newRow("database 0") << false << "0" << false << true;
        QTest::newRow("database 1") << false << "1" << true << true;
        // A database flag of "x" ticks the database box as "1" does, while only "0" unticks it. In
        // that row large pictures stays unticked even though its stored flag is "1".
        QTest::newRow("flag neither 1 nor 0") << false << "x" << true << false;
    }
    void windowShowsTheStoredSettings()
    {
        QFETCH(bool, newFile);
        QFETCH(QString, update);
        QFETCH(bool, databaseTicked);
        QFETCH(bool, largePicturesTicked);
        if (!newFile)
            QVERIFY(WriteFtpSettings(Settings("  ftp.host.se ", " klubb", "lösen ", " /www ", update)));
        openWindow(21);
        QVERIFY(shown.isEmpty());
        QCOMPARE(window->windowTitle(), "Klubbix FTP");
        QCOMPARE(window->tboxDbPath->toPlainText(), env->databaseFile());
        QCOMPARE(window->tboxHostName->text(), newFile ? "" : "ftp.host.se");
        QCOMPARE(window->tboxLoginName->text(), newFile ? "" : "klubb");
        QCOMPARE(window->tboxPassword->text(), newFile ? "" : QString::fromUtf8("lösen"));
        QCOMPARE(window->tboxWorkingDirectory->text(), newFile ? "" : "/www");
        QCOMPARE(window->checkUpdateDb->isChecked(), databaseTicked);
        QCOMPARE(window->CheckBigPic->isChecked(), largePicturesTicked);
        QVERIFY(!window->CheckBackPic->isChecked());
        QCOMPARE(window->PercentGauge->text(), "0%");
        QCOMPARE(window->ProgressBar1->maximum(), 100);
        // The password shows a "*" for every character.
        QCOMPARE(window->tboxPassword->echoMode(), QLineEdit::Password);
        // "lösen" has five characters, so the password box shows five stars.
        QCOMPARE(window->tboxPassword->displayText(), newFile ? "" : "*****");
        // The manifest step ran.
        QVERIFY(QFileInfo::exists(ManifestPath(ProgramFolder(), ProgramFileName())));
    }

    // A start whose database cannot be opened (the file away, no data source,
    // another system's file) says why and what to do, and leaves a window that
    // works whole: the stored settings shown, and kept by "Avsluta" as they
    // were read.
    void failedStart_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("reason");
        // In the user's words, whatever the language of the environment.
        QTest::newRow("database file missing") << "missing" << "\nmappen eller filen finns inte\n";
        QTest::newRow("no data source") << "dsn" << "\nDatakällan KlubbaV2 är inte registrerad.\n";
        QTest::newRow("another system's file")
            << "foreign" << "\nFilen är ingen auktionsdatabas: den har ingen av de tabeller som en auktionsdatabas har";
    }
    void failedStart()
    {
        QFETCH(QString, cause);
        QFETCH(QString, reason);
        // Settings are stored before the broken start, so the test can see that the window still
        // shows them and that "Avsluta" rewrites nothing.
        QVERIFY(WriteFtpSettings(Settings("ftp.auktion.se", "klubb", "hemligt", "www", "0")));
        const QByteArray settingsBefore = ReadAll(FtpSettingsPath());
        breakDatabase(cause);
        openWindow(21);
        QCOMPARE(shown.size(), 1);
        const ShownMessage refusal = shown[0];
        QVERIFY(window->isVisible());
        QCOMPARE(window->tboxHostName->text(), "ftp.auktion.se");
        QCOMPARE(window->tboxPassword->text(), "hemligt");
        QCOMPARE(window->tboxWorkingDirectory->text(), "www");
        QVERIFY(!window->checkUpdateDb->isChecked());

        shown.clear();
        // Command1 is "Avsluta": it ends with code 0, shows nothing, and leaves the settings file
        // byte-for-byte as it was read.
        QTest::mouseClick(window->Command1, Qt::LeftButton);
        QVERIFY(shown.isEmpty());
        QCOMPARE(ends, QList<int>{0});
        QCOMPARE(ReadAll(FtpSettingsPath()), settingsBefore);

        // Why, and what to do.
        QCOMPARE(refusal.icon, QMessageBox::Critical);
        // The message must start with what failed, contain the cause between line breaks, and end
        // with what to do next.
        QVERIFY2(refusal.text.startsWith("Det gick inte att öppna datakällan KlubbaV2 eller dess databas.") &&
                     refusal.text.contains(reason) &&
                     refusal.text.endsWith(QString::fromUtf8(
                         "Rätta felet och tryck sedan på \"Starta överföring\": databasen öppnas då på nytt.")),
                 qPrintable(refusal.text));
    }

    // Once the database is there again, the start command opens it and the
    // whole run goes through, in the window the failed start left.
    void failedStartThenTheDatabaseIsBack_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::newRow("database file missing") << "missing";
        QTest::newRow("another system's file") << "foreign";
    }
    void failedStartThenTheDatabaseIsBack()
    {
        QFETCH(QString, cause);
        // Rows go in before the database is broken, so the later upload has known content to
        // count.
        fillDatabase(10);
        RealFtpServer server;
        QVERIFY2(server.start(), "the FTP server (python3-pyftpdlib) did not start");
        QVERIFY(WriteFtpSettings(Settings(kHost, kUser, kPassword, "", "1")));
        breakDatabase(cause);
        openWindow(server.port);
        QCOMPARE(shown.size(), 1);
        // After the failed start the path box is empty; once the database is back, the start
        // command fills it in and uploads.
        QCOMPARE(window->tboxDbPath->toPlainText(), QString());

        mendDatabase(cause);
        shown.clear();
        QTest::mouseClick(window->Command2, Qt::LeftButton);
        QVERIFY2(shown.isEmpty(), shown.isEmpty() ? "" : qPrintable(shown[0].text));
        QCOMPARE(window->tboxDbPath->toPlainText(), env->databaseFile());
        const QString uploaded = server.root.filePath("KlubbaV2.mdb");
        // The copy on the server holds all 10 rows, so the reopened database, not an empty one,
        // was sent.
        QCOMPARE(SqliteProgram(uploaded, "SELECT count(*) FROM kund"), "10");
        QVERIFY(window->finishPage() && window->finishPage()->isVisible());
        FtpSettings stored;
        QVERIFY(ReadFtpSettings(stored));
        QCOMPARE(stored.FtpHost, kHost);
        QCOMPARE(stored.FtpPassword, kPassword);
        QCOMPARE(strayFiles(), QStringList());
    }

    // Settings that cannot be read are never written, and no transfer starts
    // that would end by writing them: the window says what to do.
    void settingsThatCannotBeRead()
    {
        const QString folder = QFileInfo(FtpSettingsPath()).absolutePath();
        // Only the parent is created; a file then takes the name of the settings folder, so the
        // settings cannot be read or written.
        QVERIFY(QDir().mkpath(QFileInfo(folder).absolutePath()));
        QFile blocker(folder); // a file where the folder should be
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.write("kept");
        blocker.close();
        ScriptedFtpServer server;
        QVERIFY(server.start());
        openWindow(server.port());
        const QString advice = QString::fromUtf8(
            "Inställningarna kunde inte läsas: de sparas inte och ingenting överförs. Rätta felet och starta "
            "programmet igen.");
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].icon, QMessageBox::Critical);
        // The message names the folder at fault and ends with the advice that nothing will be
        // saved or transferred.
        QVERIFY2(shown[0].text.contains(folder) && shown[0].text.endsWith(advice), qPrintable(shown[0].text));

        shown.clear();
        window->tboxHostName->setText(kHost);
        // With a host typed, the start command is still refused with the same advice, before any
        // FTP command reaches the server.
        QTest::mouseClick(window->Command2, Qt::LeftButton);
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].text.endsWith(advice), qPrintable(shown[0].text));
        QVERIFY(server.commands.isEmpty());
        QVERIFY(!window->finishPage());

        shown.clear();
        QTest::mouseClick(window->Command1, Qt::LeftButton);
        QVERIFY(shown.isEmpty());
        QCOMPARE(ends, QList<int>{0});
        // "Avsluta" ends the program without touching the file that blocks the folder.
        QCOMPARE(ReadAll(folder), QByteArray("kept"));
    }

    // ---- the start command against a real server ------------------------------------

    void uploadOfTheDatabase()
    {
        fillDatabase(1000);
        RealFtpServer server;
        QVERIFY2(server.start(), "the FTP server (python3-pyftpdlib) did not start");
        QVERIFY(WriteFtpSettings(Settings(kHost, kUser, kPassword, "", "1")));
        openWindow(server.port);

        // Another program is in the middle of a write while we press.
        QProcess writer;
        // A second program holds a write lock on the database while the upload starts. The copy
        // must not pick up its uncommitted row.
        writer.start("sqlite3", {env->databaseFile()});
        QVERIFY2(writer.waitForStarted(), "the sqlite3 command-line program is needed");
        // BEGIN IMMEDIATE takes the write lock, "locked" is printed once it is held, and the lock
        // is kept for about three seconds before the rollback.
        writer.write("BEGIN IMMEDIATE;\n"
                     "INSERT INTO kategori (typ) VALUES ('halvfärdig');\n"
                     ".print locked\n"
                     ".shell sleep 3\n"
                     "ROLLBACK;\n");
        writer.closeWriteChannel();
        // Waiting for the "locked" output makes the press happen while the lock is held, not
        // before it.
        QVERIFY(writer.waitForReadyRead(kHangLimitMs));

        QStringList percents;
        // Records the gauge each time a data packet is sent, so the percent's progress can be
        // checked afterwards.
        connect(window->FTP, &platform::FtpControl::DataControlPacketSent, this,
                [&] { percents << window->PercentGauge->text(); });
        // Settings typed before the press are what is stored.
        window->tboxWorkingDirectory->setText("");
        window->CheckBackPic->setChecked(true);
        QTest::mouseClick(window->Command2, Qt::LeftButton);
        writer.waitForFinished(kHangLimitMs);

        QVERIFY2(shown.isEmpty(), shown.isEmpty() ? "" : qPrintable(shown[0].text));
        const QString uploaded = server.root.filePath("KlubbaV2.mdb");
        QCOMPARE(SqliteProgram(uploaded, "PRAGMA integrity_check"), "ok");
        // Only 'klar' is present: the other program's uncommitted 'halvfärdig' row is missing from
        // the uploaded copy.
        QCOMPARE(SqliteProgram(uploaded, "SELECT group_concat(typ) FROM kategori"), "klar");
        QCOMPARE(SqliteProgram(uploaded, "SELECT count(*) FROM kund"), "1000");
        QCOMPARE(strayFiles(), QStringList());
        // It went under a name of its own and took the database's only once whole.
        QCOMPARE(QDir(server.root.path()).entryList(QDir::Files), QStringList{"KlubbaV2.mdb"});

        // Size and percent are the copy's.
        const qint64 size = QFileInfo(uploaded).size();
        // The size shown is that of the uploaded copy, taken from the server's file.
        QCOMPARE(window->labFileSize->text(), FileSizeText(size));
        // More than three packets, and each percent between the previous one and 100, so the gauge
        // never goes backwards.
        QVERIFY(percents.size() > 3);
        int last = -1;
        for (const QString &p : percents) {
            QVERIFY2(p.endsWith('%'), qPrintable(p));
            const int value = p.chopped(1).toInt();
            QVERIFY(value >= last && value <= 100);
            last = value;
        }
        QCOMPARE(percents.last(), "100%");
        // After the run the gauge reads "0" without a percent sign.
        QCOMPARE(window->PercentGauge->text(), "0");

        // Logged out, settings stored, the finish page instead of the window.
        QVERIFY(!window->ftpClass()->bLoggedIn());
        QVERIFY(settingsStored());
        FtpSettings stored;
        QVERIFY(ReadFtpSettings(stored));
        QCOMPARE(stored.FtpHost, kHost);
        QCOMPARE(stored.FtpPassword, kPassword);
        QCOMPARE(stored.UpdateBackground, "1");
        QVERIFY(window->finishPage());
        QVERIFY(window->finishPage()->isVisible());
        QVERIFY(!window->isVisible());
        QCOMPARE(window->finishPage()->windowTitle(), "Klubbix FTP");
        QCOMPARE(window->finishPage()->labLinkText->text(), "Senaste nyher och uppdaterngar hittar du här:");
        QVERIFY(!window->finishPage()->labLink->text().isEmpty());
        QVERIFY(ends.isEmpty());
        // The finish page, not the hidden window, ends the program through cmdPrev with code 0.
        QTest::mouseClick(window->finishPage()->cmdPrev, Qt::LeftButton);
        QCOMPARE(ends, QList<int>{0});

        // The class's log: the whole road, never the password.
        QVERIFY(logHasInOrder({"bLogin Started", "Password = ********", "Calling USER...",
                               "Server needs PASS, sending...", "Calling PASS...", "Calling PWD...",
                               "bGetDirectory Started", "Calling LIST...", "bGetDirectory Started", "Calling CWD...",
                               "bPutFile Started", "RemoteFileName = KlubbaV2.mdb.tmp", "Calling TYPE...",
                               "Calling STOR...", "Total bytes sent: " + QString::number(size),
                               "bRenameFile Started", "Calling RNFR...", "Calling RNTO...", "bLogout Started",
                               "Calling QUIT..."}));
        // Neither the log nor the status text may hold the password in clear.
        for (const QString &line : logLines())
            QVERIFY2(!line.contains(kPassword), qPrintable(line));
        QVERIFY(!window->txtStatus->toPlainText().contains(kPassword));
    }

    void databaseNotTicked()
    {
        fillDatabase(10);
        RealFtpServer server;
        QVERIFY(server.start());
        // Database flag "0": the session logs in, lists and quits without STOR, yet the settings
        // are still stored and the finish page is shown.
        QVERIFY(WriteFtpSettings(Settings(kHost, kUser, kPassword, "", "0")));
        openWindow(server.port);
        QVERIFY(!window->checkUpdateDb->isChecked());
        QTest::mouseClick(window->Command2, Qt::LeftButton);
        QVERIFY(shown.isEmpty());
        QVERIFY(logHasInOrder({"Calling USER...", "Calling LIST...", "Calling QUIT..."}));
        QVERIFY(logLines().filter("Calling STOR").isEmpty());
        QVERIFY(QDir(server.root.path()).entryList(QDir::Files).isEmpty());
        QVERIFY(settingsStored());
        QVERIFY(window->finishPage() && window->finishPage()->isVisible());
        QCOMPARE(strayFiles(), QStringList());
    }

    void wrongPassword()
    {
        RealFtpServer server;
        QVERIFY(server.start());
        openWindow(server.port);
        window->tboxHostName->setText(kHost);
        window->tboxLoginName->setText(kUser);
        // No settings file exists, so every field is typed; a wrong password must not get stored.
        window->tboxPassword->setText("fel lösen");
        QTest::mouseClick(window->Command2, Qt::LeftButton);
        // The server's 530 reply is shown as the status, in red, and the host box turns red too.
        QVERIFY(window->txtStatus->toPlainText().startsWith("530 "));
        QCOMPARE(statusColor(), QColor(Qt::red));
        QCOMPARE(hostColor(), QColor(Qt::red));
        QVERIFY(!window->bLoginOk);
        QVERIFY(QDir(server.root.path()).entryList(QDir::Files).isEmpty());
        QVERIFY(!settingsStored());
        QVERIFY(!window->finishPage());
        QCOMPARE(strayFiles(), QStringList());
        // The typed wrong password must not appear in any log line either.
        for (const QString &line : logLines())
            QVERIFY2(!line.contains("fel lösen"), qPrintable(line));
    }

    void relativeStartDirectory()
    {
        RealFtpServer server;
        QVERIFY(server.start());
        QVERIFY(QDir(server.root.path()).mkdir("www"));
        // The start directory "www" has no leading slash; the log shows it worked as /www, and the
        // upload lands there, not in the root.
        QVERIFY(WriteFtpSettings(Settings(kHost, kUser, kPassword, "www", "1")));
        openWindow(server.port);
        QTest::mouseClick(window->Command2, Qt::LeftButton);
        QVERIFY2(shown.isEmpty(), shown.isEmpty() ? "" : qPrintable(shown[0].text));
        QVERIFY(window->finishPage());
        QCOMPARE(SqliteProgram(server.root.filePath("www/KlubbaV2.mdb"), "PRAGMA integrity_check"), "ok");
        QVERIFY(!QFileInfo::exists(server.root.filePath("KlubbaV2.mdb")));
        QVERIFY(logHasInOrder({"Calling CWD...", "bGetDirectory Started", "WorkingDirectory = /www", "Calling LIST...",
                               "bGetDirectory Started", "WorkingDirectory = /www", "bPutFile Started"}));
    }

    void serverStoppedMidUpload()
    {
        // 3000 rows make the file large enough that the server can be killed while data is still
        // flowing.
        fillDatabase(3000);
        RealFtpServer server;
        QVERIFY(server.start());
        QVERIFY(WriteFtpSettings(Settings(kHost, kUser, kPassword, "", "1")));
        const QByteArray settingsBefore = ReadAll(FtpSettingsPath());
        openWindow(server.port);
        // The same login name typed again; the settings file must still be unchanged after a
        // failed transfer.
        window->tboxLoginName->setText(kUser); // the same, typed again
        bool killed = false;
        // At the first data packet the server is killed, once only, so the upload fails part way.
        connect(window->FTP, &platform::FtpControl::DataControlPacketSent, this, [&] {
            if (!killed) {
                killed = true;
                server.kill();
            }
        });
        QTest::mouseClick(window->Command2, Qt::LeftButton);
        QVERIFY(killed);
        QVERIFY2(window->txtStatus->toPlainText().startsWith(QString::fromUtf8("Fil överföring misslyckad - ")),
                 qPrintable(window->txtStatus->toPlainText()));
        QCOMPARE(statusColor(), QColor(Qt::red));
        QCOMPARE(strayFiles(), QStringList());
        // A failed transfer stores nothing and keeps the window, not the finish page.
        QCOMPARE(ReadAll(FtpSettingsPath()), settingsBefore);
        QVERIFY(!window->finishPage());
        QVERIFY(window->isVisible());
    }

    void killedUploadLeavesNothingBroken()
    {
        fillDatabase(3000);
        RealFtpServer server;
        QVERIFY(server.start());
        const QString hosted = server.root.filePath("KlubbaV2.mdb");
        // The server already holds an older copy under the final name; a killed upload must leave
        // it untouched.
        QFile old(hosted);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("the last good copy");
        old.close();

        // The publisher killed while it sends the database.
        QProcess probe;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The probe uses the test's program folder, so its listing file and manifest stay out of
        // the real one.
        environment.insert("KLUBBIX_PROGRAM_DIR", program->path());
        probe.setProcessEnvironment(environment);
        probe.start(FTP_UPLOAD_PROBE, {QString::number(server.port), kUser, kPassword});
        QVERIFY(probe.waitForStarted(kHangLimitMs));
        QByteArray said;
        // Reads the probe's output until it reports "uploading", waiting at most 30 seconds for
        // each piece; then it is killed in the middle of the transfer.
        while (!said.contains("uploading") && probe.state() == QProcess::Running && probe.waitForReadyRead(30000))
            said += probe.readAllStandardOutput();
        QVERIFY2(said.contains("uploading"), said.constData());
        probe.kill();
        QVERIFY(probe.waitForFinished(kHangLimitMs));

        // The host still holds the last good copy; what arrived is under
        // another name.
        QCOMPARE(ReadAll(hosted), QByteArray("the last good copy"));
        // The snapshot the killed run left beside the database is removed by
        // the next start; a copy a running upload holds stays.
        const QStringList left = strayFiles();
        // The killed run leaves exactly one snapshot beside the database, recognized by
        // IsSnapshotName.
        QCOMPARE(left.size(), 1);
        QVERIFY(IsSnapshotName("KlubbaV2.mdb", left[0]));
        const QString inUse = SnapshotName(env->databaseFile(), QTime(1, 2, 3, 450));
        {
            HeldCopy held;
            // A copy held open as an upload would hold it. The window's start must remove the
            // killed run's snapshot but keep this one.
            QVERIFY(SnapshotDatabase(env->databaseFile(), inUse, nullptr, &held));
            openWindow(server.port);
            QCOMPARE(strayFiles(), QStringList{QFileInfo(inUse).fileName()});
        }
        // Once `held` leaves its scope, no copy remains beside the database.
        QCOMPARE(strayFiles(), QStringList());

        // The next upload replaces the copy on the host whole.
        window->tboxHostName->setText(kHost);
        window->tboxLoginName->setText(kUser);
        window->tboxPassword->setText(kPassword);
        QTest::mouseClick(window->Command2, Qt::LeftButton);
        QVERIFY2(window->finishPage(), qPrintable(window->txtStatus->toPlainText()));
        QCOMPARE(SqliteProgram(hosted, "SELECT count(*) FROM kund"), "3000");
        QCOMPARE(QDir(server.root.path()).entryList(QDir::Files), QStringList{"KlubbaV2.mdb"});
        QCOMPARE(strayFiles(), QStringList());
    }

    void snapshotNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("snapshot");
        // A snapshot name is the database name directly followed by seconds, with a comma or point
        // as decimal separator, or by whole seconds and a "-2" for a second copy.
        QTest::newRow("decimal comma") << "KlubbaV2.mdb52341,53" << true;
        QTest::newRow("decimal point") << "KlubbaV2.mdb52341.5" << true;
        QTest::newRow("whole seconds, second copy") << "KlubbaV2.mdb7-2" << true;
        QTest::newRow("the database") << "KlubbaV2.mdb" << false;
        QTest::newRow("its log") << "KlubbaV2.mdb-wal" << false;
        // A suffix after the seconds, as for a journal, makes a name that is not a snapshot, so
        // such files are not removed as copies.
        QTest::newRow("a copy's journal") << "KlubbaV2.mdb52341,53-journal" << false;
        QTest::newRow("a backup") << "KlubbaV2#2026-12-14#10.00.00#.mdb" << false;
        QTest::newRow("another name") << "KlubbaV2.mdb.bak" << false;
    }
    void snapshotNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, snapshot);
        QCOMPARE(IsSnapshotName("KlubbaV2.mdb", name), snapshot);
    }

    // ---- the start command against the scripted server --------------------------------

    void uploadCutShortKeepsTheHostsCopy()
    {
        fillDatabase(1000);
        ScriptedFtpServer server;
        QVERIFY(server.start());
        // The data connection goes half-way, and the server confirms what it got.
        server.handlers["STOR"] = CutShortStorHandler();
        QVERIFY(WriteFtpSettings(Settings(kHost, "klubb", "hemligt", "", "1")));
        openWindow(server.port());
        QTest::mouseClick(window->Command2, Qt::LeftButton);
        QCOMPARE(window->txtStatus->toPlainText(),
                 QString::fromUtf8("Fil överföring misslyckad - InternetError - The connection with the server has "
                                   "been terminated."));
        // Only the temporary name was stored and no RNFR or RNTO followed, so the host's copy
        // under the final name stays.
        QCOMPARE(server.commands.filter("STOR"), QStringList{"STOR KlubbaV2.mdb.tmp"});
        QVERIFY(server.commands.filter("RNFR").isEmpty());
        QVERIFY(server.commands.filter("RNTO").isEmpty());
        QVERIFY(!window->finishPage());
        QCOMPARE(strayFiles(), QStringList());
    }

    // A value the settings file cannot hold as typed is refused before
    // anything starts; nothing is stored.
    void boxesTheFileCannotHoldAreRefused_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("password outside the code page")
            << "tboxPassword" << "hemlig€łö" << "Tecknet \"ł\" i fältet Password kan inte sparas.";
        QTest::newRow("user outside the code page") << "tboxLoginName" << "Łukasz"
                                                    << "Tecknet \"Ł\" i fältet Userid kan inte sparas.";
        QTest::newRow("directory in another script")
            << "tboxWorkingDirectory" << "/www/東京" << "Tecknet \"東\" i fältet Startdir. kan inte sparas.";
        // A port in the host box is refused with its own message: the program connects to port 21.
        QTest::newRow("host with a port")
            << "tboxHostName" << "127.0.0.1:2121"
            << "Ange bara värdnamnet i Ftp-address, utan port (till exempel ftp.example.se). Klubbix FTP ansluter "
               "alltid till port 21.";
    }
    void boxesTheFileCannotHoldAreRefused()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        ScriptedFtpServer server;
        QVERIFY(server.start());
        QVERIFY(WriteFtpSettings(Settings(kHost, "klubb", "hemligt", "", "1")));
        const QByteArray settingsBefore = ReadAll(FtpSettingsPath());
        openWindow(server.port());
        auto *target = window->findChild<QLineEdit *>(box);
        QVERIFY(target);
        target->setText(typed);
        QTest::mouseClick(window->Command2, Qt::LeftButton);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, message);
        // The refusal comes before any connection to the server.
        QCOMPARE(server.connections, 0);
        QCOMPARE(ReadAll(FtpSettingsPath()), settingsBefore);
        if (box == "tboxHostName")
            return; // a host and port is a value the file can hold
        // "Avsluta" stores nothing either, and leaves the window to be mended.
        QTest::mouseClick(window->Command1, Qt::LeftButton);
        QCOMPARE(ReadAll(FtpSettingsPath()), settingsBefore);
        QVERIFY(ends.isEmpty());
    }

    // Each box takes at most its field's width; what is stored comes back.
    void longValuesStopAtTheFieldWidth()
    {
        openWindow(21);
        window->tboxHostName->setText(QString(60, 'h'));
        window->tboxLoginName->setText(QString(60, 'u'));
        window->tboxPassword->setText(QString(300, QChar(0xE4)));
        window->tboxWorkingDirectory->setText("  /" + QString(300, 'd'));
        // The boxes cut typing at their field's width: host 50, password 255, directory 225. The
        // user box is checked after the reopen.
        QCOMPARE(window->tboxHostName->text().size(), 50);
        QCOMPARE(window->tboxPassword->text().size(), 255);
        // "  /" plus 300 d's is cut to 225 characters: two blanks, the slash and 222 d's.
        QCOMPARE(window->tboxWorkingDirectory->text().size(), 225);
        // "Avsluta" stores the settings; the window is then rebuilt to read them back.
        QTest::mouseClick(window->Command1, Qt::LeftButton);
        QCOMPARE(ends, QList<int>{0});
        window.reset();
        openWindow(21);
        QCOMPARE(window->tboxHostName->text(), QString(50, 'h'));
        QCOMPARE(window->tboxLoginName->text(), QString(50, 'u'));
        QCOMPARE(window->tboxPassword->text(), QString(255, QChar(0xE4)));
        // The two leading blanks do not come back, so the window trims the directory and leaves
        // the slash and 222 d's.
        QCOMPARE(window->tboxWorkingDirectory->text(), "/" + QString(222, 'd'));
    }

    void renameRefused()
    {
        fillDatabase(10);
        ScriptedFtpServer server;
        QVERIFY(server.start());
        // The server refuses the rename, so the upload stays under the temporary name. The status
        // shows that reply with a line break.
        server.handlers["RNTO"] = [](FtpSession &s, const QString &) { s.reply("553 Not allowed"); };
        QVERIFY(WriteFtpSettings(Settings(kHost, "klubb", "hemligt", "", "1")));
        openWindow(server.port());
        QTest::mouseClick(window->Command2, Qt::LeftButton);
        QCOMPARE(window->txtStatus->toPlainText(), QString::fromUtf8("Fil överföring misslyckad - 553 Not allowed\n"));
        QVERIFY(!window->finishPage());
        QCOMPARE(strayFiles(), QStringList());
    }


    void dataConnectionLostThenSecondPress()
    {
        fillDatabase(1000);
        ScriptedFtpServer server;
        QVERIFY(server.start());
        bool dropOnce = true;
        // First STOR: no automatic reply. At the first data bytes the handler clears itself, so it
        // runs once, then aborts the data connection and sends 426. Second STOR: data is received
        // and confirmed with 226.
        server.handlers["STOR"] = [&dropOnce](FtpSession &s, const QString &) {
            s.receiveThen(dropOnce ? QByteArray() : QByteArray("226 Transfer complete"));
            if (!dropOnce)
                return;
            dropOnce = false;
            s.onDataBytes = [&s] {
                s.onDataBytes = nullptr;
                // The abort is posted to the event loop instead of run inside the data callback.
                QTimer::singleShot(0, &s, [&s] {
                    s.abortData();
                    s.reply("426 Connection closed; transfer aborted");
                });
            };
        };
        QVERIFY(WriteFtpSettings(Settings(kHost, "klubb", "hemligt", "", "1")));
        const QByteArray settingsBefore = ReadAll(FtpSettingsPath());
        openWindow(server.port());
        // The same host text typed again.
        window->tboxHostName->setText(kHost + "");

        QTest::mouseClick(window->Command2, Qt::LeftButton);
        // The error is every reply to STOR, one a line.
        QCOMPARE(window->txtStatus->toPlainText(),
                 QString::fromUtf8("Fil överföring misslyckad - 150 Opening data connection\n"
                                   "426 Connection closed; transfer aborted\n"));
        QCOMPARE(statusColor(), QColor(Qt::red));
        QCOMPARE(strayFiles(), QStringList());
        QCOMPARE(ReadAll(FtpSettingsPath()), settingsBefore);
        // The failed transfer leaves the session logged in.
        QVERIFY(window->ftpClass()->bLoggedIn());
        QVERIFY(!window->finishPage());

        // Pressed again: out first, then a new session that succeeds.
        server.commands.clear();
        QTest::mouseClick(window->Command2, Qt::LeftButton);
        QVERIFY2(window->finishPage(), qPrintable(window->txtStatus->toPlainText()));
        // The second press first ends the old session with QUIT, then logs in anew, so the server
        // counts two connections.
        QCOMPARE(server.commands.first(), "QUIT");
        QCOMPARE(server.commands.at(1), "USER klubb");
        QCOMPARE(server.connections, 2);
        // The source database still holds its 1000 rows, and the server received a file that
        // starts with the SQLite header.
        QCOMPARE(SqliteProgram(env->databaseFile(), "SELECT count(*) FROM kund"), "1000");
        QVERIFY(server.received.startsWith("SQLite format 3"));
        QVERIFY(settingsStored());
        QCOMPARE(strayFiles(), QStringList());
    }

    void secondPressDuringTheUpload()
    {
        fillDatabase(10);
        ScriptedFtpServer server;
        QVERIFY(server.start());
        server.handlers["STOR"] = [this](FtpSession &s, const QString &) {
            s.receiveThen({});
            // 100 ms in, while STOR waits for its reply, the start button is pressed again; the
            // reply comes at 600 ms.
            QTimer::singleShot(100, this, [this] { QTest::mouseClick(window->Command2, Qt::LeftButton); });
            QTimer::singleShot(600, &s, [&s] { s.reply("226 Transfer complete"); });
        };
        QVERIFY(WriteFtpSettings(Settings(kHost, "klubb", "hemligt", "", "1")));
        const QByteArray settingsBefore = ReadAll(FtpSettingsPath());
        openWindow(server.port());
        QTest::mouseClick(window->Command2, Qt::LeftButton);

        // The second press met the busy guard; the first uploaded, then
        // logged out without storing the settings or showing the finish page.
        QVERIFY(logLines().filter("Error user attempted to invoke 'bLogin' while another function ('bPutFile')")
                    .size() == 1);
        QCOMPARE(server.commands.filter("STOR").size(), 1);
        QVERIFY(server.received.startsWith("SQLite format 3"));
        QCOMPARE(server.commands.last(), "QUIT");
        // After the guarded second press the first run finishes its upload but logs out without
        // storing settings or showing the finish page.
        QVERIFY(!window->bLoginOk);
        QCOMPARE(ReadAll(FtpSettingsPath()), settingsBefore);
        QVERIFY(!window->finishPage());
        QCOMPARE(strayFiles(), QStringList());
    }

    void databaseFileNotFound()
    {
        // The data source names another file: the database path the window
        // forms does not exist, and no copy can be made.
        QVERIFY(QFile::rename(env->databaseFile(), env->databaseFolder() + "/Other.mdb"));
        QVERIFY(WriteUserDataSource(kDataSourceName, kOdbcDriver,
                                    {{"Database", env->databaseFolder() + "/Other.mdb"},
                                     {"LoadExt", QStringLiteral(KLUBBIX_BUILD_PROGRAM_DIR "/libklubbixunicode.so")},
                                     {"NoCreat", "1"}}));
        ScriptedFtpServer server;
        QVERIFY(server.start());
        QVERIFY(WriteFtpSettings(Settings(kHost, "klubb", "hemligt", "", "1")));
        const QByteArray settingsBefore = ReadAll(FtpSettingsPath());
        openWindow(server.port());
        window->tboxLoginName->setText("ny");
        QTest::mouseClick(window->Command2, Qt::LeftButton);
        QCOMPARE(shown.size(), 1);
        // The message holds a carriage return before the path it looked for, titled "Info" as
        // information.
        QCOMPARE(shown[0].text, QString::fromUtf8("Fil hittades inte. Nuvarande sökväg: \r") + env->databaseFile());
        QCOMPARE(shown[0].title, "Info");
        QCOMPARE(shown[0].icon, QMessageBox::Information);
        QVERIFY(server.commands.filter("STOR").isEmpty());
        QVERIFY(!window->finishPage());
        // The changed login "ny" is not stored, and the session stays logged in: login happened
        // before the file was missing.
        QCOMPARE(ReadAll(FtpSettingsPath()), settingsBefore);
        QVERIFY(window->ftpClass()->bLoggedIn());
    }

    // ---- ending, the hidden controls and the log window ------------------------------

    void endCommands_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("stores");
        // Alt+Q ends without storing; "Avsluta" and closing the window store the settings. All
        // three log out with QUIT and end with code 0.
        QTest::newRow("Alt+Q: no settings stored") << "quit" << false;
        QTest::newRow("Avsluta") << "avsluta" << true;
        QTest::newRow("closing the window") << "close" << true;
    }
    void endCommands()
    {
        QFETCH(QString, how);
        QFETCH(bool, stores);
        ScriptedFtpServer server;
        QVERIFY(server.start());
        openWindow(server.port());
        window->activateWindow();
        // The keyboard shortcuts below need the window active.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        window->tboxHostName->setText(kHost);
        window->tboxLoginName->setText("klubb");

        // Alt+L runs the login step.
        QTest::keyClick(window.get(), Qt::Key_L, Qt::AltModifier);
        QVERIFY2(window->ftpClass()->bLoggedIn(), qPrintable(window->txtStatus->toPlainText()));
        QCOMPARE(window->cmdLogin->text(), "&Logout");
        QCOMPARE(hostColor(), QColor(Qt::green));
        QVERIFY(logHasInOrder({"Calling USER...", "Calling LIST..."}));

        if (how == "quit")
            QTest::keyClick(window.get(), Qt::Key_Q, Qt::AltModifier);
        else if (how == "avsluta")
            QTest::mouseClick(window->Command1, Qt::LeftButton);
        else
            window->close();
        QCOMPARE(ends, QList<int>{0});
        QCOMPARE(server.commands.last(), "QUIT");
        QVERIFY(!window->ftpClass()->bLoggedIn());
        QCOMPARE(settingsStored(), stores);
    }

    void endDuringAnUpload()
    {
        fillDatabase(10);
        ScriptedFtpServer server;
        QVERIFY(server.start());
        server.handlers["STOR"] = [this](FtpSession &s, const QString &) {
            s.receiveThen({}); // never confirmed
            // 100 ms after STOR, Alt+Q asks the program to end while the upload waits.
            QTimer::singleShot(100, this, [this] { QTest::keyClick(window.get(), Qt::Key_Q, Qt::AltModifier); });
        };
        QVERIFY(WriteFtpSettings(Settings(kHost, "klubb", "hemligt", "", "1")));
        const QByteArray settingsBefore = ReadAll(FtpSettingsPath());
        openWindow(server.port());
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // A timeout of zero is set so that only the end can stop the wait; STOR is never
        // confirmed.
        window->ftpClass()->iTimeoutValue = 0; // only the end can stop the wait

        QTest::mouseClick(window->Command2, Qt::LeftButton);
        // The upload was aborted, the copy removed, and only then the end.
        QCOMPARE(ends, QList<int>{0});
        QCOMPARE(window->txtStatus->toPlainText(),
                 QString::fromUtf8("Fil överföring misslyckad - Function was aborted (via bAbort) before completing"));
        QCOMPARE(strayFiles(), QStringList());
        QCOMPARE(ReadAll(FtpSettingsPath()), settingsBefore);
        QVERIFY(!window->finishPage());
    }

    void hiddenControls()
    {
        openWindow(21);
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // These controls exist but are hidden, and CheckBigPic is shown but disabled.
        for (QWidget *hidden : std::initializer_list<QWidget *>{window->cmdLogin, window->cmdAbort, window->cmdQuit,
                                                                window->chkBinary, window->chkConfirm,
                                                                window->chkAutoUpdate, window->lstDirs,
                                                                window->lstFiles, window->CheckBackPic})
            QVERIFY(!hidden->isVisible());
        QVERIFY(!window->CheckBigPic->isEnabled());

        // Hidden check boxes still answer their Alt keys. Binary and Confirm start ticked and
        // Auto-update unticked, and each key flips one box.
        const struct {
            Qt::Key key;
            QCheckBox *box;
            bool before;
        } toggles[] = {{Qt::Key_B, window->chkBinary, true},
                       {Qt::Key_C, window->chkConfirm, true},
                       {Qt::Key_U, window->chkAutoUpdate, false}};
        for (const auto &t : toggles) {
            QCOMPARE(t.box->isChecked(), t.before);
            QTest::keyClick(window.get(), t.key, Qt::AltModifier);
            QCOMPARE(t.box->isChecked(), !t.before);
        }

        // Alt+A with nothing running.
        QTest::keyClick(window.get(), Qt::Key_A, Qt::AltModifier);
        QCOMPARE(window->txtStatus->toPlainText(), "User called bAbort, but no function was executing");
        QCOMPARE(statusColor(), QColor(Qt::red));

        // Keys typed into the status line change nothing.
        window->txtStatus->setFocus();
        // The status box takes no typing; the text stays as it was.
        QTest::keyClicks(window->txtStatus, "abc");
        QTest::keyClick(window->txtStatus, Qt::Key_Backspace);
        QCOMPARE(window->txtStatus->toPlainText(), "User called bAbort, but no function was executing");
    }

    void logWindow()
    {
        ScriptedFtpServer server;
        QVERIFY(server.start());
        openWindow(server.port());
        QVERIFY(window->logWindow());
        QVERIFY(!window->logWindow()->isVisible());
        // The log window's title is the version, as major.minor.revision.
        QCOMPARE(window->logWindow()->windowTitle(),
                 QString("%1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision));
        window->tboxHostName->setText(kHost);
        window->cmdLogin_Click();
        QVERIFY(logHasInOrder({"bLogin Started", "Calling USER..."}));

        // Clicking Label7 shows the log; its list starts 24 pixels down.
        QTest::mouseClick(window->Label7, Qt::LeftButton);
        QVERIFY(window->logWindow()->isVisible());
        frmLog *shownLog = window->logWindow();
        QVERIFY(shownLog->List1->geometry().top() == 24);

        // Closing discards it; the next line loads a new, hidden, empty one.
        shownLog->close();
        // The close deletes the log window later, so this check waits until the window reports
        // none.
        QTRY_VERIFY(!window->logWindow());
        // The logout writes lines, which create a new hidden log window whose first line is the
        // logout's.
        QTest::mouseClick(window->Command1, Qt::LeftButton); // logs out: new lines
        QVERIFY(window->logWindow());
        QVERIFY(!window->logWindow()->isVisible());
        QVERIFY(logLines().first().contains("bLogout Started"));
    }

    // The log shows the ring of Å and the dots of Ä and Ö of the names it
    // lists: the user's, the server's words.
    void logLinesSeenWhole()
    {
        ScriptedFtpServer server;
        // The greeting and the login name hold Å, Ä and Ö, so both the server's words and the
        // user's appear in the log.
        server.greeting = "220 Välkommen till Åkesson-Östergrens server";
        QVERIFY(server.start());
        openWindow(server.port());
        window->tboxHostName->setText(kHost);
        window->tboxLoginName->setText("Örjan.Ödmark");
        window->cmdLogin_Click();
        QVERIFY(logHasInOrder({"LoginName = Örjan.Ödmark"}));
        QTest::mouseClick(window->Label7, Qt::LeftButton);
        frmLog *log = window->logWindow();
        QVERIFY(QTest::qWaitForWindowExposed(log));
        log->List1->scrollToTop();
        // Lists the lines whose marks above the letters are clipped by the list's row height; none
        // is expected.
        const QStringList cut = MarksCutIn(log->List1);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
    }

    void screenshot()
    {
        QVERIFY(WriteFtpSettings(Settings("ftp.auktion.se", "klubb", "hemligt", "www", "1")));
        openWindow(21);
        QVERIFY(!window->grab().isNull());
        // Images are saved only when this variable names a folder; otherwise the grabs are checked
        // only for not being null.
        const QString target = qEnvironmentVariable("KLUBBIX_SCREENSHOT_DIR");
        frmFinish finish;
        finish.Form_Load();
        QCOMPARE(finish.Label1->text(), QString::fromUtf8("Publicering är nu klar"));
        // On the finish page loaded alone, cmdShowLog and cmdStart are disabled.
        QVERIFY(!finish.cmdShowLog->isEnabled() && !finish.cmdStart->isEnabled());
        if (!target.isEmpty()) {
            window->grab().save(target + "/frmFTP.png");
            finish.grab().save(target + "/frmFinish.png");
        }
    }

    // ---- the real program ---------------------------------------------------------

    void realProgramStarts()
    {
        QTemporaryDir folder;
        // The program folder holds only a link to the extension, so the real executable starts
        // with an otherwise empty program folder.
        QVERIFY(QFile::link(QStringLiteral(KLUBBIX_BUILD_PROGRAM_DIR "/libklubbixunicode.so"),
                            folder.filePath("libklubbixunicode.so")));
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // HOME, ODBCINI and XDG_CONFIG_HOME point into the test's home, so the program finds the
        // test database and writes its settings there.
        environment.insert("HOME", env->home());
        environment.insert("ODBCINI", env->home() + "/.odbc.ini");
        environment.insert("XDG_CONFIG_HOME", env->home() + "/.config");
        environment.insert("KLUBBIX_PROGRAM_DIR", folder.path());
        environment.insert("KLUBBIX_TEST_TRACE", "1");
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(KLUBBIX_BUILD_PROGRAM_DIR "/KlubbixFTP"));
        QVERIFY(process.waitForStarted(kHangLimitMs));
        QString trace;
        QElapsedTimer clock;
        clock.start();
        // Reads the program's trace from standard error until the main window is traced, for at
        // most 20 seconds in all.
        while (!trace.contains("WINDOW frmFTP") && clock.elapsed() < 20000 && process.state() == QProcess::Running) {
            process.waitForReadyRead(200);
            trace += QString::fromUtf8(process.readAllStandardError());
        }
        // The settings file may be written just after the window is traced:
        // a loaded machine must not kill the program before it is.
        const QString settings = env->home() + "/.config/KlubbixFTP/Ftpklubb.sav";
        // Waits within the same 20 seconds for the settings file, which may appear just after the
        // window.
        while (!QFileInfo::exists(settings) && clock.elapsed() < 20000 && process.state() == QProcess::Running)
            process.waitForReadyRead(100);
        process.kill();
        process.waitForFinished(kHangLimitMs);
        QVERIFY2(trace.contains("WINDOW frmFTP"), qPrintable(trace));
        // No message box was traced, and the program wrote the manifest into its program folder
        // and the settings file under XDG_CONFIG_HOME.
        QVERIFY2(!trace.contains("MSGBOX"), qPrintable(trace));
        QVERIFY(QFileInfo::exists(folder.filePath("KlubbixFTP.exe.Manifest")));
        QVERIFY(QFileInfo::exists(settings));
    }
};

// A full QApplication is used, because the tests create widgets.
QTEST_MAIN(FrmFtpTest)
#include "test_frmftp.moc"
