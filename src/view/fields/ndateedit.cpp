/*
 * Derives the two formats of a date field, one for the stored value and one for display, and uses
 * them to turn a value into shown text. A change of variable type or format recomputes both, and
 * displayText() computes them on demand while the value format is empty. When the decoration sets
 * no format, the application's date format takes its place.
 */
#include "view/fields/ndateedit.h"

#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/fields/fdatetimeedit.h"
#include "view/nodes/nuserinterface.h"

namespace {

bool inConstruct(const Node *decoration)
{
    const NodePointer &parent = decoration->parentNode();
    return parent && parent->effectiveDialogType() == aui::val::Construct;
}

} // namespace

QString applicationDateFormat(const Node *node)
{
    // A missing node, view or UserInterface and an empty format all lead to the fixed default at
    // the end.
    View *view = node ? node->view() : nullptr;
    const auto *ui =
        view ? dynamic_cast<const NUserInterface *>(view->userInterfaceNode().get()) : nullptr;
    if (ui && !ui->dateFormat().isEmpty())
        return ui->dateFormat();
    return QStringLiteral("MM/dd/yyyy");
}

NDateEdit::NDateEdit(View *view, const NodePointer &parent, int id)
    : AuiDateEdit(view, parent, id)
{}

NDateEdit::~NDateEdit() = default;

void NDateEdit::attributeChanged(const char *name, const QString &value)
{
    // The node stores the new text only after this runs.
    if (name == aui::attr::varType)
        computeFormats(value, getFormat(), isSetFormat());
    else if (name == aui::attr::format)
        computeFormats(QString(), value, true);
    else
        AuiDateEdit::attributeChanged(name, value);
}

void NDateEdit::updateFormat(const QString &varType)
{
    computeFormats(varType, getFormat(), isSetFormat());
}

void NDateEdit::computeFormats(const QString &type, const QString &format, bool formatSet)
{
    // An empty type means the current one, which lets displayText() and a format change recompute
    // without knowing it.
    const QString effectiveType = type.isEmpty() ? varType() : type;
    QString display;
    if (formatSet) {
        // The runtime's letters (DD, MM, YYYY in any case) become Qt's.
        display = format.toLower();
        // A single quote opens literal text in Qt formats, so it is doubled. Small m would mean
        // minutes, so it becomes M: "DD/MM/YYYY" ends as "dd/MM/yyyy".
        display.replace(QLatin1Char('\''), QLatin1String("''"));
        display.replace(QLatin1Char('m'), QLatin1Char('M'));
    } else {
        display = applicationDateFormat(this);
    }
    // Only this type stores ISO dates: 2024-03-05 then shows as 03/05/2024 under "MM/dd/yyyy".
    // Other types use the display format for the value too.
    const QString value = effectiveType == QLatin1String("DATETIME YEAR TO DAY")
                              ? QStringLiteral("yyyy-MM-dd")
                              : display;
    setFormats(value, display, 0);
}

QString NDateEdit::displayText(const QString &value) const
{
    if (inConstruct(this))
        return value;
    if (valueFormat().isEmpty())
        const_cast<NDateEdit *>(this)->updateFormat(QString());
    const QString shown = formatFieldDate(parseFieldDate(value, valueFormat()), displayFormat());
    // A non-empty value that gives no formatted text is shown raw, so that the user still sees
    // what the field holds.
    return value.isEmpty() || !shown.isEmpty() ? shown : value;
}

FWidget *NDateEdit::createFieldController(const Shared<FormElement> &formElement, QWidget *parent)
{
    return new FDateTimeEdit(view(), formElement, Shared<Decoration>(this), parent);
}
