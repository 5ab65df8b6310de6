// The rendering strategies of a form: the modern one lays the form out in a
// scroll area of its window, the traditional one on the character cells of
// the application's root window.
#pragma once

#include "view/compat/compatnode.h"

class NForm;

class NFormPrivate : public CompatNodePrivate
{
public:
    explicit NFormPrivate(NForm *form);
    ~NFormPrivate() override;

    NForm *form() const { return m_form.get(); }

private:
    Shared<NForm> m_form;
};

class NFormPrivateCompat : public NFormPrivate
{
public:
    explicit NFormPrivateCompat(NForm *form);

    // A cell grid on the window's cells, as large as the window.
    QWidget *createWidget() override;
    bool isCompat() const override { return true; }
};

class NFormPrivateModern : public NFormPrivate
{
public:
    explicit NFormPrivateModern(NForm *form);

    // A scroll view over the window's central widget, holding the grid.
    QWidget *createWidget() override;
    bool isCompat() const override { return false; }
};
