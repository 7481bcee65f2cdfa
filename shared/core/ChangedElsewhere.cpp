/*
 * Builds the translated messages a window shows when its save collides with another workstation's
 * work on the same row. ChangedElsewhereText turns each field into "label value" with shownValue,
 * joins them into one list and sets that list between the row's changed sentence and its
 * shown-as-stored sentence. DeletedElsewhereText and SeveralRowsText each pick one fixed sentence
 * by row kind. Every sentence goes through Translate with the Swedish wording as its text, so the
 * two switches and the three message functions must be kept in step when a row kind is added.
 */
#include "shared/core/ChangedElsewhere.h"

#include "platform/core/WholeCharacters.h"
#include "shared/core/modLang.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// Customer and CustomerCosts share one wording here, since both name the customer. The empty
// return after the switch is reached only for a value outside the enum.
QString changedSentence(EditedRow row)
{
    switch (row) {
    case EditedRow::Customer:
    case EditedRow::CustomerCosts:
        return Translate(QStringLiteral("Kunden har ändrats på en annan arbetsplats sedan den visades"));
    case EditedRow::Category:
        return Translate(QStringLiteral("Kategorin har ändrats på en annan arbetsplats sedan den visades"));
    case EditedRow::AuctionSettings:
        return Translate(
            QStringLiteral("Auktionens inställningar har ändrats på en annan arbetsplats sedan de visades"));
    case EditedRow::DictionaryWord:
        return Translate(QStringLiteral("Ordet har ändrats på en annan arbetsplats sedan det visades"));
    case EditedRow::Object:
        return Translate(QStringLiteral("Objektet har ändrats på en annan arbetsplats sedan det visades"));
    }
    return {};
}

// The closing sentence, after the field list. The grouping of row kinds is the same as in
// changedSentence, and the settings take the plural form.
QString shownAsStoredSentence(EditedRow row)
{
    switch (row) {
    case EditedRow::Customer:
    case EditedRow::CustomerCosts:
        return Translate(QStringLiteral("Ingenting har sparats; kunden visas nu som den är sparad."));
    case EditedRow::Category:
        return Translate(QStringLiteral("Ingenting har sparats; kategorin visas nu som den är sparad."));
    case EditedRow::AuctionSettings:
        return Translate(QStringLiteral("Ingenting har sparats; inställningarna visas nu som de är sparade."));
    case EditedRow::DictionaryWord:
        return Translate(QStringLiteral("Ingenting har sparats; ordet visas nu som det är sparat."));
    case EditedRow::Object:
        return Translate(QStringLiteral("Ingenting har sparats; objektet visas nu som det är sparat."));
    }
    return {};
}

// The stored value as the message names it: whole up to this many characters.
constexpr qsizetype kShownValueLength = 200;

// A value of exactly 200 characters stays whole. A longer one keeps what LeftWholeCharacters gives
// for 199 and ends in "…".
QString cutValue(const QString &value)
{
    if (value.size() <= kShownValueLength)
        return value;
    return LeftWholeCharacters(value, kShownValueLength - 1) + u'…';
}

// A number as the windows show one ("700", "-5", "12,5").
bool isNumber(const QString &value)
{
    // An optional minus, digits, then at most one comma or point followed by digits. "12,5" and
    // "-5" match; "1 234", "+5" and "5," do not.
    static const QRegularExpression number(QStringLiteral("^-?[0-9]+([,.][0-9]+)?$"));
    return number.match(value).hasMatch();
}

// A value of one word or a number reads plainly after its label ("Pris
// 700", "Ort Uppsala"); one of several words, or with the marks that
// separate the list or end a sentence, is set in quotation marks, so that
// it never runs into its label or the next field.
QString shownValue(const QString &value)
{
    // This is tested before cutting. A value of blanks only is not empty, so it goes on and is
    // quoted, because \s counts as separating.
    if (value.isEmpty())
        return Translate(QStringLiteral("(tom)"));
    const QString shown = cutValue(value);
    // The number test comes first because "12,5" holds a comma yet must stay plain. The test looks
    // at the cut text, so a long single word that ends in "…" also stays unquoted.
    static const QRegularExpression separating(QStringLiteral("[\\s,;:.!?\"]"));
    if (isNumber(shown) || !shown.contains(separating))
        return shown;
    // A double quote inside the value is not escaped; the whole value is simply wrapped.
    return u'"' + shown + u'"';
}

} // namespace

// With fields {Pris, "700"} and {Ort, "Nya Uppsala"} the list reads 'Pris 700, Ort "Nya Uppsala"'.
// It gains a full stop and then the shown-as-stored sentence.
QString ChangedElsewhereText(EditedRow row, const QList<StoredField> &fields)
{
    QStringList named;
    for (const StoredField &field : fields)
        named << field.label + u' ' + shownValue(field.value);
    QString list = named.join(QStringLiteral(", "));
    // A value that ends a sentence of its own ("Anbud före kl 18.") ends the
    // list too: no second full stop.
    static const QRegularExpression sentenceEnd(QStringLiteral("[.!?…]\"?$"));
    // The optional closing quote lets a quoted value such as "Anbud före kl 18." end the list. A
    // cut value ending in "…" ends it as well.
    if (!list.contains(sentenceEnd))
        list += u'.';
    // The parts are changed sentence, colon, field list with its end mark, blank, and
    // shown-as-stored sentence. The two sentences come from the same row kind.
    return changedSentence(row) + QStringLiteral(": ") + list + u' ' + shownAsStoredSentence(row);
}

// Unlike the changed texts, CustomerCosts has its own sentence here. For AuctionSettings only the
// settings are said to be unsaved, not the whole window.
QString DeletedElsewhereText(EditedRow row)
{
    switch (row) {
    case EditedRow::Customer:
        return Translate(QStringLiteral("Kunden har tagits bort på en annan arbetsplats sedan den visades. Ingenting "
                                        "har sparats."));
    case EditedRow::CustomerCosts:
        return Translate(QStringLiteral("Kundens kostnader i auktionen har tagits bort på en annan arbetsplats sedan de "
                                        "visades. Ingenting har sparats."));
    case EditedRow::Category:
        // A category is found by its name: renamed elsewhere, it is gone too.
        return Translate(QStringLiteral("Kategorin har tagits bort eller fått ett nytt namn på en annan arbetsplats "
                                        "sedan den visades. Ingenting har sparats."));
    case EditedRow::AuctionSettings:
        // The rest of the settings window is saved all the same.
        return Translate(QStringLiteral("Auktionen har tagits bort på en annan arbetsplats sedan den visades. Dess "
                                        "inställningar har inte sparats."));
    case EditedRow::DictionaryWord:
        return Translate(QStringLiteral("Ordet har tagits bort på en annan arbetsplats sedan det visades. Ingenting "
                                        "har sparats."));
    case EditedRow::Object:
        return Translate(QStringLiteral("Objektet har tagits bort på en annan arbetsplats sedan det visades. "
                                        "Ingenting har sparats."));
    }
    return {};
}

// Most kinds name the key the duplicates share (kundnummer, namn, objektnummer); CustomerCosts and
// DictionaryWord name none.
QString SeveralRowsText(EditedRow row)
{
    switch (row) {
    case EditedRow::Customer:
        return Translate(QStringLiteral("Kunden finns flera gånger i databasen under samma kundnummer. Ingenting har "
                                        "sparats."));
    case EditedRow::CustomerCosts:
        return Translate(QStringLiteral("Kundens kostnader i auktionen finns flera gånger i databasen. Ingenting har "
                                        "sparats."));
    case EditedRow::Category:
        return Translate(QStringLiteral("Kategorin finns flera gånger i databasen under samma namn. Ingenting har "
                                        "sparats."));
    case EditedRow::AuctionSettings:
        return Translate(QStringLiteral("Auktionen finns flera gånger i databasen under samma namn. Dess "
                                        "inställningar har inte sparats."));
    case EditedRow::DictionaryWord:
        return Translate(QStringLiteral("Ordet finns flera gånger i databasen. Ingenting har sparats."));
    case EditedRow::Object:
        return Translate(QStringLiteral("Objektet finns flera gånger i databasen under samma objektnummer. "
                                        "Ingenting har sparats."));
    }
    return {};
}

QString StoredFlagText(const QString &stored)
{
    // The value is trimmed first, so " 1 " gives "Ja", while "", "0" and "true" give "Nej".
    return stored.trimmed() == QLatin1String("1") ? Translate(QStringLiteral("Ja")) : Translate(QStringLiteral("Nej"));
}
