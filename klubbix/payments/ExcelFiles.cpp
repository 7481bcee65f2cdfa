#include "klubbix/payments/ExcelFiles.h"

#include "platform/ui/TallLetters.h"
#include "shared/core/modLang.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QListWidget>

namespace klubbix {

namespace {
std::function<std::optional<QString>()> gChooser;
}

std::optional<QString> ChooseExcelFile(QWidget *parent)
{
    if (gChooser)
        return gChooser();
    const QString file = QFileDialog::getOpenFileName(
        parent, QString(), QString(), Translate(QStringLiteral("Excel dokument för Klubbix")) + QStringLiteral(" (*.xlsx *.xls)"));
    if (file.isEmpty())
        return std::nullopt;
    return file;
}

void SetExcelFileChooser(std::function<std::optional<QString>()> chooser) { gChooser = std::move(chooser); }

bool EventPacer::maybeProcess(const std::function<void()> &beforePass)
{
    if (sincePass_.isValid() && sincePass_.elapsed() < 20)
        return false;
    if (beforePass)
        beforePass();
    QCoreApplication::processEvents();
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

} // namespace klubbix
