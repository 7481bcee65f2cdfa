#include "shared/ui/SelectOnEntry.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QObject>
#include <QPoint>

#include <optional>
#include <utility>

namespace SelectOnEntry {

namespace {

// The rule of one box: a child of the box, watching its events.
class EntryRule : public QObject
{
public:
    static constexpr const char *kName = "SelectOnEntryRule";

    EntryRule(QLineEdit *box, Selection select) : QObject(box), box_(box), select_(std::move(select))
    {
        setObjectName(QString::fromLatin1(kName));
        box->installEventFilter(this);
    }

    void setSelection(Selection select) { select_ = std::move(select); }

    // Entered: selected, and the next click selects as well.
    void enter()
    {
        select();
        fresh_ = true;
        pressedAt_.reset();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != box_)
            return false;
        switch (event->type()) {
        case QEvent::FocusIn:
            // The box selects before it takes the focus itself, which keeps
            // a selection there is.
            enter();
            return false;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent *>(event)->key();
            const bool modifierOnly = key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
                                      key == Qt::Key_Meta || key == Qt::Key_AltGr;
            if (!modifierOnly)
                fresh_ = false;
            return false;
        }
        case QEvent::InputMethod:
            fresh_ = false;
            return false;
        case QEvent::MouseButtonPress: {
            auto *press = static_cast<QMouseEvent *>(event);
            if (press->button() != Qt::LeftButton)
                return false;
            const bool fresh = fresh_ && !(press->modifiers() & Qt::ShiftModifier);
            fresh_ = false;
            if (!fresh)
                return false;
            // The box places its cursor at the click (and starts what a
            // press starts); then the selection of the entry is back.
            static_cast<QObject *>(box_)->event(event);
            select();
            pressedAt_ = press->position().toPoint();
            return true;
        }
        case QEvent::MouseMove: {
            if (!pressedAt_)
                return false;
            auto *move = static_cast<QMouseEvent *>(event);
            if (!(move->buttons() & Qt::LeftButton)) {
                pressedAt_.reset();
                return false;
            }
            // A hand that trembles while clicking does not drag; a drag
            // selects from where the press was.
            if ((move->position().toPoint() - *pressedAt_).manhattanLength() < QApplication::startDragDistance())
                return true;
            box_->setCursorPosition(box_->cursorPositionAt(*pressedAt_));
            pressedAt_.reset();
            return false;
        }
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            pressedAt_.reset();
            fresh_ = false;
            return false;
        default:
            return false;
        }
    }

private:
    void select()
    {
        if (select_)
            select_(box_);
        else
            box_->selectAll();
    }

    QLineEdit *box_;
    Selection select_;
    // Entered, and neither typed nor clicked in since.
    bool fresh_ = false;
    // Where the click that selected went down, until the hand comes up.
    std::optional<QPoint> pressedAt_;
};

EntryRule *ruleOf(QObject *box)
{
    // Found by name: the rule has no meta-object of its own to be found by.
    return box ? static_cast<EntryRule *>(
                     box->findChild<QObject *>(QString::fromLatin1(EntryRule::kName), Qt::FindDirectChildrenOnly))
               : nullptr;
}

} // namespace

void Install(QLineEdit *box, Selection select)
{
    if (EntryRule *rule = ruleOf(box)) {
        rule->setSelection(std::move(select));
        return;
    }
    new EntryRule(box, std::move(select));
}

void Reenter(QWidget *box)
{
    EntryRule *rule = ruleOf(box);
    if (!rule || box->window()->focusWidget() != box)
        return;
    rule->enter();
}

} // namespace SelectOnEntry
