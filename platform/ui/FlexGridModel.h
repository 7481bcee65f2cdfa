#pragma once
// The grid's cells (FlexGrid.h), seen by its view as a table model: one
// packed row per data row (FlexGridRow.h), the styles kept once, the header
// captions, and a lookup of one column's texts for finding a row. Rows and
// columns are numbered from 0 here (data row 1 of the grid is row 0).
//
// While the grid does not paint (Redraw off) changes to cells are not
// reported: switching painting on repaints everything anyway. Rows and
// columns added or removed are always reported, so that the view and its
// selection keep the right shape.

#include "platform/ui/FlexGridRow.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

class FlexGridModel : public QAbstractTableModel
{
public:
    using Style = FlexGridStyles::Style;
    struct Row {
        FlexGridRow cells;
        std::unique_ptr<QVariant> data; // RowData, rarely set
    };

    // Roles beyond Qt's for the grid's delegate and row data.
    static constexpr int kBoldRole = Qt::UserRole + 1;
    static constexpr int kRowDataRole = Qt::UserRole + 2;

    explicit FlexGridModel(QObject *parent) : QAbstractTableModel(parent) {}

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(rows_.size());
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : cols_; }
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    void setQuiet(bool quiet) { quiet_ = quiet; }

    const QString &caption(int col) const { return captions_.at(col); }
    void setCaption(int col, const QString &caption);
    Qt::Alignment headerAlignment(int col) const { return headerAlignment_.at(col); }
    void setHeaderAlignment(int col, Qt::Alignment alignment);

    // Valid until the row next changes.
    QStringView text(int row, int col) const { return rows_[size_t(row)].cells.text(col); }
    void setText(int row, int col, QStringView text);
    // The texts of the row's cells from column 0 on (the rest emptied).
    void setTexts(int row, const QList<QStringView> &texts);
    QStringView toolTip(int row, int col) const { return rows_[size_t(row)].cells.toolTip(col); }
    void setToolTip(int row, int col, QStringView tip);

    // The cell's style, null for a plain cell; valid until styles change.
    const Style *style(int row, int col) const;
    // Changes the cell's style with change(Style &); a style that ends up
    // plain is dropped.
    template <typename Change>
    void changeStyle(int row, int col, Change change)
    {
        const int old = rows_[size_t(row)].cells.style(col);
        Style changed = old >= 0 ? styles_.at(old) : Style();
        change(changed);
        setStyle(row, col, changed);
    }
    // Drops the styles of every cell of the row.
    void clearStyles(int row);

    QVariant rowData(int row) const;
    void setRowData(int row, const QVariant &value);

    void reserveRows(int count) { rows_.reserve(size_t(std::max(count, 0))); }
    void setRowCount(int count);
    void setColumnCount(int count);
    // A new row at `at` with the texts of its first cells.
    void insertRow(int at, const QList<QStringView> &texts);
    void removeRow(int at);
    // Empties every cell, drops every style and row value.
    void clearCells();
    // Puts the rows into `order` (new row i is old row order[i]). Indexes the
    // view keeps stay at their row numbers.
    void reorder(const std::vector<int> &order);

    // From now on rows are found in `col` through a lookup of its texts kept
    // with the rows, built here and kept up to date as cells change; rows
    // inserted in the middle, removed or sorted have it built again at the
    // next search.
    void keepLookup(int col);
    // First row at or after `from` whose cell in `col` reads `text`; -1 when
    // none.
    int findRow(QStringView text, int col, int from) const;

    // Changes whenever a cell's text or style, or the rows or columns, change.
    quint64 generation() const { return generation_; }

private:
    void setStyle(int row, int col, const Style &style);
    // Gives up the styles of rows [from, to).
    void releaseStyles(int from, int to);

    // The lookup: an open-addressing table of row numbers by the hash of
    // their text (empty texts, which every new row has, are kept apart in
    // order), one int per slot, at most half the slots in use.
    static constexpr int kFreeSlot = -1;
    static constexpr int kRemovedSlot = -2;
    void buildLookup();
    void lookupAdd(int row, QStringView text);
    void lookupRemove(int row, QStringView text);

    void changed(int row, int col);

    std::vector<Row> rows_;
    FlexGridStyles styles_;
    QList<QString> captions_;
    QList<Qt::Alignment> headerAlignment_;
    int cols_ = 0;
    bool quiet_ = false;
    quint64 generation_ = 1;

    int lookupCol_ = -1;
    bool lookupValid_ = false;
    std::vector<int> slots_;
    size_t usedSlots_ = 0;
    std::set<int> emptyRows_;
};
