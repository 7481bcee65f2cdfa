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

// What a renumbering came to.
enum class RenumberResult {
    Done,          // the object and its advance bids carry the new number
    NumberTaken,   // the auction already has an object with the new number
    ObjectMissing, // no object of the auction carries the old number
    SeveralObjects, // several objects of the auction carry the old number
    Failed,        // a statement failed; nothing was changed
};

// Moves the object `oldNumber` of `auction` and the advance bids on it to
// `newNumber`, refusing a number the auction already uses. The test and the
// writes run in one transaction that holds the write lock from the start, so
// no other workstation can take the number in between, and a failure, a
// vanished object or several objects of the old number leave every row as it
// was. *error gets the database's description when Failed.
RenumberResult RenumberObject(const QString &auction, double oldNumber, double newNumber,
                              QString *error = nullptr);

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
