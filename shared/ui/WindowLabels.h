#pragma once
// Labels as the windows build them: named, so that tests and translation find
// them by the name the window gives them.

#include <QLabel>
#include <QString>

// A label showing `text` as plain text: database and user texts are never
// taken as markup.
inline QLabel *NewLabel(QWidget *parent, const char *name, const QString &text = QString())
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromUtf8(name));
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A fixed caption of the window, from its source text.
inline QLabel *NewCaption(QWidget *parent, const char *name, const char *text)
{
    auto *label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(QString::fromUtf8(name));
    return label;
}
