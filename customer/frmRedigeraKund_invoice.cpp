// The invoice of the window's auction, saved in the program folder and
// attached to the next e-mail or fax, or shown for a look.

#include "customer/frmRedigeraKund.h"

#include "documents/BuyerDocument.h"
#include "documents/TemplateDocuments.h"
#include "platform/core/ProgramFolder.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/CurrentAuction.h"
#include "shared/core/modLang.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modFilSparning.h"
#include "shared/data/stores/CustomerRecordStore.h"
#include "platform/ui/WaitCursor.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

namespace customer {

QString InvoiceFileName(const QString &auction)
{
    // The auction's name becomes part of a file name: no folder, drive or
    // hidden file can come of it.
    QString name = Translate(QStringLiteral("Faktura")) + u' ' + auction;
    for (QChar &c : name)
        if (QStringLiteral("/\\:*?\"<>|").contains(c) || c.category() == QChar::Other_Control)
            c = u'_';
    int dots = 0;
    while (dots < name.size() && name[dots] == u'.')
        ++dots;
    name.replace(0, dots, QString(dots, u'_'));
    return name + QStringLiteral(".xlsx");
}

QString frmRedigeraKund::invoicePath() const
{
    return ProgramFolder() + u'/' + InvoiceFileName(m_auctionName);
}

bool frmRedigeraKund::writeInvoice(const OutputRequest &request)
{
    // The invoice is made for the window's auction with that auction's own
    // fees; a name that matches no auction counts as none.
    std::optional<AuctionFeeTexts> fees;
    if (!m_auctionName.isEmpty()) {
        DbResult<std::optional<AuctionFeeTexts>> read =
            CustomerRecordStore::ReadAuctionFees(gblConnection(), m_auctionName);
        if (!read) {
            MsgBox(read.errorText(), QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
            return false;
        }
        fees = std::move(*read);
    }
    if (m_auctionName.isEmpty() || !fees) {
        MsgBox(Translate(QStringLiteral("Auktion saknas. Välj en auktion och prova igen.")), QMessageBox::NoIcon,
               QString(), QMessageBox::Ok, this);
        return false;
    }
    gblCurrentAuction = m_auctionName;
    gblVatFree = fees->vatFree;
    gblVatPercent = fees->vatPercent;
    gblHammerFee = fees->hammerFee;
    gblBuyerFeePercent = fees->buyerFeePercent;

    WaitCursor wait;
    const QString customer = tboxSaljnr->text();
    if (gblSettings.UseReceiptTemplate != 0)
        return WriteBuyerDocumentFromTemplate(customer, QString(), 0, true, true, ProgramFolder(), request);
    return WriteBuyerDocument(customer, QString(), 0, true, true, request);
}

void frmRedigeraKund::Command5_Click()
{
    OutputRequest request;
    request.mode = OutputMode::Save;
    request.savePath = invoicePath();
    if (!writeInvoice(request))
        return;
    TboxAttach->setText(QDir::toNativeSeparators(request.savePath));
}

void frmRedigeraKund::Picture20_Click()
{
    OutputRequest request;
    request.mode = OutputMode::Show;
    if (!writeInvoice(request))
        return;
    // The attachment names the invoice saved last for this auction, when
    // there is one; never a file that does not exist.
    const QString saved = invoicePath();
    if (QFileInfo(saved).isFile())
        TboxAttach->setText(QDir::toNativeSeparators(saved));
}

} // namespace customer
