#pragma once
// What a window says when its save met another workstation's work on the
// same row: the row was changed there since the window showed it (each field
// that collided named as the window labels it, with the value stored now), or
// deleted there. The wording of every window lives here, in Swedish as
// written and in the chosen language through lang.sav.

#include <QList>
#include <QString>

// The row a window loaded and wrote back.
enum class EditedRow {
    Customer,         // a customer with his costs in an auction
    CustomerCosts,    // his costs alone (deleted while his row stays)
    Category,         // a customer category
    AuctionSettings,  // the open auction's fees and web texts, with the language names
    DictionaryWord,   // a word of the description dictionary and its translations
    Object,           // an object of the auction (the object view, its extra description)
};

// A field as the window labels it (translated) and the value stored now.
struct StoredField {
    QString label;
    QString value;
};

// "<row> has been changed at another workstation since it was shown: Label
// value, Label "value of words". Nothing has been saved; <row> is now shown
// as stored." A value of one word or a number follows its label plainly; one
// of several words, or with a mark that separates the list or ends a
// sentence, stands in quotation marks. An empty value reads as "(tom)"; a
// long one is cut to 200 characters, ending in "…", so that the message
// stays readable.
QString ChangedElsewhereText(EditedRow row, const QList<StoredField> &fields);

// "<row> has been deleted at another workstation since it was shown. Nothing
// has been saved." (The auction's settings: the rest of the window is saved.)
QString DeletedElsewhereText(EditedRow row);

// "<row> is stored several times in the database under one key. Nothing has
// been saved." (An older database may hold a key twice; no save writes
// both.)
QString SeveralRowsText(EditedRow row);

// A check box's stored value as the messages show it: "1" is "Ja", anything
// else "Nej".
QString StoredFlagText(const QString &stored);
