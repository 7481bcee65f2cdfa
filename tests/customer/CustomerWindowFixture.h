#pragma once
// The customer window on a real database: a fresh upgraded database and a
// program folder of the test's own (the window writes its message preview
// there), a settings file with chosen fields beside the database, every
// message box recorded and answered, and rows of customers, costs, auctions
// and categories with plain defaults.

#include "customer/frmRedigeraKund.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/CurrentAuction.h"
#include "shared/core/modLang.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modFilSparning.h"
#include "shared/ui/ProgramEnd.h"
#include "tests/support/ProgramState.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestProgramFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QSqlQuery>
#include <QMap>
#include <QTest>
#include <QVariant>

#include <memory>

using ColumnValues = QMap<QString, QVariant>;

class CustomerWindowFixture
{
public:
    std::unique_ptr<TestEnvironment> env;
    // The program folder in use from setUp() to tearDown(): the extension
    // and the delivered files, no programs.
    std::unique_ptr<TestProgramFolder> folder;
    QList<ShownMessage> messages;
    QMessageBox::StandardButton answer = QMessageBox::Ok;
    QList<int> programEnds;

    // A fresh world; false when the database could not be set up.
    bool setUp()
    {
        ResetProgramState();
        env = std::make_unique<TestEnvironment>();
        folder = std::make_unique<TestProgramFolder>(env->root(), false, QStringList());
        folder->use();
        messages.clear();
        programEnds.clear();
        answer = QMessageBox::Ok;
        if (!env->openUpgradedDatabase())
            return false;
        RecordMessages();
        SetProgramEndHandler([this](int code) { programEnds << code; });
        writeSettings(SettingsRecord());
        return true;
    }

    void tearDown()
    {
        window.reset();
        SetMessageHook({});
        SetProgramEndHandler({});
        CloseDatabaseConnection();
        ResetProgramState();
        folder.reset();
        env.reset();
    }

    void RecordMessages()
    {
        SetMessageHook([this](const ShownMessage &m) {
            messages << m;
            return answer;
        });
    }

    // auktion.sav beside the database, holding `record`.
    void writeSettings(const SettingsRecord &record)
    {
        QFile file(env->databaseFolder() + QStringLiteral("/auktion.sav"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QVERIFY(file.write(EncodeSettingsRecord(record)) == kSettingsRecordLength);
    }

    // The window started as the program starts it, with `arguments` after the
    // program's path; the result of its start-up in `result`.
    std::unique_ptr<customer::frmRedigeraKund> window;
    customer::frmRedigeraKund::LoadResult open(const QStringList &arguments)
    {
        window = std::make_unique<customer::frmRedigeraKund>();
        return window->Form_Load(arguments);
    }

    QStringList messageTexts() const
    {
        QStringList texts;
        for (const ShownMessage &m : messages)
            texts << m.text;
        return texts;
    }
};

// --- Rows --------------------------------------------------------------------------

inline void InsertRow(const QString &table, const ColumnValues &values)
{
    QStringList columns;
    QVariantList bound;
    for (auto it = values.begin(); it != values.end(); ++it) {
        columns << '"' + it.key() + '"';
        bound << it.value();
    }
    ExecOrFail(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                   .arg(table, columns.join(QStringLiteral(", ")),
                        QStringList(bound.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
               bound);
}

// A customer with a name; `more` adds or replaces columns.
inline void AddCustomer(qint64 number, const ColumnValues &more = {})
{
    ColumnValues values{{"kundnr", number}, {"förnamn", "Anna"}, {"efternamn", "Berg"}};
    for (auto it = more.begin(); it != more.end(); ++it)
        values[it.key()] = it.value();
    InsertRow(QStringLiteral("kund"), values);
}

inline void AddCosts(qint64 number, const QString &auction, const ColumnValues &more = {})
{
    ColumnValues values{{"KUNDNR", number}, {"AUKTIONSNAMN", auction}};
    for (auto it = more.begin(); it != more.end(); ++it)
        values[it.key()] = it.value();
    InsertRow(QStringLiteral("kostnader"), values);
}

inline void AddAuction(const QString &name, const ColumnValues &more = {})
{
    ColumnValues values{{"namn", name},      {"datum", "2024-05-01"}, {"momsPåAv", "0"},
                        {"moms", "25"},      {"kopareavgift", "20"},  {"slagavgift", "30"}};
    for (auto it = more.begin(); it != more.end(); ++it)
        values[it.key()] = it.value();
    InsertRow(QStringLiteral("auktion"), values);
}

inline void AddCategory(const QString &name)
{
    InsertRow(QStringLiteral("kategori"), {{"typ", name}, {"beskrivning", name}});
}

// The stored text of one column of a row found by `where` (bound values).
inline QString StoredText(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(gblConnection());
    query.prepare(sql);
    for (const QVariant &v : values)
        query.addBindValue(v);
    if (!query.exec() || !query.next())
        return QStringLiteral("<no row>");
    return query.value(0).isNull() ? QStringLiteral("<null>") : query.value(0).toString();
}
