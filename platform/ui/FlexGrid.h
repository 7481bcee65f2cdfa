#pragma once
// The grid of every list in the system (objects, auctions, customers, bids,
// payments, search results, display screens). It offers the operations of the
// FlexGrid control the windows were designed around, under the same names, so
// that a window's grid code reads like its design.
//
// Numbering is FlexGrid's: row 0 is the one fixed header row (shown as the
// table's horizontal header, so it stays in view while the rows scroll); data
// rows are 1 .. rows() - 1; columns are 0 .. cols() - 1; there is no fixed
// column.
//
// The current cell (row(), col()) is the cursor of the Cell* properties, as in
// FlexGrid: setRow()/setCol() choose the cell that text(), setCellBackColor(),
// setCellPicture() ... work on. A user's click or arrow key moves it too. The
// view shows a cursor set by code when control returns to the event loop, so
// that filling a list row by row does not lay the view out after every row.
//
// Setters that take a row or column return false and change nothing when it is
// out of range (FlexGrid raises "invalid row"/"subscript out of range" there);
// getters then return an empty text. Cells are never editable by the user.

#include <QColor>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QTableView>
#include <QTableWidgetItem>
#include <QVariant>
#include <QVector>

#include <limits>
#include <memory>
#include <vector>

class FlexGridModel;

class FlexGrid : public QTableView
{
    Q_OBJECT
public:
    // FlexGrid's alignment codes (ColAlignment). General: text to the left,
    // a cell that reads as a number to the right; vertically centred.
    enum Alignment {
        flexAlignLeftTop = 0,
        flexAlignLeftCenter = 1,
        flexAlignLeftBottom = 2,
        flexAlignCenterTop = 3,
        flexAlignCenterCenter = 4,
        flexAlignCenterBottom = 5,
        flexAlignRightTop = 6,
        flexAlignRightCenter = 7,
        flexAlignRightBottom = 8,
        flexAlignGeneral = 9,
    };
    Q_ENUM(Alignment)

    // FlexGrid's sort codes, as the windows keep them in their sort-mode
    // variables. Rows are compared on the current column only; rows that
    // compare equal keep their order.
    //  Generic: blank cells first, then cells that read as numbers (by value),
    //    then other text (Swedish alphabetical order, letter case ignored);
    //    descending turns groups and values the other way round.
    //  Numeric: every cell by its value; a cell that is not a number counts
    //    as 0.
    //  String: Swedish alphabetical order (å ä ö after z), with or without
    //    regard to letter case.
    // "Reads as a number" is the system's Swedish number form (IsSwedishNumber
    // in Numbers.h): decimal comma ("10,1" is ten point one), blanks between
    // groups of three ("1 200"), blanks around ignored; "10.1" is text.
    enum SortSettings {
        flexSortNone = 0,
        flexSortGenericAscending = 1,
        flexSortGenericDescending = 2,
        flexSortNumericAscending = 3,
        flexSortNumericDescending = 4,
        flexSortStringNoCaseAscending = 5,
        flexSortStringNoCaseDescending = 6,
        flexSortStringAscending = 7,
        flexSortStringDescending = 8,
    };
    Q_ENUM(SortSettings)

    enum SelectionMode {
        flexSelectionFree = 0,  // the current cell is selected
        flexSelectionByRow = 1, // the whole row of the current cell is selected
    };
    Q_ENUM(SelectionMode)


    // A new grid has FlexGrid's design defaults: 2 rows (header and one empty
    // row) and 2 columns.
    explicit FlexGrid(QWidget *parent = nullptr);
    ~FlexGrid() override;

    // --- Layout -------------------------------------------------------------

    // FormatString: the header captions separated by "|". Sets cols() to the
    // number of captions, writes them into row 0 exactly as given (blanks
    // beside the bars stay part of the captions), sizes each column to its
    // caption, and gives each column its alignment: a leading "<", "^" or ">"
    // (removed from the caption) aligns the column and its header left,
    // centre or right; without one the column is general and its header left.
    void setFormatString(const QString &format);
    QString formatString() const { return formatString_; }

    int rows() const;                  // header included
    void setRows(int rows);            // at least 1; new rows are empty
    // Room for `rows` rows (header included) before the grid moves its rows
    // to grow; what it holds is unchanged.
    void reserveRows(int rows);
    int cols() const;
    void setCols(int cols);
    int fixedRows() const { return 1; }
    int fixedCols() const { return 0; }

    // Column width in twips; 0 hides the column (its cells still hold text).
    // A shown column is never narrower than its heading: where the fonts here
    // need more room than the twips give, it shows wider (columnWidth() is
    // what it shows) while colWidthTwips() keeps the width it was given.
    bool setColWidthTwips(int col, int twips);
    int colWidthTwips(int col) const;  // -1 when col is out of range
    // Shows a column wider than it was given (and than its heading) where
    // its cells (text, picture and margins) need it, up to `maxTwips`; each
    // call starts again from the width it was given. A list calls it after
    // filling; a later width or font change undoes it.
    bool fitColToCells(int col, int maxTwips = std::numeric_limits<int>::max());
    // After one row changed in a list whose columns were fitted: widens the
    // column, never narrows it, where data cell (row, col) needs more room,
    // up to `maxTwips`. True when the column was widened.
    bool fitColToCell(int row, int col, int maxTwips = std::numeric_limits<int>::max());
    bool setColAlignment(int col, Alignment alignment);
    Alignment colAlignment(int col) const;
    // Minimum height of every row (RowHeightMin); 0 gives the font's height
    // with room for the marks of Å, Ä and Ö.
    void setRowHeightMinTwips(int twips);
    int rowHeightMinTwips() const { return rowHeightMinTwips_; }

    // Colours of the header row (BackColorFixed, ForeColorFixed) and of the
    // lines between cells (GridColor).
    void setBackColorFixed(const QColor &color);
    QColor backColorFixed() const { return backColorFixed_; }
    void setForeColorFixed(const QColor &color);
    QColor foreColorFixed() const { return foreColorFixed_; }
    void setGridColor(const QColor &color);
    QColor gridColor() const { return gridColor_; }

    void setSelectionMode(SelectionMode mode);
    SelectionMode selectionMode() const { return selectionMode_; }

    // --- Cells --------------------------------------------------------------

    QString textMatrix(int row, int col) const;
    bool setTextMatrix(int row, int col, const QString &text);
    // The texts of every cell of data row `row` at once, from column 0 on:
    // cells beyond the texts are emptied, texts beyond cols() dropped; styles
    // and tool tips stay. For a list filled row by row, as setTextMatrix
    // cell by cell would write them. False for no data row.
    bool setRowTexts(int row, const QList<QStringView> &texts);

    // The current cell (Row, Col). Setting either also collapses the selection
    // to that cell (RowSel = Row, ColSel = Col), as FlexGrid does.
    int row() const { return row_; }
    bool setRow(int row);
    int col() const { return col_; }
    bool setCol(int col);
    // The other corner of the selected range; code may widen the selection
    // from the current cell to (rowSel, colSel).
    int rowSel() const { return rowSel_; }
    bool setRowSel(int row);
    int colSel() const { return colSel_; }
    bool setColSel(int col);

    // Text and style of the current cell. Styles apply to data rows only
    // (the header row has the fixed colours); setters return false otherwise.
    QString text() const;
    bool setText(const QString &text);
    // An invalid colour returns the cell to the grid's default.
    bool setCellBackColor(const QColor &color);
    QColor cellBackColor() const;      // the colour shown (default white)
    bool setCellForeColor(const QColor &color);
    QColor cellForeColor() const;      // the colour shown (default black)
    bool setCellFontBold(bool bold);
    bool cellFontBold() const;
    // A picture drawn at its own size at the left of the cell, beside the
    // text; a null pixmap removes it.
    bool setCellPicture(const QPixmap &picture);
    QPixmap cellPicture() const;
    // A data cell's own tool tip, shown over it instead of the grid's (for a
    // text the cell may show elided); the empty text removes it. Like
    // textMatrix, it leaves the current cell alone.
    bool setToolTipMatrix(int row, int col, const QString &tip);
    // Returns every cell of data row `row` to the grid's default colours,
    // no bold and no picture (tool tips stay), as the Cell* setters would
    // cell by cell; a row without styles costs nothing. False for no data
    // row.
    bool clearRowStyles(int row);
    QString toolTipMatrix(int row, int col) const;

    // A hidden value carried with a data row (RowData); it moves with the row
    // when rows are sorted, inserted or removed.
    bool setRowData(int row, const QVariant &value);
    QVariant rowData(int row) const;

    // --- Rows ---------------------------------------------------------------

    // AddItem: a new data row from text whose cells are separated by tab
    // characters (cells beyond cols() are dropped), at the end or before data
    // row `index` (1 .. rows()). False, and nothing added, for any other index.
    bool addItem(const QString &tabSeparated, int index = -1);
    // The same with the cells given one by one, for texts that may hold tabs.
    bool addItem(const QStringList &cells, int index = -1);
    // RemoveItem: removes data row `row`. Unlike FlexGrid, the last data row
    // can be removed too (the grid then shows only its header).
    bool removeItem(int row);
    // Clear: empties every cell, the header row included, and drops all cell
    // styles, pictures and row data; rows(), cols() and the widths stay.
    void clear();

    // Sort: reorders all data rows on the current column. Returns false for
    // an unknown code or when there is no current column.
    bool sort(int settings);

    // First data row at or after `fromRow` whose cell in `col` equals `text`
    // exactly; -1 when none.
    int findRow(const QString &text, int col = 0, int fromRow = 1) const;
    // For a long list searched by one column (an object number): findRow on
    // `col` then answers from a lookup kept with the rows instead of reading
    // every row. The lookup is built here and kept up to date as cells
    // change; inserting a row above the last, removing or sorting rows
    // rebuilds it at the next search. One column at a time; false for a
    // column out of range.
    bool keepRowLookup(int col);

    // Redraw: false stops painting while a list is filled (one repaint when
    // it is switched on again).
    void setRedraw(bool redraw);
    bool redraw() const { return redraw_; }

    // Cell under the mouse at its last move or press over the grid (MouseRow,
    // MouseCol): row 0 is the header; -1 when it was outside every cell.
    int mouseRow() const { return mouseRow_; }
    int mouseCol() const { return mouseCol_; }

    // The header cell of a column as a table item, for code written against
    // a table widget: its text is textMatrix(0, col). Null when col is out of
    // range; valid while the column exists.
    QTableWidgetItem *horizontalHeaderItem(int col) const;

signals:
    // Click: the left button was released over the cell (or header cell) it
    // was pressed on. A click on a data cell has made it current first; a
    // click on a header cell makes its column current and leaves the row.
    // A double click gives Click once, then DblClick.
    void Click();
    void DblClick();
    // A key pressed while the grid has the focus, before the grid moves its
    // cursor. Enter arrives as Qt::Key_Return (keypad Enter included) and
    // goes no further than the grid.
    void KeyDown(int key, Qt::KeyboardModifiers modifiers);
    // A mouse button pressed over the grid; only the left button moves the
    // current cell. `globalPos` is where a pop-up menu belongs.
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint &globalPos);
    void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class FlexGridDelegate;

    bool validRow(int row) const { return row >= 0 && row < rows(); }
    bool validCol(int col) const { return col >= 0 && col < cols(); }
    bool validDataCell(int row, int col) const { return row >= 1 && row < rows() && validCol(col); }
    void afterRowCountChange(int oldRows);
    void clampCursor();
    void syncView();
    void showCursor();
    void updateRowHeight();
    void applyColWidth(int col);
    int headingWidth(int col) const; // 0 for a blank heading
    int cellsWidth(int col) const;
    // The rows whose cells cellsWidth measures in each column: those with
    // the longest texts, plain ones apart from those a style widens. Found
    // for every column in one pass over the rows, kept until the cells
    // change: a window fits its columns one by one, on every resize.
    struct LongestCells {
        std::vector<std::pair<qsizetype, int>> plain; // text length, model row
        std::vector<std::pair<qsizetype, int>> styled;
    };
    const LongestCells &longestCells(int col) const;
    void applyStyleSheet();
    Qt::Alignment displayAlignment(int col, const QString &text) const;
    void updateMouseCell(int row, int col);
    int headerSectionAt(const QPoint &pos) const;

    // The cells live in a model of packed rows (FlexGridModel.h) rather
    // than in an item per cell; the header captions stay the table's own
    // header items.
    FlexGridModel *cells_ = nullptr;
    mutable std::vector<LongestCells> longestCells_;
    mutable quint64 longestCellsGeneration_ = 0;
    mutable std::vector<std::unique_ptr<QTableWidgetItem>> headerItems_;
    QString formatString_;
    QVector<int> colTwips_;
    QVector<Alignment> colAlignment_;
    int rowHeightMinTwips_ = 0;
    QColor backColorFixed_;
    QColor foreColorFixed_;
    QColor gridColor_;
    SelectionMode selectionMode_ = flexSelectionFree;

    int row_ = 1;
    int col_ = 0;
    int rowSel_ = 1;
    int colSel_ = 0;
    bool syncing_ = false;
    bool redraw_ = true;
    bool viewOutOfDate_ = false;
    bool syncQueued_ = false;

    int mouseRow_ = -1;
    int mouseCol_ = -1;
    int pressRow_ = -1;
    int pressCol_ = -1;
    bool afterDoubleClick_ = false;
};
