#include "klubbix/customers/CustomerRows.h"

#include "platform/core/Numbers.h"
#include "shared/core/Schema.h"
#include "shared/data/DbResult.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/stores/ListRows.h"
#include "shared/data/stores/RowCounts.h"
#include "platform/ui/FlexGrid.h"

#include <QPainter>

namespace klubbix {

void PrepareCustomerSearch(FlexGrid &grid)
{
    // Room for every customer the broadest search can find, so that the
    // first one of a process does not move its rows as the list grows.
    const DbResult<qint64> customers = RowCounts::CountRows(gblConnection(), Schema::kKund);
    if (customers)
        grid.reserveRows(int(std::min<qint64>(*customers, kReservedSearchRows)) + 1);
    // A search that matches nobody reads every customer once: the first
    // keystroke finds the table in SQLite's cache and the statement's way
    // through the driver taken.
    const CustomerCondition nobody = BeginsWithCondition(QStringLiteral("kundnr"), QString(QChar(0xFFFF)));
    ReadCustomerRows({QStringLiteral("kundnr")}, QStringLiteral("WHERE ") + nobody.sql, nobody.values,
                     [](const QList<QStringView> &) {}, nullptr);
}

bool ReadCustomerRows(const QStringList &columns, const QString &tail, const QVariantList &values,
                      const std::function<void(const QList<QStringView> &)> &row, QString *error)
{
    const DbResult<qint64> read = ReadListRows(gblConnection(), columns, QString::fromUtf8(Schema::kKund) + u' ' + tail,
                                               values, [&row](const QList<QStringView> &texts) {
                                                   row(texts);
                                                   return true;
                                               });
    if (!read && error)
        *error = read.errorText();
    return read.ok();
}

QPixmap CustomerPersonIcon()
{
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 70, 120), 0.8));
    p.setBrush(QColor(90, 140, 210));
    p.drawEllipse(QRectF(4.5, 1, 5, 5));               // head
    p.drawRoundedRect(QRectF(2, 7, 10, 6.5), 3, 3);    // shoulders
    return pixmap;
}

QString TrimBlanks(QStringView text)
{
    return TrimPlainBlanks(text).toString();
}

} // namespace klubbix
