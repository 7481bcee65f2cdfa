#pragma once
// The hyperlink dialog of the message editor: a link text and an address,
// inserted into the customer window's message as a link tag.

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace customer {

class frmRedigeraKund;

class frmHyperLink : public QDialog
{
    Q_OBJECT

public:
    explicit frmHyperLink(frmRedigeraKund *owner);

    void Command1_Click(); // "Infoga"
    void Command2_Click(); // "Stäng"

    QLineEdit *tboxUrlText = nullptr;
    QLineEdit *tboxUrl = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;

private:
    frmRedigeraKund *owner_;
};

} // namespace customer
