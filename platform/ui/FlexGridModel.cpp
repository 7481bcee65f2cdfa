/*
 * Serves a grid's rows to a Qt view as a flat table and keeps three things in step with every
 * edit: the packed rows (FlexGridRow), a shared, reference-counted store of cell styles
 * (FlexGridStyles), and an optional lookup of one column's texts for findRow. Each cell or shape
 * change bumps generation_, and cell changes emit dataChanged unless quiet_ is set, while row and
 * column changes always go through Qt's begin/end calls. The lookup is patched in place where row
 * numbers stay put (cell edits, rows appended at the end) and otherwise marked invalid, to be
 * rebuilt by the next findRow on its column.
 */
#include "platform/ui/FlexGridModel.h"

#include <QBrush>

#include <algorithm>
#include <bit>

QVariant FlexGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= cols_)
        return QVariant();
    const Row &row = rows_[size_t(index.row())];
    const int col = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        const QStringView cell = row.cells.text(col);
        return cell.isEmpty() ? QVariant() : QVariant(cell.toString());
    }
    case Qt::ToolTipRole: {
        const QStringView tip = row.cells.toolTip(col);
        return tip.isEmpty() ? QVariant() : QVariant(tip.toString());
    }
    case kRowDataRole:
        return col == 0 && row.data ? *row.data : QVariant();
    default:
        break;
    }
    // Styles are fetched only for the roles below, so text and tool tip requests never touch the
    // style store.
    const Style *cellStyle = style(index.row(), col);
    if (!cellStyle)
        return QVariant();
    switch (role) {
    case Qt::BackgroundRole:
        return cellStyle->back.isValid() ? QVariant(QBrush(cellStyle->back)) : QVariant();
    case Qt::ForegroundRole:
        return cellStyle->fore.isValid() ? QVariant(QBrush(cellStyle->fore)) : QVariant();
    case Qt::DecorationRole:
        return cellStyle->picture.isNull() ? QVariant() : QVariant(cellStyle->picture);
    case kBoldRole:
        return cellStyle->bold ? QVariant(true) : QVariant();
    default:
        return QVariant();
    }
}

QVariant FlexGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section < 0 || section >= cols_)
        return QVariant();
    // A caption, even an empty one: without it the header would show column
    // numbers.
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return captions_.at(section);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(headerAlignment_.at(section));
    return QVariant();
}

void FlexGridModel::setCaption(int col, const QString &caption)
{
    captions_[col] = caption;
    emit headerDataChanged(Qt::Horizontal, col, col);
}

void FlexGridModel::setHeaderAlignment(int col, Qt::Alignment alignment)
{
    headerAlignment_[col] = alignment;
    emit headerDataChanged(Qt::Horizontal, col, col);
}

void FlexGridModel::setText(int row, int col, QStringView text)
{
    // The old text's entry is removed before the write because the cell's view points into the
    // row's block, which the write frees; the new text is read back after the write.
    FlexGridRow &cells = rows_[size_t(row)].cells;
    const bool keyed = col == lookupCol_ && lookupValid_;
    if (keyed)
        lookupRemove(row, cells.text(col));
    cells.setText(col, text, cols_);
    if (keyed)
        lookupAdd(row, cells.text(col));
    changed(row, col);
}

void FlexGridModel::setTexts(int row, const QList<QStringView> &texts)
{
    FlexGridRow &cells = rows_[size_t(row)].cells;
    const bool keyed = lookupCol_ >= 0 && lookupValid_;
    if (keyed)
        lookupRemove(row, cells.text(lookupCol_));
    cells.setTexts(texts, cols_);
    // The generation is bumped here rather than through changed(), because one dataChanged covers
    // the whole row.
    ++generation_;
    if (keyed)
        lookupAdd(row, cells.text(lookupCol_));
    if (!quiet_ && cols_ > 0)
        emit dataChanged(index(row, 0), index(row, cols_ - 1));
}

void FlexGridModel::setToolTip(int row, int col, QStringView tip)
{
    rows_[size_t(row)].cells.setToolTip(col, tip, cols_);
    changed(row, col);
}

const FlexGridModel::Style *FlexGridModel::style(int row, int col) const
{
    const int id = rows_[size_t(row)].cells.style(col);
    // The pointer goes into the style store's vector, so acquiring a new style may move it.
    return id >= 0 ? &styles_.at(id) : nullptr;
}

void FlexGridModel::setStyle(int row, int col, const Style &style)
{
    FlexGridRow &cells = rows_[size_t(row)].cells;
    // The new style is acquired before the old one is released. For a cell restyled with its
    // current style (id 3, one user), acquire raises the count to 2 and release drops it to 1, so
    // the style is never forgotten in between.
    const int id = style.isPlain() ? -1 : styles_.acquire(style);
    const int old = cells.setStyle(col, id);
    if (old >= 0)
        styles_.release(old);
    // Only a real change of number reports the cell, so setting the same style again is silent.
    if (old != id)
        changed(row, col);
}

void FlexGridModel::clearStyles(int row)
{
    FlexGridRow &cells = rows_[size_t(row)].cells;
    // Each style is released and its cell reported before the references are dropped in one
    // rebuild.
    cells.forEachStyle([this, row](int col, int id) {
        styles_.release(id);
        changed(row, col);
    });
    cells.dropStyles();
}

void FlexGridModel::releaseStyles(int from, int to)
{
    for (int row = from; row < to; ++row)
        rows_[size_t(row)].cells.forEachStyle([this](int, int id) { styles_.release(id); });
}

QVariant FlexGridModel::rowData(int row) const
{
    // Rows without row data keep a null pointer, so a plain row pays for no QVariant.
    const std::unique_ptr<QVariant> &data = rows_[size_t(row)].data;
    return data ? *data : QVariant();
}

void FlexGridModel::setRowData(int row, const QVariant &value)
{
    std::unique_ptr<QVariant> &data = rows_[size_t(row)].data;
    if (value.isValid())
        data = std::make_unique<QVariant>(value);
    else
        data.reset();
}

void FlexGridModel::setRowCount(int count)
{
    ++generation_;
    const int old = rowCount();
    if (count > old) {
        beginInsertRows(QModelIndex(), old, count - 1);
        rows_.resize(size_t(count));
        // New rows are empty; the rows above keep their numbers.
        if (lookupValid_)
            for (int row = old; row < count; ++row)
                emptyRows_.insert(row);
        endInsertRows();
    } else if (count < old) {
        beginRemoveRows(QModelIndex(), count, old - 1);
        // With every row gone no style can have users left, so the store is emptied at once
        // instead of releasing row by row.
        if (count == 0)
            styles_.clear();
        else
            releaseStyles(count, old);
        rows_.resize(size_t(count));
        // The removed rows' entries still sit in the hash table, so the lookup is left to be
        // rebuilt.
        lookupValid_ = false;
        endRemoveRows();
    }
}

void FlexGridModel::setColumnCount(int count)
{
    ++generation_;
    if (count > cols_) {
        beginInsertColumns(QModelIndex(), cols_, count - 1);
        captions_.resize(count);
        // New columns get a left, vertically centred header.
        headerAlignment_.resize(count, Qt::AlignLeft | Qt::AlignVCenter);
        cols_ = count;
        endInsertColumns();
    } else if (count < cols_) {
        beginRemoveColumns(QModelIndex(), count, cols_ - 1);
        // A column that comes back later comes back empty.
        for (Row &row : rows_) {
            // The cut-off cells' styles must be released here because dropCellsFrom only drops the
            // references.
            row.cells.forEachStyle([this, count](int col, int id) {
                if (col >= count)
                    styles_.release(id);
            });
            row.cells.dropCellsFrom(count);
            // A grid with no columns keeps no row data either.
            if (count == 0)
                row.data.reset();
        }
        captions_.resize(count);
        headerAlignment_.resize(count);
        cols_ = count;
        // A lookup on a column that no longer exists is dropped altogether, so findRow scans
        // instead.
        if (lookupCol_ >= count)
            lookupCol_ = -1;
        lookupValid_ = false;
        endRemoveColumns();
    }
}

void FlexGridModel::insertRow(int at, const QList<QStringView> &texts)
{
    ++generation_;
    beginInsertRows(QModelIndex(), at, at);
    Row row;
    if (!texts.isEmpty())
        row.cells.setTexts(texts, cols_);
    rows_.insert(rows_.begin() + at, std::move(row));
    // A row added at the end moves no other row.
    if (lookupValid_ && at == rowCount() - 1)
        lookupAdd(at, text(at, lookupCol_));
    else
        lookupValid_ = false;
    endInsertRows();
}

void FlexGridModel::removeRow(int at)
{
    ++generation_;
    beginRemoveRows(QModelIndex(), at, at);
    // Styles are released while the row still exists, since erasing it frees the references.
    releaseStyles(at, at + 1);
    rows_.erase(rows_.begin() + at);
    lookupValid_ = false;
    endRemoveRows();
}

void FlexGridModel::clearCells()
{
    ++generation_;
    lookupValid_ = false;
    for (Row &row : rows_)
        row = Row();
    // Every row was just reset, so no style has a user left and the store can be emptied whole.
    styles_.clear();
    if (!quiet_ && !rows_.empty() && cols_ > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, cols_ - 1));
}

void FlexGridModel::reorder(const std::vector<int> &order)
{
    ++generation_;
    emit layoutAboutToBeChanged();
    std::vector<Row> sorted;
    sorted.reserve(rows_.size());
    // Rows are moved, not copied, so each old row's block changes owner with no texts rewritten.
    for (int from : order)
        sorted.push_back(std::move(rows_[size_t(from)]));
    rows_.swap(sorted);
    // Row numbers in the hash table now point at the wrong rows, so the lookup is rebuilt at the
    // next search.
    lookupValid_ = false;
    emit layoutChanged();
}

// --- Finding a row by a cell's text ---------------------------------------------

void FlexGridModel::keepLookup(int col)
{
    lookupCol_ = col;
    // Building at once sizes the table for the current rows; a negative column only empties the
    // lookup and leaves it invalid.
    buildLookup();
}

int FlexGridModel::findRow(QStringView text, int col, int from) const
{
    from = std::max(from, 0);
    if (col != lookupCol_) {
        // Any column other than the lookup's is searched by a plain scan from `from`.
        for (int row = from; row < rowCount(); ++row)
            if (this->text(row, col) == text)
                return row;
        return -1;
    }
    if (!lookupValid_)
        const_cast<FlexGridModel *>(this)->buildLookup();
    if (text.isEmpty()) {
        // Empty texts are kept in an ordered set, so the first empty row at or after `from` is a
        // single lower_bound.
        const auto found = emptyRows_.lower_bound(from);
        return found == emptyRows_.end() ? -1 : *found;
    }
    int best = -1;
    const size_t mask = slots_.size() - 1;
    // The whole probe chain is walked because equal texts sit in insertion order, not row order.
    // Removed slots (-2) do not end the chain and fail row >= from, and colliding texts are ruled
    // out by comparing the cell itself.
    for (size_t slot = qHash(text) & mask; slots_[slot] != kFreeSlot; slot = (slot + 1) & mask) {
        const int row = slots_[slot];
        if (row >= from && (best < 0 || row < best) && this->text(row, col) == text)
            best = row;
    }
    return best;
}

void FlexGridModel::buildLookup()
{
    emptyRows_.clear();
    // The slot count is a power of two, so masking a hash gives a slot, and it is over twice the
    // rows, so at most half are used. For 100 rows, 2 * 100 + 1 = 201 rounds up to 256; a small
    // grid still gets 64.
    slots_.assign(std::max<size_t>(64, std::bit_ceil(size_t(rowCount()) * 2 + 1)), kFreeSlot);
    usedSlots_ = 0;
    lookupValid_ = lookupCol_ >= 0;
    if (!lookupValid_)
        return;
    for (int row = 0; row < rowCount(); ++row)
        lookupAdd(row, text(row, lookupCol_));
}

void FlexGridModel::lookupAdd(int row, QStringView text)
{
    if (text.isEmpty()) {
        emptyRows_.insert(row);
        return;
    }
    // usedSlots_ counts every free slot ever filled, removed ones included, so heavy editing also
    // triggers a rebuild. With 64 slots the 32nd entry still fits ((31 + 1) * 2 = 64) and the 33rd
    // rebuilds.
    if ((usedSlots_ + 1) * 2 > slots_.size()) {
        // Half full (of rows added or of removed entries): the row's text is
        // in place already, so the lookup is made afresh.
        buildLookup();
        return;
    }
    const size_t mask = slots_.size() - 1;
    size_t slot = qHash(text) & mask;
    // Probing stops at a free or a removed slot; reusing a removed slot leaves usedSlots_
    // unchanged.
    while (slots_[slot] >= 0)
        slot = (slot + 1) & mask;
    if (slots_[slot] == kFreeSlot)
        ++usedSlots_;
    slots_[slot] = row;
}

void FlexGridModel::lookupRemove(int row, QStringView text)
{
    if (text.isEmpty()) {
        emptyRows_.erase(row);
        return;
    }
    const size_t mask = slots_.size() - 1;
    // A text never added (lookup rebuilt in between, or the row not entered) finds no match and
    // leaves the table as it is.
    for (size_t slot = qHash(text) & mask; slots_[slot] != kFreeSlot; slot = (slot + 1) & mask) {
        if (slots_[slot] == row) {
            slots_[slot] = kRemovedSlot;
            return;
        }
    }
}

void FlexGridModel::changed(int row, int col)
{
    // The generation changes even when quiet, so readers of generation() still see edits made
    // while painting is off.
    ++generation_;
    if (!quiet_) {
        const QModelIndex cell = index(row, col);
        emit dataChanged(cell, cell);
    }
}
