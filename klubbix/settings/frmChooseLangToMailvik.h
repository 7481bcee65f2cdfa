#pragma once
// The mail-out by country ("Välj land"): the user picks one of the customers'
// countries, "<Land saknas>" (customers saved without a country) or
// "<Samtliga> - som är kopplade till specifikt land" (every customer with a
// country), or types a LIKE pattern ("Sv%"); "Ok" writes the mailing list
// of the customers who accept e-mail in that choice and starts Mailvik with it.

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace klubbix {

class frmChooseLangToMailvik : public QDialog
{
    Q_OBJECT
public:
    // Runs the window modally over `parent`.
    static void ShowModal(QWidget *parent = nullptr);

    explicit frmChooseLangToMailvik(QWidget *parent = nullptr);

    // Translates the window and fills the country list; a failing query is
    // shown and the two special entries are offered all the same.
    void Form_Load();

    // The pattern for the country column that the box's text stands for.
    QString CountryPattern() const;

    QLabel *Picture1 = nullptr;
    QLabel *Label1 = nullptr;
    QComboBox *CboLang = nullptr;
    QPushButton *Command1 = nullptr;

public Q_SLOTS:
    // "Ok": writes the list, starts Mailvik and closes. The window closes
    // also when nothing could be started (the reason is shown).
    void Command1_Click();

private:
    QString missingEntry_; // the translated "<Land saknas>"
    QString allEntry_;     // the translated "<Samtliga> ..."
};

} // namespace klubbix
