#pragma once
// The results list: the auction's objects, 44 a page in two halves of 22
// rows, sold ("Såld", red) or not ("Osåld", green), turning pages on a timer
// and starting again after the last object the auction has at that tick.

#include <QPixmap>
#include <QWidget>

class FlexGrid;
class QLabel;
class QTimer;

namespace display {

class frmLista : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kPageSize = 44;
    static constexpr int kHalf = 22;

    frmLista();

    QString auktionsNamn;

    // The launcher's first touch: loads the list unless it is loaded.
    void Touch();
    bool isLoaded() const { return loaded_; }

    // Fills the grid with the page of objects from position `offset` in
    // number order. False (the grid keeps what it showed) on a failure.
    bool loadData(int offset);
    void Timer1_Timer();

    // Position of the first object of the page shown.
    int pageOffset() const { return offset_; }

    FlexGrid *MSFlexGrid1;
    QLabel *Label5;
    QLabel *Label34;
    QTimer *Timer1;

protected:
    void Form_Load();
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void writeHeaders();
    int objectCount_ = 0;
    int offset_ = 0;
    bool loaded_ = false;
};

} // namespace display
