#pragma once
// Translation of a whole window: its caption and the visible texts of its
// controls, looked up in the dictionary of modLang.h. The window's first
// size then fits those texts (FirstSize.h).

#include "shared/core/modLang.h"

class QWidget;

// Translates the window caption and the visible texts of the window's
// controls in place (buttons, labels, picture tool tips, check boxes, group
// boxes, radio buttons, combo box text, menus, tool bars and their button
// menus, tab texts, the grid's tool tip and fixed-row colours).
void TranslateForm(QWidget *form);
