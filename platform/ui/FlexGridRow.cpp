/*
 * Packs one row into a single malloc'd block: a header with the counts, the cumulative end of each
 * text slot (cells, then tool tips), the style references, then all characters back to back. Every
 * mutator works out the new counts and calls rebuild with a callback giving each new slot's text,
 * usually read from the old block, which rebuild frees only after copying. Style numbers point
 * into FlexGridStyles, which keeps each distinct style once, counts the cells using it, and finds
 * equal styles through a hash of their fields.
 */
#include "platform/ui/FlexGridRow.h"

#include <QHashFunctions>
#include <QVarLengthArray>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

FlexGridRow::~FlexGridRow()
{
    std::free(block_);
}

FlexGridRow &FlexGridRow::operator=(FlexGridRow &&other) noexcept
{
    if (this != &other) {
        std::free(block_);
        block_ = other.block_;
        other.block_ = nullptr;
    }
    return *this;
}

int FlexGridRow::cellCount() const
{
    return block_ ? int(block_->cells) : 0;
}

QStringView FlexGridRow::slot(int index) const
{
    // Ends are cumulative, so slot i spans from the previous end to its own. With ends {3, 3, 8},
    // slot 0 is characters 0 to 3, slot 1 is empty and slot 2 is 3 to 8.
    const std::uint32_t begin = index == 0 ? 0 : ends()[index - 1];
    return QStringView(chars() + begin, qsizetype(ends()[index] - begin));
}

QStringView FlexGridRow::text(int col) const
{
    return col >= 0 && col < cellCount() ? slot(col) : QStringView();
}

QStringView FlexGridRow::toolTip(int col) const
{
    // Tool tip slots follow the cell slots, so the tip of column c is slot cellCount() + c.
    return block_ && block_->tips != 0 && col >= 0 && col < cellCount() ? slot(cellCount() + col) : QStringView();
}

int FlexGridRow::style(int col) const
{
    // A linear scan of the row's few style references; an unstyled cell finds none and gets -1.
    for (int i = 0; i < styleCount(); ++i)
        if (int(styleRefs()[i].col) == col)
            return styleRefs()[i].id;
    return -1;
}

template <typename SlotText>
void FlexGridRow::rebuild(int cells, int tips, const StyleRef *refs, int refCount, SlotText slotText)
{
    const int slotTotal = cells + tips;
    // A row with no slots and no styles goes back to a null block, costing nothing.
    if (slotTotal == 0 && refCount == 0) {
        std::free(block_);
        block_ = nullptr;
        return;
    }
    size_t length = 0;
    for (int i = 0; i < slotTotal; ++i)
        length += size_t(slotText(i).size());
    // Every part of the layout is 4-aligned except the characters, which come last. For cells "ab"
    // and "c", no tips and one style: 12 + 2 * 4 + 8 + 3 * 2 = 34 bytes.
    const size_t bytes = sizeof(Header) + sizeof(std::uint32_t) * size_t(slotTotal) + sizeof(StyleRef) * size_t(refCount) +
                         sizeof(char16_t) * length;
    auto *fresh = static_cast<Header *>(std::malloc(bytes));
    if (!fresh)
        throw std::bad_alloc();
    fresh->cells = std::uint32_t(cells);
    fresh->tips = std::uint32_t(tips);
    fresh->styles = std::uint32_t(refCount);
    auto *freshEnds = reinterpret_cast<std::uint32_t *>(fresh + 1);
    auto *freshRefs = reinterpret_cast<StyleRef *>(freshEnds + slotTotal);
    auto *freshChars = reinterpret_cast<char16_t *>(freshRefs + refCount);
    if (refCount > 0)
        std::memcpy(freshRefs, refs, sizeof(StyleRef) * size_t(refCount));
    std::uint32_t end = 0;
    for (int i = 0; i < slotTotal; ++i) {
        const QStringView text = slotText(i);
        if (!text.isEmpty())
            std::memcpy(freshChars + end, text.utf16(), sizeof(char16_t) * size_t(text.size()));
        end += std::uint32_t(text.size());
        freshEnds[i] = end;
    }
    // The texts may have been read from the old block: it goes last.
    std::free(block_);
    block_ = fresh;
}

void FlexGridRow::setText(int col, QStringView text, int cols)
{
    const int cells = cellCount();
    // Cells beyond cellCount() already read empty, so writing an empty text there changes nothing.
    if (col >= cells && text.isEmpty())
        return;
    const int newCells = std::max(cells, cols);
    // Tool tip slots, if any, keep matching the cell count; toolTip() reads empty past the old
    // cells, so added tip slots come out empty.
    const int newTips = block_ && block_->tips != 0 ? newCells : 0;
    rebuild(newCells, newTips, styleRefs(), styleCount(), [&](int i) {
        if (i == col)
            return text;
        if (i < newCells)
            return this->text(i);
        return toolTip(i - newCells);
    });
}

void FlexGridRow::setTexts(const QList<QStringView> &texts, int cols)
{
    // Tool tips are resized to `cols` along with the cells, so tips beyond `cols` are lost.
    const int newTips = block_ && block_->tips != 0 ? cols : 0;
    rebuild(cols, newTips, styleRefs(), styleCount(), [&](int i) {
        if (i < cols)
            return i < texts.size() ? texts.at(i) : QStringView();
        return toolTip(i - cols);
    });
}

void FlexGridRow::setToolTip(int col, QStringView tip, int cols)
{
    const bool hadTips = block_ && block_->tips != 0;
    if (!hadTips && tip.isEmpty())
        return;
    const int newCells = std::max(cellCount(), cols);
    bool anyTip = !tip.isEmpty();
    // This scan runs only when clearing a tip, to see whether any other cell still has one.
    for (int c = 0; !anyTip && c < cellCount(); ++c)
        anyTip = c != col && !toolTip(c).isEmpty();
    // The tool tips' slots go with the last tool tip.
    const int newTips = anyTip ? newCells : 0;
    rebuild(newCells, newTips, styleRefs(), styleCount(), [&](int i) {
        if (i < newCells)
            return text(i);
        return i - newCells == col ? tip : toolTip(i - newCells);
    });
}

int FlexGridRow::setStyle(int col, int id)
{
    StyleRef *refs = block_ ? const_cast<StyleRef *>(styleRefs()) : nullptr;
    const int count = styleCount();
    const auto found = std::find_if(refs, refs + count, [col](const StyleRef &ref) { return int(ref.col) == col; });
    const int old = found != refs + count ? found->id : -1;
    if (old == id)
        return old;
    // Swapping one valid number for another keeps the block's size, so the reference is changed in
    // place without a rebuild.
    if (old >= 0 && id >= 0) {
        found->id = id; // same layout: in place
        return old;
    }
    // Adding or removing a reference changes the layout, so the remaining references are gathered
    // and the texts copied unchanged.
    QVarLengthArray<StyleRef, 8> newRefs;
    for (int i = 0; i < count; ++i)
        if (refs + i != found)
            newRefs.append(refs[i]);
    if (id >= 0)
        newRefs.append(StyleRef{std::uint32_t(col), id});
    const int cells = cellCount();
    rebuild(cells, block_ ? int(block_->tips) : 0, newRefs.constData(), int(newRefs.size()),
            [&](int i) { return slot(i); });
    return old;
}

void FlexGridRow::dropCellsFrom(int cols)
{
    const int cells = cellCount();
    bool styledBeyond = false;
    forEachStyle([&](int col, int) { styledBeyond = styledBeyond || col >= cols; });
    // With no cells and no styles from `cols` on, there is nothing to cut. Otherwise block_ cannot
    // be null, which the tips read below needs.
    if (cells <= cols && !styledBeyond)
        return;
    const int newCells = std::min(cells, cols);
    const int newTips = block_->tips != 0 ? newCells : 0;
    QVarLengthArray<StyleRef, 8> newRefs;
    for (int i = 0; i < styleCount(); ++i)
        if (int(styleRefs()[i].col) < cols)
            newRefs.append(styleRefs()[i]);
    rebuild(newCells, newTips, newRefs.constData(), int(newRefs.size()), [&](int i) {
        if (i < newCells)
            return text(i);
        return toolTip(i - newCells);
    });
}

void FlexGridRow::dropStyles()
{
    if (styleCount() == 0)
        return;
    // Texts and tool tips are copied slot by slot unchanged; only the references go.
    rebuild(cellCount(), int(block_->tips), nullptr, 0, [&](int i) { return slot(i); });
}

// --- FlexGridStyles -----------------------------------------------------------

size_t FlexGridStyles::hashOf(const Style &style)
{
    // Invalid colours hash as a flag with 0 and pictures by cache key, matching operator== so
    // equal styles always hash alike.
    return qHashMulti(0, style.back.isValid(), style.back.isValid() ? style.back.rgba() : 0u, style.fore.isValid(),
                      style.fore.isValid() ? style.fore.rgba() : 0u, style.bold, style.picture.cacheKey());
}

int FlexGridStyles::acquire(const Style &style)
{
    const size_t hash = hashOf(style);
    const auto [first, last] = byHash_.equal_range(hash);
    // Only styles with the same hash are compared in full, so hash collisions still yield the
    // right number.
    for (auto it = first; it != last; ++it) {
        if (styles_[size_t(*it)] == style) {
            ++users_[size_t(*it)];
            return *it;
        }
    }
    int id;
    // Numbers freed by release are reused first, so the vectors grow only when every number is in
    // use.
    if (unused_.empty()) {
        id = int(styles_.size());
        styles_.push_back(style);
        users_.push_back(1);
    } else {
        id = unused_.back();
        unused_.pop_back();
        styles_[size_t(id)] = style;
        users_[size_t(id)] = 1;
    }
    byHash_.insert(hash, id);
    return id;
}

void FlexGridStyles::release(int id)
{
    if (--users_[size_t(id)] > 0)
        return;
    // The hash must be taken before the slot is reset to a plain style, or the wrong entry would
    // be looked for.
    byHash_.remove(hashOf(styles_[size_t(id)]), id);
    styles_[size_t(id)] = Style();
    unused_.push_back(id);
}

void FlexGridStyles::clear()
{
    // Every number becomes invalid, so this is only for when no row holds a style reference.
    styles_.clear();
    users_.clear();
    unused_.clear();
    byHash_.clear();
}
