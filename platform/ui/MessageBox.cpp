#include "platform/ui/MessageBox.h"

#include "platform/core/Notice.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>

namespace {
MessageHook &hook()
{
    static MessageHook h;
    return h;
}

int gBoxesShown = 0;

QMessageBox::Icon BoxIcon(NoticeIcon icon)
{
    switch (icon) {
    case NoticeIcon::Information: return QMessageBox::Information;
    case NoticeIcon::Warning: return QMessageBox::Warning;
    case NoticeIcon::Critical: return QMessageBox::Critical;
    case NoticeIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// Notices of the services below the windows are shown as message boxes in
// every program that links the windows' library (and so this file).
const bool kNoticesShown = [] {
    SetNoticeSink([](const Notice &notice) { MsgBox(notice.text, BoxIcon(notice.icon), notice.title); });
    return true;
}();
} // namespace

void SetMessageHook(MessageHook h) { hook() = std::move(h); }

int MessageBoxesShown() { return gBoxesShown; }

QStringList ButtonTexts(QMessageBox::StandardButtons buttons)
{
    QStringList texts;
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return texts;
    QMessageBox box;
    box.setStandardButtons(buttons);
    for (quint32 value = QMessageBox::FirstButton; value <= QMessageBox::LastButton; value <<= 1) {
        if (!(buttons & value))
            continue;
        if (const QAbstractButton *button = box.button(QMessageBox::StandardButton(value))) {
            // "&&" stands for a shown "&"; a single one marks the mnemonic.
            QString text = button->text();
            text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
            text.remove(u'&');
            text.replace(u'\x01', u'&');
            texts << text;
        }
    }
    return texts;
}

namespace {

// The share of the screen's height a box may take: room is left for its
// details to open below the text.
int roomFor(int screenHeight) { return screenHeight * 2 / 3; }

// The box MsgBox shows (MessageBox.h).
class FittingMessageBox : public QMessageBox
{
public:
    FittingMessageBox(QMessageBox::Icon icon, const QString &title, const QString &text,
                      QMessageBox::StandardButtons buttons, QWidget *parent = nullptr);

    // `text` shown with about `kept` of its characters: its beginning, "…"
    // and its end (about a quarter of what is kept), cut between words where
    // a blank is near.
    static QString shownPart(const QString &text, qsizetype kept);

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Narrows the box to `screen`'s width where it reaches past it; true
    // when its height then fits.
    bool fitsOn(const QRect &screen);

    QString whole_;
    // The most characters the screen could show (see the constructor).
    qsizetype mostShown_ = 4096;
};

FittingMessageBox::FittingMessageBox(QMessageBox::Icon icon, const QString &title, const QString &text,
                                     QMessageBox::StandardButtons buttons, QWidget *parent)
    : QMessageBox(icon, title, QString(), buttons, parent), whole_(text)
{
    setTextFormat(Qt::PlainText);
    // Drawn as a plain label, which has room for the marks of Å, Ä and Ö
    // above its first line (platform/ui/TallLetters.h): a label whose text
    // can be chosen with the mouse draws it as a document, cut at the ascent
    // of its first line ("Är du säker" read "Ar du säker"). Ctrl+C still
    // copies the whole box.
    setTextInteractionFlags(Qt::NoTextInteraction);
    // More characters than full lines of the narrowest the screen holds can
    // never be shown: a longer text is not even laid out whole (a text of
    // tens of thousands of characters would take seconds, and one long
    // word is laid out as one line and cut off).
    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QFontMetrics metrics(font());
        const qsizetype lines = roomFor(screen->availableGeometry().height()) / qMax(1, metrics.lineSpacing()) + 1;
        const qsizetype perLine =
            screen->availableGeometry().width() / qMax(1, metrics.horizontalAdvance(u'.')) + 1;
        mostShown_ = lines * perLine;
    }
    if (text.size() > mostShown_) {
        setText(shownPart(text, mostShown_));
        setDetailedText(text);
    } else {
        setText(text);
    }
}

QString FittingMessageBox::shownPart(const QString &text, qsizetype kept)
{
    if (kept >= text.size())
        return text;
    // The beginning says what happened and the end what comes of it: both
    // stay, the middle gives way, between words where a blank is near.
    constexpr qsizetype kNear = 30;
    qsizetype head = kept - kept / 4;
    qsizetype tail = text.size() - kept / 4;
    for (qsizetype i = head; i > 0 && i > head - kNear; --i)
        if (text.at(i - 1).isSpace()) {
            head = i;
            break;
        }
    for (qsizetype i = tail; i < text.size() && i < tail + kNear; ++i)
        if (text.at(i).isSpace()) {
            tail = i;
            break;
        }
    // Never between the halves of a character.
    if (head > 0 && text.at(head - 1).isHighSurrogate())
        --head;
    if (tail < text.size() && text.at(tail).isLowSurrogate())
        ++tail;
    return text.left(head) + u'…' + text.mid(tail);
}

bool FittingMessageBox::fitsOn(const QRect &screen)
{
    // On a small screen the box takes the screen's whole width for a text
    // that does not wrap, and its frame then reaches past the edges.
    const int frame = frameGeometry().width() - width();
    if (const int widest = screen.width() - frame; width() > widest && layout())
        setFixedSize(widest, layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(widest) : height());
    return frameGeometry().height() <= roomFor(screen.height());
}

void FittingMessageBox::showEvent(QShowEvent *event)
{
    // The box has taken its size for its text here, before it is drawn.
    QMessageBox::showEvent(event);
    const QScreen *shownOn = screen();
    if (!shownOn)
        return;
    const QRect available = shownOn->availableGeometry();
    if (!fitsOn(available)) {
        setDetailedText(whole_);
        // The most of the text that still fits.
        qsizetype fits = 0;
        qsizetype tooMuch = qMin(whole_.size(), mostShown_);
        while (tooMuch - fits > 1) {
            const qsizetype kept = fits + (tooMuch - fits) / 2;
            setText(shownPart(whole_, kept));
            if (fitsOn(available))
                fits = kept;
            else
                tooMuch = kept;
        }
        setText(shownPart(whole_, fits));
        fitsOn(available);
    }
    adjustPosition(parentWidget());
}

} // namespace

QMessageBox::StandardButton MsgBox(const QString &text, QMessageBox::Icon icon, const QString &title,
                                   QMessageBox::StandardButtons buttons, QWidget *parent)
{
    ++gBoxesShown;
    if (hook())
        return hook()(ShownMessage{text, title, icon, buttons, ButtonTexts(buttons)});
    FittingMessageBox box(icon, title.isEmpty() ? QCoreApplication::applicationName() : title, text, buttons,
                          parent);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}
