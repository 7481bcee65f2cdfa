#pragma once
// The label window: prints one label per object of the open auction for an
// interval of object numbers, each label one printer page (made for a label
// printer that treats a label as a page). A label carries the object number
// in large bold type, the start price, the description on at most two lines
// of a chosen width and a free text such as the house's name.
//
// The printer dialog chooses the printer and the copies; the window prints
// the copies of one object one after the other itself. The free text, the
// line width and the orientation reach the settings only through
// "Spara/stäng".

#include <QDialog>
#include <QString>

class ClickLabel;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace klubbix {

class frmEtiketter : public QDialog
{
    Q_OBJECT
public:
    explicit frmEtiketter(QWidget *parent = nullptr);
    ~frmEtiketter() override;

    // The open window, or nullptr.
    static frmEtiketter *Existing();
    // The open window, or a new one (deleted when it closes), not yet shown.
    static frmEtiketter *Load();
    // The new-object dialog's label step: shows the window beside the
    // others (loading it when needed), puts `number` into "Från objekt" and
    // prints as "Skriv ut" does.
    static void PrintLabelOf(const QString &number);

    QLabel *Label12 = nullptr;
    QLabel *Label11 = nullptr;
    QGroupBox *Frame1 = nullptr; // "Intervall"
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *tboxInterLow = nullptr;
    QLabel *Label3 = nullptr;
    QLineEdit *tboxInterHigh = nullptr;
    ClickLabel *Picture18 = nullptr;
    QGroupBox *Frame2 = nullptr; // "Layout"
    QRadioButton *Option1 = nullptr;
    QRadioButton *Option2 = nullptr;
    QLabel *Label4 = nullptr;
    QLineEdit *tboxAntalTecken = nullptr;
    QPushButton *Command3 = nullptr;
    QGroupBox *Frame3 = nullptr; // "Layout exempel och fritext"
    QLabel *Label5 = nullptr;
    QLabel *Label6 = nullptr;
    QLabel *Label7 = nullptr;
    QLineEdit *tboxValfriText = nullptr;
    ClickLabel *Picture7 = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *cmdStäng = nullptr;

    // Translation, and the three label settings into the boxes.
    void Form_Load();

public Q_SLOTS:
    // "Skriv ut": the labels of the interval.
    void Command2_Click();
    // "Standard": a line width of 50.
    void Command3_Click();
    void tboxAntalTecken_LostFocus();
    void Picture18_Click();
    void Picture7_Click();

public:
    // "Spara/stäng" (not a slot: moc takes only ASCII names).
    void cmdStäng_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace klubbix
