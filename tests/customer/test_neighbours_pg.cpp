// "Nästa kund" (F5) and "Föregående kund" (F4) in the customer window walk
// the customers in the order of their numbers on both engines: from 9 to 17
// and from 2 to 10, never as texts ("17" before "6").

#include "customer/frmRedigeraKund.h"
#include "shared/core/modLang.h"
#include "shared/data/modAccessHandler.h"
#include "tests/support/UpgradedCase.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <memory>

using customer::frmRedigeraKund;

class CustomerNeighboursTest : public QObject
{
    Q_OBJECT

    const SqlEngine engine_;
    UpgradedCase case_;

public:
    explicit CustomerNeighboursTest(SqlEngine engine) : engine_(engine) {}

private Q_SLOTS:
    void init() { OPEN_UPGRADED_CASE(case_, engine_); }
    void cleanup() { case_.close(); }

    // F5 from the first customer through to the last, then F4 back: each
    // key shows the next number up or down, and at either end stays.
    void functionKeysWalkInNumberOrder()
    {
        QList<qint64> numbers{1, 2, 10};
        for (qint64 n = 5; n <= 9; ++n)
            numbers << n;
        for (qint64 n = 17; n <= 50; ++n)
            numbers << n;
        // Stored out of order, so that the order of the rows tells nothing.
        for (auto n = numbers.crbegin(); n != numbers.crend(); ++n)
            ExecOrFail(QStringLiteral("INSERT INTO kund (kundnr, förnamn) VALUES (?, ?)"),
                       {*n, QStringLiteral("Kund %1").arg(*n)});
        std::sort(numbers.begin(), numbers.end());

        frmRedigeraKund window;
        window.LoadCustomer(QStringLiteral("1"), QString());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto press = [&](Qt::Key key) {
            QTest::keyClick(QApplication::focusWidget(), key);
            return window.tboxSaljnr->text() + u' ' + window.tboxFörnamn->text();
        };
        for (qsizetype i = 1; i <= numbers.size(); ++i) {
            const qint64 expected = numbers[std::min(i, numbers.size() - 1)];
            QCOMPARE(press(Qt::Key_F5), QStringLiteral("%1 Kund %1").arg(expected));
        }
        for (qsizetype i = numbers.size() - 2; i >= -1; --i) {
            const qint64 expected = numbers[std::max<qsizetype>(i, 0)];
            QCOMPARE(press(Qt::Key_F4), QStringLiteral("%1 Kund %1").arg(expected));
        }
        QCOMPARE(case_.messages.texts(), QStringList());
    }
};

QTEST_MAIN_ON_EACH_ENGINE(CustomerNeighboursTest)
#include "test_neighbours_pg.moc"
