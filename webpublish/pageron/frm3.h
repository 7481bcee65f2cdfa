#pragma once
// Step 3 of the wizard: the page's colours, width, texts and options and the
// description language. "Skapa..." saves them to webcheck.ini and opens step 4,
// which writes the page.

#include "shared/ui/StoredBoxes.h"

#include <QWidget>

#include <vector>

class QCheckBox;
class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace pageron {

class frm1;
class frmUtformning;

class frm3 : public QWidget
{
    Q_OBJECT
public:
    explicit frm3(frm1 *step1);

    void Form_Load();

    void cmdColColor_Click();
    void cmdTextColor_Click();
    void tboxColColor_Change();
    void tboxTextColor_Change();
    void Command1_Click(); // "Skapa..."
    void Command3_Click(); // "<< Tillbaka"
    void Command4_Click(); // "Se utformningsbeskrivning"
    void Command5_Click(); // "Avbryt"

    // The description language chosen: "LANG_1" to "LANG_5".
    QString DescriptionLanguage() const { return language_; }
    // The text of "Meddelande" with its line breaks as CR LF.
    QString MessageText() const;

    QLineEdit *tboxColColor;
    QPushButton *cmdColColor;
    QFrame *Shape1;
    QLineEdit *tboxTextColor;
    QPushButton *cmdTextColor;
    QFrame *Shape2;
    QLineEdit *Text1; // "Kolumnvidd"
    QLineEdit *Text2; // "Plats"
    QLineEdit *Text3; // "Datum"
    QPlainTextEdit *Text4; // "Meddelande"
    QCheckBox *chkSlutresultatLista;
    QCheckBox *chkUtropsPris;
    QCheckBox *Check2; // "Visa priserna"
    QCheckBox *Check1; // "Spara inställningarna"
    QRadioButton *Option[5];
    QPushButton *Command4;
    QPushButton *Command3;
    QPushButton *Command1;
    QPushButton *Command5;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void chooseColor(QLineEdit *box, QFrame *preview);
    // The boxes whose values go into webcheck.ini.
    std::vector<StoredBox> storedBoxes() const;
    void leave();

    frm1 *step1_;
    QString language_ = QStringLiteral("LANG_1");
    bool leaving_ = false;
};

// The colour a preview box shows.
QColor PreviewColor(const QFrame *preview);

} // namespace pageron
