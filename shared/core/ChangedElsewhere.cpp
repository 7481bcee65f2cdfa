#include "shared/core/ChangedElsewhere.h"

#include <QSet>
#include <QStringList>

namespace {

// A stored text longer than this (a description, say) is shown by its start.
constexpr qsizetype kShownValueLength = 60;

QString shownValue(const QString &value)
{
    // A text of several lines reads as one in the message.
    const QString oneLine = value.simplified();
    if (oneLine.isEmpty())
        return QStringLiteral("–");
    if (oneLine.size() <= kShownValueLength)
        return oneLine;
    return oneLine.left(kShownValueLength).trimmed() + QStringLiteral("…");
}

} // namespace

QString ChangedElsewhereText(const QString &changed, const QList<StoredField> &fields, const QString &outcome)
{
    QStringList named;
    QSet<QString> labels;
    for (const StoredField &field : fields) {
        if (labels.contains(field.label))
            continue;
        labels.insert(field.label);
        named << field.label + u' ' + shownValue(field.value);
    }
    return changed + u' ' + named.join(QStringLiteral(", ")) + QStringLiteral(". ") + outcome;
}
