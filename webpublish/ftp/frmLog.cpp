/*
 * Builds the log window: a single list that fills the window below a top strip and follows it on
 * each resize, with the version as the caption.
 */
#include "webpublish/ftp/frmLog.h"

#include "shared/core/Version.h"
#include "platform/ui/TallLetters.h"
#include "platform/ui/Twips.h"

#include <QListWidget>

namespace klubbixftp {

frmLog::frmLog(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmLog"));
    setWindowTitle(QStringLiteral("%1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision));
    // Closing discards the window; the next log line makes a new, empty one.
    setAttribute(Qt::WA_DeleteOnClose);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    FitRowsToTallLetters(List1);
    resize(Px(8775), Px(6510));
}

void frmLog::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int top = Px(360);
    // The list starts below a strip of height Px(360) and leaves a Px(10) edge. std::max keeps
    // both sizes at zero when the window is smaller than that.
    List1->setGeometry(0, top, std::max(0, width() - Px(10)), std::max(0, height() - top - Px(10)));
}

} // namespace klubbixftp
