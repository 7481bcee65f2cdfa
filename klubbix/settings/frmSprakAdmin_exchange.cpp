// The dictionary editor's exchange with a spreadsheet: the import of new
// words from a workbook and the export of every word into a new one. The
// sheet: the first worksheet, one word a row from row 1, no header, columns
// A to E the Swedish word and its four translations.

#include "klubbix/settings/frmSprakAdmin.h"

#include "platform/documents/DocumentOutput.h"
#include "platform/documents/XlsxBook.h"
#include "platform/documents/WorkbookReader.h"
#include "platform/documents/XlsxReader.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/modLang.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/stores/DictionaryStore.h"
#include "platform/ui/WaitCursor.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>

#include <cmath>
#include <optional>

namespace klubbix {

namespace {

// The rows of the sheet from row 1 to the first whose column A is empty.
QList<DictionaryRow> sheetRows(const XlsxSheet &sheet)
{
    QList<DictionaryRow> rows;
    for (int row = 1;; ++row) {
        const QString word = SheetCellText(sheet, 1, row);
        if (word.isEmpty())
            break;
        DictionaryRow entry;
        entry.texts[0] = word;
        for (int column = 2; column <= 5; ++column)
            entry.texts[column - 1] = SheetCellText(sheet, column, row);
        rows << entry;
    }
    return rows;
}

} // namespace

void frmSprakAdmin::Command6_Click()
{
    const QString path = ImportFileChooser ? ImportFileChooser(this) : QString();
    // A cancelled dialog says nothing.
    if (path.isEmpty())
        return;
    ImportWorkbook(path);
    LoadSvenska();
}

qint64 frmSprakAdmin::ImportWorkbook(const QString &path)
{
    std::optional<WaitCursor> busy(std::in_place);
    QString reason;
    // .xlsx and .xls alike; an unreadable file fails like a failed import.
    const std::optional<XlsxSheet> sheet = ReadWorkbookSheet(path, &reason);
    DbResult<qint64> imported = qint64(0);
    if (sheet) {
        imported = DictionaryStore::ImportRows(gblConnection(), sheetRows(*sheet), [this](qint64 count) {
            labImport->setText(QString::number(count) + QStringLiteral(" st importerade"));
        });
    }
    labImport->setText(QStringLiteral("..."));
    busy.reset();
    if (!sheet || !imported) {
        // The reason follows the message, as the other imports show it.
        const QString why = sheet ? imported.errorText() : reason;
        MsgBox(Translate(QStringLiteral("Fel inträffade vid import av data.")) + (why.isEmpty() ? QString() : u' ' + why),
               QMessageBox::Critical, QString(), QMessageBox::Ok, this);
        return -1;
    }
    // The words go into the database file itself, not only its log.
    FoldLogWhenIdle();
    return *imported;
}

bool frmSprakAdmin::Command7_Click()
{
    std::optional<WaitCursor> busy(std::in_place);
    QString error;
    const DbResult<QList<DictionaryRow>> rows = DictionaryStore::ReadRows(gblConnection());
    QByteArray xlsx;
    if (!rows) {
        error = rows.errorText();
    } else {
        XlsxBook book;
        int row = 0;
        for (const DictionaryRow &word : *rows) {
            labExport->setText(QStringLiteral("Exporterar:") + word.texts[0]);
            labExport->repaint();
            for (int column = 0; column < 5; ++column)
                book.text(row, column, word.texts[column]);
            ++row;
        }
        book.column(0, 4, 20);
        xlsx = book.finish(&error);
    }

    std::optional<PreparedDocument> prepared;
    if (error.isEmpty())
        prepared = CurrentDocumentOutput().prepare({xlsx, QStringLiteral("Ordlista")}, {OutputMode::Show, {}, {}},
                                                   &error);
    if (prepared && !CurrentDocumentOutput().deliver(*prepared, &error)) {
        // Nothing is left behind of a workbook that could not be shown.
        QFile::remove(prepared->file);
        prepared.reset();
    }
    labExport->clear();
    busy.reset();
    if (!prepared) {
        MsgBox(error.isEmpty() ? QStringLiteral("Okänt fel") : error, QMessageBox::NoIcon, QString(),
               QMessageBox::Ok, this);
        return false;
    }
    return true;
}

void frmSprakAdmin::Picture9_Click()
{
    const QStringList parts = {
        Translate(QStringLiteral("Det går att importera ordlista från excel. Endast ord som Ej finns i systemet "
                                 "kommer att uppdateras. Följande struktur måste följas i Excel-dokumentet:")),
        Translate(QStringLiteral("-Används kolumner A..E för respektive språk")),
        Translate(QStringLiteral("-Börja på rad 1 och fyll på nedåd")),
        Translate(QStringLiteral("-Inga tomrader får finnas")),
    };
    MsgBox(parts.join(u'\r'), QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
}

} // namespace klubbix
