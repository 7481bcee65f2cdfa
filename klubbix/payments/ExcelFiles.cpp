/*
 * Supplies the Excel imports with a file chooser, a pacer that lets the window repaint during long
 * runs, the log list and the end-of-import message. ChooseExcelFile asks the chooser installed
 * through SetExcelFileChooser when there is one, and the real dialog otherwise. EndOfSheetImport
 * records where an import stopped and the first row below it that still holds text. ImportDoneText
 * and ImportDoneIcon turn that record into the message and its icon.
 */
#include "klubbix/payments/ExcelFiles.h"

#include "platform/documents/WorkbookReader.h"
#include "platform/ui/TallLetters.h"
#include "shared/core/modLang.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QListWidget>

namespace klubbix {

namespace {
// Empty until SetExcelFileChooser installs a function; while it holds one, no dialog is opened.
std::function<std::optional<QString>()> gChooser;
}

std::optional<QString> ChooseExcelFile(QWidget *parent)
{
    if (gChooser)
        return gChooser();
    const QString file = QFileDialog::getOpenFileName(
        parent, QString(), QString(), Translate(QStringLiteral("Excel dokument för Klubbix")) + QStringLiteral(" (*.xlsx *.xls)"));
    // The dialog gives an empty path on cancel, which becomes nullopt.
    if (file.isEmpty())
        return std::nullopt;
    return file;
}

void SetExcelFileChooser(std::function<std::optional<QString>()> chooser) { gChooser = std::move(chooser); }

bool EventPacer::maybeProcess(const std::function<void()> &beforePass)
{
    // An invalid timer means no pass has run yet, so the first call always processes. Example: a
    // call 12 ms after the last pass ended returns false without running beforePass.
    if (sincePass_.isValid() && sincePass_.elapsed() < 20)
        return false;
    if (beforePass)
        beforePass();
    QCoreApplication::processEvents();
    // Restarted after processEvents, so the 20 ms count from the end of the pass, not from its
    // start.
    sincePass_.start();
    return true;
}

QListWidget *NewExcelLogList(QWidget *parent)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(QStringLiteral("List1"));
    list->setUniformItemSizes(true);
    FitRowsToTallLetters(list);
    return list;
}

SheetImportEnd EndOfSheetImport(const XlsxSheet &sheet, int emptyRow, int lastColumn, qint64 stored)
{
    // FirstRowWithText searches from emptyRow down over columns 1 to lastColumn; when it finds
    // nothing, unreadRow stays empty and the message carries no warning.
    return {stored, emptyRow, FirstRowWithText(sheet, emptyRow, lastColumn)};
}

QString ImportDoneText(const QString &done, const QString &countText, const SheetImportEnd &end)
{
    QString text = done + QStringLiteral("\n\n") + QString(countText).arg(end.stored);
    // The end at the empty row stays; the clerk learns that what lies below
    // it is not in the database.
    if (end.unreadRow)
        text += u'\n'
                + Translate(QStringLiteral("Importen slutade vid rad %1, där kolumn A är tom. Rader med data från den "
                                           "raden och nedåt lästes inte in; den första är rad %2."))
                      .arg(end.emptyRow)
                      .arg(*end.unreadRow);
    return text;
}

QMessageBox::Icon ImportDoneIcon(const SheetImportEnd &end)
{
    // A warning only when rows with data were left below the empty row.
    return end.unreadRow ? QMessageBox::Warning : QMessageBox::Information;
}

} // namespace klubbix
