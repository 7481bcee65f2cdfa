#include "klubbix/customers/CustomerRows.h"

#include "platform/core/Numbers.h"
#include "shared/core/Schema.h"
#include "shared/data/DbResult.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/stores/ListRows.h"
#include "shared/data/stores/RowCounts.h"
#include "platform/ui/FlexGrid.h"

#include <QMultiHash>
#include <QPainter>

namespace klubbix {

namespace {

// The code points whose case folding is the same as that of `c`, `c`
// included: "å" gives å, Å and the angstrom sign, "k" gives k, K and the
// kelvin sign. The folding is Qt's, which the database's LIKE uses too.
QList<char32_t> caseVariants(char32_t c)
{
    // Folded code point -> the other code points that fold to it, worked out
    // once. Letters with case end in plane 1 (the last are Adlam's, at
    // U+1E900): the planes above hold none, so the table is built from the
    // first two planes, a tenth of the work of all seventeen.
    static const QMultiHash<char32_t, char32_t> unfolded = [] {
        QMultiHash<char32_t, char32_t> map;
        for (char32_t code = 0; code <= 0x1FFFF; ++code) {
            if (code >= 0xD800 && code <= 0xDFFF)
                continue;
            const char32_t folded = QChar::toCaseFolded(code);
            if (folded != code)
                map.insert(folded, code);
        }
        return map;
    }();
    const char32_t folded = QChar::toCaseFolded(c);
    QList<char32_t> variants{folded};
    for (auto it = unfolded.constFind(folded); it != unfolded.cend() && it.key() == folded; ++it)
        variants << it.value();
    return variants;
}

} // namespace

void PrepareCustomerSearch(FlexGrid &grid)
{
    caseVariants(U'a');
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

CustomerCondition BeginsWithCondition(const QString &column, const QString &typed)
{
    CustomerCondition condition;
    const QList<uint> codes = typed.toUcs4();
    if (!codes.isEmpty() && codes.first() != u'%' && codes.first() != u'_') {
        QList<char32_t> firsts = caseVariants(char32_t(codes.first()));
        // The LIKE reads a stored text without a leading byte-order mark.
        firsts << char32_t(0xFEFF);
        QStringList marks;
        for (char32_t first : std::as_const(firsts)) {
            marks << QStringLiteral("?");
            condition.values << qint64(first);
        }
        condition.sql = QStringLiteral("unicode(%1) IN (%2) AND ").arg(column, marks.join(QStringLiteral(", ")));
    }
    condition.sql += column + QStringLiteral(" LIKE ?");
    condition.values << typed + u'%';
    return condition;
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
