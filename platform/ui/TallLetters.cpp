#include "platform/ui/TallLetters.h"

#include "platform/ui/LaidOut.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QStyledItemDelegate>
#include <QTextDocument>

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

// The room a label was given, kept on it so that a new font can resize it;
// false on a label that makes its own.
const char kLabelRoom[] = "klubbixRoomForMarks";

// A line of plain text placed by a layout, with no margins of its window's
// making. Text a label draws as a document (rich or selectable) keeps to its
// contents: room around it would not show the marks.
bool wantsRoom(const QLabel *label)
{
    const bool plain = label->textFormat() == Qt::PlainText
        || (label->textFormat() == Qt::AutoText && !Qt::mightBeRichText(label->text()));
    const bool selectable = label->textInteractionFlags()
        & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable);
    return plain && !selectable && label->pixmap().isNull() && label->picture().isNull() && !label->movie()
        && label->contentsMargins().isNull() && label->margin() == 0 && LaidOutByParent(label);
}

void giveRoom(QLabel *label)
{
    const int room = RoomAboveAscent(label->fontMetrics());
    label->setContentsMargins(0, room, 0, 0);
    label->setProperty(kLabelRoom, room);
}

// Gives each label its room as it is first shown, and again for a new font
// while the room given is still its margins.
class LabelRoom : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::Polish && type != QEvent::FontChange)
            return false;
        auto *label = qobject_cast<QLabel *>(watched);
        if (!label)
            return false;
        const QVariant given = label->property(kLabelRoom);
        if (type == QEvent::Polish && !given.isValid() && wantsRoom(label))
            giveRoom(label);
        else if (type == QEvent::FontChange && given.typeId() == QMetaType::Int
                 && label->contentsMargins() == QMargins(0, given.toInt(), 0, 0))
            giveRoom(label);
        return false;
    }
};

void GiveLabelsRoomForMarks()
{
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
        app->installEventFilter(new LabelRoom(app));
}

} // namespace

// The symbol the link options name, so that every program and test that
// links the user interface gives its labels the room, though none calls
// this file for it.
extern "C" {
extern const int KlubbixLabelRoom;
const int KlubbixLabelRoom = 1;
}

Q_COREAPP_STARTUP_FUNCTION(GiveLabelsRoomForMarks)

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

void KeepOwnRoomForMarks(QLabel *label) { label->setProperty(kLabelRoom, false); }
