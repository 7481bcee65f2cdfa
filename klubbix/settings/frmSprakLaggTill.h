#pragma once
// The add-word window: one Swedish word that its caller found missing from
// the description dictionary (table `språk`), with the four translations the
// user types. The caller puts the word into tboxLANG_1 and runs the window
// modally (exec); the effect is the row stored, nothing is returned.

#include <QDialog>

class FocusTextBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace klubbix {

class frmSprakLaggTill : public QDialog
{
    Q_OBJECT
public:
    explicit frmSprakLaggTill(QWidget *parent = nullptr);

    // Translates the window.
    void Form_Load();

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label5 = nullptr;
    // The Swedish word, set by the caller; the user cannot change it.
    QLineEdit *tboxLANG_1 = nullptr;
    // Its translations (columns LANG_2 to LANG_5).
    FocusTextBox *tboxLANG_2 = nullptr;
    FocusTextBox *tboxLANG_3 = nullptr;
    FocusTextBox *tboxLANG_4 = nullptr;
    FocusTextBox *tboxLANG_5 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;

public Q_SLOTS:
    // "Spara": stores the word with its four translations and closes; a
    // failure is shown and the window closes all the same, nothing stored.
    void Command1_Click();
    // "Stäng": closes without storing.
    void Command2_Click();

private:
    // Leaving a translation box removes every apostrophe from it: a
    // dictionary translation holds none.
    static void RemoveApostrophes(QLineEdit *box);
};

} // namespace klubbix
