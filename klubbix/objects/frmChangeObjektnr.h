#pragma once
// The renumbering dialog: gives the object chosen in the object list
// (gblCurrentObjectNumber of the open auction gblCurrentAuction) a new object
// number. The object's row and its advance bids move to the new number in one
// transaction; telephone bids, alternative bids linked to the object, picture
// rows and the picture file keep the old number. After a renumbering the
// object list is loaded again.
//
// The opener shows it modally with exec(); the dialog loads (caption and
// translation) when it is first shown.

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace klubbix {

class frmChangeObjektnr : public QDialog
{
    Q_OBJECT
public:
    explicit frmChangeObjektnr(QWidget *parent = nullptr);

    // Loads the dialog the first time, then shows it modally.
    int exec() override;

    // Caption from gblCurrentObjectNumber, then the window's translation.
    void Form_Load();

    QLabel *Label1 = nullptr;
    QLineEdit *TboxObjektnr = nullptr;
    QPushButton *cmdSpara = nullptr;
    QPushButton *Command1 = nullptr;

public Q_SLOTS:
    // "Spara/stäng" and Enter in the number box.
    void cmdSpara_Click();
    // "Stäng": closes the dialog; nothing is changed.
    void Command1_Click();

private:
    bool loaded_ = false;
};

} // namespace klubbix
