// The main program's busiest windows as they first show on this system's
// fonts, in Swedish and in English (the customer list and the object list
// wider than designed where their rows of controls need it): no label or
// button cuts its text or reaches past its parent, no tool bar covers another
// control or hides buttons behind its overflow arrow, and no grid cuts a
// heading or a value (a long name may lose its middle when its tool tip holds
// it whole).

#include "klubbix/customers/frmAddKund.h"
#include "klubbix/main/frmStart.h"
#include "klubbix/objects/frmAddObject.h"
#include "klubbix/objects/frmNewObject.h"
#include "klubbix/objects/frmVisaObjekt.h"
#include "platform/ui/FlexGrid.h"
#include "shared/core/CurrentAuction.h"
#include "shared/core/modLang.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modFilSparning.h"
#include "tests/klubbix/main/MainTestSupport.h"
#include "tests/support/Messages.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WidgetTestSupport.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStyleOptionHeader>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <utility>

namespace {

// The visible text of a button: the mnemonic "&" is not drawn.
QString shownText(QString text)
{
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text;
}

// Where a control, visible in `window`, shows less than its whole text;
// empty when it shows all of it.
QString cutText(QWidget *widget)
{
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        if (label->text().isEmpty() || !label->pixmap().isNull())
            return {};
        const bool cut = label->wordWrap() ? label->heightForWidth(label->width()) > label->height()
                                           : label->sizeHint().width() > label->width() ||
                                                 label->sizeHint().height() > label->height() + 2;
        return cut ? QStringLiteral("label \"%1\" %2x%3 needs %4x%5")
                         .arg(label->text())
                         .arg(label->width())
                         .arg(label->height())
                         .arg(label->sizeHint().width())
                         .arg(label->sizeHint().height())
                   : QString();
    }
    auto *button = qobject_cast<QAbstractButton *>(widget);
    if (!button || button->text().isEmpty())
        return {};
    const QString text = shownText(button->text());
    QRect room;
    int needed = button->fontMetrics().horizontalAdvance(text);
    if (auto *push = qobject_cast<QPushButton *>(button)) {
        QStyleOptionButton option;
        option.initFrom(push);
        option.text = push->text();
        option.icon = push->icon();
        option.iconSize = push->iconSize();
        room = push->style()->subElementRect(QStyle::SE_PushButtonContents, &option, push);
        if (!push->icon().isNull())
            needed += push->iconSize().width() + 4;
    } else if (auto *check = qobject_cast<QCheckBox *>(button)) {
        QStyleOptionButton option;
        option.initFrom(check);
        option.text = check->text();
        room = check->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, check);
    } else if (auto *radio = qobject_cast<QRadioButton *>(button)) {
        QStyleOptionButton option;
        option.initFrom(radio);
        option.text = radio->text();
        room = radio->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, radio);
    } else {
        // Tool buttons: their own size hint is what they need.
        if (button->sizeHint().width() > button->width())
            return QStringLiteral("button \"%1\" %2 wide needs %3").arg(text).arg(button->width()).arg(button->sizeHint().width());
        return {};
    }
    if (needed > room.width())
        return QStringLiteral("button \"%1\" has %2 for %3").arg(text).arg(room.width()).arg(needed);
    return {};
}

// The room a cell's text keeps from its cell's sides.
int cellMargin(const QWidget *grid)
{
    return grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
}

// Whether `a` is `b` or lies inside it.
bool within(const QWidget *a, const QWidget *b)
{
    for (const QWidget *w = a; w; w = w->parentWidget())
        if (w == b)
            return true;
    return false;
}

QRect inWindow(const QWidget *widget, const QWidget *window)
{
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

// Every fault of the kinds above in the window as it is shown now.
QStringList faults(QWidget *window)
{
    QStringList found;
    const QList<QWidget *> widgets = window->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        if (!widget->isVisibleTo(window) || widget->window() != window)
            continue;
        const QString cut = cutText(widget);
        if (!cut.isEmpty())
            found << widget->objectName() + QStringLiteral(": ") + cut;
        // A control reaching past its parent is cut off by it.
        const bool control = qobject_cast<QLabel *>(widget) || qobject_cast<QAbstractButton *>(widget) ||
                             qobject_cast<QLineEdit *>(widget) || qobject_cast<QComboBox *>(widget);
        if (control && widget->parentWidget() && !widget->parentWidget()->inherits("QToolBar") &&
            !widget->parentWidget()->rect().contains(widget->geometry()))
            found << widget->objectName() + QStringLiteral(": reaches past its parent");
    }
    for (QToolBar *bar : window->findChildren<QToolBar *>()) {
        if (!bar->isVisibleTo(window))
            continue;
        // The overflow arrow shows when the buttons do not fit.
        for (QToolButton *extension : bar->findChildren<QToolButton *>(QStringLiteral("qt_toolbar_ext_button")))
            if (extension->isVisibleTo(window))
                found << bar->objectName() + QStringLiteral(": buttons behind the overflow arrow");
        const QRect barRect = inWindow(bar, window);
        for (QWidget *widget : widgets) {
            if (!widget->isVisibleTo(window) || widget->window() != window || within(widget, bar) ||
                within(bar, widget))
                continue;
            const bool control = qobject_cast<QLabel *>(widget) || qobject_cast<QAbstractButton *>(widget) ||
                                 qobject_cast<QLineEdit *>(widget) || qobject_cast<QAbstractScrollArea *>(widget);
            if (control && inWindow(widget, window).intersects(barRect))
                found << bar->objectName() + QStringLiteral(" covers ") + widget->objectName();
        }
    }
    for (FlexGrid *grid : window->findChildren<FlexGrid *>()) {
        if (!grid->isVisibleTo(window))
            continue;
        QHeaderView *header = grid->horizontalHeader();
        if (grid->horizontalScrollBar()->isVisible())
            found << grid->objectName() + QStringLiteral(": columns wider than the grid");
        for (int col = 0; col < grid->cols(); ++col) {
            const int width = grid->columnWidth(col);
            if (width == 0 || grid->isColumnHidden(col))
                continue;
            // The heading: the room the style gives its label.
            const QString heading = grid->textMatrix(0, col);
            QStyleOptionHeader option;
            option.initFrom(header);
            option.orientation = Qt::Horizontal;
            option.section = col;
            option.text = heading;
            option.rect = QRect(0, 0, width, header->height());
            const int room = header->style()->subElementRect(QStyle::SE_HeaderLabel, &option, header).width();
            const int needed = header->fontMetrics().horizontalAdvance(heading);
            if (!heading.trimmed().isEmpty() && needed > room)
                found << grid->objectName() + QStringLiteral(": heading \"%1\" has %2 for %3").arg(heading).arg(room).arg(needed);
            // The cells: a text cut, unless the grid elides it and the
            // cell's tool tip holds it whole.
            for (int row = 1; row < grid->rows(); ++row) {
                grid->setRow(row);
                grid->setCol(col);
                const QString text = grid->text();
                if (text.isEmpty())
                    continue;
                QFont font = grid->font();
                font.setBold(grid->cellFontBold());
                int cellNeeded = QFontMetrics(font).horizontalAdvance(text) + 2 * cellMargin(grid);
                if (!grid->cellPicture().isNull())
                    cellNeeded += grid->cellPicture().width() + cellMargin(grid);
                const bool elidedWithTip =
                    grid->textElideMode() != Qt::ElideNone && grid->toolTipMatrix(row, col) == text;
                if (cellNeeded > width && !elidedWithTip)
                    found << grid->objectName() + QStringLiteral(": cell \"%1\" has %2 for %3").arg(text).arg(width).arg(cellNeeded);
            }
        }
    }
    return found;
}

} // namespace

class WindowFitTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestEnvironment> env_;
    std::unique_ptr<TestProgramFolder> folder_;
    MessageFixture messages_;

private Q_SLOTS:
    void init()
    {
        env_ = std::make_unique<TestEnvironment>();
        folder_ = std::make_unique<TestProgramFolder>(env_->root(), false);
        folder_->use();
        QVERIFY(OpenTranslatedDatabase(*env_, SettingsFile::Loaded, 1));
        messages_.install();
    }

    void cleanup()
    {
        for (QWidget *window : QApplication::topLevelWidgets())
            window->deleteLater();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CloseDatabaseConnection();
        folder_.reset();
        env_.reset();
    }

    void windowsShowTheirTexts_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("language");
        for (const auto &[name, language] : {std::pair{"Svenska", 1}, std::pair{"English", 2}}) {
            QTest::addRow("frmStart, auction list, %s", name) << "start" << language;
            QTest::addRow("frmStart, object search, %s", name) << "search" << language;
            QTest::addRow("frmStart, new auction, %s", name) << "new auction" << language;
            QTest::addRow("frmAddObject, %s", name) << "objects" << language;
            QTest::addRow("frmNewObject, %s", name) << "new object" << language;
            QTest::addRow("frmVisaObjekt, %s", name) << "view" << language;
            QTest::addRow("frmAddKund, %s", name) << "customers" << language;
        }
    }

    void windowsShowTheirTexts()
    {
        QFETCH(QString, window);
        QFETCH(int, language);
        gblLanguageIndex = qint16(language);
        LoadTranslations();
        const QString auction = QStringLiteral("Vårauktion i Stora salen  2024-05-01");
        ExecOrFail("INSERT INTO auktion (namn, datum, momsPåAv) VALUES (?, '2024-05-01', '0')", {auction});
        ExecOrFail("INSERT INTO kund (kundnr, förnamn, efternamn) VALUES (40, 'Åsa', 'Öberg')");
        ExecOrFail("INSERT INTO kund (kundnr, förnamn, efternamn) VALUES (10234, 'Per', 'Ek')");
        ExecOrFail("INSERT INTO objekt (objektnr, auktionsnamn, beskrivning, kundnr_sälj, kundnr_köp, pris, betald, "
                   "typ, återköp, CATEGORY, datum) VALUES (12.1, ?, 'Vas', '100', '40', '1200', 'Ja', 'V', '0', 'Glas', "
                   "'2024-05-01 12:34:56')",
                   {auction});
        // The widest values a list commonly shows: a sub-numbered object in
        // the thousands with bids, a five-digit buyer, a six-figure price.
        ExecOrFail("INSERT INTO objekt (objektnr, auktionsnamn, beskrivning, kundnr_sälj, kundnr_köp, pris, betald, "
                   "typ, återköp, CATEGORY, datum) VALUES (1234.5, ?, 'Vas med lock', '10234', '10234', '125000', "
                   "'Nej', 'A', '0', 'Glas', '2024-05-01 12:35:00')",
                   {auction});
        ExecOrFail("INSERT INTO anbud (kundnr, objektnummer, pris, auktionsnamn) VALUES ('40', 1234.5, '900', ?)",
                   {auction});
        gblCurrentAuction = auction;
        gblCurrentAuctionDate = QStringLiteral("2024-05-01");

        QWidget *shown = nullptr;
        if (window == "start" || window == "search" || window == "new auction") {
            auto *main = new frmStart();
            main->Form_Load();
            main->show();
            if (window == "search") {
                main->showFunction("Search");
                main->tboxSearch->setText("Vas");
                main->cmdSearch_Click();
            } else if (window == "new auction") {
                main->showFunction("NyAuktion");
            }
            shown = main;
        } else if (window == "objects") {
            frmAddObject *list = frmAddObject::Load();
            QString error;
            QVERIFY2(list->FillForOpening(auction, {}, &error), qPrintable(error));
            list->show();
            shown = list;
        } else if (window == "new object") {
            shown = frmNewObject::Open();
        } else if (window == "customers") {
            shown = frmAddKund::Show();
        } else {
            gblCurrentObjectNumber = 12.1;
            shown = frmVisaObjekt::Open();
        }
        QVERIFY(shown);
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        QCoreApplication::processEvents();
        QStringList found = faults(shown);
        // The customer list's fourteen columns are wider than its window by
        // design: its grid scrolls.
        if (window == "customers")
            found.removeAll(QStringLiteral("MSFlexGrid1: columns wider than the grid"));
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("\n"))));
    }
};

QTEST_MAIN(WindowFitTest)
#include "test_window_fit.moc"
