// The "qa" calls on widget attributes: Qt properties and the computed ones,
// tooltips, focus, object counts, fonts and the window commands that the
// event player runs.
#include "controller/qa.h"

#include "controller/fcdispatcher.h"
#include "controller/qaeventplayer.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/fields/ftableedit.h"
#include "view/fields/fwidget.h"
#include "view/widget/wcombobox.h"
#include "view/widget/wtablemodel.h"

#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QApplication>
#include <QFontMetrics>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaType>
#include <QSize>
#include <QStyle>
#include <QVariant>
#include <QWidget>

#include <atomic>

namespace {

// Read by the information query too; only get/setattribute change it.
std::atomic<bool> useQtFontDialog{true};

// Gives a property's value the text a script compares. The order of the tests matters: QSize comes
// first, so 640 by 480 reads "640:480". Enumerations come next, because toString may give an
// enumeration's key name instead of its number. A plain int also converts to bool, so it falls
// through to toString, which gives the same digits; a bool ends there as "true" or "false".
QString attributeText(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QSize) {
        const QSize size = value.toSize();
        return QStringLiteral("%1:%2").arg(size.width()).arg(size.height());
    }
    const bool enumeration = value.metaType().flags().testFlag(QMetaType::IsEnumeration);
    if (enumeration || (value.canConvert<int>() && !value.canConvert<bool>()))
        return QString::number(value.toInt());
    return value.toString();
}

// The "#rrggbb" form drops the alpha part and gives "#000000" for an invalid colour. That is why
// alpha and validity are attributes of their own in accessAttribute.
QString colourName(const QColor &colour)
{
    return colour.name();
}

// The name of the image the window shows as its icon: the image of the
// window's node.
QString windowIconName(QWidget *widget)
{
    QWidget *window = widget->window();
    View *owner = View::ofWidget(window);
    // A window without a View gives a null node, and the name then stays empty.
    const NodePointer node = owner ? owner->nodeOfWidget(window) : NodePointer();
    QString name;
    if (node)
        node->getAttribute(name, aui::attr::image);
    return name;
}

} // namespace

// The flag starts as true and changes when accessAttribute sets "useQtFontDialog". It is atomic,
// so a reader on another thread sees either the old or the new value.
bool qaUseQtFontDialog()
{
    return useQtFontDialog.load();
}

int QA::realBackgroundRole(QWidget *widget)
{
    // A property of this name on the widget wins over Qt's own role. property() gives an invalid
    // variant when the name is unknown, which is how the two cases are told apart. The role leaves
    // as an int, and the caller casts it back to QPalette::ColorRole.
    const QVariant role = widget->property("realBackgroundRole");
    return role.isValid() ? role.toInt() : int(widget->backgroundRole());
}

// Finds the object by node number or by object name. A null result covers an unknown kind as well
// as a missing object; accessAttribute then tries the general search with the same value.
QObject *QA::selectObject(const QString &kind, const QString &value)
{
    if (kind == QLatin1String("id")) {
        // Text that is not a number reaches nodeOf as 0.
        const NodePointer node = nodeOf(value.toInt());
        return node ? node->widget() : nullptr;
    }
    if (kind == QLatin1String("objectName"))
        return findWidget(value);
    return nullptr;
}

// One body for the get and the set call, with the parameters kind, value, attribute and, for a
// set, the new value. The answer is a code and a text: 0 for done, -1 for no object, -2 for a
// plain object without such a property, -3 when errors were collected. A new computed attribute
// for every widget belongs above the class tests, since a slider or an item view with a model ends
// in its own branch whatever the attribute is.
void QA::accessAttribute(bool set)
{
    // Tested before the general count because three parameters are enough for a get and would pass
    // there.
    if (set && count() < 4) {
        returnErrorString(QStringLiteral("wrong count of attributes,must be 4"));
        return;
    }
    if (wrongCount(count() < 3))
        return;
    const QString kind = paramValue(0);
    const QString value = paramValue(1);
    const QString attribute = paramValue(2);
    const QString newValue = set ? paramValue(3) : QString();
    QObject *object = selectObject(kind, value);
    if (!object) {
        int found = 0;
        // This runs whatever the kind was, so even an "id" that finds no widget is searched for
        // once more as a name, in objects of every class.
        object = findObject(value, "", true, found);
    }

    beginResult(FCStatus::Ok);
    int code = 0;
    QString text;
    // Collected errors come first: they give -3 even when an object was found, and the attribute
    // is then neither read nor written.
    if (!m_collectedErrors.isEmpty()) {
        code = -3;
    } else if (!object) {
        code = -1;
    } else {
        const QByteArray name = attribute.toLocal8Bit();
        // This sees declared and dynamic properties alike. The value is read before any set, so
        // the branch for existing properties still has the former value.
        QVariant property = object->property(name.constData());
        QWidget *widget = object->isWidgetType() ? static_cast<QWidget *>(object) : nullptr;
        // The palette colour is computed only while the widget has no property of this name. The
        // background role goes through realBackgroundRole, so a widget can name another role than
        // the one Qt reports.
        if (!set && widget && attribute == QLatin1String("paletteBackgroundColor") &&
            !property.isValid()) {
            text = colourName(
                widget->palette().color(QPalette::ColorRole(realBackgroundRole(widget))));
        } else if (property.isValid()) {
            // The property holds an icon, which has no useful text form, so for a get it is
            // replaced by the image name before attributeText sees it.
            if (!set && widget && attribute == QLatin1String("windowIcon"))
                property = windowIconName(widget);
            // The new value is passed as a string, and Qt converts it to the property's type where
            // it can. The text returned is the former value: setting windowTitle from "A" to "B"
            // answers "A".
            if (set)
                object->setProperty(name.constData(), QVariant(newValue));
            text = attributeText(property);
        } else if (widget) {
            const QPalette palette = widget->palette();
            if (attribute == QLatin1String("globalX")) {
                // The widget's own top left corner, in screen coordinates.
                text = QString::number(widget->mapToGlobal(QPoint(0, 0)).x());
            } else if (attribute == QLatin1String("globalY")) {
                text = QString::number(widget->mapToGlobal(QPoint(0, 0)).y());
            } else if (attribute == QLatin1String("paletteForegroundColor")) {
                text = colourName(palette.color(widget->foregroundRole()));
            } else if (attribute == QLatin1String("paletteForegroundColorValid")) {
                text = palette.color(widget->foregroundRole()).isValid() ? QStringLiteral("1")
                                                                         : QStringLiteral("0");
            } else if (attribute == QLatin1String("paletteBackgroundColorValid")) {
                text = palette.color(widget->backgroundRole()).isValid() ? QStringLiteral("1")
                                                                         : QStringLiteral("0");
            } else if (attribute == QLatin1String("paletteBackgroundAlpha")) {
                text = QString::number(palette.color(widget->backgroundRole()).alpha());
            } else if (attribute == QLatin1String("hidden")) {
                // The bool property reads "true" or "false". Qt's visible is also false when an
                // ancestor is hidden, so a child of a hidden window counts as hidden here.
                text = widget->property("visible").toString() == QLatin1String("true")
                           ? QStringLiteral("false")
                           : QStringLiteral("true");
            } else if (attribute == QLatin1String("shown")) {
                text = widget->property("visible").toString();
            } else if (attribute == QLatin1String("className")) {
                text = QString::fromLatin1(widget->metaObject()->className());
            } else if (attribute == QLatin1String("topLevelWidget")) {
                // window() returns the widget itself when it is a window, so the second test is
                // what gives a window its own name.
                if (QWidget *window = widget->window(); window && window != widget)
                    text = window->objectName();
                else if (widget->isWindow())
                    text = widget->objectName();
            } else if (attribute == QLatin1String("parentWidget")) {
                // Without a parent the text stays empty and the code stays 0.
                if (QWidget *parent = widget->parentWidget())
                    text = parent->objectName();
            } else if (attribute == QLatin1String("styleName")) {
                if (QStyle *style = widget->style())
                    text = style->objectName();
            } else if (attribute == QLatin1String("styleClass")) {
                if (QStyle *style = widget->style())
                    text = QString::fromLatin1(style->metaObject()->className());
            } else if (widget->inherits("QAbstractSlider")) {
                auto *slider = static_cast<QAbstractSlider *>(widget);
                // These two names have no Qt property behind them, so they are mapped to maximum
                // and singleStep here. Names that QAbstractSlider does declare, such as "maximum",
                // were already answered by the property branch.
                if (attribute == QLatin1String("maxValue"))
                    text = QString::number(slider->maximum());
                else if (attribute == QLatin1String("lineStep"))
                    text = QString::number(slider->singleStep());
            } else if (widget->inherits("QAbstractItemView") &&
                       static_cast<QAbstractItemView *>(widget)->model()) {
                auto *items = static_cast<QAbstractItemView *>(widget);
                QAbstractItemModel *model = items->model();
                // Rows are counted below the view's root index, because a view may show just one
                // branch of its model.
                const QModelIndex root = items->rootIndex();
                if (attribute == QLatin1String("count")) {
                    text = QString::number(model->rowCount(root));
                } else if (attribute == QLatin1String("items")) {
                    QJsonArray texts;
                    // Takes column 0 of the rows directly below the root and does not go down into
                    // their children. Two rows "a" and "b" give ["a","b"].
                    for (int row = 0; row < model->rowCount(root); ++row)
                        texts.append(model->index(row, 0, root).data(Qt::DisplayRole).toString());
                    text = QString::fromUtf8(QJsonDocument(texts).toJson(QJsonDocument::Compact));
                }
            } else if (attribute == QLatin1String("useQtFontDialog")) {
                // Only "1" switches the flag on; any other text switches it off. It is stored
                // before it is read, so unlike a property's set this one answers the new value.
                if (set)
                    useQtFontDialog.store(newValue == QLatin1String("1"));
                text = useQtFontDialog.load() ? QStringLiteral("1") : QStringLiteral("0");
            } else if (set) {
                // The widget declares no such property, so Qt adds a dynamic one. A later get
                // finds it through property() and takes the branch for existing properties.
                widget->setProperty(name.constData(), QVariant(newValue));
            }
        } else {
            // A plain object gets no dynamic property, not even on a set.
            code = -2;
        }
        if (widget)
            QAEventPlayer::markProcIdContext(widget, targetView());
    }
    addIntReturn(2, false, code);
    addStringReturn(1, false, text);
    sendResult();
}

// The number tells a missing widget (0) from one whose tooltip is empty (1 with an empty text).
void QA::getToolTip()
{
    if (wrongCount(count() != 1))
        return;
    QWidget *widget = findWidget(paramValue(0));
    beginResult(FCStatus::Ok);
    addIntReturn(2, false, widget ? 1 : 0);
    addStringReturn(1, false, widget ? widget->toolTip() : QString());
    sendResult();
}

void QA::getFocusedWidgetName()
{
    QWidget *focus = QApplication::focusWidget();
    beginResult(FCStatus::Ok);
    // The marker keeps "nothing has the focus" apart from a focused widget whose object name is
    // empty.
    addStringReturn(1, false, focus ? focus->objectName() : QStringLiteral("__NO__WIDGET__"));
    sendResult();
}

// Counts the objects with a given name. With one parameter the number comes from findObject's
// counter and the object it returns is dropped; with "<all>" as the second, every top-level window
// is searched. Any other second parameter answers 0.
void QA::getClientObjCount()
{
    if (wrongCount(count() != 1 && count() != 2))
        return;
    const QString name = paramValue(0);
    int total = 0;
    if (count() == 1) {
        findObject(name, "", false, total);
    } else if (paramValue(1) == QLatin1String("<all>")) {
        // Each window counts what lies below it: the search from a root also
        // walks the application's other windows, which would count them
        // once per window.
        const QWidgetList tops = QApplication::topLevelWidgets();
        for (QWidget *top : tops) {
            // findChildren does not include the object it is called on, so the window's own name
            // is compared separately.
            if (top->objectName() == name)
                ++total;
            total += int(top->findChildren<QObject *>(name).size());
        }
    }
    beginResult(FCStatus::Ok);
    addIntReturn(0, false, total);
    sendResult();
}

// Looks for a font in three places in turn: the widget named by the parameters, the item of a
// table cell, and the combo box behind a proxy. It then measures that font. The code is 0 for an
// answer, -1 when no font was found and -2 for an unknown attribute; in the last two cases the
// result stays -1.
void QA::getFontProperty()
{
    if (wrongCount(count() < 3))
        return;
    const QString kind = paramValue(0);
    const QString value = paramValue(1);
    const QString attribute = paramValue(2);
    // Only "width" needs a text to measure, passed as a fourth parameter.
    const QString sample = attribute == QLatin1String("width") ? paramValue(3) : QString();

    QWidget *widget = nullptr;
    if (kind == QLatin1String("id")) {
        const NodePointer node = nodeOf(value.toInt());
        widget = node ? node->widget() : nullptr;
    } else if (kind == QLatin1String("objectName")) {
        widget = findWidget(value);
    }
    // A flag is needed because a default QFont is a usable font and cannot stand for "none found".
    bool hasFont = false;
    QFont font;
    if (widget) {
        font = widget->font();
        hasFont = true;
    } else {
        int found = 0;
        QObject *object = findObject(value, "", true, found);
        // A table cell has no widget font to ask; its font is stored in the table item, which may
        // be missing.
        if (auto *cell = qobject_cast<FTableEdit *>(object)) {
            if (WTableItem *item = cell->getTableItemDebug()) {
                font = item->font;
                hasFont = true;
            }
        }
        if (!hasFont) {
            object = findObject(value, "", true, found);
            if (auto *proxy = qobject_cast<WComboBoxQAProxy *>(object)) {
                // The proxy stands in for its parent, so the font is read from the parent. If that
                // is not a widget, no font is found.
                if (auto *combo = qobject_cast<QWidget *>(proxy->parent())) {
                    font = combo->font();
                    hasFont = true;
                }
            }
        }
    }

    int result = -1;
    int code = -1;
    if (hasFont) {
        const QFontMetrics metrics(font);
        // Success is assumed here and withdrawn by the last branch. Code 0 with result 0 therefore
        // means "not bold", while an unknown name gives -2 with -1. Width and height are in
        // pixels.
        code = 0;
        if (attribute == QLatin1String("bold"))
            result = font.bold() ? 1 : 0;
        else if (attribute == QLatin1String("italic"))
            result = font.italic() ? 1 : 0;
        else if (attribute == QLatin1String("underline"))
            result = font.underline() ? 1 : 0;
        else if (attribute == QLatin1String("strikeOut"))
            result = font.strikeOut() ? 1 : 0;
        else if (attribute == QLatin1String("width"))
            result = metrics.horizontalAdvance(sample);
        else if (attribute == QLatin1String("height"))
            result = metrics.height();
        else
            code = -2;
    }
    beginResult(FCStatus::Ok);
    addIntReturn(2, false, code);
    addIntReturn(1, false, result);
    sendResult();
}

// Checks the command and hands it to the event player's queue, so code 0 means that it was
// accepted and not that the window has already changed. The code is -1 for a missing widget and -2
// for an unknown method.
void QA::callWidgetMethod()
{
    if (wrongCount(count() < 2))
        return;
    const QString name = paramValue(0);
    const QString method = paramValue(1);
    int found = 0;
    QObject *object = findObject(name, "QWidget", true, found);
    QWidget *widget = object && object->isWidgetType() ? static_cast<QWidget *>(object) : nullptr;

    int code = 0;
    QString text;
    if (!widget) {
        code = -1;
    } else {
        // The position in this list is the number given to the player, so the order must agree
        // with what the player expects. "resize" and "move" must also stay at 0 and 1, because the
        // tests below take numbers up to 1 as the methods with two arguments.
        static const QStringList methods{
            QStringLiteral("resize"),        QStringLiteral("move"),
            QStringLiteral("showMaximized"), QStringLiteral("showMinimized"),
            QStringLiteral("showNormal"),    QStringLiteral("show"),
            QStringLiteral("hide")};
        const int kindNumber = int(methods.indexOf(method));
        if (kindNumber < 0) {
            code = -2;
            text = QStringLiteral("wrong argument \"%1\", must be one of "
                                  "resize,move,showMaximized,showMinimized,showNormal,show,hide")
                       .arg(method);
        } else if (kindNumber <= 1 && count() < 4) {
            // Four parameters are the name, the method and two numbers. The error is itself the
            // reply, so the method returns here and does not send a second one.
            returnErrorString(QStringLiteral("must be two arguments for %1").arg(method));
            return;
        } else {
            // The methods without arguments pass -1 twice.
            const int first = kindNumber <= 1 ? intParam(2) : -1;
            const int second = kindNumber <= 1 ? intParam(3) : -1;
            View *own = connection ? m_ownView.data() : nullptr;
            QAEventPlayer::instance()->addWidgetMethod(own, delay(), widget, kindNumber, first,
                                                       second);
        }
    }
    beginResult(FCStatus::Ok);
    addIntReturn(2, false, code);
    addStringReturn(1, false, text);
    sendResult();
}
