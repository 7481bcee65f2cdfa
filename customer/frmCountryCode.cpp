/*
 * Builds a fixed-size, read-only tool window that lists CountryCodeLines one per line, runs
 * TranslateForm over it and places it over the window that opened it.
 */
#include "customer/frmCountryCode.h"

#include "customer/CountryCodes.h"
#include "shared/core/modLang.h"
#include "shared/ui/TranslateForm.h"
#include "platform/ui/Twips.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace customer {

frmCountryCode::frmCountryCode(QWidget *parent) : QDialog(parent, Qt::Tool | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmCountryCode"));
    setWindowTitle(QStringLiteral("Landskoder"));
    setFixedSize(Px(3345), Px(5835));
    auto *layout = new QVBoxLayout(this);
    // With no margins the text box fills the whole window.
    layout->setContentsMargins(0, 0, 0, 0);
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // No wrapping keeps each country and its code on one line.
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text1->setPlainText(CountryCodeLines().join(u'\n'));
    layout->addWidget(Text1);
    TranslateForm(this);
    // Centred on the window that opened it.
    if (parent)
        move(parent->geometry().center() - rect().center());
}

} // namespace customer
