// A row written back by a window that loaded it earlier, on both engines,
// while "another workstation" (a statement run between the load and the
// save) writes to the same row: only the edited columns are written, an
// edited column changed meanwhile refuses the whole save and is named with
// its stored value, a deleted row stays deleted, an empty box matches a null
// column, a value the window only tidied yields to another desk's, and
// several rows under one key are reported for the rollback; a claim (a paid
// mark) is never shared by two desks.

#include "shared/core/Schema.h"
#include "shared/data/Statement.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/stores/ObjectStore.h"
#include "shared/data/stores/RowEdit.h"
#include "shared/data/stores/StoreSql.h"
#include "tests/support/BothEngines.h"
#include "tests/support/Rows.h"
#include "tests/support/TestEnvironment.h"

#include <QTest>

namespace {

const QString kAuction = QStringLiteral("Vårauktion");

// A sold object as a window loads it.
ObjectRow soldObject(double number)
{
    ObjectRow row;
    row.number = number;
    row.auction = kAuction;
    row.description = QStringLiteral("Vas");
    row.buyer = QStringLiteral("5");
    row.seller = QStringLiteral("100");
    row.price = QStringLiteral("700");
    row.paid = QStringLiteral("Nej");
    row.buyBack = QStringLiteral("0");
    row.type = QStringLiteral("V");
    row.droitDeSuite = QStringLiteral("0");
    return row;
}

// What another workstation runs between the load and the save.
void otherDesk(const QString &sql, const QVariantList &values = {})
{
    Statement query(gblConnection());
    QVERIFY2(query.run(sql, values), qPrintable(query.lastError().text()));
}

// The columns `columns` of the object `number`, as texts ("<null>" for null).
QStringList stored(double number, const QStringList &columns)
{
    Statement query(gblConnection());
    if (!query.run(QStringLiteral("SELECT %1 FROM %2 WHERE auktionsnamn = ? AND objektnr = ?")
                       .arg(columns.join(QStringLiteral(", ")), store_sql::table(Schema::kObjekt)),
                   {kAuction, number}) ||
        !query.next())
        return {QStringLiteral("no row: ") + query.lastError().text()};
    QStringList texts;
    for (int i = 0; i < columns.size(); ++i)
        texts << (query.isNull(i) ? QStringLiteral("<null>") : query.value(i).toString());
    return texts;
}

RowEdit objectEdit(double number, const QList<ColumnEdit> &edits, const QList<ColumnValue> &stamps = {})
{
    return RowEdit{store_sql::table(Schema::kObjekt),
                   {{QStringLiteral("auktionsnamn"), kAuction}, {QStringLiteral("objektnr"), number}},
                   edits,
                   stamps};
}

QVariant text(const char *value) { return QString::fromUtf8(value); }
QVariant nullText() { return QVariant(QMetaType::fromType<QString>()); }

} // namespace

Q_DECLARE_METATYPE(QList<ColumnEdit>)
Q_DECLARE_METATYPE(QList<ColumnValue>)

class RowEditTest : public QObject
{
    Q_OBJECT
    const SqlEngine engine_;
    TestEnvironment env;

public:
    explicit RowEditTest(SqlEngine engine) : engine_(engine) {}

private Q_SLOTS:
    void init()
    {
        OPEN_UPGRADED_ON(env, engine_);
        QVERIFY(ObjectStore::InsertObject(gblConnection(), soldObject(11)));
    }

    // The clerk edits the condition while the payment desk marks the lot
    // paid: both are kept, and the stamp is written with the edit.
    void anotherDesksChangeToOtherColumnsIsKept()
    {
        otherDesk(QStringLiteral("UPDATE objekt SET betald = 'Ja', betald_datum = '2026-12-16 10:00:00' "
                                 "WHERE objektnr = 11"));
        DbTransaction transaction;
        const DbResult<RowEditResult> result = WriteRowEdit(
            gblConnection(), objectEdit(11, {{QStringLiteral("skick"), nullText(), text("Spricka i glaset")}},
                                        {{QStringLiteral("datum"), text("2026-12-16 10:01:00")}}));
        QVERIFY2(result, qPrintable(result.errorText()));
        QCOMPARE(result->outcome, RowEditOutcome::Written);
        QVERIFY(transaction.commit());
        QCOMPARE(stored(11, {"skick", "betald", "betald_datum", "pris", "kundnr_köp", "datum"}),
                 QStringList({"Spricka i glaset", "Ja", "2026-12-16 10:00:00", "700", "5", "2026-12-16 10:01:00"}));
    }

    // Both desks change the price: the second save writes nothing, not even
    // its other edits, and names the stored values of what collided.
    void aChangedEditedColumnRefusesTheWholeSave()
    {
        otherDesk(QStringLiteral("UPDATE objekt SET pris = '1600', kundnr_köp = '4' WHERE objektnr = 11"));
        DbTransaction transaction;
        const DbResult<RowEditResult> result =
            WriteRowEdit(gblConnection(), objectEdit(11, {{QStringLiteral("beskrivning"), text("Vas"), text("Vas, blå")},
                                                          {QStringLiteral("pris"), text("700"), text("900")},
                                                          {QStringLiteral("kundnr_köp"), text("5"), text("5")},
                                                          {QStringLiteral("kassa_tot_summa"), QVariant(qint64(875)),
                                                           QVariant(qint64(1125))}}));
        QVERIFY2(result, qPrintable(result.errorText()));
        QCOMPARE(result->outcome, RowEditOutcome::Stale);
        QCOMPARE(result->stale.size(), 3);
        QCOMPARE(result->stale[0].column, QStringLiteral("pris"));
        QCOMPARE(result->stale[0].stored.toString(), QStringLiteral("1600"));
        QCOMPARE(result->stale[1].column, QStringLiteral("kundnr_köp"));
        QCOMPARE(result->stale[1].stored.toString(), QStringLiteral("4"));
        // The total was null, not the 875 the window thought it loaded.
        QCOMPARE(result->stale[2].column, QStringLiteral("kassa_tot_summa"));
        QVERIFY(result->stale[2].stored.isNull());
        QVERIFY(transaction.commit());
        QCOMPARE(stored(11, {"beskrivning", "pris", "kundnr_köp", "kassa_tot_summa"}),
                 QStringList({"Vas", "1600", "4", "<null>"}));
    }

    // What the window showed as an empty box matches a null column and an
    // empty text alike; a number column matches as a number.
    void emptyBoxesAndNumbersMatchAsTheWindowSawThem()
    {
        otherDesk(QStringLiteral("UPDATE objekt SET kassa = '', kassa_tot_summa = 875 WHERE objektnr = 11"));
        DbTransaction transaction;
        const DbResult<RowEditResult> result = WriteRowEdit(
            gblConnection(), objectEdit(11, {{QStringLiteral("skick"), text(""), text("Repa")},
                                             {QStringLiteral("kassa"), nullText(), text("K2")},
                                             {QStringLiteral("kassa_tot_summa"), QVariant(qint64(875)),
                                              QVariant(qint64(1125))}}));
        QVERIFY2(result, qPrintable(result.errorText()));
        QCOMPARE(result->outcome, RowEditOutcome::Written);
        QVERIFY(transaction.commit());
        QCOMPARE(stored(11, {"skick", "kassa", "kassa_tot_summa"}), QStringList({"Repa", "K2", "1125"}));
    }

    // A row another desk deleted is never written back to life, whether the
    // save had edits, only a stamp, or nothing to write.
    void aDeletedRowStaysDeleted_data()
    {
        QTest::addColumn<QList<ColumnEdit>>("edits");
        QTest::addColumn<QList<ColumnValue>>("stamps");
        QTest::newRow("edits") << QList<ColumnEdit>{{QStringLiteral("skick"), nullText(), text("Repa")}}
                               << QList<ColumnValue>{};
        QTest::newRow("stamp only") << QList<ColumnEdit>{}
                                    << QList<ColumnValue>{{QStringLiteral("datum"), text("2026-12-16 10:01:00")}};
        QTest::newRow("nothing") << QList<ColumnEdit>{} << QList<ColumnValue>{};
    }
    void aDeletedRowStaysDeleted()
    {
        QFETCH(QList<ColumnEdit>, edits);
        QFETCH(QList<ColumnValue>, stamps);
        otherDesk(QStringLiteral("DELETE FROM objekt WHERE objektnr = 11"));
        DbTransaction transaction;
        const DbResult<RowEditResult> result = WriteRowEdit(gblConnection(), objectEdit(11, edits, stamps));
        QVERIFY2(result, qPrintable(result.errorText()));
        QCOMPARE(result->outcome, RowEditOutcome::Gone);
        QVERIFY(transaction.commit());
        QCOMPARE(store_sql::readCount(gblConnection(), QStringLiteral("SELECT count(*) FROM objekt"), {}).value(), 0);
    }

    // An older database may hold two objects of one number: the save tells it
    // and writes neither, also when another desk changed what is edited in
    // one or both of them.
    void severalRowsUnderOneKeyAreReported_data()
    {
        QTest::addColumn<QString>("otherDesk");
        QTest::newRow("the update writes both") << QString();
        QTest::newRow("the update writes none") << QStringLiteral("UPDATE objekt SET skick = 'Spricka'");
        QTest::newRow("the rows differ where it is guarded")
            << QStringLiteral("UPDATE objekt SET skick = 'Spricka' WHERE rowid = (SELECT min(rowid) FROM objekt)");
    }
    void severalRowsUnderOneKeyAreReported()
    {
        QFETCH(QString, otherDesk);
        QVERIFY(ObjectStore::InsertObject(gblConnection(), soldObject(11)));
        if (!otherDesk.isEmpty())
            ::otherDesk(otherDesk);
        {
            DbTransaction transaction;
            const DbResult<RowEditResult> result = WriteRowEdit(
                gblConnection(), objectEdit(11, {{QStringLiteral("skick"), nullText(), text("Repa")}}));
            QVERIFY2(result, qPrintable(result.errorText()));
            QCOMPARE(result->outcome, RowEditOutcome::Several);
        }
        QCOMPARE(store_sql::readCount(gblConnection(), QStringLiteral("SELECT count(*) FROM objekt WHERE skick = 'Repa'"), {})
                     .value(),
                 0);
    }

    // A value the window only tidied (its user did not type it) yields to
    // what another desk stored there; the user's own edit is still checked,
    // and a refusal names only what the user changed.
    void anEditThatYieldsKeepsWhatAnotherDeskStored()
    {
        otherDesk(QStringLiteral("UPDATE objekt SET kassa = 'K2' WHERE objektnr = 11"));
        const QList<ColumnEdit> edits{{QStringLiteral("beskrivning"), text("Vas"), text("Vas, blå")},
                                      {QStringLiteral("kassa"), nullText(), text("K1"), true}};
        {
            DbTransaction transaction;
            const DbResult<RowEditResult> result = WriteRowEdit(gblConnection(), objectEdit(11, edits));
            QVERIFY2(result, qPrintable(result.errorText()));
            QCOMPARE(result->outcome, RowEditOutcome::Written);
            QVERIFY(transaction.commit());
        }
        QCOMPARE(stored(11, {"beskrivning", "kassa"}), QStringList({"Vas, blå", "K2"}));

        otherDesk(QStringLiteral("UPDATE objekt SET beskrivning = 'Skål', kassa = 'K3' WHERE objektnr = 11"));
        DbTransaction transaction;
        const DbResult<RowEditResult> result = WriteRowEdit(
            gblConnection(), objectEdit(11, {{QStringLiteral("beskrivning"), text("Vas, blå"), text("Vas, röd")},
                                             {QStringLiteral("kassa"), text("K2"), text("K1"), true}}));
        QVERIFY2(result, qPrintable(result.errorText()));
        QCOMPARE(result->outcome, RowEditOutcome::Stale);
        QCOMPARE(result->stale.size(), 1);
        QCOMPARE(result->stale[0].column, QStringLiteral("beskrivning"));
        QCOMPARE(result->stale[0].stored.toString(), QStringLiteral("Skål"));
        QVERIFY(transaction.commit());
        QCOMPARE(stored(11, {"beskrivning", "kassa"}), QStringList({"Skål", "K3"}));
    }

    // Both desks typed the same new town: nothing of either is lost, so the
    // second save goes through and writes its other edit.
    void theSameValueFromBothDesksIsNoCollision()
    {
        otherDesk(QStringLiteral("UPDATE objekt SET skick = 'Repa' WHERE objektnr = 11"));
        DbTransaction transaction;
        const DbResult<RowEditResult> result = WriteRowEdit(
            gblConnection(), objectEdit(11, {{QStringLiteral("skick"), nullText(), text("Repa")},
                                             {QStringLiteral("kassa"), nullText(), text("K2")}}));
        QVERIFY2(result, qPrintable(result.errorText()));
        QCOMPARE(result->outcome, RowEditOutcome::Written);
        QVERIFY(transaction.commit());
        QCOMPARE(stored(11, {"skick", "kassa"}), QStringList({"Repa", "K2"}));
    }

    // A paid mark is a claim: two desks that both mark one lot paid (the same
    // "Ja", in the same second) have not both taken the payment. The second
    // is refused and told what is stored; a value that is no claim, typed
    // alike on both desks, still goes through.
    void aClaimIsRefusedThoughTheSameValueIsStored()
    {
        otherDesk(QStringLiteral("UPDATE objekt SET betald = 'Ja', betald_datum = '2026-12-16 10:00:00' "
                                 "WHERE objektnr = 11"));
        DbTransaction transaction;
        ColumnEdit paid{QStringLiteral("betald"), text("Nej"), text("Ja")};
        paid.claim = true;
        const DbResult<RowEditResult> result = WriteRowEdit(
            gblConnection(),
            objectEdit(11, {paid,
                            {QStringLiteral("betald_datum"), nullText(), text("2026-12-16 10:00:00")},
                            {QStringLiteral("skick"), nullText(), text("Repa")}}));
        QVERIFY2(result, qPrintable(result.errorText()));
        QCOMPARE(result->outcome, RowEditOutcome::Stale);
        QCOMPARE(result->stale.size(), 1);
        QCOMPARE(result->stale[0].column, QStringLiteral("betald"));
        QCOMPARE(result->stale[0].stored.toString(), QStringLiteral("Ja"));
        QVERIFY(transaction.commit());
        QCOMPARE(stored(11, {"betald", "skick"}), QStringList({"Ja", "<null>"}));
    }

    // Every form the edit takes is read by both engines (the statement
    // record hands them to the server as well).
    void everyFormRuns()
    {
        for (const QString &sql : RowEditStatements(store_sql::table(Schema::kObjekt), {"auktionsnamn", "objektnr"},
                                                    {"skick", "kassa"}, {"datum"})) {
            Statement query(gblConnection());
            QVERIFY2(query.prepare(sql), qPrintable(sql + QStringLiteral(": ") + query.lastError().text()));
        }
    }
};

QTEST_MAIN_ON_EACH_ENGINE(RowEditTest)
#include "test_row_edit_pg.moc"
