#pragma once
// Helpers of Display's tests: the trace of a running program, auctions and
// objects put into the database, a fake clock and the control window as the
// program's start opens it.

#include "tests/support/SettingsFileSupport.h"
#include "tests/support/TestProgramFolder.h"
#include "tests/support/RunningProgram.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/BothEngines.h"
#include "tests/support/TestEnvironment.h"
#include "shared/data/modAccessHandler.h"

#include <QElapsedTimer>
#include <QProcess>

// True when the program's trace holds a line that starts with `start`.
inline bool TraceHasLine(RunningProgram &program, const QString &start)
{
    const QStringList lines = program.trace().split(u'\n');
    for (const QString &line : lines)
        if (line.startsWith(start))
            return true;
    return false;
}

inline QString MessageLine(QMessageBox::Icon icon, const QString &text)
{
    return QStringLiteral("MSGBOX %1: ").arg(int(icon)) + text;
}

inline void InsertAuction(const QString &name, const QString &date)
{
    ExecOrFail(QStringLiteral("INSERT INTO auktion (namn, datum) VALUES (?, ?)"), {name, date});
}

// One object row with plain defaults: an ordinary object, unsold.
struct DisplayObject
{
    double number = 1;
    QString description = QStringLiteral("Objekt");
    QString price = QStringLiteral("0");
    QString type = QStringLiteral("V");
    QString boughtBack = QStringLiteral("0");
    QVariant estimate = QStringLiteral("1000");
    QVariant droit = QStringLiteral("0");
    QString buyer;
    QVariant startPrice;
};

inline void InsertObject(const QString &auction, const DisplayObject &o)
{
    ExecOrFail(QStringLiteral("INSERT INTO objekt (auktionsnamn, objektnr, beskrivning, pris, typ, återköp, "
                              "utropspris, droitdesuit, kundnr_köp, start_price) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {auction, o.number, o.description, o.price, o.type, o.boughtBack, o.estimate, o.droit, o.buyer,
                o.startPrice});
}

// Objects numbered first..last, ordinary and unsold, described "Objekt n".
inline void InsertObjects(const QString &auction, int first, int last)
{
    for (int n = first; n <= last; ++n) {
        DisplayObject o;
        o.number = n;
        o.description = QStringLiteral("Objekt %1").arg(n);
        InsertObject(auction, o);
    }
}

inline void SellObject(const QString &auction, double number, const QString &price)
{
    ExecOrFail(QStringLiteral("UPDATE objekt SET pris = ? WHERE auktionsnamn = ? AND objektnr = ?"),
               {price, auction, number});
}

#include "display/SellingSpeed.h"

// A clock the test moves by hand.
class FakeClock : public display::SaleClock
{
public:
    double Seconds() const override { return now; }
    double now = 1000;
};

#include "tests/support/WidgetTestSupport.h"
#include "display/LiveScreen.h"
#include "display/frmStart.h"
#include "shared/ui/ProgramEnd.h"
#include "shared/data/modFilSparning.h"
#include "shared/core/modLang.h"

#include <QApplication>
#include <QPointer>

// The upgraded database with one auction, a settings file whose display
// block Display saved, translation on, every message recorded and answered
// with OK, and the control window loaded as the program's start opens it.
class ControlWindowFixture
{
public:
    static inline const QString kAuction = QStringLiteral("Vårauktion");

    bool setUp(qint16 language = 1, SqlEngine engine = SqlEngine::Sqlite)
    {
        display::InstallFontSubstitutes();
        env = std::make_unique<TestEnvironment>();
        QString why;
        if (!OpenUpgradedOn(*env, engine, &why)) {
            qWarning("%s", qPrintable(why));
            return false;
        }
        InsertAuction(kAuction, QStringLiteral("2024-04-01"));
        SettingsRecord record;
        record.LanguageIndex = language;
        record.DisplayPollInterval = "0";
        record.DisplayAverageCount = "1";
        record.DisplayRollingSpeed = 15;
        record.DisplayUseRollingText = 1;
        record.DisplayNormalColor = "16777215";
        record.DisplayHighlightColor = "65535";
        record.DisplayBackground = "Bakgrundsfärg";
        record.DisplayBackgroundColor = "12582912";
        record.DisplayUseInfoText = 1;
        record.DisplayListSpeed = 15;
        record.DisplayUseListInfoText = 1;
        WriteSettingsFile(env->databaseFolder(), record);
        if (!LoadSettings(kSettingsRecordLengthShort))
            return false;
        gblTranslationRule = TranslationRule::CompanionProgram;
        gblTranslationOn = true;
        gblLanguageIndex = language;
        LoadTranslations();
        messages.clear();
        RecordMessages(messages);
        SetProgramEndHandler([this](int code) { programEnds << code; });
        control = new display::frmStart;
        if (!control->Form_Load())
            return false;
        control->show();
        return true;
    }

    void tearDown()
    {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window != control)
                window->hide();
        delete control;
        QCoreApplication::processEvents();
        SetProgramEndHandler({});
        SetMessageHook({});
        CloseDatabaseConnection();
        env.reset();
    }

    std::unique_ptr<TestEnvironment> env;
    QPointer<display::frmStart> control;
    QList<ShownMessage> messages;
    QList<int> programEnds;
};
