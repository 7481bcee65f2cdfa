// Where the programs settle a tie by the order rows were stored (SQLite's
// rowid), a row that was changed keeps its place, on the server as on the
// SQLite file: the dictionary's first of two words alike, the telephone bids
// on an object, and two advance bids of the same amount.

#include "shared/data/modAccessHandler.h"
#include "shared/data/modLanguage.h"
#include "shared/data/stores/BidStore.h"
#include "shared/data/stores/DictionaryStore.h"
#include "tests/support/BothEngines.h"
#include "tests/support/TestEnvironment.h"

#include <QTest>

namespace {

const QString kAuction = QStringLiteral("Vårauktion");

} // namespace

class RowOrderTest : public QObject
{
    Q_OBJECT
    const SqlEngine engine_;
    TestEnvironment env;

public:
    explicit RowOrderTest(SqlEngine engine) : engine_(engine) {}

private Q_SLOTS:
    void init() { OPEN_UPGRADED_ON(env, engine_); }

    // Neither "stol" nor "STOL" is spelled as the word "Stol": the first row
    // of the two translates it, also after its other translations changed.
    void theDictionarysFirstMatchStaysFirst()
    {
        QVERIFY(DictionaryStore::InsertWord(gblConnection(), {{"stol", "chair", "", "", ""}}).ok());
        QVERIFY(DictionaryStore::InsertWord(gblConnection(), {{"STOL", "seat", "", "", ""}}).ok());
        const DbResult<DictionaryStore::Saved> saved = DictionaryStore::SaveWord(gblConnection(), {{"stol", "chair", "Stuhl", "", ""}});
        QVERIFY2(saved.ok() && *saved == DictionaryStore::Saved::Updated, qPrintable(saved.errorText()));
        QString error;
        QCOMPARE(TranslateWord(QStringLiteral("Stol"), QStringLiteral("LANG_2"), &error), QStringLiteral("chair"));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const DescriptionDictionary dictionary(QStringLiteral("LANG_2"), NullTranslation::Empty, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(dictionary.translateWord(QStringLiteral("Stol")), QStringLiteral("chair"));
    }

    void telephoneBidsKeepTheirOrder()
    {
        for (const qint64 customer : {3, 1, 2})
            QVERIFY(BidStore::AddPhoneBid(gblConnection(), kAuction, customer, 5, QStringLiteral("ring")).ok());
        ExecOrFail(QStringLiteral("UPDATE TELEFON_BUD SET NOTERING = ? WHERE KUNDNR = ?"), {QStringLiteral("ring tidigt"), 3});
        const DbResult<QList<PhoneBid>> bids = BidStore::PhoneBidsOnObject(gblConnection(), kAuction, 5);
        QVERIFY2(bids.ok(), qPrintable(bids.errorText()));
        QStringList order;
        for (const PhoneBid &bid : *bids)
            order << bid.customer + u' ' + bid.note;
        QCOMPARE(order, (QStringList{"3 ring tidigt", "1 ring", "2 ring"}));
    }

    // Two bids of 500 rank in the order they were stored, below the bid of
    // 700, after the first of them was written again.
    void equalAdvanceBidsKeepTheirOrder()
    {
        ExecOrFail(QStringLiteral("INSERT INTO objekt (objektnr, auktionsnamn) VALUES (?, ?)"), {5.0, kAuction});
        for (const auto &[customer, amount] : {std::pair{"4", "500"}, std::pair{"2", "500"}, std::pair{"9", "700"}})
            ExecOrFail(QStringLiteral("INSERT INTO anbud (kundnr, objektnummer, pris, auktionsnamn) VALUES (?, ?, ?, ?)"),
                       {QString::fromLatin1(customer), 5.0, QString::fromLatin1(amount), kAuction});
        ExecOrFail(QStringLiteral("UPDATE anbud SET pris = ? WHERE kundnr = ?"), {QStringLiteral("500"), QStringLiteral("4")});
        const auto customers = [](const DbResult<QList<StoredBid>> &bids) {
            QStringList order;
            for (const StoredBid &bid : *bids)
                order << bid.customer;
            return order;
        };
        const DbResult<QList<StoredBid>> ranked = BidStore::BidsOnObject(gblConnection(), kAuction, 5);
        QVERIFY2(ranked.ok(), qPrintable(ranked.errorText()));
        QCOMPARE(customers(ranked), (QStringList{"9", "4", "2"}));
        const DbResult<QList<StoredBid>> stored = BidStore::BidsOnExistingObject(gblConnection(), kAuction, 5);
        QVERIFY2(stored.ok(), qPrintable(stored.errorText()));
        QCOMPARE(customers(stored), (QStringList{"4", "2", "9"}));
    }
};

QTEST_MAIN_ON_EACH_ENGINE(RowOrderTest)
#include "test_row_order_pg.moc"
