// The seller picker lists the customers in the order of their numbers on
// both engines (2, 10, 100), never as texts ("10" before "2"), and the
// number taken from a line is the customer's.

#include "klubbix/customers/frmSaljare.h"
#include "shared/core/modLang.h"
#include "shared/data/modAccessHandler.h"
#include "tests/support/UpgradedCase.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace klubbix;

// The test runs once per engine given by QTEST_MAIN_ON_EACH_ENGINE; each slot opens an upgraded
// case and closes it afterwards.
class SellerOrderTest : public QObject
{
    Q_OBJECT

    const SqlEngine engine_;
    UpgradedCase case_;

public:
    explicit SellerOrderTest(SqlEngine engine) : engine_(engine) {}

private Q_SLOTS:
    void init() { OPEN_UPGRADED_CASE(case_, engine_); }
    void cleanup() { case_.close(); }

    void customersInNumberOrder()
    {
        // Numbers are inserted out of order, with the surname set to the number as text, so a text
        // sort would put 10 before 2 and 1000 before 17.
        for (const qint64 number : {100, 9, 2, 17, 10, 1000})
            ExecOrFail(QStringLiteral("INSERT INTO kund (kundnr, förnamn, efternamn) VALUES (?, 'Nr', ?)"),
                       {number, QString::number(number)});
        QWidget opener;
        auto *box = new QLineEdit(&opener);
        // The opener must hold a line edit with this object name; the picker writes the chosen
        // number into it.
        box->setObjectName(QString::fromUtf8(kSellerBoxName));
        (new QVBoxLayout(&opener))->addWidget(box);
        opener.show();
        frmSaljare *picker = frmSaljare::OpenFrom(&opener);
        QVERIFY(picker);
        QStringList lines;
        for (int i = 0; i < picker->List1->count(); ++i)
            lines << picker->List1->item(i)->text();
        QCOMPARE(lines, QStringList({"2 Nr 2", "9 Nr 9", "10 Nr 10", "17 Nr 17", "100 Nr 100", "1000 Nr 1000"}));
        // Row 2 is "10 Nr 10"; taking it must put exactly "10" into the box.
        picker->List1->setCurrentRow(2);
        picker->Command2_Click();
        QCOMPARE(box->text(), QStringLiteral("10"));
        QCOMPARE(case_.messages.texts(), QStringList());
    }
};

QTEST_MAIN_ON_EACH_ENGINE(SellerOrderTest)
#include "test_seller_order_pg.moc"
