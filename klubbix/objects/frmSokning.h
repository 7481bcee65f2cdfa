#pragma once
// The object search window of the object list: finds objects by the words of
// their description, in the open auction or in all auctions, and lists every
// hit while the query is read; "Stoppa sökning" ends a long listing after the
// row being listed. The search rules are those of the main window's search
// panel (ObjectSearch.h); here the wildcard option starts off at every opening
// and is not stored, nothing is counted, and a double click on a hit opens
// nothing.
//
// The window runs beside the object list without blocking it. It loads on
// its first opening, with the then open auction chosen, and stays until the
// user closes it; closing destroys it, so the next opening loads it afresh.

#include <QPointer>
#include <QWidget>

class FlexGrid;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace klubbix {

class frmSokning : public QWidget
{
    Q_OBJECT
public:
    // The loaded window; loads it (Form_Load) when none is. Not shown.
    static frmSokning *Instance();
    // The loaded window, or nullptr.
    static frmSokning *Existing();
    // What the object list's "Sök objekt..." and "Sök..." do: the window,
    // loaded when needed, shown and brought to the front. Does not wait.
    static frmSokning *Open();

    ~frmSokning() override;

    // True while a search lists its hits.
    bool isListing() const { return listing_; }

    QFrame *frameSearch = nullptr;
    QLabel *Label7 = nullptr;
    QLabel *Label8 = nullptr;
    QLineEdit *tboxSearch = nullptr;
    QLabel *Label1 = nullptr;
    QComboBox *cboSearch = nullptr;
    QWidget *Picture1 = nullptr;
    QPushButton *cmdSearch = nullptr;
    QPushButton *cmdAvbryt = nullptr;
    QLabel *Picture9 = nullptr;
    QCheckBox *checkWildcard = nullptr;
    FlexGrid *MSFlexGrid3 = nullptr;

public Q_SLOTS:
    void cmdSearch_Click();
    void cmdAvbryt_Click();
    // Enter (13) runs a search unless one is listing; other keys do nothing.
    void tboxSearch_KeyPress(int keyAscii);
    // The wildcard help message.
    void Picture9_Click();
    void Form_Resize();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    frmSokning();
    void Form_Load();
    void layoutResultGrid();

    bool stopSearch_ = false;
    bool listing_ = false;
    bool closeAfterListing_ = false;

    static QPointer<frmSokning> instance_;
};

} // namespace klubbix
