/*
 * Builds and runs the renumbering dialog: a number box above a line and two buttons, held at the
 * layout's own size. exec runs Form_Load on the first showing only, which puts the current object
 * number in the caption and translates the window. Saving parses the typed number, asks
 * ObjectStore::RenumberObject to move gblCurrentObjectNumber of gblCurrentAuction to it, and
 * reports each outcome other than Done while the dialog stays open. Only after Done is the open
 * object list reloaded and the dialog accepted.
 */
#include "klubbix/objects/frmChangeObjektnr.h"

#include "klubbix/objects/frmAddObject.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/CurrentAuction.h"
#include "shared/core/ObjectNumbers.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/stores/ObjectStore.h"
#include "shared/ui/MoveFocus.h"
#include "shared/ui/TranslateForm.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace klubbix {

namespace {

// The number box takes as many characters as a picture's file name has
// digits.
constexpr int kNumberBoxLength = 7;

} // namespace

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
    // A number longer than kNumberBoxLength characters can't be typed in the box.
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
    // SetFixedSize holds the dialog at its layout's size hint, so the user can't resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(TboxObjektnr, cmdSpara);
    setTabOrder(cmdSpara, Command1);

    connect(cmdSpara, &QPushButton::clicked, this, &frmChangeObjektnr::cmdSpara_Click);
    // The button and Enter in the box share one handler, so both go through the same checks.
    connect(TboxObjektnr, &QLineEdit::returnPressed, this, &frmChangeObjektnr::cmdSpara_Click);
    connect(Command1, &QPushButton::clicked, this, &frmChangeObjektnr::Command1_Click);
}

int frmChangeObjektnr::exec()
{
    // loaded_ is set by Form_Load, so a dialog shown a second time keeps the caption from its
    // first showing even if gblCurrentObjectNumber has changed since.
    if (!loaded_)
        Form_Load();
    return QDialog::exec();
}

void frmChangeObjektnr::Form_Load()
{
    loaded_ = true;
    // The caption is the translated title, two blanks, and the current number as ObjectNumberText
    // writes it.
    setWindowTitle(Translate(QStringLiteral("Ändra objektnummer")) + QStringLiteral("  ")
                   + ObjectNumberText(gblCurrentObjectNumber));
    TranslateForm(this);
    // The focus starts in the number box, so typing can begin at once.
    TboxObjektnr->setFocus();
}

void frmChangeObjektnr::cmdSpara_Click()
{
    const std::optional<double> newNumber = ParseObjectNumber(TboxObjektnr->text());
    // Text that doesn't parse, or a number IsShowableObjectNumber rejects, never reaches the
    // store; the box gets the focus back so the number can be corrected.
    if (!newNumber || !IsShowableObjectNumber(*newNumber)) {
        MsgBox(Translate(QStringLiteral("Felaktigt angivet objektnummer! Måste vara ett tal.")), QMessageBox::Information);
        SendFocusBack(TboxObjektnr);
        return;
    }

    const DbResult<ObjectStore::RenumberOutcome> renumbered =
        ObjectStore::RenumberObject(gblConnection(), gblCurrentAuction, gblCurrentObjectNumber, *newNumber);
    // A database failure shows the error text and leaves the dialog open; nothing is reported as
    // renumbered.
    if (!renumbered) {
        MsgBox(renumbered.errorText());
        return;
    }
    // Every outcome except Done returns before accept, so the dialog stays open and the list isn't
    // reloaded.
    switch (*renumbered) {
    case ObjectStore::RenumberOutcome::NumberTaken:
        MsgBox(Translate(QStringLiteral("Numret finns redan. Välj ett annat.")), QMessageBox::Information);
        SendFocusBack(TboxObjektnr);
        return;
    case ObjectStore::RenumberOutcome::ObjectMissing:
        // Nothing was renumbered; saying so beats closing as if it had been.
        MsgBox(Translate(QStringLiteral("Det finns inget objekt med objektnr")) + QStringLiteral(": ")
                   + ObjectNumberText(gblCurrentObjectNumber),
               QMessageBox::Information);
        return;
    // More than one object carries the old number; this is shown as critical and the dialog stays
    // open.
    case ObjectStore::RenumberOutcome::SeveralObjects:
        MsgBox(SeveralObjectsWithNumberText(gblCurrentObjectNumber), QMessageBox::Critical);
        return;
    case ObjectStore::RenumberOutcome::Done:
        break;
    }

    // The list shows the new number and proposes its next number anew.
    if (frmAddObject *list = frmAddObject::Instance())
        list->mnuReload_Click();
    // exec then returns QDialog::Accepted, which tells the opener a renumbering took place;
    // "Stäng" makes it return Rejected instead.
    accept();
}

void frmChangeObjektnr::Command1_Click() { reject(); }

} // namespace klubbix
