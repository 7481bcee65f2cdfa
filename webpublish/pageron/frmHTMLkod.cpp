/*
 * A fixed-size dialog that shows a page's text read-only so it can be selected and copied. The
 * constructor builds the label, text box and close button. Form_Load translates the window and
 * then fills the text. Closing it enables the opener again, and the window deletes itself on
 * close.
 */
#include "webpublish/pageron/frmHTMLkod.h"

#include "shared/core/modLang.h"
#include "shared/ui/TranslateForm.h"
#include "webpublish/pageron/Program.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pageron {

// With no Qt parent this is a separate top-level dialog. owner_ is only a QPointer, so an owner
// deleted meanwhile reads as null instead of dangling.
frmHTMLkod::frmHTMLkod(QWidget *owner)
    : QWidget(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , owner_(owner)
{
    setObjectName(QStringLiteral("frmHTMLkod"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("HTML"));
    setWindowIcon(ProgramIcon());
    setFixedSize(520, 400);

    auto *label = new QLabel(QStringLiteral("Följande HTML-kod har skapats för auktionen. Koden nedan går att "
                                            "\"klippa-ut\" (Ctrl-c) och \"klistra-in\"(Ctrl-v) i någon annan miljö."),
                             this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setWordWrap(true);
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QTextOption wrap = Text1->document()->defaultTextOption();
    // Word wrap alone would let a long run without spaces, such as a long tag, run past the box
    // width; this also breaks it mid-word.
    wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    Text1->document()->setDefaultTextOption(wrap);
    cmdClose = new QPushButton(QStringLiteral("Stäng"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(Text1, 1);
    layout->addWidget(cmdClose, 0, Qt::AlignRight);
    CentreOnScreen(this);
}

void frmHTMLkod::Form_Load(const QString &pageText)
{
    // Translation runs before the text box is filled, so the page text is not in the widget while
    // the window's own texts are translated.
    TranslateForm(this);
    Text1->setPlainText(pageText);
}

void frmHTMLkod::closeEvent(QCloseEvent *event)
{
    // The owner is skipped once it is gone. The event is accepted either way, and WA_DeleteOnClose
    // then disposes of this window.
    if (owner_)
        owner_->setEnabled(true);
    event->accept();
}

} // namespace pageron
