/*
 * A table view that works as a grid with a fixed header row. Grid row 0 holds the column captions,
 * and grid row r is row r − 1 of the FlexGridModel it owns, so every accessor shifts by one. The
 * cursor (row_, col_) and the far corner of its selection (rowSel_, colSel_) are kept here in grid
 * numbers. Setters change them and call syncView, which queues one showCursor to push them into
 * the selection model, while syncing_ keeps currentChanged from copying those changes back. Column
 * widths are kept in twips (−1 when unset) and reapplied by applyColWidth whenever captions, fonts
 * or the style sheet change. Mouse and key events become the grid's own signals, and header clicks
 * are taken by an event filter.
 */
#include "platform/ui/FlexGrid.h"

#include "platform/core/Numbers.h"
#include "platform/ui/FlexGridModel.h"
#include "platform/ui/TallLetters.h"
#include "platform/ui/Twips.h"

#include <QCollator>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

// displayAlignment settles the general alignment from the text before it calls this. The fallback
// here is therefore only left, vertically centred.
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

// A column's header cell seen as a table item: reads and writes go to the
// grid's caption and header alignment.
class FlexGridHeaderItem : public QTableWidgetItem
{
public:
    // Holds no text of its own, only the model and the column. A caption set through the grid
    // shows through the item, and a caption set through the item shows in the grid.
    FlexGridHeaderItem(FlexGridModel *model, int col) : model_(model), col_(col) {}
    QVariant data(int role) const override { return model_->headerData(col_, Qt::Horizontal, role); }
    // Only text and alignment roles are written through; other roles are dropped without effect.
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
    // The base call must come first: it fills option->text, which the general alignment is judged
    // from.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->displayAlignment = grid_->displayAlignment(index.column(), option->text);
        if (index.data(FlexGridModel::kBoldRole).toBool()) {
            // The metrics are refreshed with the bold font, so sizeHint, and with it cellsWidth,
            // measures bold text at its real width.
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
    // Qualified because FlexGrid has its own setSelectionMode, which takes the grid's
    // SelectionMode.
    QTableView::setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);

    // Data cells are white with black text whatever the theme. The fixed-row colours start from
    // the palette's button colours.
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, Qt::black);
    setPalette(pal);
    backColorFixed_ = pal.color(QPalette::Button);
    foreColorFixed_ = pal.color(QPalette::ButtonText);
    gridColor_ = QColor(192, 192, 192);

    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A minimum of 1 lets updateRowHeight and setRowHeightMinTwips set small rows.
    verticalHeader()->setMinimumSectionSize(1);

    // Header clicks are ours (see eventFilter): the header neither selects a
    // column nor lets the user drag widths, as in the designs.
    QHeaderView *header = horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Fixed);
    // A minimum of 0 lets a column take any width, however narrow, before applyColWidth hides it
    // at 0 pixels.
    header->setMinimumSectionSize(0);
    header->setDefaultSectionSize(64);
    header->setStretchLastSection(false);
    header->setHighlightSections(false);
    header->setSectionsClickable(false);
    // The viewport filter receives the header's mouse events. The filter on the header itself
    // receives its FontChange, which eventFilter tells apart by the watched object.
    header->viewport()->installEventFilter(this);
    header->installEventFilter(this);
    // Tracking lets moves with no button held update mouseRow_/mouseCol_ and emit MouseMove.
    header->viewport()->setMouseTracking(true);
    viewport()->setMouseTracking(true);

    applyStyleSheet();
    updateRowHeight();
    // A new grid has two columns and two rows: the header and one data row, on which the cursor is
    // placed.
    setCols(2);
    setRows(2);
}

FlexGrid::~FlexGrid()
{
    // Only the header viewport's filter is removed here; the header's own filter is left
    // installed.
    horizontalHeader()->viewport()->removeEventFilter(this);
}

// --- Layout -----------------------------------------------------------------

void FlexGrid::setFormatString(const QString &format)
{
    // The format is stored even when empty, but an empty format leaves columns, captions and
    // widths as they are.
    formatString_ = format;
    if (format.isEmpty())
        return;
    // Each '|'-separated section is one column. Example: "<Name|>Amount|" gives three columns:
    // "Name" left-aligned, "Amount" right-aligned with a right-aligned heading, and an empty third
    // column with general alignment.
    const QStringList sections = format.split(QLatin1Char('|'));
    setCols(int(sections.size()));
    const QFontMetrics metrics = horizontalHeader()->fontMetrics();
    for (int c = 0; c < sections.size(); ++c) {
        QString caption = sections.at(c);
        Alignment alignment = flexAlignGeneral;
        // A '<' prefix aligns only the data; its heading stays left as it would without a prefix.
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
    // The header row always counts, so rows() is never below 1.
    return cells_->rowCount() + 1;
}

void FlexGrid::setRows(int rows)
{
    // At least the header row stays.
    rows = std::max(rows, 1);
    const int oldRows = this->rows();
    if (rows == oldRows)
        return;
    // syncing_ keeps the current-index changes the view makes while rows go or come from
    // overwriting the cursor; afterRowCountChange then puts it right.
    syncing_ = true;
    cells_->setRowCount(rows - 1);
    syncing_ = false;
    afterRowCountChange(oldRows);
}

// The grid count includes the header, hence one fewer model row.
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
    // New columns get an unset width (−1, left at the view's default) and general alignment;
    // existing columns keep theirs.
    for (int c = oldCols; c < cols; ++c) {
        colTwips_[c] = -1;
        colAlignment_[c] = flexAlignGeneral;
    }
    clampCursor();
    syncView();
}

bool FlexGrid::setColWidthTwips(int col, int twips)
{
    // Negative widths are refused, so the unset value −1 cannot be set from outside.
    if (!validCol(col) || twips < 0)
        return false;
    colTwips_[col] = twips;
    applyColWidth(col);
    return true;
}

void FlexGrid::applyColWidth(int col)
{
    const int twips = colTwips_.at(col);
    // An unset width leaves whatever width the view currently has.
    if (twips < 0)
        return;
    const int pixels = Px(twips);
    // A width of 0 pixels hides the column rather than drawing an empty sliver.
    if (pixels == 0) {
        setColumnHidden(col, true);
        return;
    }
    // A column hidden earlier shows again once it is given a nonzero width.
    setColumnHidden(col, false);
    // Widths were designed in twips for other fonts: a heading wider than its
    // column here widens the column rather than being cut.
    setColumnWidth(col, std::max(pixels, headingWidth(col)));
}

int FlexGrid::headingWidth(int col) const
{
    const QString heading = cells_->caption(col);
    // A blank heading needs no room and never widens its column.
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
    // Example: if the label gets 994 of the 1000 px, the inset is 6, and a heading 40 px wide
    // needs 46 px.
    const int inset = 1000 - header->style()->subElementRect(QStyle::SE_HeaderLabel, &option, header).width();
    return header->fontMetrics().horizontalAdvance(heading) + inset;
}

const FlexGrid::LongestCells &FlexGrid::longestCells(int col) const
{
    // The cache is rebuilt from scratch when the model's generation moves on or the column count
    // changes; otherwise the earlier candidates are reused.
    if (longestCellsGeneration_ != cells_->generation() || longestCells_.size() != size_t(cols())) {
        constexpr size_t kMeasured = 8;
        using Candidate = std::pair<qsizetype, int>;
        // With std::greater, front() is the shortest candidate kept, ties going to the lower row.
        // Example: with lengths 3 to 10 kept, a text of length 11 replaces the 3, while one of
        // length 10 is ignored because only strictly longer texts get in.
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
        longestCells_.assign(size_t(cols()), LongestCells());
        for (int row = 0; row < cells_->rowCount(); ++row) {
            for (int c = 0; c < cols(); ++c) {
                const FlexGridModel::Style *style = cells_->style(row, c);
                // A cell counts as styled only for bold or a picture; colours do not change its
                // width.
                const bool widened = style && (style->bold || !style->picture.isNull());
                LongestCells &longest = longestCells_[size_t(c)];
                // Length is counted in UTF-16 units, not in pixels. It only picks which cells get
                // measured.
                consider(widened ? longest.styled : longest.plain, {cells_->text(row, c).size(), row});
            }
        }
        longestCellsGeneration_ = cells_->generation();
    }
    return longestCells_[size_t(col)];
}

// The width the data cells of a column need (text, picture, bold mark and
// margins) as the delegate measures a cell. Measuring every cell of a long
// list takes longer than filling it, so only the cells with the longest
// texts are measured: those with a style apart from those without, since a
// picture or bold text makes a cell wider than its length alone.
int FlexGrid::cellsWidth(int col) const
{
    const LongestCells &longest = longestCells(col);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    int width = 0;
    // Both sets are measured and the widest hint wins, so an empty set adds nothing.
    for (const auto *rows : {&longest.plain, &longest.styled}) {
        // A text met again (a common name, a telephone prefix) measures the
        // same: once is enough.
        QStringList measured;
        for (const auto &[length, row] : *rows) {
            const QString text = cells_->text(row, col).toString();
            if (measured.contains(text))
                continue;
            measured << text;
            // Measured through the delegate with the real index, so bold and pictures count as
            // they do when painted.
            width = std::max(width, itemDelegate()->sizeHint(option, cells_->index(row, col)).width());
        }
    }
    // The grid line belongs to the cell, as the view counts it.
    return width > 0 && showGrid() ? width + 1 : width;
}

bool FlexGrid::fitColToCell(int row, int col, int maxTwips)
{
    // row is a grid row, and the header row is refused. Hidden columns are left hidden.
    if (!validDataCell(row, col) || isColumnHidden(col))
        return false;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    int needed = itemDelegate()->sizeHint(option, cells_->index(row - 1, col)).width();
    if (needed > 0 && showGrid())
        ++needed;
    // maxTwips is turned into pixels by kTwipsPerPixel and rounded. The cap applies even when the
    // cell needs more.
    needed = std::min(needed, qRound(double(maxTwips) / kTwipsPerPixel));
    // This only widens: true means the column grew, false that it already had room.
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
    // True whenever the column is valid and shown, whether or not it grew.
    return true;
}

int FlexGrid::colWidthTwips(int col) const
{
    if (!validCol(col))
        return -1;
    // The set width is returned as set, even when a heading or a fit shows the column wider.
    if (colTwips_.at(col) >= 0)
        return colTwips_.at(col);
    return Twips(columnWidth(col));
}

bool FlexGrid::setColAlignment(int col, Alignment alignment)
{
    // Values outside the enum's range from flexAlignLeftTop to flexAlignGeneral are refused.
    if (!validCol(col) || alignment < flexAlignLeftTop || alignment > flexAlignGeneral)
        return false;
    colAlignment_[col] = alignment;
    // The delegate reads the alignment at paint time, so a repaint is enough.
    viewport()->update();
    return true;
}

FlexGrid::Alignment FlexGrid::colAlignment(int col) const
{
    return validCol(col) ? colAlignment_.at(col) : flexAlignGeneral;
}

void FlexGrid::setRowHeightMinTwips(int twips)
{
    // A negative minimum counts as 0.
    rowHeightMinTwips_ = std::max(twips, 0);
    updateRowHeight();
}

void FlexGrid::setBackColorFixed(const QColor &color)
{
    backColorFixed_ = color;
    // The style sheet is rebuilt from all three fixed-row colours, which also reapplies every
    // column width.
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
    // By row, a whole row is selected; otherwise only the cells between the cursor and the
    // selection corner.
    setSelectionBehavior(mode == flexSelectionByRow ? QAbstractItemView::SelectRows
                                                    : QAbstractItemView::SelectItems);
    // showCursor adds the Rows flag when it reselects.
    syncView();
}

// --- Cells ------------------------------------------------------------------

QString FlexGrid::textMatrix(int row, int col) const
{
    if (!validRow(row) || !validCol(col))
        return QString();
    // Row 0 reads the caption; anything out of range gives an empty text.
    if (row == 0) {
        return cells_->caption(col);
    }
    return cells_->text(row - 1, col).toString();
}

bool FlexGrid::setTextMatrix(int row, int col, const QString &text)
{
    if (!validRow(row) || !validCol(col))
        return false;
    if (row == 0) {
        cells_->setCaption(col, text);
        // A new caption may need more room than the set width, so the width is reapplied. Data
        // texts do not change widths.
        applyColWidth(col);
        return true;
    }
    cells_->setText(row - 1, col, text);
    return true;
}

bool FlexGrid::setRowTexts(int row, const QList<QStringView> &texts)
{
    // Only data rows; the header's captions go through setTextMatrix.
    if (row < 1 || row >= rows())
        return false;
    cells_->setTexts(row - 1, texts);
    return true;
}

bool FlexGrid::setRow(int row)
{
    if (!validRow(row))
        return false;
    // Moving the cursor collapses the selection onto it. Row 0 is allowed, and showCursor then
    // clears the selection.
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
    // With the cursor on the header, only 0 is accepted; otherwise the corner must be a data row.
    // Example: row_ 0 and setRowSel(3) give false.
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
    // Only data cells carry colours; the header's come from setBackColorFixed and
    // setForeColorFixed.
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
    // An invalid colour means none set, and the palette's base (white from the constructor) shows.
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
    // The header and cells without a style are never bold.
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
    // The header row takes no tooltips.
    if (!validDataCell(row, col))
        return false;
    cells_->setToolTip(row - 1, col, tip);
    return true;
}

bool FlexGrid::clearRowStyles(int row)
{
    // Clears the styles of a data row; the header row is refused.
    if (row < 1 || row >= rows())
        return false;
    cells_->clearStyles(row - 1);
    return true;
}

QString FlexGrid::toolTipMatrix(int row, int col) const
{
    return validDataCell(row, col) ? cells_->toolTip(row - 1, col).toString() : QString();
}

QPixmap FlexGrid::cellPicture() const
{
    const FlexGridModel::Style *style = validDataCell(row_, col_) ? cells_->style(row_ - 1, col_) : nullptr;
    return style ? style->picture : QPixmap();
}

bool FlexGrid::setRowData(int row, const QVariant &value)
{
    // Row data belongs to the row; column 0 only serves the range check.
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
    // Each tab starts the next column's text.
    return addItem(tabSeparated.split(QLatin1Char('\t')), index);
}

bool FlexGrid::addItem(const QStringList &cells, int index)
{
    const int oldRows = rows();
    // −1 appends after the last row. Otherwise the index must be a data row, or rows() to append;
    // 0, the header, is refused.
    if (index == -1)
        index = oldRows;
    if (index < 1 || index > oldRows)
        return false;
    QList<QStringView> texts;
    texts.reserve(std::min(cells.size(), qsizetype(cols())));
    // Texts past the last column are dropped. Example: with 3 columns, "a\tb\tc\td" loses "d".
    for (qsizetype c = 0; c < cells.size() && c < cols(); ++c)
        texts << cells.at(c);
    // The views point into cells, which outlives insertRow.
    syncing_ = true;
    cells_->insertRow(index - 1, texts);
    syncing_ = false;
    afterRowCountChange(oldRows);
    return true;
}

bool FlexGrid::removeItem(int row)
{
    // The header row cannot be removed.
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
    // Row and column counts stay; captions are blanked along with the cells.
    for (int c = 0; c < cols(); ++c)
        cells_->setCaption(c, QString());
    // With the captions gone, headings no longer widen any column, so the set widths come back.
    for (int c = 0; c < cols(); ++c)
        applyColWidth(c);
    syncView();
}

bool FlexGrid::sort(int settings)
{
    // Sorts on the cursor's column; settings outside the sort range are refused.
    if (settings < flexSortGenericAscending || settings > flexSortStringDescending)
        return false;
    if (!validCol(col_))
        return false;
    const int count = cells_->rowCount();
    // Fewer than two data rows have nothing to sort, which still counts as success.
    if (count < 2)
        return true;

    // Even settings are the descending ones.
    const bool descending = settings % 2 == 0;
    const bool numeric = settings == flexSortNumericAscending || settings == flexSortNumericDescending;
    const bool generic = settings == flexSortGenericAscending || settings == flexSortGenericDescending;

    // One key per row, worked out once: the category (generic: 0 blank,
    // 1 number, 2 text), the value and the collation key of the text.
    QCollator collator(QLocale(QLocale::Swedish, QLocale::Sweden));
    // Only the string sorts tell case apart; generic sorts ignore case.
    collator.setCaseSensitivity(settings == flexSortStringAscending || settings == flexSortStringDescending
                                    ? Qt::CaseSensitive
                                    : Qt::CaseInsensitive);
    std::vector<int> category(count, 0);
    std::vector<double> value(count, 0.0);
    std::vector<QCollatorSortKey> textKey;
    if (!numeric)
        textKey.reserve(count);
    for (int r = 0; r < count; ++r) {
        const QStringView cellText = cells_->text(r, col_);
        const std::optional<double> number = ParseSwedishNumber(cellText);
        const bool isNumber = number.has_value();
        // In a numeric sort a text that is not a number sorts as 0.
        value[r] = number.value_or(0.0);
        if (generic)
            category[r] = cellText.trimmed().isEmpty() ? 0 : (isNumber ? 1 : 2);
        // Numeric sorts build no text keys, so textKey is empty and never read then.
        if (!numeric)
            textKey.push_back(collator.sortKey(cellText.toString()));
    }

    auto less = [&](int a, int b) {
        if (numeric)
            return value[a] < value[b];
        if (generic) {
            if (category[a] != category[b])
                return category[a] < category[b];
            if (category[a] == 1)
                return value[a] < value[b];
            // Blanks are equal to each other, so the stable sort keeps their order.
            if (category[a] == 0)
                return false;
        }
        return textKey[a].compare(textKey[b]) < 0;
    };
    std::vector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    // Example: generic ascending over "b", "", "10", "9" gives "", "9", "10", "b". Descending
    // swaps the arguments, which reverses the categories too: text, then numbers, then blanks.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return descending ? less(b, a) : less(a, b);
    });
    // Already in order: the model and the view are left untouched.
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
    // fromRow is a grid row clamped to the first data row; the model's answer is shifted back to
    // grid numbers.
    const int found = cells_->findRow(text, col, std::max(fromRow, 1) - 1);
    return found < 0 ? -1 : found + 1;
}

bool FlexGrid::keepRowLookup(int col)
{
    // Only a valid column is passed on to the model.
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
    // While off, the model is quiet and syncView only marks the view as out of date.
    cells_->setQuiet(!redraw);
    setUpdatesEnabled(redraw);
    if (redraw) {
        // Turning it back on queues one showCursor for everything changed meanwhile.
        if (viewOutOfDate_)
            syncView();
        viewport()->update();
    }
}

// --- Events -----------------------------------------------------------------

void FlexGrid::keyPressEvent(QKeyEvent *event)
{
    int key = event->key();
    // Keypad Enter is treated as Return, both in KeyDown and below.
    if (key == Qt::Key_Enter)
        key = Qt::Key_Return;
    // KeyDown is emitted for every key before the grid handles it.
    emit KeyDown(key, event->modifiers());
    switch (key) {
    case Qt::Key_Return:
        // Accepting Return keeps it from reaching the window.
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
        // Only moving keys reach the view, which moves the current cell; currentChanged then moves
        // the cursor.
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
    // Grid numbers: data rows from 1; −1 outside any cell.
    const int row = index.isValid() ? index.row() + 1 : -1;
    const int col = index.isValid() ? index.column() : -1;
    updateMouseCell(row, col);
    // pressRow_ and pressCol_ let the release decide whether this was a click.
    afterDoubleClick_ = false;
    pressRow_ = row;
    pressCol_ = col;
    // Only the left button moves the cursor; a right click leaves it where it
    // is for the pop-up menu to act on.
    if (event->button() == Qt::LeftButton && index.isValid())
        QTableView::mousePressEvent(event);
    else
        event->accept();
    // MouseDown goes out for every button, even outside the cells.
    emit MouseDown(event->button(), event->modifiers(), event->globalPosition().toPoint());
}

void FlexGrid::mouseReleaseEvent(QMouseEvent *event)
{
    QTableView::mouseReleaseEvent(event);
    // A Click needs a left press on a data cell that did not follow a double click.
    const bool click = event->button() == Qt::LeftButton && !afterDoubleClick_ && pressRow_ >= 1;
    afterDoubleClick_ = false;
    pressRow_ = pressCol_ = -1;
    if (click)
        emit Click();
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Any other button's double click is handled as a plain press.
    if (event->button() != Qt::LeftButton) {
        mousePressEvent(event);
        return;
    }
    const QModelIndex index = indexAt(event->position().toPoint());
    updateMouseCell(index.isValid() ? index.row() + 1 : -1, index.isValid() ? index.column() : -1);
    // The view's own double-click handling is skipped, so nothing starts editing.
    event->accept();
    if (index.isValid()) {
        // Qt sends press, release, double click, release: this flag keeps the second release from
        // emitting a Click.
        afterDoubleClick_ = true;
        emit DblClick();
    }
}

void FlexGrid::mouseMoveEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    updateMouseCell(index.isValid() ? index.row() + 1 : -1, index.isValid() ? index.column() : -1);
    // Emitted for every move, because tracking is on even with no button held.
    QTableView::mouseMoveEvent(event);
    emit MouseMove(event->buttons(), event->modifiers());
}

bool FlexGrid::eventFilter(QObject *watched, QEvent *event)
{
    // Not consumed: the header still handles its font change itself.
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
        // Outside every section this gives −1, and the mouse cell becomes (−1, −1).
        const int section = headerSectionAt(mouse->position().toPoint());
        updateMouseCell(section >= 0 ? 0 : -1, section);
        afterDoubleClick_ = false;
        pressRow_ = section >= 0 ? 0 : -1;
        pressCol_ = section;
        emit MouseDown(mouse->button(), mouse->modifiers(), mouse->globalPosition().toPoint());
        // Consumed, so the header neither selects nor resizes.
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
            // A header click moves the cursor's column but keeps its row.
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
        // Not consumed, so the header can still show hover.
        return false;
    }
    default:
        return QTableView::eventFilter(watched, event);
    }
}

void FlexGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    // Skipped while the grid itself moves the view. An invalid index is ignored so that the cursor
    // is not lost when rows go.
    if (syncing_ || !current.isValid())
        return;
    // A move made by the user collapses the selection onto the new cell.
    row_ = rowSel_ = current.row() + 1;
    col_ = colSel_ = current.column();
}

void FlexGrid::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    // The row height depends on the grid's font.
    if (event->type() == QEvent::FontChange)
        updateRowHeight();
}

// --- Helpers ----------------------------------------------------------------

QTableWidgetItem *FlexGrid::horizontalHeaderItem(int col) const
{
    if (!validCol(col))
        return nullptr;
    // Items are made on first use and kept; the cache only grows with the column count.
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
    // Example: with 5 rows, a rowSel_ of 9 becomes 4. With no columns, lastCol is still 0, and
    // showCursor's validCol check catches that.
    const int lastRow = rows() - 1;
    const int lastCol = std::max(cols() - 1, 0);
    row_ = std::clamp(row_, 0, lastRow);
    // While the cursor is on a data row, the selection corner stays on data rows too.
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
    // A sync already queued covers this change as well.
    if (!redraw_ || syncQueued_)
        return;
    syncQueued_ = true;
    QMetaObject::invokeMethod(this, &FlexGrid::showCursor, Qt::QueuedConnection);
}

void FlexGrid::showCursor()
{
    // Cleared first so that a change made after this point queues a new sync.
    syncQueued_ = false;
    QItemSelectionModel *selection = selectionModel();
    if (!viewOutOfDate_ || !redraw_ || !selection)
        return;
    viewOutOfDate_ = false;
    syncing_ = true;
    if (row_ >= 1 && validCol(col_)) {
        // NoUpdate moves the current index without touching the selection; ClearAndSelect then
        // replaces the selection.
        selection->setCurrentIndex(model()->index(row_ - 1, col_), QItemSelectionModel::NoUpdate);
        const int top = std::min(row_, rowSel_) - 1;
        const int bottom = std::max(row_, rowSel_) - 1;
        const int left = std::min(col_, colSel_);
        // Example: row_ 5, rowSel_ 2, col_ 1, colSel_ 3 select model rows 1 to 4, columns 1 to 3.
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
    // The text is centred in its cell, which ends in the grid line: besides
    // a little air, room for the marks of Å, Ä and Ö above the text (of a
    // bold cell too) and as much below.
    QFont bold = font();
    bold.setBold(true);
    const int marks = std::max(RoomAboveAscent(fontMetrics()), RoomAboveAscent(QFontMetrics(bold)));
    // Example: a height of 16 with marks 2 gives 16 + 5 = 21; with marks 0 it gives 16 + 4 = 20.
    const int fontHeight = fontMetrics().height() + std::max(4, 2 * marks + 1);
    const int minimum = Px(rowHeightMinTwips_);
    // The minimum from twips wins when it is taller.
    verticalHeader()->setDefaultSectionSize(std::max(fontHeight, minimum));
}

void FlexGrid::applyStyleSheet()
{
    const QString grid = gridColor_.name();
    // %1, the grid colour, serves the cell lines and both header borders.
    setStyleSheet(QStringLiteral("QTableView { gridline-color: %1; }"
                                 "QHeaderView::section { background-color: %2; color: %3;"
                                 " border: none; border-right: 1px solid %1; border-bottom: 1px solid %1;"
                                 " padding: 0px 3px; }")
                      .arg(grid, backColorFixed_.name(), foreColorFixed_.name()));
    // The section padding set here changes what headingWidth measures.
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
    // −1 for either when the mouse is outside any cell or header section.
    mouseRow_ = row;
    mouseCol_ = col;
}

int FlexGrid::headerSectionAt(const QPoint &pos) const
{
    return horizontalHeader()->logicalIndexAt(pos);
}
