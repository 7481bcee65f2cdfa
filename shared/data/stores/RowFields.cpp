#include "shared/data/stores/RowFields.h"

namespace {

// The empty text, never null: a column a window writes empty holds ''.
QVariant storedText(const QString &value) { return value.isNull() ? QStringLiteral("") : value; }

} // namespace

std::optional<ColumnEdit> ShownTextEdit(const QString &column, const QString &loaded, const QString &shown,
                                        const QString &written)
{
    if (SameStoredValue(shown, written))
        return std::nullopt;
    return ColumnEdit{column, storedText(loaded), storedText(written)};
}
