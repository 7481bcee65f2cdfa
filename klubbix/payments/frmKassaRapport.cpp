/*
 * Shows the objects of the open auction grouped by cash desk in a grid, with a running total. The
 * first dialog constructed registers itself in gInstance, and Show reuses that one through
 * ShowOnce. Form_Load fills the desk box from the payment store and puts the translated all-desks
 * text first. Each press of "Visa" rebuilds the grid: it writes the header row from kColumns,
 * reads the rows for one desk (or for every desk when the all-desks text is chosen), fills the
 * cells and sums the Tot column into tboxTotSum.
 */
#include "klubbix/payments/frmKassaRapport.h"

#include "shared/core/CurrentAuction.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"
#include "platform/core/Numbers.h"
#include "shared/core/ObjectNumbers.h"
#include "platform/ui/TallLetters.h"
#include "platform/ui/Twips.h"
#include "shared/ui/ShowOnce.h"
#include "platform/ui/WaitCursor.h"
#include "shared/ui/WindowLabels.h"
#include "shared/core/modLang.h"
#include "shared/ui/TranslateForm.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/stores/PaymentStore.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace klubbix {

namespace {

// Is set only while no other dialog is registered, so a second dialog constructed alongside never
// replaces the first one here.
frmKassaRapport *gInstance = nullptr;

// Gives, for each grid column, its header before translation, its width in twips and its
// alignment. The array's order is the column order, and Command1_Click writes by these indexes 0
// to 5.
struct Column {
    const char *header;
    int widthTwips;
    FlexGrid::Alignment alignment;
};
const Column kColumns[] = {
    {"Kassa", 1500, FlexGrid::flexAlignGeneral},
    {"Objektnr", 700, FlexGrid::flexAlignGeneral},
    {"Beskrivning", 3000, FlexGrid::flexAlignGeneral},
    {"DDS", 700, FlexGrid::flexAlignLeftCenter},
    {"Pris", 1000, FlexGrid::flexAlignRightTop},
    {"Tot", 1000, FlexGrid::flexAlignRightTop},
};

// A value is written into its cell only when it is neither null nor empty.
bool hasText(const QVariant &value) { return !value.isNull() && !value.toString().isEmpty(); }

// Command1_Click compares this text exactly with the box's text, so it has to be the same
// translation that Form_Load inserted.
QString allDesks() { return Translate(QStringLiteral("Alla kassor")); }

} // namespace

frmKassaRapport *frmKassaRapport::Instance() { return gInstance; }

frmKassaRapport *frmKassaRapport::Show(QWidget *opener)
{
    return ShowOnce(gInstance, opener);
}

frmKassaRapport::frmKassaRapport(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmKassaRapport"));
    setWindowTitle(QStringLiteral("Kassa summering"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(Px(8880), Px(6195));
    // A later instance leaves gInstance alone, and its destructor then leaves it alone too.
    if (!gInstance)
        gInstance = this;

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *band = new QWidget(this);
    band->setObjectName(QStringLiteral("Picture5"));
    band->setAutoFillBackground(true);
    QPalette white = band->palette();
    white.setColor(QPalette::Window, Qt::white);
    band->setPalette(white);
    auto *bandLayout = new QHBoxLayout(band);
    auto *texts = new QVBoxLayout;
    QLabel *heading = NewCaption(band, "Label12", "Sammanställning av kassor");
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    texts->addWidget(heading);
    texts->addWidget(
        NewCaption(band, "Label11", "Nedan redovisas och räknas alla objekt ihop kopplat till specifik kassa. "));
    bandLayout->addLayout(texts, 1);
    QLabel *picture = NewLabel(band, "Picture6");
    picture->setPixmap(style()->standardIcon(QStyle::SP_FileDialogInfoView).pixmap(24, 24));
    bandLayout->addWidget(picture);
    layout->addWidget(band);

    auto *controls = new QHBoxLayout;
    controls->setContentsMargins(8, 4, 8, 4);
    controls->addWidget(NewCaption(this, "Label1", "Välj kassa"));
    DDKassa = new QComboBox(this);
    DDKassa->setObjectName(QStringLiteral("DDKassa"));
    DDKassa->setEditable(true);
    DDKassa->setMinimumWidth(160);
    FitRowsToTallLetters(DDKassa);
    controls->addWidget(DDKassa);
    Command1 = new QPushButton(QStringLiteral("Visa"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setAutoDefault(false);
    controls->addWidget(Command1);
    controls->addStretch(1);
    LabTotSum = NewCaption(this, "LabTotSum", "Totalsumma: ");
    controls->addWidget(LabTotSum);
    tboxTotSum = new QLineEdit(this);
    tboxTotSum->setObjectName(QStringLiteral("tboxTotSum"));
    tboxTotSum->setReadOnly(true);
    tboxTotSum->setAlignment(Qt::AlignRight);
    tboxTotSum->setFixedWidth(110);
    controls->addWidget(tboxTotSum);
    layout->addLayout(controls);

    MSFlexGrid1 = new FlexGrid(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setRows(1);
    layout->addWidget(MSFlexGrid1, 1);

    connect(Command1, &QPushButton::clicked, this, &frmKassaRapport::Command1_Click);
}

frmKassaRapport::~frmKassaRapport()
{
    // Only the registered dialog clears the pointer, so destroying some other instance keeps
    // Instance() returning the first one.
    if (gInstance == this)
        gInstance = nullptr;
}

void frmKassaRapport::Form_Load()
{
    TranslateForm(this);
    const DbResult<QStringList> desks = PaymentStore::ReadCashDeskNames(gblConnection(), gblCurrentAuction);
    // After a failed read the message is shown, and the all-desks choice is still added below, so
    // the report can still run over every desk.
    if (!desks)
        MsgBox(desks.errorText(), QMessageBox::NoIcon, QString(), QMessageBox::Ok);
    else
        DDKassa->addItems(*desks);
    // Inserting at index 0 puts the all-desks choice before the desk names read above. Because the
    // box is editable, its edit text is set as well, so the shown text matches it.
    DDKassa->insertItem(0, allDesks());
    DDKassa->setCurrentIndex(0);
    DDKassa->setEditText(allDesks());
}

void frmKassaRapport::Command1_Click()
{
    // Keeps only the header row, so rows from the previous report are gone even when the read
    // below fails.
    MSFlexGrid1->setRows(1);
    // Exactly the translated words: another letter case names a desk.
    const QString chosen = DDKassa->currentText();
    // Any other text is passed as a desk name. For example, the all-desks words typed with a
    // different letter case filter on a desk of that name.
    const std::optional<QString> desk = chosen == allDesks() ? std::nullopt : std::optional<QString>(chosen);

    QStringList headers;
    for (const Column &c : kColumns)
        headers << Translate(QString::fromUtf8(c.header));
    MSFlexGrid1->setFormatString(headers.join(QStringLiteral(" | ")));
    for (int col = 0; col < int(std::size(kColumns)); ++col) {
        MSFlexGrid1->setColWidthTwips(col, kColumns[col].widthTwips);
        MSFlexGrid1->setColAlignment(col, kColumns[col].alignment);
    }
    MSFlexGrid1->setRow(0);

    // The wait cursor is gone before a message shows.
    const DbResult<QList<CashDeskRow>> read = [&desk] {
        WaitCursor wait;
        return PaymentStore::ReadCashDeskObjects(gblConnection(), gblCurrentAuction, desk);
    }();
    if (!read) {
        MsgBox(read.errorText(), QMessageBox::NoIcon, QString(), QMessageBox::Ok);
        return;
    }
    const QList<CashDeskRow> &rows = *read;

    MSFlexGrid1->setRedraw(false);
    // One header row plus one row per object: four objects give five rows, with data in rows 1 to
    // 4.
    MSFlexGrid1->setRows(int(rows.size()) + 1);
    qint64 total = 0;
    int r = 1;
    for (const CashDeskRow &row : rows) {
        if (hasText(row.kassa))
            MSFlexGrid1->setTextMatrix(r, 0, row.kassa.toString());
        // The object number is the only cell written for every row. The other cells stay empty
        // when the value is null or empty.
        MSFlexGrid1->setTextMatrix(r, 1, ObjectNumberText(row.objektnr));
        if (hasText(row.beskrivning))
            MSFlexGrid1->setTextMatrix(r, 2, row.beskrivning.toString());
        if (hasText(row.droitdesuit))
            MSFlexGrid1->setTextMatrix(r, 3, row.droitdesuit.toString() == u"0" ? QString() : QStringLiteral("Ja"));
        if (hasText(row.pris))
            MSFlexGrid1->setTextMatrix(r, 4, FormatAmountText(row.pris.toString()));
        if (hasText(row.kassaTotSumma)) {
            // Only the Tot column feeds the sum: totals of 1200 and 350 give 1550, and a row with
            // no total adds nothing.
            const qint64 amount = row.kassaTotSumma.toLongLong();
            MSFlexGrid1->setTextMatrix(r, 5, FormatAmount(amount));
            total += amount;
        }
        ++r;
    }
    MSFlexGrid1->setRedraw(true);
    // With no rows, this shows the formatted zero amount.
    tboxTotSum->setText(FormatAmount(total));
}

} // namespace klubbix
