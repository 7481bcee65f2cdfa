#include "platform/ui/TallLetters.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QStyledItemDelegate>

namespace {

// The capitals whose marks stand highest.
const QString kMarkedCapitals = QStringLiteral("ÅÄÖÉÜ");

class TallLetterRows : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // The text is centred in its row: room above takes as much below.
        const QFontMetrics metrics(option.font);
        size.setHeight(qMax(size.height(), metrics.height() + 2 * RoomAboveAscent(metrics)));
        return size;
    }
};

} // namespace

int RoomAboveAscent(const QFontMetrics &metrics)
{
    return qMax(0, -metrics.tightBoundingRect(kMarkedCapitals).top() - metrics.ascent());
}

void FitRowsToTallLetters(QAbstractItemView *view) { view->setItemDelegate(new TallLetterRows(view)); }

void FitRowsToTallLetters(QComboBox *combo)
{
    // A list drawn as a plain list has a styled delegate; a menu's has not.
    if (qobject_cast<QStyledItemDelegate *>(combo->itemDelegate()))
        combo->setItemDelegate(new TallLetterRows(combo));
}
