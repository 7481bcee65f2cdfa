/*
 * Builds the small widgets the bid windows share: a white header band with its picture, plain-text
 * labels, a grey save hint and the look of a customer link. Each function gives its widgets the
 * parent it is passed, so Qt deletes them with that parent, and none keeps state between calls.
 */
#include "klubbix/bids/BidWidgets.h"

#include <QColor>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QWidget>

namespace klubbix {

QWidget *NewHeaderBand(QWidget *parent, const QPixmap &picture, QHBoxLayout **bandLayout)
{
    auto *band = new QWidget(parent);
    band->setObjectName(QStringLiteral("PicHeader"));
    // Without autoFillBackground the white Window colour of the palette is not painted, and the
    // band shows the parent's background.
    band->setAutoFillBackground(true);
    QPalette white = band->palette();
    white.setColor(QPalette::Window, Qt::white);
    band->setPalette(white);
    auto *layout = new QHBoxLayout(band);
    auto *image = new QLabel(band);
    image->setObjectName(QStringLiteral("Image1"));
    image->setPixmap(picture);
    layout->addWidget(image);
    *bandLayout = layout;
    return band;
}

QLabel *NewPlainLabel(const QString &text, QWidget *parent, const char *name)
{
    auto *label = new QLabel(text, parent);
    if (name)
        label->setObjectName(QString::fromUtf8(name));
    // Plain text keeps a string such as "<Enter>= spara" from being taken as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

void SetUnderline(QLabel *label, bool underline)
{
    QFont font = label->font();
    font.setUnderline(underline);
    label->setFont(font);
}

QLabel *NewEnterHint(QWidget *parent, const char *name)
{
    QLabel *label = NewPlainLabel(QStringLiteral("<Enter>= spara"), parent, name);
    QPalette grey = label->palette();
    grey.setColor(QPalette::WindowText, QColor(128, 128, 128));
    label->setPalette(grey);
    return label;
}

void ShowAsCustomerLink(QLabel *label)
{
    QFont boldUnderline = label->font();
    boldUnderline.setBold(true);
    boldUnderline.setUnderline(true);
    label->setFont(boldUnderline);
    label->setCursor(Qt::PointingHandCursor);
}

} // namespace klubbix
