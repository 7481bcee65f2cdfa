// Deleting the auction selected in the main window's list, with everything
// that belongs to it, and opening the rename dialog for it.

#include "klubbix/main/frmStart.h"

#include "klubbix/main/frmChangeAuctionName.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/modLang.h"
#include "shared/core/Schema.h"
#include "shared/data/DbResult.h"
#include "shared/data/modAccessHandler.h"
#include "shared/ui/WaitCursor.h"

#include <QSqlError>
#include <QSqlQuery>

#include <optional>

namespace klubbix {

namespace {

// The tables that lose the auction's rows, in the order they are emptied.
// Receipt lines (`kvitto`) stay as the record of what was sold and paid, and
// the picture links stay with them.
struct AuctionRows {
    const char *table;
    const char *nameColumn;
};
constexpr AuctionRows kDeletedRows[] = {
    {Schema::kObjekt, "auktionsnamn"},      {Schema::kAnbud, "auktionsnamn"},
    {Schema::kTelefonBud, "AUKTIONSNAMN"},  {Schema::kKostnader, "AUKTIONSNAMN"},
    {Schema::kAuktion, "namn"},             {Schema::kInkomster, "AUKTIONSNAMN"},
    {Schema::kUtgifter, "AUKTIONSNAMN"},
};

} // namespace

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
    QSqlError failure;
    bool failed = false;
    {
        DbTransaction transaction;
        if (!transaction.isActive()) {
            failed = true;
            failure = transaction.lastError();
        }
        for (const AuctionRows &rows : kDeletedRows) {
            if (failed)
                break;
            QSqlQuery query(gblConnection());
            const QString sql = QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                                    .arg(QString::fromUtf8(rows.table), QString::fromUtf8(rows.nameColumn));
            if (!ExecBound(query, sql, {name})) {
                failed = true;
                failure = query.lastError();
            }
        }
        if (!failed && !transaction.commit()) {
            failed = true;
            failure = transaction.lastError();
        }
        // Not committed: leaving the scope rolls every deletion back.
    }
    if (failed) {
        wait.reset();
        MsgBox(dbErrorText(failure), QMessageBox::NoIcon,
               QString(), QMessageBox::Ok, this);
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
