#pragma once
// What the object view's benchmarks share: the desk's settings, the pause a
// clerk's keys leave for the event loop, the view opened and active on a lot,
// and the two auction sizes they measure.

#include "bench/BenchSupport.h"

#include "klubbix/objects/frmVisaObjekt.h"
#include "shared/data/modLog.h"

#include <QTest>

// The event loop run between two keys, as between a clerk's keystrokes.
inline void ClerkPause()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// The desk's settings the view reads: the auction's date, the standard tab
// order, no small receipt printed by itself; the object log in `env`.
inline void PrepareObjectDesk(const TestEnvironment &env)
{
    gblCurrentAuctionDate = QStringLiteral("2024-05-01");
    gblSettings.StandardTabOrder = -1;
    gblSettings.AutoPrintSmallReceipt = 0;
    OpenLog(env.root() + QStringLiteral("/objektlogg.txt"));
}

// The view opened on lot `number` and active, so that keys and focus behave
// as at the desk; null when it did not open or become active.
inline klubbix::frmVisaObjekt *OpenActiveView(int number)
{
    gblCurrentObjectNumber = number;
    klubbix::frmVisaObjekt *view = klubbix::frmVisaObjekt::Open();
    if (!view)
        return nullptr;
    view->activateWindow();
    return QTest::qWaitForWindowActive(view) ? view : nullptr;
}

// The auctions measured: 1,000 objects, then the same grown to 100,000.
struct AuctionSize
{
    const char *name;
    int objects;
};
inline constexpr AuctionSize kObjectViewSizes[] = {{"1k objects", 1000}, {"100k objects", 100000}};
