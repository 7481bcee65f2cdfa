/*
 * Implements the seller picker as a parentless top-level window that deletes itself when closed.
 * The constructor lays out the widgets, loads the customer lines through Form_Load and centres the
 * window on the primary screen. Choosing a line copies its leading number into the opener's text
 * box named kSellerBoxName. Every close passes through closeEvent, which enables the recorded
 * opener again.
 */
#include "klubbix/customers/frmSaljare.h"

#include "platform/ui/MessageBox.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/stores/CustomerNameReads.h"
#include "shared/ui/TranslateForm.h"
#include "platform/ui/TallLetters.h"
#include "platform/ui/WaitCursor.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace klubbix {

// The definition of the global declared in the header. Because it is a QPointer, a destroyed
// opener reads as null, which every use checks.
QPointer<QWidget> gblCallingForm;

frmSaljare *frmSaljare::OpenFrom(QWidget *opener)
{
    // Parentless and deleted on close, so the returned pointer is valid only until the picker
    // closes.
    auto *picker = new frmSaljare;
    picker->show();
    if (opener)
        opener->setEnabled(false);
    gblCallingForm = opener;
    return picker;
}

frmSaljare::frmSaljare()
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    // No parent: the opener is disabled while the picker is open, and a
    // window's children are disabled with it.
    setObjectName(QStringLiteral("frmSäljare"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Kunder"));

    Label27 = new QLabel(QStringLiteral("Välj en kund..."), this);
    Label27->setObjectName(QStringLiteral("Label27"));
    QFont bold = Label27->font();
    bold.setBold(true);
    Label27->setFont(bold);
    Label26 = new QLabel(QStringLiteral("Markera kunden och tryck på Spara/Stäng alt. Stäng"), this);
    Label26->setObjectName(QStringLiteral("Label26"));
    Label26->setWordWrap(true);

    Frame2 = new QGroupBox(QStringLiteral("Välj säljare"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    List1 = new QListWidget(Frame2);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    FitRowsToTallLetters(List1);
    auto *frameLayout = new QVBoxLayout(Frame2);
    frameLayout->addWidget(List1);

    Command2 = new QPushButton(QStringLiteral("Spara/stäng"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    cmdStäng = new QPushButton(QStringLiteral("Stäng"), this);
    cmdStäng->setObjectName(QStringLiteral("cmdStäng"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command2);
    buttons->addWidget(cmdStäng);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label27);
    layout->addWidget(Label26);
    layout->addWidget(Frame2, 1);
    layout->addLayout(buttons);
    resize(340, 420);

    connect(Command2, &QPushButton::clicked, this, &frmSaljare::Command2_Click);
    connect(cmdStäng, &QPushButton::clicked, this, &frmSaljare::cmdStäng_Click);
    connect(List1, &QListWidget::itemDoubleClicked, this, &frmSaljare::List1_DblClick);

    Form_Load();

    // Centres the 340×420 window on the primary screen's usable area before it is shown. Without a
    // primary screen, the window keeps its default position.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void frmSaljare::Form_Load()
{
    // The failure text is kept until the wait block has ended, so the message box appears only
    // after the wait object is gone.
    QString failure;
    {
        WaitCursor wait;
        TranslateForm(this);
        const DbResult<QList<CustomerName>> customers = CustomerNameReads::ReadNumbersAsText(gblConnection());
        if (!customers) {
            failure = customers.errorText();
        } else {
            for (const CustomerName &customer : *customers) {
                // A missing or blank number is no customer to choose.
                if (customer.number.trimmed().isEmpty())
                    continue;
                // A line has the form "number first-name surname", e.g. "1024 Anna Berg". Command2
                // takes the text up to the first blank, which gives "1024".
                List1->addItem(customer.number + u' ' + customer.firstName + u' ' + customer.surname);
            }
        }
        if (List1->count() > 0)
            List1->setCurrentRow(0);
    }
    if (!failure.isEmpty())
        MsgBox(failure, QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
}

void frmSaljare::Command2_Click()
{
    // Writes only when a line is both current and selected and the opener still exists. If the
    // opener has no descendant box of that name, nothing is written.
    if (QListWidgetItem *item = List1->currentItem(); item && item->isSelected() && gblCallingForm) {
        const QString line = item->text();
        const qsizetype blank = line.indexOf(u' ');
        if (auto *box = gblCallingForm->findChild<QLineEdit *>(QString::fromUtf8(kSellerBoxName)))
            box->setText(blank < 0 ? line : line.left(blank));
    }
    if (gblCallingForm)
        gblCallingForm->setEnabled(true);
    // close() runs closeEvent, and WA_DeleteOnClose then deletes the picker.
    close();
}

void frmSaljare::List1_DblClick() { Command2_Click(); }

void frmSaljare::cmdStäng_Click() { close(); }

void frmSaljare::closeEvent(QCloseEvent *event)
{
    if (gblCallingForm)
        gblCallingForm->setEnabled(true);
    // Closing is never refused, so the opener is always enabled again.
    event->accept();
}

} // namespace klubbix
