#pragma once
// How the grid keeps its data rows (FlexGrid.h): a list of 1,000,000 objects
// is a million rows, so a row costs one block of memory and nothing per
// cell. The block holds the texts of the row's cells one after another, the
// tool tips of a row whose cells have any, and which style each styled cell
// has; the styles themselves (colours, bold, picture) are kept once per
// grid, since a list uses a handful of them on thousands of rows.

#include <QColor>
#include <QList>
#include <QMultiHash>
#include <QPixmap>
#include <QStringView>

#include <cstdint>
#include <vector>

// One data row's cells. Cells are numbered from 0; a row holds no cells
// until a non-empty text is written, then as many as the grid had columns.
// Every change writes the block afresh: a row is short, and most rows are
// written once.
class FlexGridRow
{
public:
    FlexGridRow() = default;
    ~FlexGridRow();
    FlexGridRow(FlexGridRow &&other) noexcept : block_(other.block_) { other.block_ = nullptr; }
    FlexGridRow &operator=(FlexGridRow &&other) noexcept;
    FlexGridRow(const FlexGridRow &) = delete;
    FlexGridRow &operator=(const FlexGridRow &) = delete;

    // The cells the row holds texts for.
    int cellCount() const;
    // Empty beyond cellCount(). Valid until the row next changes.
    QStringView text(int col) const;
    QStringView toolTip(int col) const;
    // The style of the cell (FlexGridStyles); -1 for none.
    int style(int col) const;

    // Writes the cell's text; a row without cells gets `cols` of them first
    // (nothing happens for an empty text then).
    void setText(int col, QStringView text, int cols);
    // Writes the texts of cells 0 .. cols - 1 at once: `texts` in order, the
    // rest empty, texts beyond `cols` dropped. Tool tips and styles stay.
    void setTexts(const QList<QStringView> &texts, int cols);
    void setToolTip(int col, QStringView tip, int cols);
    // Gives the cell style `id` (-1: none); returns the style it had.
    int setStyle(int col, int id);

    // Calls f(col, id) for every styled cell.
    template <typename F>
    void forEachStyle(F f) const
    {
        for (int i = 0; i < styleCount(); ++i)
            f(int(styleRefs()[i].col), int(styleRefs()[i].id));
    }
    // Drops every cell from `cols` on with its tool tip and style (the
    // caller has released those styles).
    void dropCellsFrom(int cols);
    // Drops every style reference (the caller has released them).
    void dropStyles();

private:
    struct Header {
        std::uint32_t cells;  // texts held
        std::uint32_t tips;   // 0, or cells: a tool tip slot per cell
        std::uint32_t styles; // styled cells
    };
    struct StyleRef {
        std::uint32_t col;
        std::int32_t id;
    };
    // After the header: the end of every slot's text (the cells', then the
    // tool tips'), counted in characters from the first; the style
    // references; the characters.
    int slotCount() const { return block_ ? int(block_->cells + block_->tips) : 0; }
    int styleCount() const { return block_ ? int(block_->styles) : 0; }
    const std::uint32_t *ends() const
    {
        return block_ ? reinterpret_cast<const std::uint32_t *>(block_ + 1) : nullptr;
    }
    const StyleRef *styleRefs() const
    {
        return block_ ? reinterpret_cast<const StyleRef *>(ends() + slotCount()) : nullptr;
    }
    const char16_t *chars() const { return reinterpret_cast<const char16_t *>(styleRefs() + styleCount()); }
    QStringView slot(int index) const;

    // Writes a new block of `cells` cells and `tips` tool-tip slots whose
    // slot i reads slotText(i), with the style references `refs`, and
    // frees the old one.
    template <typename SlotText>
    void rebuild(int cells, int tips, const StyleRef *refs, int refCount, SlotText slotText);

    Header *block_ = nullptr;
};

// The cell styles of one grid, each kept once and numbered, with the number
// of cells that use it; a style no cell uses any more is forgotten.
class FlexGridStyles
{
public:
    struct Style {
        QColor back;
        QColor fore;
        bool bold = false;
        QPixmap picture;
        bool isPlain() const { return !back.isValid() && !fore.isValid() && !bold && picture.isNull(); }
        bool operator==(const Style &other) const
        {
            return back == other.back && fore == other.fore && bold == other.bold &&
                   picture.cacheKey() == other.picture.cacheKey();
        }
    };

    // The number of `style` (not plain), with one more cell using it.
    int acquire(const Style &style);
    void release(int id);
    const Style &at(int id) const { return styles_[size_t(id)]; }
    // Forgets every style (no cell uses one any more).
    void clear();

private:
    static size_t hashOf(const Style &style);

    std::vector<Style> styles_;
    std::vector<int> users_;
    std::vector<int> unused_; // numbers free for reuse
    QMultiHash<size_t, int> byHash_;
};
