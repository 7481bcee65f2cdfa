#pragma once
// Whether a control is placed by a layout, or by its window's own hand.

class QWidget;

// True when `widget` is an item of its parent's layout, or of a layout
// nested in it.
bool LaidOutByParent(const QWidget *widget);
