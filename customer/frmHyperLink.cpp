/*
 * Collects a link text and an address and hands them to the owning frmRedigeraKund through
 * InsertHyperlink when "Infoga" is clicked; "Stäng" rejects the dialog. Both fields start with
 * texts the user types over.
 */
#include "customer/frmHyperLink.h"

#include "customer/frmRedigeraKund.h"
#include "shared/ui/TranslateForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace customer {

frmHyperLink::frmHyperLink(frmRedigeraKund *owner) : QDialog(owner), owner_(owner)
{
    setObjectName(QStringLiteral("frmHyperLink"));
    setWindowTitle(QStringLiteral("Skapa hyperlänk"));
    // CustomizeWindowHint with only the title and close hints leaves out the minimize and maximize
    // buttons.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    auto *grid = new QGridLayout(this);
    auto *textLabel = new QLabel(QStringLiteral("Text"), this);
    textLabel->setObjectName(QStringLiteral("Label1"));
    auto *urlLabel = new QLabel(QStringLiteral("Url"), this);
    urlLabel->setObjectName(QStringLiteral("Label2"));
    tboxUrlText = new QLineEdit(QStringLiteral("UnNamed"), this);
    tboxUrlText->setObjectName(QStringLiteral("tboxUrlText"));
    tboxUrl = new QLineEdit(QStringLiteral("http://"), this);
    tboxUrl->setObjectName(QStringLiteral("tboxUrl"));
    Command1 = new QPushButton(QStringLiteral("Infoga"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    // As the default button, Infoga is also pressed by Return in either field.
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("Stäng"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    grid->addWidget(textLabel, 0, 0);
    grid->addWidget(tboxUrlText, 0, 1);
    grid->addWidget(urlLabel, 1, 0);
    grid->addWidget(tboxUrl, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    grid->addLayout(buttons, 2, 0, 1, 2);
    setMinimumWidth(360);
    connect(Command1, &QPushButton::clicked, this, &frmHyperLink::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmHyperLink::Command2_Click);
    TranslateForm(this);
}

void frmHyperLink::Command1_Click()
{
    // The address goes first and the link text second, the order InsertHyperlink takes them in.
    // The dialog then closes with accept, so one click inserts one link.
    owner_->InsertHyperlink(tboxUrl->text(), tboxUrlText->text());
    accept();
}

void frmHyperLink::Command2_Click() { reject(); }

} // namespace customer
