#pragma once
// Labels as the windows build them: named, so that tests and translation find
// them by the name the window gives them.

#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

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

// The white band at the top of a tool window: a bold title over a wrapped
// line that says what the window is for.
struct WindowBanner
{
    QWidget *band;
    QLabel *title;
    QLabel *text;
};

inline WindowBanner NewBanner(QWidget *parent, const char *titleName, const char *title, const char *textName,
                              const char *text)
{
    auto *band = new QWidget(parent);
    band->setObjectName(QStringLiteral("Picture1"));
    band->setAutoFillBackground(true);
    QPalette white = band->palette();
    white.setColor(QPalette::Window, Qt::white);
    band->setPalette(white);
    QLabel *titleLabel = NewCaption(band, titleName, title);
    QFont bold = titleLabel->font();
    bold.setBold(true);
    titleLabel->setFont(bold);
    QLabel *textLabel = NewCaption(band, textName, text);
    textLabel->setWordWrap(true);
    auto *layout = new QVBoxLayout(band);
    layout->addWidget(titleLabel);
    layout->addWidget(textLabel);
    return {band, titleLabel, textLabel};
}
