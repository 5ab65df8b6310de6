/*
 * Defines the texts that keywords.h declares and registers the built-in resources with Qt.
 * Including the header is what gives the constants external linkage: a const at namespace scope is
 * otherwise private to its unit. They are initialised from top to bottom, ahead of the resource
 * object at the end, but in no fixed order against the statics of other units, so a static
 * initialiser elsewhere must not read them. That object calls the two resource functions as it is
 * built and destroyed; both can also be called from outside.
 */
#include "common/keywords.h"

namespace Keyword {

const QString yes = QStringLiteral("yes");
const QString no = QStringLiteral("no");
// These three are made from numbers at run time, so they hold the plain decimal digits "1", "0"
// and "2", without sign or padding.
const QString one = QString::number(1);
const QString zero = QString::number(0);
const QString two = QString::number(2);

const QString alignDefault = QStringLiteral("default");
const QString alignBottom = QStringLiteral("bottom");
const QString alignTop = QStringLiteral("top");
const QString alignLeft = QStringLiteral("left");
const QString alignRight = QStringLiteral("right");
const QString alignCenter = QStringLiteral("center");
const QString alignVerticalCenter = QStringLiteral("verticalCenter");
const QString alignHorizontalCenter = QStringLiteral("horizontalCenter");

const QString buildChild = QStringLiteral("child");
const QString buildContainer = QStringLiteral("container");

const QString sortAsc = QStringLiteral("asc");
const QString sortDesc = QStringLiteral("desc");

const QString stretchX = QStringLiteral("x");
const QString stretchY = QStringLiteral("y");
// The same text can stand under several names: "both" is also directionBoth and errorBoth, and
// "normal" is both sizeNormal and windowTypeNormal. Separate constants let one attribute's text
// change without touching the others, so use the one that belongs to the attribute at hand.
const QString stretchBoth = QStringLiteral("both");
const QString stretchNone = QStringLiteral("none");

const QString directionVertical = QStringLiteral("vertical");
const QString directionHorizontal = QStringLiteral("horizontal");
const QString directionBoth = QStringLiteral("both");

const QString sizeShrink = QStringLiteral("shrink");
const QString sizeTiny = QStringLiteral("tiny");
const QString sizeSmall = QStringLiteral("small");
const QString sizeMedium = QStringLiteral("medium");
const QString sizeLarge = QStringLiteral("large");
const QString sizeHuge = QStringLiteral("huge");
const QString sizeNormal = QStringLiteral("normal");

const QString spacingMinimal = QStringLiteral("minimal");
const QString spacingCompact = QStringLiteral("compact");
const QString spacingSystem = QStringLiteral("system");

const QString windowTypeNormal = QStringLiteral("normal");
const QString windowTypeModal = QStringLiteral("modal");
const QString windowTypePopup = QStringLiteral("popup");

const QString windowStateMaximized = QStringLiteral("maximized");
const QString windowStateMinimized = QStringLiteral("minimized");
const QString windowStateFullscreen = QStringLiteral("fullscreen");
// A forced state is a text of its own: "forceMaximized" does not equal windowStateMaximized, so
// code that treats both alike has to compare with both.
const QString windowStateForceMaximized = QStringLiteral("forceMaximized");
const QString windowStateForceMinimized = QStringLiteral("forceMinimized");
const QString windowStateForceFullscreen = QStringLiteral("forceFullscreen");

const QString windowDecorationTool = QStringLiteral("tool");
const QString windowDecorationFrame = QStringLiteral("frame");

const QString styleActionPanelPosition = QStringLiteral("actionPanelPosition");
const QString styleRingMenuPosition = QStringLiteral("ringMenuPosition");
const QString styleState = QStringLiteral("state");

const QString positionNone = QStringLiteral("none");
const QString positionAuto = QStringLiteral("auto");
const QString positionTop = QStringLiteral("top");
const QString positionBottom = QStringLiteral("bottom");
const QString positionLeft = QStringLiteral("left");
const QString positionRight = QStringLiteral("right");

const QString panelPage = QStringLiteral("page");
const QString panelDockable = QStringLiteral("dockable");

const QString errorPopup = QStringLiteral("popup");
const QString errorStatusTip = QStringLiteral("statustip");
const QString errorBoth = QStringLiteral("both");

const QString center2 = QStringLiteral("center2");
const QString field = QStringLiteral("field");
const QString previous = QStringLiteral("previous");
const QString first = QStringLiteral("first");
// Upper case, unlike its neighbours: QString's == heeds case, so "key" does not match.
const QString key = QStringLiteral("KEY");
const QString accept = QStringLiteral("accept");

// Qt matches object names by case, so the mixed case of "_GridLayout" counts as much as the
// capitals of the other two.
const QString suffixButton = QStringLiteral("_BUTTON");
const QString suffixField = QStringLiteral("_FIELD");
const QString suffixGridLayout = QStringLiteral("_GridLayout");

const QString progressCenter = QStringLiteral("center");
const QString progressSystem = QStringLiteral("system");

const QString formatPlain = QStringLiteral("plain");
const QString formatHtml = QStringLiteral("html");

const QString unitPixels = QStringLiteral("px");
const QString unitCharacters = QStringLiteral("co");
const QString unitLines = QStringLiteral("ln");
const QString unitEm = QStringLiteral("em");

// The QPushButton type selector also matches subclasses, and child buttons of the widget the sheet
// is set on.
const QString buttonAlignLeftSheet = QStringLiteral("QPushButton{text-align:left;}");
const QString buttonAlignRightSheet = QStringLiteral("QPushButton{text-align:right;}");
const QString buttonAlignCenterSheet = QStringLiteral("QPushButton{text-align:center;}");

const QString http = QStringLiteral("http");
const QString https = QStringLiteral("https");
const QString httpGet = QStringLiteral("GET");
const QString httpPost = QStringLiteral("POST");

const QString host = QStringLiteral("host");
const QString error = QStringLiteral("error");

const QString moduleStandard = QStringLiteral("standard");
const QString moduleMonitor = QStringLiteral("monitor");
const QString moduleDebugger = QStringLiteral("debugger");
const QString moduleQa = QStringLiteral("qa");
const QString moduleWci = QStringLiteral("wci");
const QString moduleWebComponent = QStringLiteral("webcomponent");
const QString moduleLocalStorage = QStringLiteral("localStorage");

// QUrlQuery splits this text at "&" and "=" into four key and value pairs, so it must have no
// leading "?", which would become part of the first key.
const QUrlQuery omnivueStartQuery(QStringLiteral(
    "OV_PLATFORM_TYPE=native&OV_PLATFORM_NAME=MOX&OV_PROTOCOL_TYPE=direct&OV_PROTOCOL_VERSION=2"));

} // namespace Keyword

// Q_INIT_RESOURCE must be used outside any namespace.
void registerBuiltInResources()
{
    // The argument is a bare identifier, the base name of the resource collection, from which the
    // macro forms a function name. A name that matches no linked collection fails at link time,
    // not at run time.
    Q_INIT_RESOURCE(builtinresources);
}

void unregisterBuiltInResources()
{
    // Must name the same collection as the registration; afterwards paths into it no longer
    // resolve.
    Q_CLEANUP_RESOURCE(builtinresources);
}

namespace {
// moxcore is a static library: the resource tree's own initialiser would be
// dropped by the linker, so the unit every user links registers it.
struct BuiltInResources
{
    BuiltInResources() { registerBuiltInResources(); }
    ~BuiltInResources() { unregisterBuiltInResources(); }
};
// Nothing reads this object: its constructor and destructor do the work, so it must stay although
// it looks unused. Being the last static here, it is destroyed before the strings above.
const BuiltInResources builtInResources;
} // namespace
