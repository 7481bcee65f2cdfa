/*
 * Tells whether a widget is placed by a layout: LaidOutByParent takes the parent's layout, and
 * holds searches its items depth first, descending into nested layouts.
 */
#include "platform/ui/LaidOut.h"

#include <QLayout>
#include <QWidget>

namespace {

bool holds(const QLayout *layout, const QWidget *widget)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == widget || (item->layout() && holds(item->layout(), widget)))
            return true;
    }
    return false;
}

} // namespace

bool LaidOutByParent(const QWidget *widget)
{
    // A null widget, a top-level window or a parent without a layout all give false.
    const QWidget *parent = widget ? widget->parentWidget() : nullptr;
    return parent && parent->layout() && holds(parent->layout(), widget);
}
