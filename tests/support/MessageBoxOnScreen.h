#pragma once
// A message box as the user meets it: MsgBox's real box (no hook may be
// installed), read while it waits for its answer and then answered OK.

#include "platform/ui/MessageBox.h"
#include "tests/support/ShownNames.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QRect>
#include <QScreen>
#include <QString>
#include <QTimer>

struct BoxOnScreen {
    QRect screen; // the screen's room for windows
    QRect frame;  // the box with its frame
    QRect okButton;
    QString text;    // what the box shows
    QString details; // what its details hold
    QString rowsCut; // how its text lost pixel rows (RowsCutOff); empty when none
    // The whole box, its OK button included, lies on the screen.
    bool fits() const { return screen.contains(frame) && screen.contains(okButton); }
    QString describe() const
    {
        return QStringLiteral("box %1x%2 at %3,%4 on a screen of %5x%6")
            .arg(frame.width())
            .arg(frame.height())
            .arg(frame.x())
            .arg(frame.y())
            .arg(screen.width())
            .arg(screen.height());
    }
};

inline BoxOnScreen ShowMessageBox(const QString &text, QMessageBox::Icon icon = QMessageBox::Warning)
{
    BoxOnScreen seen;
    QTimer::singleShot(0, [&seen] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen.screen = box->screen()->availableGeometry();
        seen.frame = box->frameGeometry();
        if (const QAbstractButton *ok = box->button(QMessageBox::Ok))
            seen.okButton = QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size());
        seen.text = box->text();
        seen.details = box->detailedText();
        if (auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label")))
            seen.rowsCut = RowsCutOff(label);
        else
            seen.rowsCut = QStringLiteral("no text label");
        box->accept();
    });
    MsgBox(text, icon);
    return seen;
}
