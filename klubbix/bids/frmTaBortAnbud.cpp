/*
 * The bid-removal dialog: the clerk types a customer number and an object number, and saving
 * removes every bid of that customer on that object in the open auction. Save first counts those
 * bids and stops with a message when there are none or the count fails. Otherwise it removes them
 * under a wait cursor, emits bidsRemoved with the object number and closes accepted. Enter in
 * either box acts as Save. The dialog deletes itself when it closes.
 */
#include "klubbix/bids/frmTaBortAnbud.h"

#include "shared/data/stores/BidStore.h"
#include "klubbix/bids/BidWidgets.h"
#include "klubbix/settings/frmSiteMapp.h"
#include "platform/core/Numbers.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/CurrentAuction.h"
#include "shared/core/ObjectNumbers.h"
#include "shared/data/modAccessHandler.h"
#include "shared/ui/TranslateForm.h"
#include "platform/ui/WaitCursor.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace klubbix {

namespace {

// The number typed in the object box. A point is taken as the decimal
// separator too ("12.1"), as the clerk may type it either way.
std::optional<double> typedObjectNumber(const QString &typed)
{
    // If the text as typed doesn't parse, every point becomes a comma and the text is parsed once
    // more; for example, "12.1" is retried as "12,1".
    if (const std::optional<double> number = ParseObjectNumber(typed))
        return number;
    QString withComma = typed;
    withComma.replace(u'.', u',');
    return ParseObjectNumber(withComma);
}

} // namespace

// A tool window whose frame keeps only the title bar and the close button.
frmTaBortAnbud::frmTaBortAnbud(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmTaBortAnbud"));
    // Closing deletes the dialog, so a QPointer that holds it, such as frmAnbud's removal_, reads
    // null afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Ta bort..."));

    auto *layout = new QVBoxLayout(this);

    auto *bar = new QMenuBar(this);
    QMenu *arkiv = bar->addMenu(QStringLiteral("&Arkiv"));
    QAction *spara = arkiv->addAction(QStringLiteral("Spara/stäng"));
    spara->setObjectName(QStringLiteral("mnuSpara"));
    spara->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(spara, &QAction::triggered, this, &frmTaBortAnbud::Command1_Click);
    QAction *stang = arkiv->addAction(QStringLiteral("&Stäng"));
    stang->setObjectName(QStringLiteral("mnuStäng"));
    stang->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(stang, &QAction::triggered, this, &frmTaBortAnbud::Command2_Click);
    QMenu *hjalp = bar->addMenu(QStringLiteral("Hjälp"));
    QAction *karta = hjalp->addAction(QStringLiteral("Karta"));
    karta->setObjectName(QStringLiteral("mnuKarta"));
    connect(karta, &QAction::triggered, this, &frmTaBortAnbud::mnuKarta_Click);
    layout->setMenuBar(bar);

    // Header band: a picture and the bold title.
    QHBoxLayout *bandLayout = nullptr;
    // NewHeaderBand hands back the band's own layout through bandLayout, and the title is added to
    // that layout.
    QWidget *band = NewHeaderBand(this, style()->standardIcon(QStyle::SP_TrashIcon).pixmap(32, 32), &bandLayout);
    auto *title = new QLabel(QStringLiteral("Ta bort anbud"), band);
    title->setObjectName(QStringLiteral("Label2"));
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    title->setFont(bold);
    bandLayout->addWidget(title, 1);
    layout->addWidget(band);

    // The warning matches what Save does: RemoveCustomerBids takes every bid of the customer on
    // the object, not just one.
    Label20 = new QLabel(QStringLiteral("För att ta bort ett anbud måste du ange kund nummer och objekt nummer. "
                                        "Observera att alla anbud knytna till nedanstående kund på detta anbud kommer "
                                        "att borttagas."),
                         this);
    Label20->setObjectName(QStringLiteral("Label20"));
    Label20->setWordWrap(true);
    layout->addWidget(Label20);

    auto *form = new QGridLayout;
    auto *label1 = new QLabel(QStringLiteral("Kund nummer"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    tboxKöpareNr = new QLineEdit(this);
    tboxKöpareNr->setObjectName(QStringLiteral("tboxKöpareNr"));
    auto *label3 = new QLabel(QStringLiteral("Objekt nummer"), this);
    label3->setObjectName(QStringLiteral("Label3"));
    TboxObjektnr = new QLineEdit(this);
    TboxObjektnr->setObjectName(QStringLiteral("TboxObjektnr"));
    form->addWidget(label1, 0, 0);
    form->addWidget(tboxKöpareNr, 0, 1);
    form->addWidget(NewEnterHint(this, "Label4"), 0, 2);
    form->addWidget(label3, 1, 0);
    form->addWidget(TboxObjektnr, 1, 1);
    form->addWidget(NewEnterHint(this, "Label9"), 1, 2);
    layout->addLayout(form);

    auto *buttons = new QHBoxLayout;
    Command1 = new QPushButton(QStringLiteral("Spara/stäng"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setToolTip(QStringLiteral("Spara nya inställningar"));
    // Push buttons in a QDialog are auto-default, so Enter would press one of them; turning that
    // off leaves Enter to the event filter.
    Command1->setAutoDefault(false);
    Command2 = new QPushButton(QStringLiteral("Stäng"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setToolTip(QStringLiteral("Stäng"));
    Command2->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    layout->addLayout(buttons);

    connect(Command1, &QPushButton::clicked, this, &frmTaBortAnbud::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmTaBortAnbud::Command2_Click);
    // Enter in either box runs Save; see eventFilter.
    tboxKöpareNr->installEventFilter(this);
    TboxObjektnr->installEventFilter(this);

    // Runs after every control exists, so TranslateForm works on the finished form. The dialog is
    // then centred over its parent: for a parent centre of (500,400) and an own centre of
    // (150,100), the top-left goes to (350,300).
    Form_Load();
    if (parent)
        move(parent->geometry().center() - rect().center());
}

void frmTaBortAnbud::Form_Load() { TranslateForm(this); }

QAction *frmTaBortAnbud::MenuItem(const QString &name) const { return findChild<QAction *>(name); }

bool frmTaBortAnbud::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses in the two boxes are looked at. Enter or Return runs Save and is consumed;
    // every other event goes on to QDialog.
    if (event->type() == QEvent::KeyPress && (watched == tboxKöpareNr || watched == TboxObjektnr)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Command1_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmTaBortAnbud::Command1_Click()
{
    const QString customerText = tboxKöpareNr->text();
    const QString typed = TboxObjektnr->text();
    // Bids are stored under the customer's number without blanks or leading
    // zeros; anything but digits names no customer and so no bid.
    const QString customer = NormalizedCustomerNumber(customerText);
    // After normalising, an empty number or one with anything but digits counts as invalid.
    const bool customerValid = !customer.isEmpty() && IsDigitsText(customer);
    const std::optional<double> object = typedObjectNumber(typed);

    // bids stays 0 when the customer or the object is invalid, so the database is not asked and
    // such input gets the same "no bid" message as a real count of zero.
    qint64 bids = 0;
    if (customerValid && object) {
        const DbResult<qint64> counted = BidStore::CountCustomerBids(gblConnection(), gblCurrentAuction, customer, *object);
        // When the count fails, the error is shown and nothing is removed.
        if (!counted) {
            MsgBox(Translate(QStringLiteral("Fel vid bortagning av anbud. Anbudet ej borttaget!")) + u' ' +
                       counted.errorText(),
                   QMessageBox::Critical, QStringLiteral("Fel"), QMessageBox::Ok, this);
            return;
        }
        bids = *counted;
    }
    if (bids == 0) {
        // The message quotes both numbers as typed, not in their normalised form.
        MsgBox(Translate(QStringLiteral("Det finns inget anbud registrerat på köpareNr:")) + u' ' + customerText +
                   QStringLiteral(" kopplat till anbudsNr: ") + typed,
               QMessageBox::Information, QStringLiteral("Radering av anbud avbruten"), QMessageBox::Ok, this);
        return;
    }

    // The WaitCursor lives only inside the lambda, so the cursor is restored before any message
    // box appears. *object is set here, because bids > 0 can only come from the branch that
    // checked it.
    const DbResult<void> removed = [&] {
        WaitCursor wait;
        return BidStore::RemoveCustomerBids(gblConnection(), gblCurrentAuction, customer, *object);
    }();
    if (!removed) {
        MsgBox(Translate(QStringLiteral("Fel vid bortagning av anbud. Anbudet ej borttaget!")) + u' ' +
                   removed.errorText(),
               QMessageBox::Critical, QStringLiteral("Fel"), QMessageBox::Ok, this);
        return;
    }
    // Emitted only after a successful removal and before accept(), which closes and deletes the
    // dialog.
    Q_EMIT bidsRemoved(*object);
    accept();
}

// Closes without emitting bidsRemoved; like accept(), this deletes the dialog because
// WA_DeleteOnClose is set.
void frmTaBortAnbud::Command2_Click() { reject(); }

// Shows and raises the shared site-map window, then sets the fill colour of its Shape18 to
// kMapDotGreen.
void frmTaBortAnbud::mnuKarta_Click()
{
    frmSiteMapp *map = frmSiteMapp::Instance();
    map->show();
    map->raise();
    map->Shape18->setFillColor(kMapDotGreen);
}

} // namespace klubbix
