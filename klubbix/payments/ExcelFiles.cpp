#include "klubbix/payments/ExcelFiles.h"

#include "shared/core/modLang.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileDialog>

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

void EventPacer::maybeProcess()
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now - last_ < 20)
        return;
    last_ = now;
    QCoreApplication::processEvents();
}

} // namespace klubbix
