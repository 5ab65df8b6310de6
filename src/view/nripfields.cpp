// The controllers the seven "Rip" decorations make for their fields and
// cells.
#include "view/fripbmp.h"
#include "view/fripbutton.h"
#include "view/fripcheck.h"
#include "view/fripcombo.h"
#include "view/fripfield_bmp.h"
#include "view/friplabel.h"
#include "view/fripradio.h"
#include "view/nripbmp.h"
#include "view/nripbutton.h"
#include "view/nripcheck.h"
#include "view/nripcombo.h"
#include "view/nripfield_bmp.h"
#include "view/nriplabel.h"
#include "view/nripradio.h"
#include "view/tableprivate.h"

FWidget *NRipBMP::createFieldController(const Shared<FormElement> &formElement, QWidget *parent)
{
    return new FRipBMP(view(), formElement, Shared<Decoration>(this), parent, -1);
}

FWidget *NRipBMP::createCellController(const Shared<FormElement> &formElement, TablePrivate *table,
                                       int column)
{
    return new FRipBMP(view(), formElement, Shared<Decoration>(this),
                       table ? table->widget() : nullptr, column, table);
}

FWidget *NRipBUTTON::createFieldController(const Shared<FormElement> &formElement, QWidget *parent)
{
    return new FRipBUTTON(view(), formElement, Shared<Decoration>(this), parent);
}

FWidget *NRipCHECK::createFieldController(const Shared<FormElement> &formElement, QWidget *parent)
{
    return new FRipCHECK(view(), formElement, Shared<Decoration>(this), parent, -1);
}

FWidget *NRipCHECK::createCellController(const Shared<FormElement> &formElement,
                                         TablePrivate *table, int column)
{
    return new FRipCHECK(view(), formElement, Shared<Decoration>(this),
                         table ? table->widget() : nullptr, column, table);
}

FWidget *NRipCOMBO::createFieldController(const Shared<FormElement> &formElement, QWidget *parent)
{
    return new FRipCOMBO(view(), formElement, Shared<Decoration>(this), parent);
}

FWidget *NRipFIELD_BMP::createFieldController(const Shared<FormElement> &formElement,
                                              QWidget *parent)
{
    return new FRipFIELD_BMP(view(), formElement, Shared<Decoration>(this), parent);
}

FWidget *NRipLABEL::createFieldController(const Shared<FormElement> &formElement, QWidget *parent)
{
    return new FRipLABEL(view(), formElement, Shared<Decoration>(this), parent);
}

FWidget *NRipRADIO::createFieldController(const Shared<FormElement> &formElement, QWidget *parent)
{
    return new FRipRADIO(view(), formElement, Shared<Decoration>(this), parent);
}
