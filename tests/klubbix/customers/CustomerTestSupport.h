#pragma once
// Helpers of the customer windows' tests: customers in the register, the
// texts of a grid column, a stand-in Customer program that records how it
// was started, and acting on a modal window once it shows.

#include "platform/core/ProgramFolder.h"
#include "platform/ui/FlexGrid.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <functional>

using namespace klubbix;

struct CustomerRow {
    QVariant kundnr;
    QVariant fornamn, efternamn, foretag, adress, postnr, ort, telefonnr, mobilnr, faxnr, ovrigt, kundtyp, epost,
        land, personnr;
};

inline void InsertCustomer(const CustomerRow &c)
{
    ExecOrFail("INSERT INTO kund (kundnr, förnamn, efternamn, företagsnamn, adress, postnr, ort, telefonnr, mobilnr, "
               "faxnr, ovrigt, kundtyp, epost, LAND, personnr) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
               {c.kundnr, c.fornamn, c.efternamn, c.foretag, c.adress, c.postnr, c.ort, c.telefonnr, c.mobilnr,
                c.faxnr, c.ovrigt, c.kundtyp, c.epost, c.land, c.personnr});
}

inline QStringList GridColumn(const FlexGrid &grid, int col)
{
    QStringList texts;
    for (int row = 1; row < grid.rows(); ++row)
        texts << grid.textMatrix(row, col);
    return texts;
}

// A Customer program in a program folder of its own: each start appends its
// arguments, one a line, and a line "--" to a file. While the object lives
// the programs are started from its folder.
class FakeCustomerProgram
{
public:
    FakeCustomerProgram() : previousFolder_(ProgramFolder())
    {
        QFile script(dir_.filePath("Customer"));
        if (script.open(QIODevice::WriteOnly)) {
            script.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '%1'; done\n"
                                        "printf -- '--\\n' >> '%1'\n")
                             .arg(log())
                             .toUtf8());
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        SetProgramFolder(dir_.path());
    }
    ~FakeCustomerProgram() { SetProgramFolder(previousFolder_); }

    QString log() const { return dir_.filePath("starts.txt"); }
    // What the program was started with so far, as the log holds it.
    QByteArray starts() const
    {
        QFile file(log());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void removeProgram() { QFile::remove(dir_.filePath("Customer")); }

private:
    QTemporaryDir dir_;
    QString previousFolder_;
};

// Runs `act` on the top-level widget named `objectName` once it is visible,
// from the event loop of the modal window the test is about to open.
inline void WhenShown(const QString &objectName, const std::function<void(QWidget *)> &act)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, objectName, act] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == objectName && widget->isVisible()) {
                timer->stop();
                timer->deleteLater();
                act(widget);
                return;
            }
        }
    });
    timer->start();
}
