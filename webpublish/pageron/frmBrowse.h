#pragma once
// The preview of the written page: a browser without scripts, with back,
// forward, home (reload), stop, the address list and F2 for the page text.
// Closing it gives step 4 back its input.

#include <QMainWindow>
#include <QPointer>
#include <QTextBrowser>

class QComboBox;
class QTimer;
class QToolButton;

namespace pageron {

// Reads local pages as the page writer writes them: Windows-1252.
class PageBrowser : public QTextBrowser
{
    Q_OBJECT
public:
    using QTextBrowser::QTextBrowser;
    QVariant loadResource(int type, const QUrl &name) override;
};

class frmBrowse : public QMainWindow
{
    Q_OBJECT
public:
    // `owner` (step 4) is enabled again when the preview closes.
    explicit frmBrowse(QWidget *owner);

    // Shows the window and opens the written page.
    void Form_Load();

    void Command1_Click(); // "Skriv ut"
    void Command3_Click(); // back
    void Command4_Click(); // forward
    void Command5_Click(); // home: reload the page shown
    void Command7_Click(); // stop
    void cboAddress_Click();
    void mnuHtmlCode_Click();
    void timTimer_Timer();

    // The browser's name for the page shown: its title, else its file.
    QString LocationName() const;

    QWidget *picAddress;
    QToolButton *Command1;
    QToolButton *Command3;
    QToolButton *Command4;
    QToolButton *Command5;
    QToolButton *Command6;
    QToolButton *Command7;
    QComboBox *cboAddress;
    PageBrowser *brwWebBrowser;
    QTimer *timTimer;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void navigate(const QUrl &url);

    QPointer<QWidget> owner_;
    bool busy_ = false;
};

} // namespace pageron
