#pragma once
// What a window says when its save met another workstation's change: the
// save stored nothing, and the message names each field the other
// workstation changed, as the window labels it, with the value stored now.
// One wording for every window that writes back a row it loaded.

#include <QList>
#include <QString>

// A field as its window labels it, with the value stored now as text.
struct StoredField
{
    QString label;
    QString value;
};

// `changed` (what changed and where, ending in ":"), then each field as
// "label value" joined by ", " and closed by ".", then `outcome`: for
// example "Objektet har ändrats på en annan arbetsplats sedan det visades:
// Pris 700, KöpareNr 5. Ingenting har sparats; objektet visas nu som det är
// sparat." A label is named once (at its first value), an empty value shows
// as a dash, and a long one is cut, so that the message stays readable.
QString ChangedElsewhereText(const QString &changed, const QList<StoredField> &fields, const QString &outcome);
