// How a window names the fields another workstation changed: each label with
// the value stored now, a value of one word or a number plainly, one of
// several words (or with a mark that separates the list or ends a sentence)
// in quotation marks, one full stop after the list, and a long value cut to a
// readable length.

#include "shared/core/ChangedElsewhere.h"

#include <QTest>

Q_DECLARE_METATYPE(QList<StoredField>)

class ChangedElsewhereTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fieldsAreNamedReadably_data()
    {
        QTest::addColumn<QList<StoredField>>("fields");
        QTest::addColumn<QString>("named");
        QTest::newRow("a number and a word") << QList<StoredField>{{"Pris", "700"}, {"KöpareNr", "5"}}
                                             << "Pris 700, KöpareNr 5.";
        QTest::newRow("a decimal number") << QList<StoredField>{{"Köpareavgift", "12,5"}} << "Köpareavgift 12,5.";
        QTest::newRow("an empty value") << QList<StoredField>{{"Skick", ""}} << "Skick (tom).";
        QTest::newRow("several words") << QList<StoredField>{{"Beskrivning", "Trogna kunder"}, {"Ort", "Lund"}}
                                       << "Beskrivning \"Trogna kunder\", Ort Lund.";
        QTest::newRow("a comma inside a value") << QList<StoredField>{{"Beskrivning", "Stol,ek"}, {"Kassa", "K1"}}
                                                << "Beskrivning \"Stol,ek\", Kassa K1.";
        // The value's own full stop ends the list: none after it.
        QTest::newRow("a value that ends a sentence")
            << QList<StoredField>{{"Språk 1", "Engelska"}, {"Anbuds-restriktioner", "Anbud före kl 18."}}
            << "Språk 1 Engelska, Anbuds-restriktioner \"Anbud före kl 18.\"";
        QTest::newRow("a value of 64 KB") << QList<StoredField>{{"Extra beskrivning", QString(65536, u'x')}}
                                          << "Extra beskrivning " + QString(199, u'x') + "…";
        QTest::newRow("a long value of words")
            << QList<StoredField>{{"Övrigt", QStringLiteral("Ring före. ").repeated(6000)}}
            << "Övrigt \"" + QStringLiteral("Ring före. ").repeated(20).left(199) + "…\"";
        // Never between the halves of a character.
        QTest::newRow("a cut at a character of two halves")
            << QList<StoredField>{{"Skick", QString(198, u'a') + QStringLiteral("𝄞").repeated(10)}}
            << "Skick " + QString(198, u'a') + "…";
    }
    void fieldsAreNamedReadably()
    {
        QFETCH(QList<StoredField>, fields);
        QFETCH(QString, named);
        QCOMPARE(ChangedElsewhereText(EditedRow::AuctionSettings, fields),
                 "Auktionens inställningar har ändrats på en annan arbetsplats sedan de visades: " + named +
                     " Ingenting har sparats; inställningarna visas nu som de är sparade.");
    }
};

QTEST_MAIN(ChangedElsewhereTest)
#include "test_changed_elsewhere.moc"
