#pragma once
// Step 1 of the wizard: the auctions, newest first, to base the page on.
// Stays loaded (hidden) while the later steps show.

#include <QWidget>

class QListWidget;
class QPushButton;

namespace pageron {

class frm2;

class frm1 : public QWidget
{
    Q_OBJECT
public:
    explicit frm1(QWidget *parent = nullptr);

    // Lists the auctions. False when the program ends instead (no auction, or
    // the auctions cannot be read): the message has been shown.
    bool Form_Load();

    void cmdNext_Click();
    void cmdInfo_Click();
    void cmdCancel_Click();

    QListWidget *lstGammalAuktion;
    QPushButton *cmdInfo;
    QPushButton *cmdNext;
    QPushButton *cmdCancel;

protected:
    void closeEvent(QCloseEvent *event) override;
};

} // namespace pageron
