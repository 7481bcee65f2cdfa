/*
 * Finds the cell references in spreadsheet formula text and rewrites them. Rewrite scans a
 * formula, copies quoted text and bracketed parts untouched, and reads each word (with any sheet
 * prefix) through ParseEnd into RefEnd values. It hands single cells and ranges to a callback,
 * which edits them in place and renders them back with Join and RefEnd::text. ShiftFormulaRows
 * moves rows at or below an insertion point on one sheet, and TranslateFormula offsets the
 * relative parts of every reference. ShiftRangeListRows and RangeRows apply the same parsing to
 * space-separated range lists and single ranges.
 */
#include "platform/documents/CellReferences.h"

#include <QStringList>

#include <algorithm>
#include <functional>

namespace {

// The largest row and column a reference may have: ParseEnd rejects anything beyond them, and
// every shift is capped at them.
constexpr int kMaxRow = 1048576;
constexpr int kMaxColumn = 16384;

// A word only starts where the character before it is not one of these, so the "A1" inside "XA1"
// is never taken for a reference.
bool IsWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'.' || c == u'$' || c == u'\\'; }

// One end of a reference: a cell ("$B$12"), a whole row ("12") or a whole
// column ("B"), each part possibly absolute.
struct RefEnd
{
    bool hasColumn = false, hasRow = false;
    bool absColumn = false, absRow = false;
    int column = 0, row = 0;

    // Column letters are bijective base 26. For example, column 28 gives 'B' from (28-1)%26, then
    // c=(27)/26=1 gives 'A', so the result is "AB".
    QString text() const
    {
        QString t;
        if (hasColumn) {
            if (absColumn)
                t += u'$';
            QString letters;
            for (int c = column; c > 0; c = (c - 1) / 26)
                letters.prepend(QChar(u'A' + (c - 1) % 26));
            t += letters;
        }
        if (hasRow) {
            if (absRow)
                t += u'$';
            t += QString::number(row);
        }
        return t;
    }
};

// Accepts "$B$12", "B", "12", "$12" or "B$12" with nothing after them; on failure *end is left
// unchanged.
bool ParseEnd(QStringView word, RefEnd *end)
{
    qsizetype i = 0;
    RefEnd e;
    if (i < word.size() && word[i] == u'$') {
        e.absColumn = true;
        ++i;
    }
    const qsizetype lettersAt = i;
    while (i < word.size() && word[i].isLetter() && word[i].unicode() < 128)
        ++i;
    const qsizetype letters = i - lettersAt;
    // Four or more letters, as in "TOTAL", cannot be a column, so the word is no reference.
    if (letters > 3)
        return false;
    if (letters > 0) {
        e.hasColumn = true;
        for (qsizetype k = lettersAt; k < i; ++k)
            e.column = e.column * 26 + (word[k].toUpper().unicode() - u'A' + 1);
        if (e.column > kMaxColumn)
            return false;
    } else if (e.absColumn) {
        // "$12": an absolute row without a column.
        e.absColumn = false;
        e.absRow = true;
    }
    if (i < word.size() && word[i] == u'$') {
        // A second '$' needs a column before it, and "$12" already made its row absolute, so
        // "$$12" is rejected.
        if (!e.hasColumn || e.absRow)
            return false;
        e.absRow = true;
        ++i;
    }
    const qsizetype digitsAt = i;
    while (i < word.size() && word[i].isDigit())
        ++i;
    // Any character left over, as in "B12x", means the whole word is no reference.
    if (i != word.size())
        return false;
    if (i > digitsAt) {
        bool ok = false;
        e.row = word.mid(digitsAt).toInt(&ok);
        if (!ok || e.row < 1 || e.row > kMaxRow)
            return false;
        e.hasRow = true;
    } else if (e.absRow) {
        return false;
    }
    if (!e.hasColumn && !e.hasRow)
        return false;
    *end = e;
    return true;
}

// Walks a formula and hands every reference (one end or a range of two,
// with its sheet) to `change`, which returns the new text; everything else is
// copied as it stands.
QString Rewrite(const QString &formula,
                const std::function<QString(const QString &sheet, bool qualified, RefEnd *first, RefEnd *second)> &change)
{
    QString out;
    qsizetype i = 0;
    const qsizetype n = formula.size();
    while (i < n) {
        const QChar c = formula[i];
        // An unclosed quote leaves j at n: the rest of the formula is copied, and i passes n,
        // which ends the loop.
        if (c == u'"') {
            // A text: copied to its closing quote ("" inside is one quote).
            qsizetype j = i + 1;
            while (j < n) {
                if (formula[j] == u'"') {
                    if (j + 1 < n && formula[j + 1] == u'"') {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            out += formula.mid(i, j + 1 - i);
            i = j + 1;
            continue;
        }
        // An unclosed bracket copies the rest of the formula.
        if (c == u'[') {
            const qsizetype j = formula.indexOf(u']', i);
            const qsizetype end = j < 0 ? n : j + 1;
            out += formula.mid(i, end - i);
            i = end;
            continue;
        }
        const bool startsWord = IsWordChar(c) && (i == 0 || !IsWordChar(formula[i - 1]));
        if (c != u'\'' && !startsWord) {
            out += c;
            ++i;
            continue;
        }

        // A sheet name, quoted or plain, followed by "!".
        QString sheet;
        bool qualified = false;
        qsizetype j = i;
        // A quoted name that is not followed by '!' is copied as it stands and is not read as a
        // sheet.
        if (c == u'\'') {
            qsizetype k = i + 1;
            QString name;
            while (k < n) {
                if (formula[k] == u'\'') {
                    if (k + 1 < n && formula[k + 1] == u'\'') {
                        name += u'\'';
                        k += 2;
                        continue;
                    }
                    break;
                }
                name += formula[k++];
            }
            if (k + 1 < n && formula[k + 1] == u'!') {
                sheet = name;
                qualified = true;
                j = k + 2;
            } else {
                out += formula.mid(i, k + 1 - i);
                i = k + 1;
                continue;
            }
        }
        auto readWord = [&](qsizetype from) {
            qsizetype k = from;
            while (k < n && IsWordChar(formula[k]))
                ++k;
            return k;
        };
        qsizetype wordEnd = readWord(j);
        // A plain sheet prefix, as in "Sheet1!A1", is only looked for when no quoted one was
        // found.
        if (!qualified && wordEnd < n && formula[wordEnd] == u'!') {
            sheet = formula.mid(j, wordEnd - j);
            qualified = true;
            j = wordEnd + 1;
            wordEnd = readWord(j);
        }
        const QString prefix = formula.mid(i, j - i);
        const QString word = formula.mid(j, wordEnd - j);
        RefEnd first;
        // For example, "LOG10(" would parse as column LOG, row 10, so any word followed by '(' is
        // kept as a function name.
        const bool isFunction = wordEnd < n && formula[wordEnd] == u'(';
        if (word.isEmpty() || isFunction || !ParseEnd(word, &first)) {
            out += prefix + word;
            i = wordEnd;
            continue;
        }
        // A range: "B3:D9", "3:5" or "B:D".
        RefEnd second;
        bool range = false;
        qsizetype end = wordEnd;
        // Both ends must have the same shape, so "B3:D" is no range and only "B3" is changed.
        if (wordEnd < n && formula[wordEnd] == u':') {
            const qsizetype secondEnd = readWord(wordEnd + 1);
            const QString secondWord = formula.mid(wordEnd + 1, secondEnd - wordEnd - 1);
            if (ParseEnd(secondWord, &second) && second.hasColumn == first.hasColumn &&
                second.hasRow == first.hasRow && !(secondEnd < n && formula[secondEnd] == u'(')) {
                range = true;
                end = secondEnd;
            }
        }
        // A lone row or column is a number or a name, not a reference.
        if (!range && !(first.hasColumn && first.hasRow)) {
            out += prefix + word;
            i = wordEnd;
            continue;
        }
        out += prefix + change(sheet, qualified, &first, range ? &second : nullptr);
        i = end;
    }
    return out;
}

QString Join(const RefEnd &first, const RefEnd *second)
{
    return second ? first.text() + u':' + second->text() : first.text();
}

} // namespace

QString ShiftFormulaRows(const QString &formula, const RowInsertion &insertion)
{
    return Rewrite(formula, [&](const QString &sheet, bool qualified, RefEnd *first, RefEnd *second) {
        // Sheet names are compared case-insensitively, and an unqualified reference belongs to the
        // sheet only when the insertion says so.
        const bool ours = qualified ? sheet.compare(insertion.sheet, Qt::CaseInsensitive) == 0
                                    : insertion.unqualifiedIsSheet;
        if (ours) {
            // Rows at or after `at` move down, whether absolute or not. For example, inserting 2
            // rows at 5 turns "A4:A5" into "A4:A7".
            for (RefEnd *e : {first, second})
                if (e && e->hasRow && e->row >= insertion.at)
                    e->row = std::min(e->row + insertion.count, kMaxRow);
        }
        return Join(*first, second);
    });
}

QString TranslateFormula(const QString &formula, int rows, int columns)
{
    return Rewrite(formula, [&](const QString &, bool, RefEnd *first, RefEnd *second) {
        for (RefEnd *e : {first, second}) {
            if (!e)
                continue;
            // Only relative parts move, clamped to 1..max, so "B2" moved by rows=-3 becomes "B1".
            if (e->hasRow && !e->absRow)
                e->row = std::clamp(e->row + rows, 1, kMaxRow);
            if (e->hasColumn && !e->absColumn)
                e->column = std::clamp(e->column + columns, 1, kMaxColumn);
        }
        return Join(*first, second);
    });
}

QString ShiftRangeListRows(const QString &ranges, int at, int count)
{
    QStringList parts = ranges.split(u' ', Qt::SkipEmptyParts);
    // The empty sheet name together with unqualifiedIsSheet makes each unqualified part count as
    // on the sheet.
    const RowInsertion insertion{at, count, QString(), true};
    for (QString &part : parts)
        part = ShiftFormulaRows(part, insertion);
    return parts.join(u' ');
}

// A single end stands for both rows, and reversed ends are put in order, so "B9:D3" gives 3 and 9.
// A column-only end such as "B" fails.
bool RangeRows(const QString &range, int *first, int *last)
{
    const QStringList ends = range.split(u':');
    if (ends.isEmpty() || ends.size() > 2)
        return false;
    RefEnd a, b;
    if (!ParseEnd(ends.first(), &a) || !a.hasRow)
        return false;
    b = a;
    if (ends.size() == 2 && (!ParseEnd(ends.last(), &b) || !b.hasRow))
        return false;
    *first = std::min(a.row, b.row);
    *last = std::max(a.row, b.row);
    return true;
}
