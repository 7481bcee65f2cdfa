#pragma once
// Step 4 of the wizard: writes the page as it is created, then plays its
// progress animation to "HTML-sida klar! Programmet kan avslutas.", or, when
// the page could not be made, ends in a failure headline with red lights.

#include "webpublish/pageron/HtmlPage.h"

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace pageron {

// A round progress light.
class Light : public QWidget
{
    Q_OBJECT
public:
    explicit Light(QWidget *parent = nullptr);
    QColor color() const { return color_; }
    void setColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QColor color_ = Qt::red;
};

class frm4 : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kLines = 6;

    explicit frm4(QWidget *parent = nullptr);

    // Writes the page (the hourglass shows until the animation ends).
    void Form_Load();
    // One tick of the animation; the timer calls it every 300 ms.
    void Timer1_Timer();

    void Command1_Click(); // "Se HTML-kod"
    void Command2_Click(); // "Se HTML-sidan"
    void Command3_Click(); // "Avsluta"

    PageResult result() const { return result_; }
    int counter() const { return counter_; }

    QLabel *Label5; // the headline
    QLabel *lblLine[kLines];
    Light *shpLight[kLines];
    QPlainTextEdit *Text1; // the page text, hidden
    QPushButton *Command1;
    QPushButton *Command2;
    QPushButton *Command3;
    QTimer *Timer1;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void showLine(int line);
    void finish();

    PageResult result_ = PageResult::PageFailed;
    int counter_ = 0;
    bool waitCursor_ = false;
};

} // namespace pageron
