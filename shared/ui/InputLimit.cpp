#include "shared/ui/InputLimit.h"

#include <QLineEdit>
#include <QValidator>

#include <limits>

namespace {

// A line box calls its validator for every change of its text. What the
// program sets (setText) leaves the box without an undo step, for setText
// clears the history; what its user types, pastes or drops is undoable.
class InputLimitValidator : public QValidator
{
public:
    InputLimitValidator(QLineEdit *box, int limit) : QValidator(box), box_(box), limit_(limit) {}

    State validate(QString &input, int &pos) const override
    {
        if (!box_->isUndoAvailable()) {
            shownLength_ = input.size();
            kept_ = input;
            return Acceptable;
        }
        const qsizetype excess = InputExcess(limit_, shownLength_, input.size());
        if (excess > 0) {
            // What was put in ends at the cursor.
            const qsizetype end = pos >= excess ? pos : input.size();
            QString cut = input;
            cut.remove(end - excess, excess);
            // Nothing of it fits (a key in a full box): refused, and the box
            // undoes it, keeping its own undo steps.
            if (cut == kept_)
                return Invalid;
            // Part of it fits (a paste): kept, though the box then forgets
            // its undo steps, as after any text it is given.
            input = cut;
            pos = int(end - excess);
        }
        kept_ = input;
        return Acceptable;
    }

private:
    QLineEdit *box_;
    int limit_;
    // How long the program last made the text, and the text as last kept.
    mutable qsizetype shownLength_ = 0;
    mutable QString kept_;
};

} // namespace

qsizetype InputExcess(int limit, qsizetype shownLength, qsizetype length)
{
    return length - qMax(qsizetype(limit), shownLength);
}

void LimitInput(QLineEdit *box, int limit)
{
    Q_ASSERT(!box->validator());
    // The box's own maximum would cut what the program shows.
    box->setMaxLength(std::numeric_limits<int>::max());
    box->setValidator(new InputLimitValidator(box, limit));
}
