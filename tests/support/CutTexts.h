#pragma once
// What a window, as it is shown now, fails to show of its texts: a label,
// button, check box, radio button, group box title or tab that cuts its
// text, a control reaching past its parent, a neighbour lying over a
// label's or button's text, a tool bar covering another control or hiding
// buttons behind its overflow arrow, a grid cutting a heading or a value (a
// long value may lose its middle when its tool tip holds it whole) or
// scrolling sideways. One line for each fault, naming the control.

#include <QStringList>
#include <QTest>

#include <utility>

class QWidget;

QStringList CutTexts(QWidget *window);

// CutTexts on each page of each tab control as well, turned to in turn (the
// faults of the page first shown without a page's name).
QStringList CutTextsOnEveryTab(QWidget *window);

// The rows of a table of windows (names to openers), each window in Swedish
// (language 1) and in English (2): columns "window" and "language".
template <class Openers> void AddWindowsInBothLanguages(const Openers &openers)
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("language");
    for (const auto &[name, language] : {std::pair{"Svenska", 1}, std::pair{"English", 2}})
        for (const auto &[window, open] : openers)
            QTest::addRow("%s, %s", window.c_str(), name) << QString::fromStdString(window) << language;
}
