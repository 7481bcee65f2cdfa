// The activity list: what the customer shown bought, delivered and bid, for
// the chosen auction or for all.

#include "customer/frmRedigeraKund.h"

#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/modLang.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modHelpFunktions.h"
#include "shared/data/stores/CustomerActivityReads.h"
#include "platform/ui/WaitCursor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace customer {

namespace {

// One grid column: the caption that is passed to Translate for the heading, and the width handed
// to setColWidthTwips.
struct Column
{
    const char *caption;
    int twips;
};

// The position in this array is the grid's column index; every row added in cmdShowActivity_Click
// passes its six cells in this same order.
constexpr Column kColumns[] = {
    {"Typ", 700}, {"Objektnr", 900}, {"Beskrivning", 3000}, {"Pris", 700}, {"Betald", 1000}, {"Auktionsnamn", 2000},
};

// Index of the "Betald" entry in kColumns; markLastActivityRow colours only this cell of a row.
constexpr int kPaidColumn = 4;

} // namespace

// The three boxes start checked, so a first click on Visa lists all three kinds; the grid takes
// all height left over (stretch 1). The page owns every widget made here through Qt parenting.
QWidget *frmRedigeraKund::buildActivityTab()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tabKundaktiviteter"));
    auto *layout = new QVBoxLayout(page);
    auto *choices = new QHBoxLayout;
    CheckBuyObject = new QCheckBox(QStringLiteral("Köpta objekt"), page);
    CheckBuyObject->setObjectName(QStringLiteral("CheckBuyObject"));
    CheckSoldObject = new QCheckBox(QStringLiteral("Sålda objekt"), page);
    CheckSoldObject->setObjectName(QStringLiteral("CheckSoldObject"));
    CheckBid = new QCheckBox(QStringLiteral("Anbud"), page);
    CheckBid->setObjectName(QStringLiteral("CheckBid"));
    cmdShowActivity = new QPushButton(QStringLiteral("Visa"), page);
    cmdShowActivity->setObjectName(QStringLiteral("cmdShowActivity"));
    for (QCheckBox *box : {CheckBuyObject, CheckSoldObject, CheckBid}) {
        box->setChecked(true);
        choices->addWidget(box);
    }
    choices->addStretch(1);
    choices->addWidget(cmdShowActivity);
    layout->addLayout(choices);
    MSFlexGrid1 = new FlexGrid(page);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    layout->addWidget(MSFlexGrid1, 1);
    connect(cmdShowActivity, &QPushButton::clicked, this, &frmRedigeraKund::cmdShowActivity_Click);
    return page;
}

// Leaves only the heading row (setRows(1)), so each listing starts empty; the translated captions
// and widths are set again on every call.
void frmRedigeraKund::ReDimFlexGrid1()
{
    MSFlexGrid1->clear();
    QStringList captions;
    for (const Column &column : kColumns)
        captions << Translate(QString::fromUtf8(column.caption));
    MSFlexGrid1->setFormatString(captions.join(QStringLiteral(" | ")));
    // The pixel widths the grid reports after setColWidthTwips are summed, so a translated heading
    // that widened its column is counted.
    int columns = 0;
    for (int col = 0; col < int(std::size(kColumns)); ++col) {
        MSFlexGrid1->setColWidthTwips(col, kColumns[col].twips);
        columns += MSFlexGrid1->columnWidth(col);
    }
    // Every column side by side, a heading wider in translation included,
    // with room for the bar that scrolls a long list: the card is as wide as
    // its activities need.
    MSFlexGrid1->setMinimumWidth(columns + 2 * MSFlexGrid1->frameWidth() +
                                 MSFlexGrid1->verticalScrollBar()->sizeHint().width());
    MSFlexGrid1->setRows(1);
}

void frmRedigeraKund::AddRowToFlexGrid1(const QStringList &cells)
{
    MSFlexGrid1->addItem(cells);
}

// Works on the grid's last row, so it must follow the AddRowToFlexGrid1 call for the row it marks.
// Unpaid gives a red cell with white text; otherwise the text is red on the normal background;
// both are bold.
void frmRedigeraKund::markLastActivityRow(bool unpaid)
{
    MSFlexGrid1->setRow(MSFlexGrid1->rows() - 1);
    MSFlexGrid1->setCol(kPaidColumn);
    if (unpaid) {
        MSFlexGrid1->setCellBackColor(QColor(255, 0, 0));
        MSFlexGrid1->setCellForeColor(Qt::white);
    } else {
        MSFlexGrid1->setCellForeColor(QColor(255, 0, 0));
    }
    MSFlexGrid1->setCellFontBold(true);
}

void frmRedigeraKund::cmdShowActivity_Click()
{
    // Each click starts from an empty grid, then appends the chosen kinds in a fixed order:
    // bought, delivered, bids. A failed read stops the listing: rows already added stay, the later
    // kinds are skipped, drawing is turned back on and the error is shown.
    ReDimFlexGrid1();
    // The customer columns hold the number's digits ("7"): a box of "007"
    // finds customer 7; an empty box or one with letters lists nothing (it
    // would otherwise match every object without a buyer).
    const QString typed = tboxSaljnr->text().trimmed();
    if (typed.isEmpty() || !IsDigitsOnly(typed))
        return;
    // A digit string that ParseCustomerNumber still rejects lists nothing as well.
    const std::optional<qint64> number = ParseCustomerNumber(typed);
    if (!number)
        return;
    // Written back as a plain number, so "007" reaches the reads as "7".
    const QString customer = QString::number(*number);
    // The combo's current text is used, not m_auctionName, so an auction chosen in the box but not
    // yet applied is what is listed.
    const QString auction = cboAuktion->currentText();

    WaitCursor wait;
    // Drawing stays off while rows are added; every exit after this point must turn it back on,
    // which failed does before it shows the message.
    MSFlexGrid1->setRedraw(false);
    auto failed = [this](const QString &text) {
        MSFlexGrid1->setRedraw(true);
        MsgBox(text, QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
    };

    if (CheckBuyObject->isChecked()) {
        const auto rows = CustomerActivityReads::BoughtObjects(gblConnection(), customer, auction);
        if (!rows)
            return failed(rows.errorText());
        for (const ActivityObject &row : *rows) {
            AddRowToFlexGrid1({Translate(QStringLiteral("Köpt")), row.number, row.description, row.price,
                               Translate(row.paid), row.auction});
            // Bought objects count as unpaid unless the value is exactly "Ja", so an empty value
            // is marked too; delivered objects below are marked only on "Nej".
            if (row.paid != QLatin1String("Ja"))
                markLastActivityRow(true);
        }
    }
    if (CheckSoldObject->isChecked()) {
        const auto rows = CustomerActivityReads::DeliveredObjects(gblConnection(), customer, auction);
        if (!rows)
            return failed(rows.errorText());
        for (const ActivityObject &row : *rows) {
            const QString kind = Translate(QStringLiteral("Såld"));
            // A delivered object with no buyer and boughtBack "0" gets an empty price, the
            // translated "Återköp" in the paid column and red text, and skips the unpaid check.
            if (row.buyer.isEmpty() && row.boughtBack == QLatin1String("0")) {
                AddRowToFlexGrid1({kind, row.number, row.description, QString(),
                                   Translate(QStringLiteral("Återköp")), row.auction});
                markLastActivityRow(false);
                continue;
            }
            AddRowToFlexGrid1({kind, row.number, row.description, row.price, Translate(row.paid), row.auction});
            if (row.paid == QLatin1String("Nej"))
                markLastActivityRow(true);
        }
    }
    if (CheckBid->isChecked()) {
        const auto rows = CustomerActivityReads::Bids(gblConnection(), customer, auction);
        if (!rows)
            return failed(rows.errorText());
        for (const ActivityBid &row : *rows) {
            // A bid that has a reference is listed as an alternative bid: number "12" with
            // reference "5" shows as "12 (Ref.5)". Bids get "-" in two columns and are never
            // marked.
            const bool alternative = row.reference.has_value();
            AddRowToFlexGrid1({Translate(alternative ? QStringLiteral("Alt.bud") : QStringLiteral("Anbud")),
                               alternative ? row.number + QStringLiteral(" (Ref.") + *row.reference + u')'
                                           : row.number,
                               QStringLiteral("Bud:") + row.price, QStringLiteral("-"), QStringLiteral("-"),
                               row.auction});
        }
    }
    // Reached only when every chosen read succeeded.
    MSFlexGrid1->setRedraw(true);
}

} // namespace customer
