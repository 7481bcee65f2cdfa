// KlubbixFTP's upload of the database as the user starts it: the window shown
// (offscreen), the start command pressed, a consistent copy of a database of
// about 100 MB written and sent to a local FTP server (pyftpdlib, as in the
// tests). Beside it, from the same run: the copy alone, and the same file sent
// by curl to the same server. On SQLite and on the database server, whose
// upload includes the SQLite copy made from a snapshot of the server.
//
//   build-dir/bin/bench_upload [runs] [megabytes]
//
// Goal: the upload within the copy alone + 1.5 times curl.

#include "bench/BenchSupport.h"
#include "shared/ui/ProgramEnd.h"
#include "platform/ftp/FtpControl.h"
#include "platform/ui/MessageBox.h"
#include "shared/data/modAccessHandler.h"
#include "tests/webpublish/ftp/RealFtpServer.h"
#include "webpublish/ftp/FtpSettings.h"
#include "webpublish/ftp/frmFTP.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace klubbixftp;

namespace {

// Objects with long descriptions until the database holds about `megabytes`;
// on SQLite written to the file raw, after the connection is closed.
bool fill(const QString &databaseFile, int megabytes)
{
    if (BenchEngine() == SqlEngine::Server) {
        const bool filled = BenchExec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                                     "WHERE i < %1) INSERT INTO objekt (objektnr, auktionsnamn, "
                                                     "beskrivning) SELECT i, 'Stor', repeat('x', 1000) || i FROM n")
                                          .arg(megabytes * 720)) &&
                              RefreshServerStatistics();
        CloseDatabaseConnection();
        return filled;
    }
    CloseDatabaseConnection();
    sqlite3 *db = nullptr;
    if (sqlite3_open(databaseFile.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    const QByteArray sql =
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
        QByteArray::number(megabytes * 720) +
        ") INSERT INTO objekt (objektnr, auktionsnamn, beskrivning) "
        "SELECT i, 'Stor', printf('%.*c', 1000, 'x') || i FROM n";
    const bool ok = sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

double curlMs(const QString &file, quint16 port)
{
    QProcess curl;
    QElapsedTimer clock;
    clock.start();
    curl.start(QStringLiteral("curl"), {QStringLiteral("-s"), QStringLiteral("-S"), QStringLiteral("--user"),
                                        kUser + u':' + kPassword, QStringLiteral("-T"), file,
                                        QStringLiteral("ftp://127.0.0.1:%1/curl.mdb").arg(port)});
    if (!curl.waitForFinished(600000) || curl.exitCode() != 0) {
        std::fprintf(stderr, "curl failed: %s\n", curl.readAllStandardError().constData());
        return -1;
    }
    return double(clock.nsecsElapsed()) / 1e6;
}

} // namespace

// One engine's measurements (the engine BenchEngine() names).
static int measure(int runs, int megabytes)
{
    TestEnvironment env;
    if (!OpenBenchDatabase(env))
        return 1;
    if (!fill(env.databaseFile(), megabytes))
        return std::fprintf(stderr, "could not fill the database\n"), 1;
    // The listing file and the manifest go to a program folder of our own.
    QTemporaryDir program;
    SetProgramFolder(program.path());
    SetMessageHook([](const ShownMessage &message) {
        std::fprintf(stderr, "message: %s\n", qPrintable(message.text));
        return QMessageBox::Ok;
    });
    SetProgramEndHandler([](int) {});

    RealFtpServer server;
    if (!server.start())
        return std::fprintf(stderr, "the FTP server (python3-pyftpdlib) did not start\n"), 1;
    FtpSettings settings;
    settings.FtpHost = QStringLiteral("127.0.0.1");
    settings.FtpUser = kUser;
    settings.FtpPassword = kPassword;
    settings.UpdateDatabase = QStringLiteral("1");
    settings.UpdateBackground = settings.UpdateSmallPictures = QStringLiteral("0");
    settings.UpdateLargePictures = QStringLiteral("0");
    if (!WriteFtpSettings(settings))
        return std::fprintf(stderr, "could not write the FTP settings\n"), 1;

    std::vector<double> uploads, copies, curls;
    qint64 size = 0;
    for (int run = 0; run < runs; ++run) {
        QFile::remove(server.root.filePath(QStringLiteral("KlubbaV2.mdb")));
        {
            frmFTP window;
            window.FTP->setAccessPort(server.port);
            window.Form_Load();
            window.show();
            if (!QTest::qWaitForWindowExposed(&window))
                return 1;
            QElapsedTimer clock;
            clock.start();
            QTest::mouseClick(window.Command2, Qt::LeftButton);
            uploads.push_back(double(clock.nsecsElapsed()) / 1e6);
        }
        size = QFileInfo(server.root.filePath(QStringLiteral("KlubbaV2.mdb"))).size();
        if (size <= 0)
            return std::fprintf(stderr, "nothing was uploaded\n"), 1;

        const QString copy = QDir(env.databaseFolder()).filePath(QStringLiteral("bench-copy.mdb"));
        QFile::remove(copy);
        QElapsedTimer clock;
        clock.start();
        DatabaseCopyFailure failure;
        if (!SnapshotDataSource(QString::fromLatin1(kDataSourceName), env.databaseFile(), copy, &failure))
            return std::fprintf(stderr, "the copy failed\n"), 1;
        copies.push_back(double(clock.nsecsElapsed()) / 1e6);
        const double sent = curlMs(copy, server.port);
        if (sent < 0)
            return 1;
        curls.push_back(sent);
        QFile::remove(copy);
    }
    const double upload = Median(uploads), copy = Median(copies), curl = Median(curls);
    std::printf("upload of a database of %.1f MB, median of %d:\n", double(size) / 1e6, runs);
    std::printf("  copy + upload (window, start pressed): %7.0f ms\n", upload);
    std::printf("  copy alone:                            %7.0f ms\n", copy);
    std::printf("  curl sending the copy:                 %7.0f ms\n", curl);
    std::printf("  goal, copy + 1.5 x curl:               %7.0f ms (%s)\n", copy + 1.5 * curl,
                upload <= copy + 1.5 * curl ? "met" : "not met");
    RecordFigure(QStringLiteral("upload, copy + send (window)"), upload);
    RecordFigure(QStringLiteral("upload, copy alone"), copy);
    RecordFigure(QStringLiteral("upload, curl sending the copy"), curl);
    return 0;
}

int main(int argc, char **argv)
{
    ConfigureProgramHeap(); // as every program does first
    UseOffscreenUnlessSet();
    QApplication app(argc, argv);
    const int runs = RunsFromArguments(argc, argv, 3);
    const int megabytes = argc > 2 ? std::max(1, std::atoi(argv[2])) : 100;
    return MeasureOnBothEngines([=] { return measure(runs, megabytes); });
}
