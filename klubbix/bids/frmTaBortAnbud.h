#pragma once
// The bid-removal window: removes every advance bid that one customer has on
// one object of the open auction, with that customer's alternative bids
// linked to the object, and decides a bid-only object anew from the bids that
// remain, all in one transaction. The advance-bid window opens it with its
// object number filled in and refreshes itself and the object list's row when
// bidsRemoved arrives.

#include <QDialog>
#include <QString>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;

namespace klubbix {

class frmTaBortAnbud : public QDialog
{
    Q_OBJECT
public:
    explicit frmTaBortAnbud(QWidget *parent = nullptr);

    QLabel *Label20 = nullptr; // instruction
    QLineEdit *tboxKöpareNr = nullptr;
    QLineEdit *TboxObjektnr = nullptr;
    QPushButton *Command1 = nullptr; // "Spara/stäng"
    QPushButton *Command2 = nullptr; // "Stäng"

    // A menu entry by its control name ("mnuSpara", "mnuStäng", "mnuKarta").
    QAction *MenuItem(const QString &name) const;

public Q_SLOTS:
    // "Spara/stäng" (also Ctrl+S and Enter in either box): the removal.
    void Command1_Click();
    // "Stäng" (also Ctrl+Q): close without removing.
    void Command2_Click();
    void mnuKarta_Click();

Q_SIGNALS:
    // The bids were removed and the object decided anew (committed).
    void bidsRemoved(double objectNumber);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
};

} // namespace klubbix
