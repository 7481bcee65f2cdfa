#include "klubbix/objects/ObjectSearch.h"

#include "platform/core/Numbers.h"
#include "shared/core/modLang.h"
#include "shared/core/ObjectNumbers.h"
#include "shared/core/Schema.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modHelpFunktions.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace klubbix {

namespace
{

// The columns read, in grid order. Upper case on both sides of LIKE, as the
// pattern is; the extension folds å ä ö as well.
QString searchStatement(bool oneAuction)
{
    const QString columns = QStringLiteral("objektnr, beskrivning, auktionsnamn, pris, kundnr_sälj, kundnr_köp, datum");
    const QString filter = oneAuction ? QStringLiteral("auktionsnamn = ? AND upper(beskrivning) LIKE ?")
                                      : QStringLiteral("upper(beskrivning) LIKE ?");
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY auktionsnamn, objektnr")
        .arg(columns, QString::fromLatin1(Schema::kObjekt), filter);
}

QString textOf(const QVariant &value) { return value.isNull() ? QString() : value.toString(); }

ObjectSearchHit hitFromQuery(const QSqlQuery &query)
{
    ObjectSearchHit hit;
    hit.cells.reserve(kSearchResultColumns);
    const QVariant number = query.value(kSearchColNumber);
    hit.cells << (number.isNull() ? QString() : ObjectNumberText(number.toDouble()));
    hit.cells << textOf(query.value(kSearchColDescription));
    hit.cells << textOf(query.value(kSearchColAuction));
    hit.cells << FormatAmountText(textOf(query.value(kSearchColPrice)));
    hit.cells << textOf(query.value(kSearchColSeller));
    hit.cells << textOf(query.value(kSearchColBuyer));
    hit.cells << textOf(query.value(kSearchColDate));
    return hit;
}

QString describe(const QSqlError &error)
{
    const QString text = error.text().trimmed();
    return text.isEmpty() ? QStringLiteral("Okänt databasfel") : text;
}

} // namespace

QString AllAuctionsChoice() { return Translate(QStringLiteral("Alla auktioner")); }

QString WrapInWildcards(const QString &searchText) { return u'*' + searchText + u'*'; }

QString SearchPattern(const QString &searchText)
{
    QString pattern = searchText;
    pattern.replace(u'*', u'%');
    pattern.remove(u'\'');
    return pattern.toUpper();
}

QStringList SearchResultHeaders()
{
    return {Translate(QStringLiteral("Objektnr")),     Translate(QStringLiteral("Beskrivning")),
            Translate(QStringLiteral("Auktion")),      Translate(QStringLiteral("Pris")),
            Translate(QStringLiteral("Säljare")),      Translate(QStringLiteral("Köpare")),
            Translate(QStringLiteral("Skapad/ändrad"))};
}

QString SearchResultFormatString() { return SearchResultHeaders().join(QStringLiteral(" | ")); }

QString SearchCountText(qint64 listed, const QString &total)
{
    return QString::number(listed) + QStringLiteral(" objekt (Totalt ") + total + QStringLiteral(" st)");
}

QString SearchTotal(const QString &auctionChoice)
{
    return auctionChoice == AllAuctionsChoice() ? CountAllObjects() : CountAuctionObjects(auctionChoice);
}

QString WildcardHelpText()
{
    const QString cr = QStringLiteral("\n");
    return Translate(
               QStringLiteral("Sökning kan göras mha wildcards, dvs du kan ersätta ett eller flera tecken med '*'."))
           + cr + cr + Translate(QStringLiteral("Exempelvis")) + QStringLiteral(": ") + cr
           + Translate(QStringLiteral("Söker du efter ett objekt som innehåller ordet 'tavla' kan du ange '*tavla*'."))
           + cr + Translate(QStringLiteral("Söker du efter objekt som börjar på 'tavla' kan du ange 'tavla*', osv."));
}

ObjectSearchOutcome ListObjectSearch(const QString &searchText, const QString &auctionChoice,
                                     const std::function<void(const ObjectSearchHit &)> &onHit,
                                     const std::function<bool()> &stopRequested)
{
    ObjectSearchOutcome outcome;
    const bool oneAuction = auctionChoice != AllAuctionsChoice();

    QSqlQuery query(gblConnection());
    query.setForwardOnly(true);
    bool ran = query.prepare(searchStatement(oneAuction));
    if (ran) {
        if (oneAuction)
            query.addBindValue(auctionChoice);
        query.addBindValue(SearchPattern(searchText));
        ran = query.exec();
    }
    if (!ran) {
        outcome.ok = false;
        outcome.error = describe(query.lastError());
        return outcome;
    }

    QElapsedTimer sinceEvents;
    while (query.next()) {
        onHit(hitFromQuery(query));
        // The first hit shows at once; after that the window is brought up to
        // date a few dozen times a second rather than after every row.
        if (!sinceEvents.isValid() || sinceEvents.elapsed() >= kSearchEventPassMs) {
            QCoreApplication::processEvents();
            sinceEvents.start();
        }
        ++outcome.listed;
        if (stopRequested()) {
            outcome.stopped = true;
            break;
        }
    }
    if (!outcome.stopped && query.lastError().isValid()) {
        outcome.ok = false;
        outcome.error = describe(query.lastError());
    }
    query.finish();
    return outcome;
}

} // namespace klubbix
