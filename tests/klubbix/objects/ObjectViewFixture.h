#pragma once
// What the object view's tests share: an open auction with its fees, rows
// put into the real database, the messages shown (and the answers given to
// questions), the object log, and opening and closing the view.

#include "klubbix/objects/frmVisaObjekt.h"
#include "platform/core/Cp1252.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/CurrentAuction.h"
#include "shared/core/Schema.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modFilSparning.h"
#include "shared/data/modLog.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using namespace klubbix;

namespace ov {

inline const QString kAuction = QStringLiteral("Vårauktion");
inline const QString kOther = QStringLiteral("Höstauktion");

// An object row of the open auction (or of `auction`), every other column
// with a plain default.
inline void insertObject(double number, const QVariantMap &columns = {}, const QString &auction = kAuction)
{
    QVariantMap row{{"beskrivning", "Vas"},     {"kundnr_sälj", "100"}, {"kundnr_köp", ""},
                    {"pris", "0"},              {"betald", "Nej"},      {"återköp", "0"},
                    {"typ", "V"},               {"droitdesuit", "0"},   {"utropspris", ""},
                    {"bevakningspris", ""},     {"top_bud", ""},        {"datum", "2024-05-01 10:00:00"},
                    {"KASSA", ""},              {"SKICK", ""},          {"START_PRICE", ""},
                    {"CATEGORY", "Glas"}};
    for (auto it = columns.begin(); it != columns.end(); ++it)
        row[it.key()] = it.value();
    QStringList names{"objektnr", "auktionsnamn"};
    QVariantList values{number, auction};
    for (auto it = row.begin(); it != row.end(); ++it) {
        names << it.key();
        values << it.value();
    }
    ExecOrFail(QStringLiteral("INSERT INTO objekt (%1) VALUES (%2)")
                   .arg(names.join(", "), QStringList(names.size(), "?").join(", ")),
               values);
}

inline void insertCustomer(qint64 number)
{
    ExecOrFail("INSERT INTO kund (kundnr, förnamn, efternamn) VALUES (?, ?, ?)", {number, "Anna", "Berg"});
}

inline void insertBid(const QString &customer, double number, const QString &amount,
                      const QVariant &linkedObject = QVariant(), const QString &auction = kAuction)
{
    ExecOrFail("INSERT INTO anbud (kundnr, objektnummer, pris, auktionsnamn, REF_OBJEKTNUMMER) VALUES (?, ?, ?, ?, ?)",
               {customer, number, amount, auction, linkedObject});
}

inline void insertPhoneBid(qint64 customer, double number, const QString &note, const QString &auction = kAuction)
{
    ExecOrFail("INSERT INTO TELEFON_BUD (KUNDNR, OBJEKTNUMMER, NOTERING, AUKTIONSNAMN) VALUES (?, ?, ?, ?)",
               {customer, number, note, auction});
}

// Every column of the object's row, by the name the schema gives it; empty
// when there is no such row.
inline QVariantMap objectRow(double number, const QString &auction = kAuction)
{
    // Columns by position: the driver does not hand back non-ASCII names
    // as they are spelled.
    QStringList names;
    for (const Schema::Column &column : Schema::FindTable(Schema::kObjekt)->columns)
        names << QString::fromUtf8(column.name);
    QSqlQuery query(gblConnection());
    query.prepare(QStringLiteral("SELECT %1 FROM objekt WHERE auktionsnamn = ? AND objektnr = ?").arg(names.join(", ")));
    query.addBindValue(auction);
    query.addBindValue(number);
    QVariantMap row;
    if (!query.exec() || !query.next())
        return row;
    for (int i = 0; i < names.size(); ++i)
        row[names[i]] = query.value(i);
    return row;
}

// The open auction: VAT 25 %, buyer's fee 12,5 %, hammer fee 20, royalty
// 5 % above 1000; standard tab order.
inline void openAuction()
{
    gblCurrentAuction = kAuction;
    gblCurrentAuctionDate = QStringLiteral("2024-05-01");
    gblVatFree = 0;
    gblVatPercent = QStringLiteral("25");
    gblBuyerFeePercent = QStringLiteral("12,5");
    gblHammerFee = QStringLiteral("20");
    gblSettings.DdsPercent = 5;
    gblSettings.DdsThreshold = 1000;
    gblSettings.StandardTabOrder = -1;
    gblSettings.AutoPrintSmallReceipt = 0;
}

inline void emptyTables()
{
    for (const char *table : {"objekt", "anbud", "TELEFON_BUD", "kund"})
        ExecOrFail(QStringLiteral("DELETE FROM %1").arg(QString::fromUtf8(table)));
}

// The messages shown, and the answers the test has queued for questions.
struct Messages {
    QList<ShownMessage> shown;
    QList<QMessageBox::StandardButton> answers;
    QStringList unanswered;

    void install()
    {
        SetMessageHook([this](const ShownMessage &message) {
            shown << message;
            if (!(message.buttons & QMessageBox::Yes))
                return QMessageBox::Ok;
            if (answers.isEmpty()) {
                unanswered << message.text;
                return QMessageBox::No;
            }
            return answers.takeFirst();
        });
    }
    void clear()
    {
        shown.clear();
        answers.clear();
        unanswered.clear();
    }
    QStringList texts() const
    {
        QStringList list;
        for (const ShownMessage &m : shown)
            list << m.text;
        return list;
    }
};

// The object log of the test, read back.
inline QString logPath(const TestEnvironment &env) { return env.root() + "/objektlogg.txt"; }
inline QString readLog(const TestEnvironment &env)
{
    QFile file(logPath(env));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return FromCp1252(file.readAll());
}
// Empties the log: a fresh file for the next test.
inline void restartLog(const TestEnvironment &env) { OpenLog(logPath(env)); }

// Opens the view on `number`; fails the test when it does not open.
inline frmVisaObjekt *openView(double number)
{
    gblCurrentObjectNumber = number;
    frmVisaObjekt *view = frmVisaObjekt::Open();
    return view;
}

// Closes an open view without questions and lets it be deleted.
inline void closeView()
{
    if (frmVisaObjekt *view = frmVisaObjekt::Instance()) {
        view->bSparat = true;
        view->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace ov
