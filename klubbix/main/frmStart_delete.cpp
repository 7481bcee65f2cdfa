// Deleting the auction selected in the main window's list, with everything
// that belongs to it, and opening the rename dialog for it.

#include "klubbix/main/frmStart.h"

#include "klubbix/main/frmChangeAuctionName.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/modLang.h"
#include "shared/data/DbResult.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/stores/AuctionStore.h"
#include "platform/ui/WaitCursor.h"

#include <optional>

namespace klubbix {

void frmStart::DeleteAuction()
{
    const QString shown = SelectedAuctionName();
    if (shown.trimmed().isEmpty())
        return;
    if (MsgBox(Translate(QStringLiteral("Vill du verkligen ta bort auktionen:")) + QStringLiteral(" \n") + shown +
                   u'?',
               QMessageBox::Critical, QString(), QMessageBox::Yes | QMessageBox::No, this) != QMessageBox::Yes)
        return;

    std::optional<WaitCursor> wait(std::in_place);
    // The rows carry the name as stored, which is the name as the list shows
    // it, blanks and all.
    const QString name = SelectedAuctionName();
    const DbResult<void> deleted = AuctionStore::DeleteAuction(gblConnection(), name);
    if (!deleted) {
        wait.reset();
        MsgBox(deleted.errorText(), QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
        return;
    }
    LaddaGamlaAuktioner();
}

void frmStart::mnuChangeAuctionName_Click()
{
    if (SelectedAuctionName().isEmpty())
        return;
    frmChangeAuctionName::Open();
    setEnabled(false);
}

} // namespace klubbix
