#include "platform/ui/FlexGrid.h"

#include "platform/core/Numbers.h"
#include "platform/ui/Twips.h"

#include <QAbstractTableModel>
#include <QCollator>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>

#include <algorithm>
#include <bit>
#include <numeric>
#include <set>
#include <vector>

namespace {

constexpr int kBoldRole = Qt::UserRole + 1;
constexpr int kRowDataRole = Qt::UserRole + 2;

Qt::Alignment toQtAlignment(FlexGrid::Alignment alignment)
{
    switch (alignment) {
    case FlexGrid::flexAlignLeftTop: return Qt::AlignLeft | Qt::AlignTop;
    case FlexGrid::flexAlignLeftCenter: return Qt::AlignLeft | Qt::AlignVCenter;
    case FlexGrid::flexAlignLeftBottom: return Qt::AlignLeft | Qt::AlignBottom;
    case FlexGrid::flexAlignCenterTop: return Qt::AlignHCenter | Qt::AlignTop;
    case FlexGrid::flexAlignCenterCenter: return Qt::AlignCenter;
    case FlexGrid::flexAlignCenterBottom: return Qt::AlignHCenter | Qt::AlignBottom;
    case FlexGrid::flexAlignRightTop: return Qt::AlignRight | Qt::AlignTop;
    case FlexGrid::flexAlignRightCenter: return Qt::AlignRight | Qt::AlignVCenter;
    case FlexGrid::flexAlignRightBottom: return Qt::AlignRight | Qt::AlignBottom;
    case FlexGrid::flexAlignGeneral: break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

} // namespace

// The grid's cells: one plain row per data row, holding its texts, the few
// cells that carry a style and the row's hidden value. A long list then costs
// a string per cell and nothing per unstyled cell. While the grid does not
// paint (Redraw off) changes to cells are not reported: switching painting
// on repaints everything anyway. Rows and columns added or removed are always
// reported, so that the view and its selection keep the right shape.
class FlexGridModel : public QAbstractTableModel
{
public:
    struct Style {
        QColor back;
        QColor fore;
        bool bold = false;
        QPixmap picture;
        QString toolTip;
        bool isPlain() const
        {
            return !back.isValid() && !fore.isValid() && !bold && picture.isNull() && toolTip.isEmpty();
        }
    };
    struct Row {
        QList<QString> texts;                      // up to the last cell written
        std::vector<std::pair<int, Style>> styles; // styled cells only, by column
        QVariant data;
    };

    explicit FlexGridModel(QObject *parent) : QAbstractTableModel(parent) {}

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(rows_.size());
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : cols_; }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount() || index.column() >= cols_)
            return QVariant();
        const Row &row = rows_[size_t(index.row())];
        const int col = index.column();
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole: {
            const QString &cell = text(row, col);
            return cell.isEmpty() ? QVariant() : QVariant(cell);
        }
        case kRowDataRole:
            return col == 0 ? row.data : QVariant();
        default:
            break;
        }
        const Style *cellStyle = style(row, col);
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
        case Qt::ToolTipRole:
            return cellStyle->toolTip.isEmpty() ? QVariant() : QVariant(cellStyle->toolTip);
        default:
            return QVariant();
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal)
            return QAbstractTableModel::headerData(section, orientation, role);
        if (section < 0 || section >= cols_)
            return QVariant();
        // A caption, even an empty one: without it the header would show
        // column numbers.
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return captions_.at(section);
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(headerAlignment_.at(section));
        return QVariant();
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    // --- For the grid (rows and columns 0-based here) ---

    void setQuiet(bool quiet) { quiet_ = quiet; }

    const QString &caption(int col) const { return captions_.at(col); }
    void setCaption(int col, const QString &caption)
    {
        captions_[col] = caption;
        emit headerDataChanged(Qt::Horizontal, col, col);
    }
    Qt::Alignment headerAlignment(int col) const { return headerAlignment_.at(col); }
    void setHeaderAlignment(int col, Qt::Alignment alignment)
    {
        headerAlignment_[col] = alignment;
        emit headerDataChanged(Qt::Horizontal, col, col);
    }

    static const QString &text(const Row &row, int col)
    {
        static const QString empty;
        return col < row.texts.size() ? row.texts.at(col) : empty;
    }
    const QString &text(int row, int col) const { return text(rows_[size_t(row)], col); }

    void setText(int row, int col, const QString &text)
    {
        QList<QString> &texts = rows_[size_t(row)].texts;
        if (col >= texts.size()) {
            if (text.isEmpty())
                return;
            // The whole row at once: a list fills its rows cell by cell.
            texts.resize(cols_);
            texts.squeeze();
        }
        const bool keyed = col == lookupCol_ && lookupValid_;
        if (keyed)
            lookupRemove(row, texts[col]);
        texts[col] = text;
        if (keyed)
            lookupAdd(row, text);
        changed(row, col);
    }

    static const Style *style(const Row &row, int col)
    {
        for (const auto &[styledCol, cellStyle] : row.styles)
            if (styledCol == col)
                return &cellStyle;
        return nullptr;
    }
    const Style *style(int row, int col) const { return style(rows_[size_t(row)], col); }

    // Changes the cell's style; a style that ends up plain is dropped.
    template <typename Change>
    void changeStyle(int row, int col, Change change)
    {
        auto &styles = rows_[size_t(row)].styles;
        auto found = std::find_if(styles.begin(), styles.end(), [col](const auto &s) { return s.first == col; });
        if (found == styles.end()) {
            Style fresh;
            change(fresh);
            if (fresh.isPlain())
                return; // clearing what is not there
            styles.emplace_back(col, std::move(fresh));
        } else {
            change(found->second);
            if (found->second.isPlain())
                styles.erase(found);
        }
        changed(row, col);
    }

    void clearStyles(int row)
    {
        auto &styles = rows_[size_t(row)].styles;
        for (auto it = styles.begin(); it != styles.end();) {
            Style &cellStyle = it->second;
            cellStyle.back = QColor();
            cellStyle.fore = QColor();
            cellStyle.bold = false;
            cellStyle.picture = QPixmap();
            const int col = it->first;
            it = cellStyle.isPlain() ? styles.erase(it) : it + 1;
            changed(row, col);
        }
    }

    const QVariant &rowData(int row) const { return rows_[size_t(row)].data; }
    void setRowData(int row, const QVariant &value) { rows_[size_t(row)].data = value; }

    void reserveRows(int count) { rows_.reserve(size_t(std::max(count, 0))); }

    void setRowCount(int count)
    {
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
            rows_.resize(size_t(count));
            lookupValid_ = false;
            endRemoveRows();
        }
    }

    void setColumnCount(int count)
    {
        if (count > cols_) {
            beginInsertColumns(QModelIndex(), cols_, count - 1);
            captions_.resize(count);
            headerAlignment_.resize(count, Qt::AlignLeft | Qt::AlignVCenter);
            cols_ = count;
            endInsertColumns();
        } else if (count < cols_) {
            beginRemoveColumns(QModelIndex(), count, cols_ - 1);
            // A column that comes back later comes back empty.
            for (Row &row : rows_) {
                if (row.texts.size() > count)
                    row.texts.resize(count);
                std::erase_if(row.styles, [count](const auto &s) { return s.first >= count; });
                if (count == 0)
                    row.data = QVariant();
            }
            captions_.resize(count);
            headerAlignment_.resize(count);
            cols_ = count;
            if (lookupCol_ >= count)
                lookupCol_ = -1;
            lookupValid_ = false;
            endRemoveColumns();
        }
    }

    void insertRow(int at, Row row)
    {
        beginInsertRows(QModelIndex(), at, at);
        rows_.insert(rows_.begin() + at, std::move(row));
        // A row added at the end moves no other row.
        if (lookupValid_ && at == rowCount() - 1)
            lookupAdd(at, text(at, lookupCol_));
        else
            lookupValid_ = false;
        endInsertRows();
    }

    void removeRow(int at)
    {
        beginRemoveRows(QModelIndex(), at, at);
        rows_.erase(rows_.begin() + at);
        lookupValid_ = false;
        endRemoveRows();
    }

    // Empties every cell, drops every style and row value.
    void clearCells()
    {
        lookupValid_ = false;
        for (Row &row : rows_)
            row = Row();
        if (!quiet_ && !rows_.empty() && cols_ > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, cols_ - 1));
    }

    // Puts the rows into `order` (new row i is old row order[i]). Indexes the
    // view keeps stay at their row numbers.
    void reorder(const std::vector<int> &order)
    {
        emit layoutAboutToBeChanged();
        std::vector<Row> sorted;
        sorted.reserve(rows_.size());
        for (int from : order)
            sorted.push_back(std::move(rows_[size_t(from)]));
        rows_.swap(sorted);
        lookupValid_ = false;
        emit layoutChanged();
    }

    // --- Finding a row by a cell's text ---

    // From now on rows are found in `col` through a lookup of its texts kept
    // with the rows, built here and kept up to date as cells change; rows
    // inserted in the middle, removed or sorted have it built again at the
    // next search.
    void keepLookup(int col)
    {
        lookupCol_ = col;
        buildLookup();
    }

    // First row at or after `from` whose cell in `col` reads `text`; -1 when
    // none.
    int findRow(const QString &text, int col, int from) const
    {
        from = std::max(from, 0);
        if (col != lookupCol_) {
            for (int row = from; row < rowCount(); ++row)
                if (this->text(row, col) == text)
                    return row;
            return -1;
        }
        if (!lookupValid_)
            const_cast<FlexGridModel *>(this)->buildLookup();
        if (text.isEmpty()) {
            const auto found = emptyRows_.lower_bound(from);
            return found == emptyRows_.end() ? -1 : *found;
        }
        int best = -1;
        const size_t mask = slots_.size() - 1;
        for (size_t slot = qHash(text) & mask; slots_[slot] != kFreeSlot; slot = (slot + 1) & mask) {
            const int row = slots_[slot];
            if (row >= from && (best < 0 || row < best) && this->text(row, col) == text)
                best = row;
        }
        return best;
    }

private:
    // The lookup: an open-addressing table of row numbers by the hash of
    // their text (empty texts, which every new row has, are kept apart in
    // order), one int per slot, at most half the slots in use.
    static constexpr int kFreeSlot = -1;
    static constexpr int kRemovedSlot = -2;

    void buildLookup()
    {
        emptyRows_.clear();
        slots_.assign(std::max<size_t>(64, std::bit_ceil(size_t(rowCount()) * 2 + 1)), kFreeSlot);
        usedSlots_ = 0;
        lookupValid_ = lookupCol_ >= 0;
        if (!lookupValid_)
            return;
        for (int row = 0; row < rowCount(); ++row)
            lookupAdd(row, text(row, lookupCol_));
    }

    void lookupAdd(int row, const QString &text)
    {
        if (text.isEmpty()) {
            emptyRows_.insert(row);
            return;
        }
        if ((usedSlots_ + 1) * 2 > slots_.size()) {
            // Half full (of rows added or of removed entries): the row's
            // text is in place already, so the lookup is made afresh.
            buildLookup();
            return;
        }
        const size_t mask = slots_.size() - 1;
        size_t slot = qHash(text) & mask;
        while (slots_[slot] >= 0)
            slot = (slot + 1) & mask;
        if (slots_[slot] == kFreeSlot)
            ++usedSlots_;
        slots_[slot] = row;
    }

    void lookupRemove(int row, const QString &text)
    {
        if (text.isEmpty()) {
            emptyRows_.erase(row);
            return;
        }
        const size_t mask = slots_.size() - 1;
        for (size_t slot = qHash(text) & mask; slots_[slot] != kFreeSlot; slot = (slot + 1) & mask) {
            if (slots_[slot] == row) {
                slots_[slot] = kRemovedSlot;
                return;
            }
        }
    }

    void changed(int row, int col)
    {
        if (!quiet_) {
            const QModelIndex cell = index(row, col);
            emit dataChanged(cell, cell);
        }
    }

    std::vector<Row> rows_;
    QList<QString> captions_;
    QList<Qt::Alignment> headerAlignment_;
    int cols_ = 0;
    bool quiet_ = false;

    int lookupCol_ = -1;
    bool lookupValid_ = false;
    std::vector<int> slots_;
    size_t usedSlots_ = 0;
    std::set<int> emptyRows_;
};

// A column's header cell seen as a table item: reads and writes go to the
// grid's caption and header alignment.
class FlexGridHeaderItem : public QTableWidgetItem
{
public:
    FlexGridHeaderItem(FlexGridModel *model, int col) : model_(model), col_(col) {}
    QVariant data(int role) const override { return model_->headerData(col_, Qt::Horizontal, role); }
    void setData(int role, const QVariant &value) override
    {
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            model_->setCaption(col_, value.toString());
        else if (role == Qt::TextAlignmentRole)
            model_->setHeaderAlignment(col_, Qt::Alignment(value.toInt()));
    }

private:
    FlexGridModel *model_;
    int col_;
};

// Paints a cell with its column's alignment (general alignment looks at the
// text) and its bold mark, so neither has to be stored in every cell.
class FlexGridDelegate : public QStyledItemDelegate
{
public:
    explicit FlexGridDelegate(FlexGrid *grid) : QStyledItemDelegate(grid), grid_(grid) {}

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->displayAlignment = grid_->displayAlignment(index.column(), option->text);
        if (index.data(kBoldRole).toBool()) {
            option->font.setBold(true);
            option->fontMetrics = QFontMetrics(option->font);
        }
    }

private:
    FlexGrid *grid_;
};

FlexGrid::FlexGrid(QWidget *parent) : QTableView(parent)
{
    cells_ = new FlexGridModel(this);
    setModel(cells_);
    setItemDelegate(new FlexGridDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setWordWrap(false);
    // A text too long for its cell shows "…" where it is cut: a number cut
    // without a mark would read as another number.
    setTextElideMode(Qt::ElideRight);
    setCornerButtonEnabled(false);
    QTableView::setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);

    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, Qt::black);
    setPalette(pal);
    backColorFixed_ = pal.color(QPalette::Button);
    foreColorFixed_ = pal.color(QPalette::ButtonText);
    gridColor_ = QColor(192, 192, 192);

    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);

    // Header clicks are ours (see eventFilter): the header neither selects a
    // column nor lets the user drag widths, as in the designs.
    QHeaderView *header = horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setMinimumSectionSize(0);
    header->setDefaultSectionSize(64);
    header->setStretchLastSection(false);
    header->setHighlightSections(false);
    header->setSectionsClickable(false);
    header->viewport()->installEventFilter(this);
    header->installEventFilter(this);
    header->viewport()->setMouseTracking(true);
    viewport()->setMouseTracking(true);

    applyStyleSheet();
    updateRowHeight();
    setCols(2);
    setRows(2);
}

FlexGrid::~FlexGrid()
{
    horizontalHeader()->viewport()->removeEventFilter(this);
}

// --- Layout -----------------------------------------------------------------

void FlexGrid::setFormatString(const QString &format)
{
    formatString_ = format;
    if (format.isEmpty())
        return;
    const QStringList sections = format.split(QLatin1Char('|'));
    setCols(int(sections.size()));
    const QFontMetrics metrics = horizontalHeader()->fontMetrics();
    for (int c = 0; c < sections.size(); ++c) {
        QString caption = sections.at(c);
        Alignment alignment = flexAlignGeneral;
        Qt::Alignment header = Qt::AlignLeft | Qt::AlignVCenter;
        if (!caption.isEmpty()) {
            const QChar first = caption.at(0);
            if (first == QLatin1Char('<')) {
                alignment = flexAlignLeftCenter;
            } else if (first == QLatin1Char('^')) {
                alignment = flexAlignCenterCenter;
                header = Qt::AlignCenter;
            } else if (first == QLatin1Char('>')) {
                alignment = flexAlignRightCenter;
                header = Qt::AlignRight | Qt::AlignVCenter;
            }
            if (first == QLatin1Char('<') || first == QLatin1Char('^') || first == QLatin1Char('>'))
                caption.remove(0, 1);
        }
        cells_->setCaption(c, caption);
        colAlignment_[c] = alignment;
        cells_->setHeaderAlignment(c, header);
        // The caption, the section's padding and border, and a little air.
        const int pixels = metrics.horizontalAdvance(caption) + 12;
        setColWidthTwips(c, Twips(pixels));
    }
    viewport()->update();
}

int FlexGrid::rows() const
{
    return cells_->rowCount() + 1;
}

void FlexGrid::setRows(int rows)
{
    rows = std::max(rows, 1);
    const int oldRows = this->rows();
    if (rows == oldRows)
        return;
    syncing_ = true;
    cells_->setRowCount(rows - 1);
    syncing_ = false;
    afterRowCountChange(oldRows);
}

void FlexGrid::reserveRows(int rows) { cells_->reserveRows(rows - 1); }

int FlexGrid::cols() const
{
    return cells_->columnCount();
}

void FlexGrid::setCols(int cols)
{
    cols = std::max(cols, 0);
    const int oldCols = this->cols();
    if (cols == oldCols)
        return;
    syncing_ = true;
    cells_->setColumnCount(cols);
    syncing_ = false;
    colTwips_.resize(cols);
    colAlignment_.resize(cols);
    for (int c = oldCols; c < cols; ++c) {
        colTwips_[c] = -1;
        colAlignment_[c] = flexAlignGeneral;
    }
    clampCursor();
    syncView();
}

bool FlexGrid::setColWidthTwips(int col, int twips)
{
    if (!validCol(col) || twips < 0)
        return false;
    colTwips_[col] = twips;
    applyColWidth(col);
    return true;
}

void FlexGrid::applyColWidth(int col)
{
    const int twips = colTwips_.at(col);
    if (twips < 0)
        return;
    const int pixels = Px(twips);
    if (pixels == 0) {
        setColumnHidden(col, true);
        return;
    }
    setColumnHidden(col, false);
    // Widths were designed in twips for other fonts: a heading wider than its
    // column here widens the column rather than being cut.
    setColumnWidth(col, std::max(pixels, headingWidth(col)));
}

int FlexGrid::headingWidth(int col) const
{
    const QString heading = cells_->caption(col);
    if (heading.trimmed().isEmpty())
        return 0;
    // The section's padding and border, as the style draws them: a wide
    // section less the room its label gets.
    QHeaderView *header = horizontalHeader();
    QStyleOptionHeader option;
    option.initFrom(header);
    option.orientation = Qt::Horizontal;
    option.section = col;
    option.text = heading;
    option.rect = QRect(0, 0, 1000, header->height());
    const int inset = 1000 - header->style()->subElementRect(QStyle::SE_HeaderLabel, &option, header).width();
    return header->fontMetrics().horizontalAdvance(heading) + inset;
}

// The width the data cells of a column need (text, picture, bold mark and
// margins) as the delegate measures a cell. Measuring every cell of a long
// list takes longer than filling it, so only the cells with the longest
// texts are measured: those with a style apart from those without, since a
// picture or bold text makes a cell wider than its length alone.
int FlexGrid::cellsWidth(int col) const
{
    constexpr size_t kMeasured = 8;
    using Candidate = std::pair<qsizetype, int>; // text length, model row
    std::vector<Candidate> plain;
    std::vector<Candidate> styled;
    auto consider = [](std::vector<Candidate> &longest, Candidate candidate) {
        // A min-heap of the longest texts met so far.
        if (longest.size() < kMeasured) {
            longest.push_back(candidate);
            std::push_heap(longest.begin(), longest.end(), std::greater<>());
        } else if (candidate.first > longest.front().first) {
            std::pop_heap(longest.begin(), longest.end(), std::greater<>());
            longest.back() = candidate;
            std::push_heap(longest.begin(), longest.end(), std::greater<>());
        }
    };
    for (int row = 0; row < cells_->rowCount(); ++row) {
        const FlexGridModel::Style *style = cells_->style(row, col);
        const bool widened = style && (style->bold || !style->picture.isNull());
        consider(widened ? styled : plain, {cells_->text(row, col).size(), row});
    }
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    int width = 0;
    for (const std::vector<Candidate> *longest : {&plain, &styled}) {
        // A text met again (a common name, a telephone prefix) measures the
        // same: once is enough.
        QStringList measured;
        for (const auto &[length, row] : *longest) {
            const QString &text = cells_->text(row, col);
            if (measured.contains(text))
                continue;
            measured << text;
            width = std::max(width, itemDelegate()->sizeHint(option, cells_->index(row, col)).width());
        }
    }
    // The grid line belongs to the cell, as the view counts it.
    return width > 0 && showGrid() ? width + 1 : width;
}

bool FlexGrid::fitColToCell(int row, int col, int maxTwips)
{
    if (!validDataCell(row, col) || isColumnHidden(col))
        return false;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    int needed = itemDelegate()->sizeHint(option, cells_->index(row - 1, col)).width();
    if (needed > 0 && showGrid())
        ++needed;
    needed = std::min(needed, qRound(double(maxTwips) / kTwipsPerPixel));
    if (needed <= columnWidth(col))
        return false;
    setColumnWidth(col, needed);
    return true;
}

bool FlexGrid::fitColToCells(int col, int maxTwips)
{
    if (!validCol(col) || isColumnHidden(col))
        return false;
    // From the width the column was given, so that it narrows again when its
    // cells or the room do.
    applyColWidth(col);
    const int given = columnWidth(col);
    const int needed = std::min(cellsWidth(col), qRound(double(maxTwips) / kTwipsPerPixel));
    if (needed > given)
        setColumnWidth(col, needed);
    return true;
}

int FlexGrid::colWidthTwips(int col) const
{
    if (!validCol(col))
        return -1;
    if (colTwips_.at(col) >= 0)
        return colTwips_.at(col);
    return Twips(columnWidth(col));
}

bool FlexGrid::setColAlignment(int col, Alignment alignment)
{
    if (!validCol(col) || alignment < flexAlignLeftTop || alignment > flexAlignGeneral)
        return false;
    colAlignment_[col] = alignment;
    viewport()->update();
    return true;
}

FlexGrid::Alignment FlexGrid::colAlignment(int col) const
{
    return validCol(col) ? colAlignment_.at(col) : flexAlignGeneral;
}

void FlexGrid::setRowHeightMinTwips(int twips)
{
    rowHeightMinTwips_ = std::max(twips, 0);
    updateRowHeight();
}

void FlexGrid::setBackColorFixed(const QColor &color)
{
    backColorFixed_ = color;
    applyStyleSheet();
}

void FlexGrid::setForeColorFixed(const QColor &color)
{
    foreColorFixed_ = color;
    applyStyleSheet();
}

void FlexGrid::setGridColor(const QColor &color)
{
    gridColor_ = color;
    applyStyleSheet();
}

void FlexGrid::setSelectionMode(SelectionMode mode)
{
    selectionMode_ = mode;
    setSelectionBehavior(mode == flexSelectionByRow ? QAbstractItemView::SelectRows
                                                    : QAbstractItemView::SelectItems);
    syncView();
}

// --- Cells ------------------------------------------------------------------

QString FlexGrid::textMatrix(int row, int col) const
{
    if (!validRow(row) || !validCol(col))
        return QString();
    if (row == 0) {
        return cells_->caption(col);
    }
    return cells_->text(row - 1, col);
}

bool FlexGrid::setTextMatrix(int row, int col, const QString &text)
{
    if (!validRow(row) || !validCol(col))
        return false;
    if (row == 0) {
        cells_->setCaption(col, text);
        applyColWidth(col);
        return true;
    }
    cells_->setText(row - 1, col, text);
    return true;
}

bool FlexGrid::setRow(int row)
{
    if (!validRow(row))
        return false;
    row_ = rowSel_ = row;
    colSel_ = col_;
    syncView();
    return true;
}

bool FlexGrid::setCol(int col)
{
    if (!validCol(col))
        return false;
    col_ = colSel_ = col;
    rowSel_ = row_;
    syncView();
    return true;
}

bool FlexGrid::setRowSel(int row)
{
    if (row_ == 0 ? row != 0 : (row < 1 || row >= rows()))
        return false;
    rowSel_ = row;
    syncView();
    return true;
}

bool FlexGrid::setColSel(int col)
{
    if (!validCol(col))
        return false;
    colSel_ = col;
    syncView();
    return true;
}

QString FlexGrid::text() const
{
    return textMatrix(row_, col_);
}

bool FlexGrid::setText(const QString &text)
{
    return setTextMatrix(row_, col_, text);
}

bool FlexGrid::setCellBackColor(const QColor &color)
{
    if (!validDataCell(row_, col_))
        return false;
    cells_->changeStyle(row_ - 1, col_, [&color](FlexGridModel::Style &style) { style.back = color; });
    return true;
}

QColor FlexGrid::cellBackColor() const
{
    if (row_ == 0)
        return backColorFixed_;
    const FlexGridModel::Style *style = validDataCell(row_, col_) ? cells_->style(row_ - 1, col_) : nullptr;
    return style && style->back.isValid() ? style->back : palette().color(QPalette::Base);
}

bool FlexGrid::setCellForeColor(const QColor &color)
{
    if (!validDataCell(row_, col_))
        return false;
    cells_->changeStyle(row_ - 1, col_, [&color](FlexGridModel::Style &style) { style.fore = color; });
    return true;
}

QColor FlexGrid::cellForeColor() const
{
    if (row_ == 0)
        return foreColorFixed_;
    const FlexGridModel::Style *style = validDataCell(row_, col_) ? cells_->style(row_ - 1, col_) : nullptr;
    return style && style->fore.isValid() ? style->fore : palette().color(QPalette::Text);
}

bool FlexGrid::setCellFontBold(bool bold)
{
    if (!validDataCell(row_, col_))
        return false;
    cells_->changeStyle(row_ - 1, col_, [bold](FlexGridModel::Style &style) { style.bold = bold; });
    return true;
}

bool FlexGrid::cellFontBold() const
{
    const FlexGridModel::Style *style = validDataCell(row_, col_) ? cells_->style(row_ - 1, col_) : nullptr;
    return style && style->bold;
}

bool FlexGrid::setCellPicture(const QPixmap &picture)
{
    if (!validDataCell(row_, col_))
        return false;
    cells_->changeStyle(row_ - 1, col_, [&picture](FlexGridModel::Style &style) { style.picture = picture; });
    return true;
}

bool FlexGrid::setToolTipMatrix(int row, int col, const QString &tip)
{
    if (!validDataCell(row, col))
        return false;
    cells_->changeStyle(row - 1, col, [&tip](FlexGridModel::Style &style) { style.toolTip = tip; });
    return true;
}

bool FlexGrid::clearRowStyles(int row)
{
    if (row < 1 || row >= rows())
        return false;
    cells_->clearStyles(row - 1);
    return true;
}

QString FlexGrid::toolTipMatrix(int row, int col) const
{
    const FlexGridModel::Style *style = validDataCell(row, col) ? cells_->style(row - 1, col) : nullptr;
    return style ? style->toolTip : QString();
}

QPixmap FlexGrid::cellPicture() const
{
    const FlexGridModel::Style *style = validDataCell(row_, col_) ? cells_->style(row_ - 1, col_) : nullptr;
    return style ? style->picture : QPixmap();
}

bool FlexGrid::setRowData(int row, const QVariant &value)
{
    if (!validDataCell(row, 0))
        return false;
    cells_->setRowData(row - 1, value);
    return true;
}

QVariant FlexGrid::rowData(int row) const
{
    return validDataCell(row, 0) ? cells_->rowData(row - 1) : QVariant();
}

// --- Rows -------------------------------------------------------------------

bool FlexGrid::addItem(const QString &tabSeparated, int index)
{
    return addItem(tabSeparated.split(QLatin1Char('\t')), index);
}

bool FlexGrid::addItem(const QStringList &cells, int index)
{
    const int oldRows = rows();
    if (index == -1)
        index = oldRows;
    if (index < 1 || index > oldRows)
        return false;
    FlexGridModel::Row row;
    row.texts = cells.mid(0, cols());
    syncing_ = true;
    cells_->insertRow(index - 1, std::move(row));
    syncing_ = false;
    afterRowCountChange(oldRows);
    return true;
}

bool FlexGrid::removeItem(int row)
{
    if (row < 1 || row >= rows())
        return false;
    const int oldRows = rows();
    syncing_ = true;
    cells_->removeRow(row - 1);
    syncing_ = false;
    afterRowCountChange(oldRows);
    return true;
}

void FlexGrid::clear()
{
    cells_->clearCells();
    for (int c = 0; c < cols(); ++c)
        cells_->setCaption(c, QString());
    for (int c = 0; c < cols(); ++c)
        applyColWidth(c);
    syncView();
}

bool FlexGrid::sort(int settings)
{
    if (settings < flexSortGenericAscending || settings > flexSortStringDescending)
        return false;
    if (!validCol(col_))
        return false;
    const int count = cells_->rowCount();
    if (count < 2)
        return true;

    const bool descending = settings % 2 == 0;
    const bool numeric = settings == flexSortNumericAscending || settings == flexSortNumericDescending;
    const bool generic = settings == flexSortGenericAscending || settings == flexSortGenericDescending;

    // One key per row, worked out once: the category (generic: 0 blank,
    // 1 number, 2 text), the value and the collation key of the text.
    QCollator collator(QLocale(QLocale::Swedish, QLocale::Sweden));
    collator.setCaseSensitivity(settings == flexSortStringAscending || settings == flexSortStringDescending
                                    ? Qt::CaseSensitive
                                    : Qt::CaseInsensitive);
    std::vector<int> category(count, 0);
    std::vector<double> value(count, 0.0);
    std::vector<QCollatorSortKey> textKey;
    if (!numeric)
        textKey.reserve(count);
    for (int r = 0; r < count; ++r) {
        const QString &cellText = cells_->text(r, col_);
        const std::optional<double> number = ParseSwedishNumber(cellText);
        const bool isNumber = number.has_value();
        value[r] = number.value_or(0.0);
        if (generic)
            category[r] = cellText.trimmed().isEmpty() ? 0 : (isNumber ? 1 : 2);
        if (!numeric)
            textKey.push_back(collator.sortKey(cellText));
    }

    auto less = [&](int a, int b) {
        if (numeric)
            return value[a] < value[b];
        if (generic) {
            if (category[a] != category[b])
                return category[a] < category[b];
            if (category[a] == 1)
                return value[a] < value[b];
            if (category[a] == 0)
                return false;
        }
        return textKey[a].compare(textKey[b]) < 0;
    };
    std::vector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return descending ? less(b, a) : less(a, b);
    });
    if (std::is_sorted(order.begin(), order.end()))
        return true;

    // The rows move with their styles, pictures and row data; the current
    // cell keeps its row number, as in FlexGrid.
    syncing_ = true;
    cells_->reorder(order);
    syncing_ = false;
    syncView();
    return true;
}

int FlexGrid::findRow(const QString &text, int col, int fromRow) const
{
    if (!validCol(col))
        return -1;
    const int found = cells_->findRow(text, col, std::max(fromRow, 1) - 1);
    return found < 0 ? -1 : found + 1;
}

bool FlexGrid::keepRowLookup(int col)
{
    if (!validCol(col))
        return false;
    cells_->keepLookup(col);
    return true;
}

void FlexGrid::setRedraw(bool redraw)
{
    if (redraw == redraw_)
        return;
    redraw_ = redraw;
    cells_->setQuiet(!redraw);
    setUpdatesEnabled(redraw);
    if (redraw) {
        if (viewOutOfDate_)
            syncView();
        viewport()->update();
    }
}

// --- Events -----------------------------------------------------------------

void FlexGrid::keyPressEvent(QKeyEvent *event)
{
    int key = event->key();
    if (key == Qt::Key_Enter)
        key = Qt::Key_Return;
    emit KeyDown(key, event->modifiers());
    switch (key) {
    case Qt::Key_Return:
        event->accept();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        QTableView::keyPressEvent(event);
        return;
    default:
        // No type-to-search and no editing: other keys go on to the window.
        event->ignore();
        return;
    }
}

void FlexGrid::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    const int row = index.isValid() ? index.row() + 1 : -1;
    const int col = index.isValid() ? index.column() : -1;
    updateMouseCell(row, col);
    afterDoubleClick_ = false;
    pressRow_ = row;
    pressCol_ = col;
    // Only the left button moves the cursor; a right click leaves it where it
    // is for the pop-up menu to act on.
    if (event->button() == Qt::LeftButton && index.isValid())
        QTableView::mousePressEvent(event);
    else
        event->accept();
    emit MouseDown(event->button(), event->modifiers(), event->globalPosition().toPoint());
}

void FlexGrid::mouseReleaseEvent(QMouseEvent *event)
{
    QTableView::mouseReleaseEvent(event);
    const bool click = event->button() == Qt::LeftButton && !afterDoubleClick_ && pressRow_ >= 1;
    afterDoubleClick_ = false;
    pressRow_ = pressCol_ = -1;
    if (click)
        emit Click();
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        mousePressEvent(event);
        return;
    }
    const QModelIndex index = indexAt(event->position().toPoint());
    updateMouseCell(index.isValid() ? index.row() + 1 : -1, index.isValid() ? index.column() : -1);
    event->accept();
    if (index.isValid()) {
        afterDoubleClick_ = true;
        emit DblClick();
    }
}

void FlexGrid::mouseMoveEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    updateMouseCell(index.isValid() ? index.row() + 1 : -1, index.isValid() ? index.column() : -1);
    QTableView::mouseMoveEvent(event);
    emit MouseMove(event->buttons(), event->modifiers());
}

bool FlexGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == horizontalHeader() && event->type() == QEvent::FontChange) {
        // The headings' font (it does not follow the grid's): their columns
        // may need more room.
        for (int c = 0; c < cols(); ++c)
            applyColWidth(c);
        return false;
    }
    if (watched != horizontalHeader()->viewport())
        return QTableView::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const int section = headerSectionAt(mouse->position().toPoint());
        updateMouseCell(section >= 0 ? 0 : -1, section);
        afterDoubleClick_ = false;
        pressRow_ = section >= 0 ? 0 : -1;
        pressCol_ = section;
        emit MouseDown(mouse->button(), mouse->modifiers(), mouse->globalPosition().toPoint());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const bool click = mouse->button() == Qt::LeftButton && !afterDoubleClick_ && pressRow_ == 0
                           && validCol(pressCol_);
        const int col = pressCol_;
        afterDoubleClick_ = false;
        pressRow_ = pressCol_ = -1;
        if (click) {
            setCol(col);
            emit Click();
        }
        return true;
    }
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const int section = headerSectionAt(mouse->position().toPoint());
        updateMouseCell(section >= 0 ? 0 : -1, section);
        if (mouse->button() == Qt::LeftButton && section >= 0) {
            afterDoubleClick_ = true;
            emit DblClick();
        }
        return true;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const int section = headerSectionAt(mouse->position().toPoint());
        updateMouseCell(section >= 0 ? 0 : -1, section);
        emit MouseMove(mouse->buttons(), mouse->modifiers());
        return false;
    }
    default:
        return QTableView::eventFilter(watched, event);
    }
}

void FlexGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (syncing_ || !current.isValid())
        return;
    row_ = rowSel_ = current.row() + 1;
    col_ = colSel_ = current.column();
}

void FlexGrid::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        updateRowHeight();
}

// --- Helpers ----------------------------------------------------------------

QTableWidgetItem *FlexGrid::horizontalHeaderItem(int col) const
{
    if (!validCol(col))
        return nullptr;
    if (headerItems_.size() < size_t(cols()))
        headerItems_.resize(size_t(cols()));
    auto &item = headerItems_[size_t(col)];
    if (!item)
        item = std::make_unique<FlexGridHeaderItem>(cells_, col);
    return item.get();
}

void FlexGrid::afterRowCountChange(int oldRows)
{
    // With its first data row the grid gets a current data row, as FlexGrid's
    // cursor never rests on the header while there are rows to rest on.
    if (oldRows <= 1 && rows() > 1 && row_ == 0)
        row_ = rowSel_ = 1;
    clampCursor();
    syncView();
}

void FlexGrid::clampCursor()
{
    const int lastRow = rows() - 1;
    const int lastCol = std::max(cols() - 1, 0);
    row_ = std::clamp(row_, 0, lastRow);
    rowSel_ = row_ == 0 ? 0 : std::clamp(rowSel_, 1, lastRow);
    col_ = std::clamp(col_, 0, lastCol);
    colSel_ = std::clamp(colSel_, 0, lastCol);
}

// The view shows the cursor and the selected range once control returns to
// the event loop: a list filled row by row then lays itself out once, not
// after every row.
void FlexGrid::syncView()
{
    viewOutOfDate_ = true;
    if (!redraw_ || syncQueued_)
        return;
    syncQueued_ = true;
    QMetaObject::invokeMethod(this, &FlexGrid::showCursor, Qt::QueuedConnection);
}

void FlexGrid::showCursor()
{
    syncQueued_ = false;
    QItemSelectionModel *selection = selectionModel();
    if (!viewOutOfDate_ || !redraw_ || !selection)
        return;
    viewOutOfDate_ = false;
    syncing_ = true;
    if (row_ >= 1 && validCol(col_)) {
        selection->setCurrentIndex(model()->index(row_ - 1, col_), QItemSelectionModel::NoUpdate);
        const int top = std::min(row_, rowSel_) - 1;
        const int bottom = std::max(row_, rowSel_) - 1;
        const int left = std::min(col_, colSel_);
        const int right = std::max(col_, colSel_);
        QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::ClearAndSelect;
        if (selectionMode_ == flexSelectionByRow)
            flags |= QItemSelectionModel::Rows;
        selection->select(QItemSelection(model()->index(top, left), model()->index(bottom, right)), flags);
    } else {
        selection->clearSelection();
        selection->clearCurrentIndex();
    }
    syncing_ = false;
}

void FlexGrid::updateRowHeight()
{
    const int fontHeight = fontMetrics().height() + 4;
    const int minimum = Px(rowHeightMinTwips_);
    verticalHeader()->setDefaultSectionSize(std::max(fontHeight, minimum));
}

void FlexGrid::applyStyleSheet()
{
    const QString grid = gridColor_.name();
    setStyleSheet(QStringLiteral("QTableView { gridline-color: %1; }"
                                 "QHeaderView::section { background-color: %2; color: %3;"
                                 " border: none; border-right: 1px solid %1; border-bottom: 1px solid %1;"
                                 " padding: 0px 3px; }")
                      .arg(grid, backColorFixed_.name(), foreColorFixed_.name()));
    for (int c = 0; c < cols(); ++c)
        applyColWidth(c);
}

Qt::Alignment FlexGrid::displayAlignment(int col, const QString &text) const
{
    const Alignment alignment = validCol(col) ? colAlignment_.at(col) : flexAlignGeneral;
    if (alignment == flexAlignGeneral)
        return IsSwedishNumber(text) ? (Qt::AlignRight | Qt::AlignVCenter) : (Qt::AlignLeft | Qt::AlignVCenter);
    return toQtAlignment(alignment);
}

void FlexGrid::updateMouseCell(int row, int col)
{
    mouseRow_ = row;
    mouseCol_ = col;
}

int FlexGrid::headerSectionAt(const QPoint &pos) const
{
    return horizontalHeader()->logicalIndexAt(pos);
}
