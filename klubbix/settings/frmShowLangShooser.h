#pragma once
// The first-start language chooser: shown by the splash window when no
// interface language has been chosen yet. Its texts are fixed in English and
// Swedish, since no language is known while it shows.

#include <QPointer>
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;

namespace klubbix {

class frmSplash;

class frmShowLangShooser : public QWidget
{
    Q_OBJECT
public:
    // `splash`: the start-up window that waits for the choice.
    explicit frmShowLangShooser(frmSplash *splash);

    void Form_Load();
    void Command1_Click();

    QLabel *Label1;
    QLabel *Label2;
    QComboBox *Combo1;
    QPushButton *Command1;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QPointer<frmSplash> splash_;
    bool chosen_ = false;
};

} // namespace klubbix
