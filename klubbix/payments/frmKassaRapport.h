#pragma once
// The cash-desk report: the objects of the open auction booked to one cash
// desk (the free text the object view stores with an object), or to all
// desks, with their hammer price and the total the buyer pays for each, and
// the sum of those totals. It only reads the database, and shows what it
// holds when "Visa" is pressed.
//
// One report exists at a time, beside the object list, which stays usable.

#include <QDialog>

class FlexGrid;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace klubbix {

class frmKassaRapport : public QDialog
{
    Q_OBJECT
public:
    static frmKassaRapport *Instance();
    // Shows the report, loading it first when none is loaded.
    static frmKassaRapport *Show(QWidget *opener = nullptr);

    explicit frmKassaRapport(QWidget *parent = nullptr);
    ~frmKassaRapport() override;

    // Translates the window and lists the desks of the open auction, the
    // translated "Alla kassor" first.
    void Form_Load();

    QComboBox *DDKassa = nullptr;
    QPushButton *Command1 = nullptr; // "Visa"
    QLabel *LabTotSum = nullptr;
    QLineEdit *tboxTotSum = nullptr;
    FlexGrid *MSFlexGrid1 = nullptr;

public Q_SLOTS:
    // Builds the report for the desk in DDKassa.
    void Command1_Click();
};

} // namespace klubbix
