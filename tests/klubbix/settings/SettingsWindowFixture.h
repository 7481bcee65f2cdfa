#pragma once
// What the settings window's tests share: the upgraded database with two
// auctions, the settings file beside it loaded, the messages shown (and the
// answers queued for questions), and opening the window beside a stand-in
// object list.

#include "klubbix/settings/frmInstallningar.h"
#include "platform/core/Cp1252.h"
#include "shared/core/CurrentAuction.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modFilSparning.h"
#include "tests/support/Messages.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WidgetTestSupport.h"

#include <QApplication>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using namespace klubbix;

namespace sw {

inline const QString kAuction = QStringLiteral("Vårauktion");
inline const QString kOther = QStringLiteral("Höstauktion");

// The columns of an auction row that the window reads or writes, and its
// name, date and VAT flag that it must leave alone.
inline const QStringList kAuctionColumns{"namn", "datum", "\"momsPåAv\"", "moms", "kopareavgift",
                                         "slagavgift", "PUBLISH_ON_WWW", "FINISH", "ANBUDS_TXT"};

inline QStringList auctionRow(const QString &name)
{
    QSqlQuery query(gblConnection());
    query.prepare("SELECT " + kAuctionColumns.join(", ") + " FROM auktion WHERE namn = ?");
    query.addBindValue(name);
    QStringList row;
    if (!query.exec() || !query.next())
        return row;
    for (int i = 0; i < kAuctionColumns.size(); ++i)
        row << query.value(i).toString();
    return row;
}

// Every row of `inställningar`, the four names joined by "|".
inline QStringList languageRows()
{
    QSqlQuery query(gblConnection());
    QStringList rows;
    if (!query.exec("SELECT LANG_2_DEF, LANG_3_DEF, LANG_4_DEF, LANG_5_DEF FROM \"inställningar\" ORDER BY rowid"))
        return {query.lastError().text()};
    while (query.next())
        rows << QStringList{query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                            query.value(3).toString()}
                    .join('|');
    return rows;
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The world of one test function: a fresh settings file, the two auctions,
// the open auction's state and the language names.
class Fixture
{
public:
    TestEnvironment env;
    MessageFixture messages;
    // The object list the window disables while it is open.
    QWidget opener;

    QString settingsFile() const { return env.databaseFolder() + "/auktion.sav"; }

    bool setUpOnce()
    {
        if (!OpenTranslatedDatabase(env, SettingsFile::Untouched, 1))
            return false;
        messages.install();
        return true;
    }

    // Before every test: an empty settings file loaded, both auctions as
    // given, and the open auction's state.
    void reset()
    {
        messages.clear();
        QFile::remove(settingsFile());
        QVERIFY(LoadSettings());
        ExecOrFail("DELETE FROM auktion");
        ExecOrFail("INSERT INTO auktion (namn, datum, \"momsPåAv\", moms, kopareavgift, slagavgift, PUBLISH_ON_WWW,"
                   " FINISH, ANBUDS_TXT) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                   {kAuction, "2024-05-01", "0", "25", "12,5", "20", "0", "0", ""});
        ExecOrFail("INSERT INTO auktion (namn, datum, \"momsPåAv\", moms, kopareavgift, slagavgift, PUBLISH_ON_WWW,"
                   " FINISH, ANBUDS_TXT) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                   {kOther, "2024-09-01", "1", "12", "10", "30", "1", "1", "Endast skriftliga bud"});
        ExecOrFail("DELETE FROM \"inställningar\"");
        ExecOrFail("INSERT INTO \"inställningar\" (LANG_2_DEF, LANG_3_DEF, LANG_4_DEF, LANG_5_DEF)"
                   " VALUES ('Engelska', 'Tyska', 'Franska', 'Spanska')");
        gblCurrentAuction = kAuction;
        gblCurrentAuctionDate = QStringLiteral("2024-05-01");
        gblVatFree = 0;
        gblVatPercent = QStringLiteral("25");
        gblBuyerFeePercent = QStringLiteral("12,5");
        gblHammerFee = QStringLiteral("20");
        opener.setEnabled(true);
    }

    // After every test: no window left, and every question answered.
    void tearDown()
    {
        if (frmInstallningar *w = frmInstallningar::Instance())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY2(messages.unanswered.isEmpty(), qPrintable(messages.unanswered.join(" | ")));
    }

    // The window beside the stand-in list, shown and active.
    frmInstallningar *open()
    {
        frmInstallningar *w = frmInstallningar::Open(&opener, false);
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w))
            qWarning("the settings window did not become active");
        return w;
    }
};

} // namespace sw
