// Klubbix starts Customer with the customer number and the open auction's
// name as two arguments of their own, the name whole: blanks and tabs in it
// reach Customer as they are.

#include "klubbix/customers/CustomerEditor.h"
#include "shared/core/CurrentAuction.h"
#include "tests/klubbix/customers/CustomerTestSupport.h"

#include <QTest>

class CustomerLaunchTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theAuctionNameTravelsWhole_data()
    {
        QTest::addColumn<QString>("auction");
        QTest::addColumn<QByteArray>("started");
        QTest::newRow("two blanks before the date")
            << "Höstauktion  2026-12-14" << QByteArray("17\nHöstauktion  2026-12-14\n--\n");
        QTest::newRow("a tab") << "Vår\tauktion" << QByteArray("17\nVår\tauktion\n--\n");
        QTest::newRow("no auction open") << "" << QByteArray("17\n--\n");
    }
    void theAuctionNameTravelsWhole()
    {
        QFETCH(QString, auction);
        QFETCH(QByteArray, started);
        FakeCustomerProgram customer;
        gblCurrentAuction = auction;
        QVERIFY(klubbix::StartCustomerEditor(QStringLiteral("17")));
        QTRY_COMPARE(customer.starts(), started);
        gblCurrentAuction.clear();
    }
};

QTEST_MAIN(CustomerLaunchTest)
#include "test_customer_launch.moc"
