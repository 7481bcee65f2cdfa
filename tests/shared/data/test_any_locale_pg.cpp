// Texts read from the database server arrive whole whatever locale the
// environment names (none, as in a kiosk login; POSIX; one that is not
// installed): the object list, the search and the result page of the web
// page generator read descriptions with å, ä and ö as they were stored. The
// server's driver sets the process's character type from the environment
// when it connects, so each case runs the reads in a process of its own
// started with that environment, as a program is.

#include "shared/data/SqlDialect.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/stores/ObjectStore.h"
#include "shared/data/stores/ResultPageReads.h"
#include "tests/support/BothEngines.h"
#include "tests/support/Locales.h"
#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

#include <cstdio>

namespace {

const QString kAuction = QStringLiteral("Höstauktion");
const QStringList kDescriptions = {QStringLiteral("Vas från Åbo, blå"), QStringLiteral("Öländsk kista"),
                                   QStringLiteral("Spegel i förgylld ram, ÄLDRE")};
const char *const kLocaleVariables[] = {"LANG", "LANGUAGE", "LC_ALL", "LC_CTYPE", "LC_MESSAGES"};
// Set in the process that runs the reads.
const char *const kReaderVariable = "KLUBBIX_LOCALE_READER";

// The reads of the three windows on the open connection; what differed from
// the stored texts, empty when nothing did.
QStringList readsThatDiffer()
{
    QStringList differences;
    const QSqlDatabase db = gblConnection();
    QStringList listed;
    const DbResult<qint64> list = ObjectStore::ForEachListRow(db, kAuction, [&listed](const ObjectRow &row) {
        listed << row.description;
        return true;
    });
    if (!list)
        differences << QStringLiteral("the object list: ") + list.errorText();
    else if (listed != kDescriptions)
        differences << QStringLiteral("the object list read: ") + listed.join(QStringLiteral(" | "));

    QStringList found;
    const DbResult<qint64> search =
        ObjectStore::SearchDescriptions(db, kAuction, QStringLiteral("%å%"), [&found](const ObjectRow &row) {
            found << row.description;
            return true;
        });
    if (!search)
        differences << QStringLiteral("the search: ") + search.errorText();
    else if (found != QStringList{kDescriptions[0]})
        differences << QStringLiteral("the search found: ") + found.join(QStringLiteral(" | "));

    const DbResult<QList<ResultPageObject>> page = ResultPageReads::ReadResultPageObjects(db, kAuction);
    QStringList onPage;
    if (page)
        for (const ResultPageObject &object : *page)
            onPage << object.beskrivning;
    if (!page)
        differences << QStringLiteral("the result page: ") + page.errorText();
    else if (onPage != kDescriptions)
        differences << QStringLiteral("the result page read: ") + onPage.join(QStringLiteral(" | "));
    return differences;
}

// The process a case starts: opens the data source as a program does and
// reads; 0 when every text came whole.
int readInThisProcess()
{
    DatabaseOpenFailure why;
    if (!OpenDatabaseConnection(kDataSourceName, &why)) {
        std::fprintf(stderr, "cannot open the database: %s\n", qPrintable(why.reason));
        return 1;
    }
    if (DialectOf(gblConnection()).engine() != SqlEngine::Server) {
        std::fprintf(stderr, "the data source did not reach the server\n");
        return 1;
    }
    const QStringList differences = readsThatDiffer();
    for (const QString &difference : differences)
        std::fprintf(stderr, "%s\n", difference.toUtf8().constData());
    CloseDatabaseConnection();
    return differences.isEmpty() ? 0 : 1;
}

} // namespace

class AnyLocaleServerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textsArriveWhole_data()
    {
        AddLocaleRows();
    }
    void textsArriveWhole()
    {
        QFETCH(QByteArray, variable);
        QFETCH(QByteArray, value);
        TestEnvironment env;
        OPEN_UPGRADED_ON(env, SqlEngine::Server);
        ExecOrFail("INSERT INTO auktion (namn, datum) VALUES (?, '2026-12-14')", {kAuction});
        for (int i = 0; i < kDescriptions.size(); ++i)
            ExecOrFail("INSERT INTO objekt (objektnr, auktionsnamn, beskrivning, kundnr_köp, pris) VALUES (?, ?, ?, "
                       "'', '100')",
                       {i + 1, kAuction, kDescriptions[i]});
        CloseDatabaseConnection();

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : kLocaleVariables)
            environment.remove(QString::fromLatin1(name));
        if (!variable.isEmpty())
            environment.insert(QString::fromLatin1(variable), QString::fromLatin1(value));
        environment.insert(QString::fromLatin1(kReaderVariable), QStringLiteral("1"));
        QProcess reader;
        reader.setProcessEnvironment(environment);
        reader.setProcessChannelMode(QProcess::MergedChannels);
        reader.start(QCoreApplication::applicationFilePath());
        QVERIFY(reader.waitForFinished(60000));
        const QString output = QString::fromUtf8(reader.readAll());
        QVERIFY2(reader.exitStatus() == QProcess::NormalExit && reader.exitCode() == 0, qPrintable(output));
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(kReaderVariable))
        return readInThisProcess();
    AnyLocaleServerTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_any_locale_pg.moc"
