/*
 * Defines the view layer's shared texts as namespace-scope objects that are built during static
 * initialisation, before main runs. The included header declares each of them extern, and this
 * gives the const objects here external linkage; without it each would be private to this file.
 * The order of static initialisation between source files is unspecified, so another file's static
 * initialisers must not read these constants. The function at the end keeps its state in a local
 * static instead, which is built on the first call.
 */
#include "view/core/viewconstants.h"

#include <QWidget>

namespace ViewText {

// The same text can serve several groups: tableNormal, spacingNormal and weightNormal all hold
// "normal". The value alone does not tell which group is meant, so compare it only within the
// attribute it came from.
const QString tableNormal = QStringLiteral("normal");
const QString tableChart = QStringLiteral("chart");
const QString tablePictureFlow = QStringLiteral("pictureFlow");
const QString tableFrozen = QStringLiteral("frozenTable");

const QString familyMonospace = QStringLiteral("monospace");
const QString familySerif = QStringLiteral("serif");
const QString familySansSerif = QStringLiteral("sans-serif");
const QString familyCursive = QStringLiteral("cursive");
const QString familyFantasy = QStringLiteral("fantasy");

const QString actionEnter = QStringLiteral("enter");
const QString actionReturn = QStringLiteral("return");

const QString oneSpace = QStringLiteral(" ");

const QString buttonLink = QStringLiteral("link");
const QString buttonCommandLink = QStringLiteral("commandLink");

const QString qaDialogReady = QStringLiteral("qa_dialog_ready");
const QString qaMenuReady = QStringLiteral("qa_menu_ready");

const QString settingsVersion = QStringLiteral("version");

// Entries are all lower case with no separators, so a case-sensitive lookup of "editCopy" finds
// nothing. Add or move names with care, since the position in the list is part of what callers can
// see.
const QStringList localActionNames = {
    QStringLiteral("editcopy"),
    QStringLiteral("editcut"),
    QStringLiteral("editpaste"),
    QStringLiteral("nextfield"),
    QStringLiteral("prevfield"),
    QStringLiteral("nextrow"),
    QStringLiteral("prevrow"),
    QStringLiteral("firstrow"),
    QStringLiteral("lastrow"),
    QStringLiteral("nextpage"),
    QStringLiteral("prevpage"),
    QStringLiteral("interrupt"),
    QStringLiteral("nexttab"),
    QStringLiteral("prevtab"),
    QStringLiteral("selectall"),
    QStringLiteral("richtextbold"),
    QStringLiteral("richtextitalic"),
    QStringLiteral("richtextunderline"),
    QStringLiteral("richtextalignleft"),
    QStringLiteral("richtextalignright"),
    QStringLiteral("richtextaligncenter"),
    QStringLiteral("richtextalignjustify"),
    QStringLiteral("richtextlistbullet"),
    QStringLiteral("richtextlistdecimal"),
    QStringLiteral("richtextincreaseindent"),
    QStringLiteral("richtextdecreaseindent"),
    QStringLiteral("richtextincreasefontsize"),
    QStringLiteral("richtextdecreasefontsize"),
};

const QString menuDefault = QStringLiteral("default");
const QString menuDialog = QStringLiteral("dialog");
const QString menuPopup = QStringLiteral("popup");
const QString menuWinmsg = QStringLiteral("winmsg");
const QString menuHelp = QStringLiteral("help");

const QString decorationOverline = QStringLiteral("overline");
const QString decorationLineThrough = QStringLiteral("line-through");
const QString decorationNone = QStringLiteral("none");
const QString fontStyleItalic = QStringLiteral("italic");
const QString spacingNormal = QStringLiteral("normal");

const QString weightLight = QStringLiteral("light");
const QString weightNormal = QStringLiteral("normal");
const QString weightBold = QStringLiteral("bold");
const QString weightDemiBold = QStringLiteral("demi-bold");
const QString weightBlack = QStringLiteral("black");

const QString startMenuMenu = QStringLiteral("menu");
const QString startMenuTree = QStringLiteral("tree");
const QString startMenuPopTree = QStringLiteral("poptree");
// The slashes on both sides belong to the value: "a" + key + "b" gives
// "a/StartMenuPopTreeSizeWidth/b". windowsGroup below has only the trailing one.
const QString startMenuPopTreeWidthKey = QStringLiteral("/StartMenuPopTreeSizeWidth/");
const QString startMenuPopTreeHeightKey = QStringLiteral("/StartMenuPopTreeSizeHeight/");
const QString startMenuTreeWidthKey = QStringLiteral("/StartMenuTreeSizeWidth/");
const QString startMenuTreeHeightKey = QStringLiteral("/StartMenuTreeSizeHeight/");

const QString windowsGroup = QStringLiteral("Windows/");

const QString stateInactive = QStringLiteral("inactive");
const QString stateInput = QStringLiteral("input");
const QString stateDisplay = QStringLiteral("display");
const QString stateFocus = QStringLiteral("focus");
const QString stateOdd = QStringLiteral("odd");
const QString stateEven = QStringLiteral("even");
const QString stateQuery = QStringLiteral("query");
const QString stateMessage = QStringLiteral("message");
const QString stateError = QStringLiteral("error");
const QString stateSummaryLine = QStringLiteral("summaryLine");

const QString connectionHttp = QStringLiteral("http");
const QString connectionDirect = QStringLiteral("direct");

const QString imageFontPrefix = QStringLiteral("font:");
// Splitting gives 16 entries, each with its leading dot. Blanks after a comma would become part of
// an entry, so the text has none. Mixed case such as ".Png" is not in the list.
const QStringList imageExtensions =
    QStringLiteral(
        ".svg,.SVG,.png,.PNG,.gif,.GIF,.jpg,.JPG,.tif,.TIF,.tiff,.TIFF,.bmp,.BMP,.ico,.ICO")
        .split(QLatin1Char(','));

const QByteArray sessionPlaceholder = QByteArrayLiteral("Ostrand-__LSID__");

const QString empty = QStringLiteral("");

// Returns a reference, so callers both read the widget and replace it through this one function.
// The QPointer turns null by itself when the widget is destroyed, so a reader must test it before
// use.
QPointer<QWidget> &lastFocusRequest()
{
    static QPointer<QWidget> widget;
    return widget;
}

} // namespace ViewText
