#include "klubbix/objects/frmChangeObjektnr.h"

#include "klubbix/objects/frmAddObject.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/CurrentAuction.h"
#include "shared/core/ObjectNumbers.h"
#include "shared/core/Schema.h"
#include "shared/data/modAccessHandler.h"
#include "shared/ui/TranslateForm.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace klubbix {

namespace {

// The number box takes as many characters as a picture's file name has
// digits.
constexpr int kNumberBoxLength = 7;

// Runs one bound statement; false with the database's description in *error.
bool execBound(QSqlQuery &query, const QString &sql, const QVariantList &values, QString *error)
{
    if (ExecBound(query, sql, values))
        return true;
    if (error)
        *error = query.lastError().text();
    return false;
}

} // namespace

RenumberResult RenumberObject(const QString &auction, double oldNumber, double newNumber, QString *error)
{
    auto failed = [error](const QString &why) {
        if (error)
            *error = why;
        return RenumberResult::Failed;
    };

    DbWriteTransaction transaction;
    if (!transaction.isActive())
        return failed(transaction.lastError().text());

    // The test for a taken number runs inside the transaction, so that the
    // update below works on what the test saw.
    QSqlQuery count(gblConnection());
    QString why;
    if (!execBound(count,
                   QStringLiteral("SELECT count(*) FROM %1 WHERE auktionsnamn = ? AND objektnr = ?").arg(Schema::kObjekt),
                   {auction, newNumber}, &why)
        || !count.next())
        return failed(why.isEmpty() ? count.lastError().text() : why);
    // The object's own present number counts as taken as well.
    if (count.value(0).toLongLong() != 0)
        return RenumberResult::NumberTaken;
    count.finish();

    QSqlQuery objekt(gblConnection());
    if (!execBound(objekt,
                   QStringLiteral("UPDATE %1 SET objektnr = ? WHERE auktionsnamn = ? AND objektnr = ?").arg(Schema::kObjekt),
                   {newNumber, auction, oldNumber}, &why))
        return failed(why);
    // Nothing to move: the object was deleted or renumbered meanwhile. Its
    // bids (if any are left) must not move to a number no object carries.
    if (objekt.numRowsAffected() == 0)
        return RenumberResult::ObjectMissing;
    // One object was meant; the guard undoes the change to all of them.
    if (objekt.numRowsAffected() > 1)
        return RenumberResult::SeveralObjects;

    QSqlQuery anbud(gblConnection());
    if (!execBound(anbud,
                   QStringLiteral("UPDATE %1 SET objektnummer = ? WHERE auktionsnamn = ? AND objektnummer = ?")
                       .arg(Schema::kAnbud),
                   {newNumber, auction, oldNumber}, &why))
        return failed(why);

    if (!transaction.commit())
        return failed(transaction.lastError().text());
    return RenumberResult::Done;
}

frmChangeObjektnr::frmChangeObjektnr(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmChangeObjektnr"));
    // A fixed tool window without minimise and maximise buttons, kept out of
    // the task bar.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setWindowTitle(QStringLiteral("Ändra objektnummer"));

    Label1 = new QLabel(QStringLiteral("Nytt objektnummer"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    TboxObjektnr = new QLineEdit(this);
    TboxObjektnr->setObjectName(QStringLiteral("TboxObjektnr"));
    TboxObjektnr->setMaxLength(kNumberBoxLength);
    Label1->setBuddy(TboxObjektnr);

    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    cmdSpara = new QPushButton(QStringLiteral("Spara/stäng"), this);
    cmdSpara->setObjectName(QStringLiteral("cmdSpara"));
    Command1 = new QPushButton(QStringLiteral("Stäng"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    // Enter in the number box saves through its own handler; no button may
    // take Enter as well.
    cmdSpara->setAutoDefault(false);
    Command1->setAutoDefault(false);

    auto *entry = new QHBoxLayout;
    entry->addWidget(Label1);
    entry->addWidget(TboxObjektnr);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdSpara);
    buttons->addWidget(Command1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(entry);
    layout->addWidget(line);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(TboxObjektnr, cmdSpara);
    setTabOrder(cmdSpara, Command1);

    connect(cmdSpara, &QPushButton::clicked, this, &frmChangeObjektnr::cmdSpara_Click);
    connect(TboxObjektnr, &QLineEdit::returnPressed, this, &frmChangeObjektnr::cmdSpara_Click);
    connect(Command1, &QPushButton::clicked, this, &frmChangeObjektnr::Command1_Click);
}

int frmChangeObjektnr::exec()
{
    if (!loaded_)
        Form_Load();
    return QDialog::exec();
}

void frmChangeObjektnr::Form_Load()
{
    loaded_ = true;
    setWindowTitle(Translate(QStringLiteral("Ändra objektnummer")) + QStringLiteral("  ")
                   + ObjectNumberText(gblCurrentObjectNumber));
    TranslateForm(this);
    TboxObjektnr->setFocus();
}

void frmChangeObjektnr::cmdSpara_Click()
{
    const std::optional<double> newNumber = ParseObjectNumber(TboxObjektnr->text());
    if (!newNumber || !IsShowableObjectNumber(*newNumber)) {
        MsgBox(Translate(QStringLiteral("Felaktigt angivet objektnummer! Måste vara ett tal.")), QMessageBox::Information);
        TboxObjektnr->setFocus();
        return;
    }

    QString error;
    switch (RenumberObject(gblCurrentAuction, gblCurrentObjectNumber, *newNumber, &error)) {
    case RenumberResult::NumberTaken:
        MsgBox(Translate(QStringLiteral("Numret finns redan. Välj ett annat.")), QMessageBox::Information);
        TboxObjektnr->setFocus();
        return;
    case RenumberResult::ObjectMissing:
        // Nothing was renumbered; saying so beats closing as if it had been.
        MsgBox(Translate(QStringLiteral("Det finns inget objekt med objektnr")) + QStringLiteral(": ")
                   + ObjectNumberText(gblCurrentObjectNumber),
               QMessageBox::Information);
        return;
    case RenumberResult::SeveralObjects:
        MsgBox(SeveralObjectsWithNumberText(gblCurrentObjectNumber), QMessageBox::Critical);
        return;
    case RenumberResult::Failed:
        MsgBox(error);
        return;
    case RenumberResult::Done:
        break;
    }

    // The list shows the new number and proposes its next number anew.
    if (frmAddObject *list = frmAddObject::Instance())
        list->mnuReload_Click();
    accept();
}

void frmChangeObjektnr::Command1_Click() { reject(); }

} // namespace klubbix
