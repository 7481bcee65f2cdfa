#pragma once
// A window of which at most one is open: Show() loads it when none is, and
// brings the open one to the front. The form's constructor sets `instance`
// and its destructor clears it; closing it destroys it.

#include <Qt>

class QWidget;

template <class Form>
Form *ShowOnce(Form *&instance, QWidget *opener)
{
    if (!instance) {
        instance = new Form(opener);
        instance->setAttribute(Qt::WA_DeleteOnClose);
        instance->Form_Load();
    }
    instance->show();
    instance->raise();
    instance->activateWindow();
    return instance;
}
