#pragma once
// The object information window ("Info"): one object of any auction, read
// only, with its description, start and reserve prices, hammer price, paid
// state and, when the buyer is in the customer register, the buyer. The
// opener names the object through the two public variables and shows the
// window modally (exec); the labels are filled when it is shown. Nothing is
// written, and no message is ever shown: what cannot be read keeps its
// designed text.

#include <QDialog>
#include <QString>

class QGroupBox;
class QLabel;
class QPushButton;

namespace klubbix {

class frmObjektInfo : public QDialog
{
    Q_OBJECT
public:
    explicit frmObjektInfo(QWidget *parent = nullptr);
    ~frmObjektInfo() override;

    // What the opener sets before showing the window: the auction's name and
    // the object number in its shown form ("12,5").
    QString gblAuktionsNamn;
    QString gblObjektNr;

    // Opens the window modally for one object and returns when it is closed.
    static void ShowObject(const QString &auctionName, const QString &objectNumber, QWidget *parent = nullptr);

    // Fills the labels from the database; the first showing runs it.
    void Form_Load();

    QLabel *labObjektnr = nullptr;
    QGroupBox *frameBeskrivning = nullptr;
    QLabel *labBeskrivning = nullptr;
    QGroupBox *frameSumma = nullptr;
    QLabel *labUtropspris = nullptr;
    QLabel *labBevakningspris = nullptr;
    QLabel *labPris = nullptr;
    QLabel *labBetald = nullptr;
    QGroupBox *frameKopare = nullptr;
    QLabel *labKundnr = nullptr;
    QLabel *labKöpare = nullptr;
    QLabel *labAdress = nullptr;
    QLabel *labPostNrOrt = nullptr;
    QLabel *labTele = nullptr;
    QPushButton *Command4 = nullptr;

public Q_SLOTS:
    // "Stäng".
    void Command4_Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool loaded_ = false;
};

} // namespace klubbix
