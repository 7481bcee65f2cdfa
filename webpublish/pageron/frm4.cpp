/*
 * Writes the HTML page from gblPageOptions and gblCurrentAuction in Form_Load, then lets a 300 ms
 * timer step through a short display of the result. Each tick advances counter_: ticks 1 to 6
 * light one line each, tick 7 calls finish, ticks 8 to 18 blink the headline, and tick 19 sets the
 * final headline and stops the timer. The result of the write, kept in result_, decides whether
 * any lines are shown and which buttons finish enables. The override cursor set in Form_Load is
 * removed once, in finish.
 */
#include "webpublish/pageron/frm4.h"

#include "shared/core/CurrentAuction.h"
#include "shared/core/modLang.h"
#include "shared/ui/ProgramEnd.h"
#include "shared/ui/TranslateForm.h"
#include "webpublish/pageron/Program.h"
#include "webpublish/pageron/frmBrowse.h"
#include "webpublish/pageron/frmHTMLkod.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace pageron {

namespace {

const QColor kGreen(0, 255, 0);
const QColor kGrey(192, 192, 192);

// There is one label for each light. The empty fifth entry, at kSaveLine, is filled with the
// output path when it is shown.
const char *const kLineTexts[frm4::kLines] = {
    "Läser från databas... ", "Skapar ny fil...", "Skriver till fil... ", "Överförning klar. ", "",
    "Stänger databasen.....",
};
constexpr int kSaveLine = 4;

QString done()
{
    return Translate(QStringLiteral("HTML-sida klar!"));
}

} // namespace

Light::Light(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(16, 16);
}

void Light::setColor(const QColor &color)
{
    color_ = color;
    update();
}

// The circle is inset by one pixel on each side so the 1-pixel black rim stays inside the 16 by 16
// widget. The light starts red and turns green or grey through setColor.
void Light::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(color_);
    painter.drawEllipse(rect().adjusted(1, 1, -1, -1));
}

frm4::frm4(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frm4"));
    setWindowTitle(QStringLiteral("Pageron 4(4)"));
    setWindowIcon(ProgramIcon());
    resize(kStepWidth, kStepHeight);

    Label5 = new QLabel(QStringLiteral("Skapar HTML-sida......vänta!"), this);
    Label5->setObjectName(QStringLiteral("Label5"));
    QFont bold = Label5->font();
    bold.setBold(true);
    Label5->setFont(bold);
    auto *lines = new QGridLayout;
    // The lights are visible from the start, in red, but their labels stay hidden until showLine
    // reveals them, so a failed write leaves only red lights.
    for (int i = 0; i < kLines; ++i) {
        shpLight[i] = new Light(this);
        shpLight[i]->setObjectName(QStringLiteral("shpLight%1").arg(i));
        lblLine[i] = new QLabel(QString::fromUtf8(kLineTexts[i]), this);
        lblLine[i]->setObjectName(QStringLiteral("lblLine%1").arg(i));
        // Plain text, so the output path placed here is never read as markup.
        lblLine[i]->setTextFormat(Qt::PlainText);
        lblLine[i]->hide();
        lines->addWidget(shpLight[i], i, 0);
        lines->addWidget(lblLine[i], i, 1);
    }
    lines->setColumnStretch(1, 1);
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->hide();
    Command1 = new QPushButton(QStringLiteral("Se HTML-kod"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("Se HTML-sidan"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command3 = new QPushButton(QStringLiteral("Avsluta"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    // All three buttons stay disabled until finish.
    for (QPushButton *button : {Command1, Command2, Command3})
        button->setEnabled(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    buttons->addWidget(Command3);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(12, 8, 12, 12);
    body->addWidget(Label5);
    body->addSpacing(8);
    body->addLayout(lines);
    body->addStretch();
    body->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(MakeBanner(this, QStringLiteral("Steg 4(4)"), QString()));
    layout->addLayout(body, 1);
    CentreOnScreen(this);

    connect(Command1, &QPushButton::clicked, this, &frm4::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frm4::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frm4::Command3_Click);

    // The count starts at 0, and the tick that sees 0 does nothing.
    Timer1 = new QTimer(this);
    Timer1->setInterval(300);
    connect(Timer1, &QTimer::timeout, this, &frm4::Timer1_Timer);
    Timer1->start();
}

void frm4::Form_Load()
{
    TranslateForm(this);
    // Override cursors stack, so waitCursor_ records that this one was set and lets finish restore
    // it exactly once.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    waitCursor_ = true;
    result_ = WriteHtmlPage(gblPageOptions, gblCurrentAuction);
    Text1->setPlainText(gblPageOptions.PageText);
}

void frm4::showLine(int line)
{
    if (line == kSaveLine)
        lblLine[line]->setText(Translate(QStringLiteral("Sidan sparas på:")) + u' ' + gblPageOptions.OutputPath);
    lblLine[line]->show();
    shpLight[line]->setColor(kGreen);
}

void frm4::finish()
{
    if (waitCursor_) {
        QApplication::restoreOverrideCursor();
        waitCursor_ = false;
    }
    Command3->setEnabled(true);
    if (result_ != PageResult::Written) {
        // Nothing was written, or not whole: no line claims success and only
        // the page text, when there is one, can be looked at.
        Label5->setText(Translate(QStringLiteral("HTML-sidan kunde inte skapas.")));
        Command1->setEnabled(!gblPageOptions.PageText.isEmpty());
        Timer1->stop();
        return;
    }
    // On success every line is dimmed and its light greyed, leaving the headline as the only sign
    // of progress.
    for (int i = 0; i < kLines; ++i) {
        lblLine[i]->setEnabled(false);
        shpLight[i]->setColor(kGrey);
    }
    Label5->setText(done());
    Command1->setEnabled(true);
    Command2->setEnabled(true);
}

void frm4::Timer1_Timer()
{
    const int counter = counter_++;
    // After a failure the headline keeps saying so.
    if (counter > 7 && result_ != PageResult::Written)
        return;
    if (counter >= 1 && counter <= 6) {
        if (result_ == PageResult::Written)
            showLine(counter - 1);
    } else if (counter == 7) {
        finish();
    } else if (counter >= 8 && counter <= 18) {
        // Even counts clear the headline and odd counts show the done text: counts 8 to 18 give
        // six blanks and five showings, ending blank.
        Label5->setText(counter % 2 == 0 ? QString() : done());
    } else if (counter == 19) {
        Label5->setText(Translate(QStringLiteral("HTML-sida klar! Programmet kan avslutas.")));
        Timer1->stop();
    }
}

void frm4::Command1_Click()
{
    // The code window is a child of this one, and this window is disabled while it is open.
    auto *code = new frmHTMLkod(this);
    code->Form_Load(gblPageOptions.PageText);
    setEnabled(false);
    code->show();
}

void frm4::Command2_Click()
{
    // The browser re-enables this window when it closes, and its Form_Load shows it, so no show
    // call is made here.
    auto *browser = new frmBrowse(this);
    setEnabled(false);
    browser->Form_Load();
}

void frm4::Command3_Click()
{
    EndProgram(0);
}

// Any close of step 4 ends the program with code 0.
void frm4::closeEvent(QCloseEvent *event)
{
    event->accept();
    EndProgram(0);
}

} // namespace pageron
