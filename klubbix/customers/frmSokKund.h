#pragma once
// The quick customer search: seven boxes, one for each of the customer
// number, first name, surname, telephone number, address, company and
// e-mail. Every change of a box's text lists the customers whose value of
// that one column begins with the text (letter case ignored, å ä ö included),
// replacing the list shown before. A listed customer is opened in the Customer
// program. The window only reads the database.
//
// It is shown modally (ShowModal), and each opening starts with empty boxes
// and an empty list.

#include <QDialog>
#include <QPixmap>

class FlexGrid;
class QAction;
class QLabel;
class QLineEdit;
class QPushButton;

namespace klubbix {

class frmSokKund : public QDialog
{
    Q_OBJECT
public:
    // A fresh window shown modally over `opener`; returns when it is closed.
    static void ShowModal(QWidget *opener);

    explicit frmSokKund(QWidget *parent = nullptr);

    // Translates the window.
    void Form_Load();

    QLabel *Label11 = nullptr;
    QLabel *Label20 = nullptr;
    QLabel *LabelFöretagsnamn = nullptr;
    QLineEdit *Text5 = nullptr;
    QLabel *labKundnr = nullptr;
    QLineEdit *TboxKundnr = nullptr;
    // The labels "Förnamn", "Telenr" and "Adress".
    QLabel *Label1[3] = {};
    QLineEdit *Text1 = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *Text2 = nullptr;
    QLineEdit *Text3 = nullptr;
    QLineEdit *Text4 = nullptr;
    QLabel *Label3 = nullptr;
    QLineEdit *Text6 = nullptr;
    FlexGrid *MSFlexGrid1 = nullptr;
    // Never shown: its picture is the person icon of column 0.
    QLabel *FlexGridUserImg = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *cmdStäng = nullptr;
    QAction *mnuStäng = nullptr;

public Q_SLOTS:
    // The searches, one per box. A text holding an apostrophe, and the empty
    // text, leave the list as it is.
    void TboxKundnr_Change();
    void Text1_Change();
    void Text2_Change();
    void Text3_Change();
    void Text4_Change();
    void Text5_Change();
    void Text6_Change();
    // "Ändra kundinformation" (and a double click or Enter in the list): the
    // current row's customer in the Customer program.
    void Command1_Click();
    void MSFlexGrid1_DblClick();
    void MSFlexGrid1_KeyDown(int key);

public:
    // Not slots: moc takes only plain ASCII names.
    void cmdStäng_Click();
    void mnuStäng_Click();
protected:
    void showEvent(QShowEvent *event) override;

private:
    struct Search;
    void search(const Search &spec, const QString &typed);

    QPixmap personIcon_;
    bool prepared_ = false; // the search readied for its first keystroke
};

} // namespace klubbix
