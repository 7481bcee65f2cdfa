// The main window's connection watch (side panel, system panel, news item,
// banner) from given connection states, and the news panel's reactions to a
// page that loads, one that is not found and a server that cannot be reached.

#include "klubbix/main/frmStart.h"
#include "klubbix/main/InternetState.h"
#include "klubbix/main/NewsBrowser.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/modLang.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modFilSparning.h"
#include "shared/ui/ProgramEnd.h"
#include "tests/klubbix/main/MainTestSupport.h"
#include "tests/support/Messages.h"
#include "tests/support/TestEnvironment.h"

#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QStatusBar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtTest>

using namespace klubbix;

namespace {

// Reports whatever connection state the test holds at the moment of each query, counting the
// queries; because it keeps a pointer, changing the test's state_ between checks changes what the
// next check sees.
class GivenState : public InternetState
{
public:
    explicit GivenState(InternetConnectionState *state) : state_(state) {}
    InternetConnectionState query() override
    {
        ++queries;
        return *state_;
    }
    // Lets a test see whether and when the main window ran its check.
    int queries = 0;

private:
    // Not owned; it points at the test's member, which outlives the main window holding this
    // object.
    InternetConnectionState *state_;
};

// A web server on the loopback interface that answers every request with
// one fixed response.
class TinyWebServer : public QTcpServer
{
public:
    explicit TinyWebServer(QByteArray response) : response_(std::move(response))
    {
        // No port is given, so a free one is picked; url() reads it back with serverPort.
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            // Drains every pending connection, as one newConnection signal can stand for several.
            while (QTcpSocket *socket = nextPendingConnection()) {
                // The socket is the context object, so this connection goes away with the socket.
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // Answers only once a read contains the blank line that ends the request
                    // header.
                    if (!socket->readAll().contains("\r\n\r\n"))
                        return;
                    socket->write(response_);
                    // Closing after the one answer matches the Connection: close header the
                    // response carries.
                    socket->disconnectFromHost();
                });
            }
        });
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/news.htm").arg(serverPort())); }

private:
    QByteArray response_;
};

// Content-Length is the body's byte size: for "<html><body>Saknas</body></html>" it gives
// "HTTP/1.1 404 Not Found" and Content-Length: 32.
QByteArray HttpResponse(int status, const QByteArray &reason, const QByteArray &body)
{
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason +
           "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

// An address where nobody listens.
QUrl ClosedPort()
{
    // The port is bound and at once released, so a request to it is refused.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port));
}

} // namespace

class InternetTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestEnvironment> env_;
    std::unique_ptr<TestProgramFolder> folder_;
    QPointer<frmStart> main_;
    MessageFixture messages_;
    InternetConnectionState state_;
    // Non-owning; the GivenState is moved into the main window, so this is valid only while main_
    // lives.
    GivenState *given_ = nullptr;

    void openMainWindow()
    {
        // Each line holds a Swedish and an English text split by "#*#"; with language index 2 the
        // English half is used, as the expected texts in the tests show. It must be written before
        // LoadTranslations.
        folder_->writeLanguageFile({
            QStringLiteral("Klubbix"),
            QStringLiteral("Svenska#*#English"),
            QStringLiteral("Senaste nytt från Tornvik#*#Latest news from Tornvik"),
            QStringLiteral("Uppkoppling mot Internet måste finnas för denna tjänst...#*#Needs the Internet..."),
            QStringLiteral("Denna tjänst kräver Internet anslutning. Koppla upp dig och prova igen!#*#Connect and "
                           "try again!"),
        });
        QVERIFY(env_->openFreshDatabase());
        QVERIFY(LoadSettings());
        gblTranslationOn = true;
        gblLanguageIndex = 2;
        LoadTranslations();
        main_ = new frmStart();
        // The given state is installed before Form_Load and before show; the first check does not
        // run until the window is shown.
        auto given = std::make_unique<GivenState>(&state_);
        given_ = given.get();
        main_->setInternetState(std::move(given));
        main_->Form_Load();
    }

private Q_SLOTS:
    void init()
    {
        env_ = std::make_unique<TestEnvironment>();
        folder_ = std::make_unique<TestProgramFolder>(env_->root(), false);
        folder_->use();
        messages_.clear();
        messages_.install();
        SetProgramEndHandler([](int) {});
        // Reset per test so no connection state carries over.
        state_ = InternetConnectionState();
    }

    void cleanup()
    {
        delete main_;
        CloseDatabaseConnection();
        folder_.reset();
        env_.reset();
    }

    void statusLinesFollowTheFlagsInTheirOrder_data()
    {
        QTest::addColumn<quint32>("flags");
        QTest::addColumn<QString>("text");
        // With no flags only the "Not Configured" line comes; rows without the Configured line get
        // that line in its place, as in "modem, RAS".
        QTest::newRow("none") << quint32(0) << "Connection is Not Configured.\r\n";
        // 0x42 gives the LAN and Configured lines, always in the fixed order modem, LAN, proxy,
        // off-line, configured, RAS seen in "all".
        QTest::newRow("LAN, configured") << quint32(0x42) << "Connection uses LAN.\r\nConnection is Configured.\r\n";
        QTest::newRow("all") << quint32(0x7F)
                             << "Connection uses a modem.\r\nConnection uses LAN.\r\nConnection is via Proxy.\r\n"
                                "Connection is Off-line.\r\nConnection is Configured.\r\nSystem has RAS installed.\r\n";
        QTest::newRow("modem, RAS") << quint32(0x11)
                                    << "Connection uses a modem.\r\nConnection is Not Configured.\r\n"
                                       "System has RAS installed.\r\n";
    }

    void statusLinesFollowTheFlagsInTheirOrder()
    {
        QFETCH(quint32, flags);
        QFETCH(QString, text);
        QCOMPARE(InternetStatusText(flags), text);
    }

    void theCheckRunsWhenTheWindowIsUpAndEveryMinute()
    {
        state_ = {true, 0x42, QStringLiteral("eth0")};
        openMainWindow();
        // Opening the window does not query the state yet.
        QCOMPARE(given_->queries, 0);
        main_->show();
        // The first check comes through the event loop after show, hence the polling compare.
        QTRY_COMPARE(given_->queries, 1);
        QVERIFY(main_->TimerInternetConnection->isActive());
        // 60000 ms is the one-minute repeat.
        QCOMPARE(main_->TimerInternetConnection->interval(), 60000);
    }

    void connectedAndDisconnectedStatesShowAndSwitch()
    {
        openMainWindow();
        main_->show();

        state_ = {true, 0x42, QStringLiteral("eth0")};
        // The timer slot is called directly instead of waiting a minute.
        main_->TimerInternetConnection_Timer();
        // The side panel puts the name on its own line and the system panel after "Connected: ";
        // in both the status lines end in \n, not the \r\n that InternetStatusText gives.
        QCOMPARE(main_->LabInternetConn->text(),
                 QStringLiteral("Connected: \neth0\n\nConnection uses LAN.\nConnection is Configured.\n"));
        QCOMPARE(main_->LabInternetConn2->text(),
                 QStringLiteral("Connected:  eth0\n\nConnection uses LAN.\nConnection is Configured.\n"));
        // When connected, the banner browser shows and points at the banner page.
        QTRY_VERIFY(main_->WebBrowser1->isVisibleTo(main_));
        QCOMPARE(main_->WebBrowser1->LocationURL(),
                 QUrl(QStringLiteral("https://www.klubbix.se/sweden/uppdateringar/banner.htm")));
        QVERIFY(main_->lblItem5->isEnabled());

        state_ = {false, 0, QString()};
        main_->TimerInternetConnection_Timer();
        // Off line both panels get the same text.
        const QString offline = QStringLiteral("Not Connected: \n\nConnection is Not Configured.\n");
        QCOMPARE(main_->LabInternetConn->text(), offline);
        QCOMPARE(main_->LabInternetConn2->text(), offline);
        QVERIFY(!main_->lblItem5->isEnabled());
        QVERIFY(!main_->Picture10->isEnabled());
        QTRY_VERIFY(!main_->WebBrowser1->isVisibleTo(main_));
        // The menu bar's way to the news is not affected.
        QVERIFY(main_->mnuUpdates->isEnabled());
        // The timer keeps running off line, so the next check can notice the connection coming
        // back.
        QCOMPARE(main_->TimerInternetConnection->interval(), 60000);
        QVERIFY(main_->TimerInternetConnection->isActive());

        // Back on line, the news can be opened again.
        state_ = {true, 0x40, QStringLiteral("wlan0")};
        main_->TimerInternetConnection_Timer();
        QVERIFY(main_->lblItem5->isEnabled());
        QVERIFY(main_->Picture10->isEnabled());
        QTRY_VERIFY(main_->WebBrowser1->isVisibleTo(main_));
    }

    void aLoadedNewsPageNamesItselfInTheStatusBar()
    {
        TinyWebServer server(HttpResponse(200, "OK",
                                          "<html><head><title>Nyheter vecka 12</title></head>"
                                          "<body><p>Ny version</p><script>alert(1)</script></body></html>"));
        openMainWindow();
        main_->show();
        // Shows the news panel the following navigation is made in.
        main_->showFunction(QStringLiteral("WebInfo"));
        // Started by hand to prove that a page that loads stops it.
        main_->TimerBrowser->start();
        main_->WebBrowser->Navigate(server.url());
        // The status bar joins the page title and the translated news heading with a space.
        QTRY_COMPARE(main_->StatusPanel1->text(), QStringLiteral("Nyheter vecka 12 Latest news from Tornvik"));
        QVERIFY(main_->WebBrowser->isVisibleTo(main_));
        QVERIFY(main_->WebBrowser->toPlainText().contains(QStringLiteral("Ny version")));
        // A page has come: the call for a connection is off.
        QVERIFY(!main_->TimerBrowser->isActive());
    }

    void anUnreachableNewsPageAsksForAConnectionOnce()
    {
        openMainWindow();
        main_->show();
        main_->showFunction(QStringLiteral("WebInfo"));
        // The connection is refused, so the news page cannot load.
        main_->WebBrowser->Navigate(ClosedPort());
        QTRY_VERIFY(!main_->WebBrowser->isVisibleTo(main_));
        // While waiting, a 3000 ms timer runs and the label shows the Swedish "Söker...", which is
        // not from the language file.
        QVERIFY(main_->TimerBrowser->isActive());
        QCOMPARE(main_->TimerBrowser->interval(), 3000);
        QCOMPARE(main_->LabelErrConnectToWeb->text(), QStringLiteral("Söker..."));
        // When that timer fires, the translated request for a connection appears in the status bar
        // and in the label, and the timer stops, so the request comes once.
        QTRY_COMPARE(main_->StatusPanel1->text(), QStringLiteral("Needs the Internet..."));
        QCOMPARE(main_->LabelErrConnectToWeb->text(), QStringLiteral("Connect and try again!"));
        QVERIFY(main_->LabelErrConnectToWeb->isVisibleTo(main_));
        QVERIFY(!main_->TimerBrowser->isActive());
    }

    void aPageTheServerDoesNotHaveLeavesTheBrowserAsItIs()
    {
        TinyWebServer server(HttpResponse(404, "Not Found", "<html><body>Saknas</body></html>"));
        openMainWindow();
        main_->show();
        main_->showFunction(QStringLiteral("WebInfo"));
        // A 404 answer still reaches the browser: NavigateError fires once with the status as its
        // first argument, the browser stays visible and no connection request is started.
        QSignalSpy errors(main_->WebBrowser, &NewsBrowser::NavigateError);
        main_->WebBrowser->Navigate(server.url());
        QTRY_COMPARE(errors.size(), 1);
        QCOMPARE(errors[0][0].toLongLong(), 404);
        QVERIFY(main_->WebBrowser->isVisibleTo(main_));
        QVERIFY(!main_->TimerBrowser->isActive());
    }
};

QTEST_MAIN(InternetTest)
#include "test_internet.moc"
