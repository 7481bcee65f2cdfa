#pragma once
// The layout sketch: a drawing of the result page that shows what step 3's
// colours, width and texts set. Its two column headers take the colours of
// step 3's preview boxes.

#include <QColor>
#include <QWidget>

class QLabel;
class QPushButton;

namespace pageron {

class frmUtformning : public QWidget
{
    Q_OBJECT
public:
    frmUtformning(const QColor &columnColor, const QColor &textColor, QWidget *parent = nullptr);
    void Form_Load();

    QLabel *lblObjektnr;
    QLabel *lblObjektbeskrivning;
    QPushButton *cmdClose;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QColor columnColor_;
    QColor textColor_;
    QLabel *lblTextColor_;
    QLabel *lblColumnColor_;
    QLabel *lblWidth_;
};

} // namespace pageron
