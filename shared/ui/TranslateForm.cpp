#include "shared/ui/TranslateForm.h"

#include "shared/ui/FirstSize.h"

#include "platform/core/Numbers.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMovie>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSet>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include <exception>

namespace {

// Blanks are spaces only: tabs and other white space are part of a text.
QString Trimmed(const QString &text)
{
    return TrimPlainBlanks(text).toString();
}

// Walks one window's controls in the order they were created and rewrites
// their visible texts.
class FormTranslator
{
public:
    explicit FormTranslator(QWidget *form)
        : form_(form)
        , translateButtonMenus_(form->objectName() != QLatin1String("frmAddObject"))
    {
        // Menus hanging from tool bar buttons are the tool bar's, never menu
        // entries of the window.
        for (QToolBar *bar : form->findChildren<QToolBar *>()) {
            for (QAction *action : bar->actions()) {
                if (QMenu *menu = action->menu())
                    buttonMenus_.insert(menu);
                if (auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(action)))
                    if (button->menu())
                        buttonMenus_.insert(button->menu());
            }
        }
    }

    void run()
    {
        form_->setWindowTitle(Translate(form_->windowTitle()));
        walk(form_);
    }

private:
    static QString translatedTrimmed(const QString &text) { return Translate(Trimmed(text)); }

    static void setFontName(QWidget *widget)
    {
        QFont font = widget->font();
        font.setFamily(QStringLiteral("Tahoma"));
        widget->setFont(font);
    }

    static void processPendingEvents()
    {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
    }

    static bool isInternal(const QObject *object)
    {
        return object->objectName().startsWith(QLatin1String("qt_"));
    }

    // Composite widgets whose children are their own parts, not controls.
    static bool hasOwnParts(const QWidget *widget)
    {
        if (qobject_cast<const QScrollArea *>(widget))
            return false;
        return qobject_cast<const QAbstractScrollArea *>(widget) || qobject_cast<const QComboBox *>(widget)
            || qobject_cast<const QAbstractSpinBox *>(widget) || qobject_cast<const QLineEdit *>(widget)
            || qobject_cast<const QTabBar *>(widget) || qobject_cast<const QMenuBar *>(widget)
            || qobject_cast<const QStatusBar *>(widget) || qobject_cast<const QToolBar *>(widget)
            || qobject_cast<const QAbstractButton *>(widget) || qobject_cast<const QLabel *>(widget);
    }

    void walk(QWidget *parent)
    {
        // Pending events run between controls and may create or delete
        // children (layout animations of a window already on screen), so the
        // walk goes over a guarded copy of the list.
        QList<QPointer<QObject>> children;
        for (QObject *child : parent->children())
            children.append(child);
        for (const QPointer<QObject> &guarded : children) {
            QObject *child = guarded.data();
            if (!child)
                continue;
            if (auto *menu = qobject_cast<QMenu *>(child)) {
                if (!buttonMenus_.contains(menu))
                    translateMenuWithTitle(menu);
                continue;
            }
            auto *widget = qobject_cast<QWidget *>(child);
            if (!widget || widget->isWindow())
                continue;
            if (!isInternal(widget)) {
                translateControl(widget);
                processPendingEvents();
            }
            if (!hasOwnParts(widget))
                walk(widget);
        }
    }

    void translateControl(QWidget *widget)
    {
        if (auto *check = qobject_cast<QCheckBox *>(widget)) {
            check->setText(translatedTrimmed(check->text()));
            check->setToolTip(translatedTrimmed(check->toolTip()));
            setFontName(check);
        } else if (auto *option = qobject_cast<QRadioButton *>(widget)) {
            option->setText(translatedTrimmed(option->text()));
        } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            // Push buttons and tool buttons standing on their own (the
            // buttons of a tool bar are its actions, translated with it).
            button->setText(translatedTrimmed(button->text()));
            button->setToolTip(translatedTrimmed(button->toolTip()));
            setFontName(button);
        } else if (auto *label = qobject_cast<QLabel *>(widget)) {
            if (isPicture(label)) {
                label->setToolTip(translatedTrimmed(label->toolTip()));
            } else {
                label->setText(translatedTrimmed(label->text()));
            }
            setFontName(label);
        } else if (auto *frame = qobject_cast<QGroupBox *>(widget)) {
            frame->setTitle(translatedTrimmed(frame->title()));
        } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
            translateComboText(combo);
            setFontName(combo);
        } else if (auto *tabs = qobject_cast<QTabWidget *>(widget)) {
            for (int i = 0; i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                tabs->setTabText(i, translatedTrimmed(tabs->tabText(i)));
            }
            if (tabs->count() > 0)
                tabs->setCurrentIndex(0);
        } else if (qobject_cast<FlexGrid *>(widget) || qobject_cast<QTableWidget *>(widget)) {
            translateGrid(static_cast<QTableView *>(widget));
        } else if (auto *bar = qobject_cast<QMenuBar *>(widget)) {
            translateActions(bar->actions());
        } else if (auto *bar = qobject_cast<QToolBar *>(widget)) {
            translateToolBar(bar);
        }
    }

    // A label showing a picture stands for a picture box: its text is empty
    // and rewriting it would drop the picture.
    static bool isPicture(const QLabel *label)
    {
        return !label->pixmap().isNull() || label->movie() || !label->picture().isNull();
    }

    // Only the shown text is translated, never the items of the list.
    static void translateComboText(QComboBox *combo)
    {
        if (combo->isEditable()) {
            combo->setEditText(translatedTrimmed(combo->currentText()));
        } else if (combo->currentIndex() < 0) {
            combo->setPlaceholderText(translatedTrimmed(combo->placeholderText()));
        } else {
            // A fixed list can only show one of its items: select the
            // translation when the list holds it.
            const int found = combo->findText(translatedTrimmed(combo->currentText()), Qt::MatchExactly);
            if (found >= 0)
                combo->setCurrentIndex(found);
        }
    }

    static void translateGrid(QTableView *grid)
    {
        grid->setToolTip(translatedTrimmed(grid->toolTip()));
        const QColor fixedBack(243, 243, 242);
        const QColor fixedFore(0, 15, 159);
        if (auto *flexGrid = qobject_cast<FlexGrid *>(grid)) {
            flexGrid->setBackColorFixed(fixedBack);
            flexGrid->setForeColorFixed(fixedFore);
            setFontName(grid);
            return;
        }
        // Any other table: its headers are its fixed rows and columns.
        for (QHeaderView *header : {grid->horizontalHeader(), grid->verticalHeader()}) {
            QPalette palette = header->palette();
            for (auto role : {QPalette::Button, QPalette::Window, QPalette::Base})
                palette.setColor(role, fixedBack);
            for (auto role : {QPalette::ButtonText, QPalette::WindowText, QPalette::Text})
                palette.setColor(role, fixedFore);
            header->setPalette(palette);
        }
        setFontName(grid);
    }

    void translateMenuWithTitle(QMenu *menu)
    {
        translateActions({menu->menuAction()});
    }

    // Menu entries, with the entries of their submenus.
    void translateActions(const QList<QAction *> &actions)
    {
        for (QAction *action : actions) {
            if (action->isSeparator() || qobject_cast<QWidgetAction *>(action) || done_.contains(action))
                continue;
            done_.insert(action);
            action->setText(translatedTrimmed(action->text()));
            processPendingEvents();
            if (QMenu *submenu = action->menu())
                translateActions(submenu->actions());
        }
    }

    void translateToolBar(QToolBar *bar)
    {
        for (QAction *action : bar->actions()) {
            if (action->isSeparator())
                continue;
            if (qobject_cast<QWidgetAction *>(action)) {
                // A control placed on the tool bar is a control of the window.
                if (QWidget *widget = bar->widgetForAction(action)) {
                    translateControl(widget);
                    if (!hasOwnParts(widget))
                        walk(widget);
                }
                continue;
            }
            action->setText(Translate(action->text()));
            if (!translateButtonMenus_)
                continue;
            QMenu *menu = action->menu();
            if (!menu)
                if (auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(action)))
                    menu = button->menu();
            if (!menu)
                continue;
            for (QAction *entry : menu->actions())
                if (!entry->isSeparator())
                    entry->setText(Translate(entry->text()));
        }
    }

    QWidget *form_;
    bool translateButtonMenus_;
    QSet<QMenu *> buttonMenus_;
    QSet<QAction *> done_;
};

} // namespace

void TranslateForm(QWidget *form)
{
    // In whichever language, the window opens wide enough for its texts.
    if (form)
        FitFirstSizeToContents(form->window());
    if (!gblTranslationOn || !form)
        return;
    try {
        FormTranslator(form).run();
    } catch (const std::exception &failure) {
        // The window goes on loading with the texts not yet reached.
        MsgBox(QString::fromLocal8Bit(failure.what()));
    }
}
