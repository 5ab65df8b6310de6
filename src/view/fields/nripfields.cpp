// The controllers the seven "Rip" decorations make for their fields and
// cells.
#include "view/fields/fripbmp.h"
#include "view/fields/fripbutton.h"
#include "view/fields/fripcheck.h"
#include "view/fields/fripcombo.h"
#include "view/fields/fripfield_bmp.h"
#include "view/fields/friplabel.h"
#include "view/fields/fripradio.h"
#include "view/fields/nripbmp.h"
#include "view/fields/nripbutton.h"
#include "view/fields/nripcheck.h"
#include "view/fields/nripcombo.h"
#include "view/fields/nripfield_bmp.h"
#include "view/fields/nriplabel.h"
#include "view/fields/nripradio.h"
#include "view/tables/tableprivate.h"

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
