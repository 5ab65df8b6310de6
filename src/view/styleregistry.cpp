#include "view/styleregistry.h"

namespace {

const char *const attributeNames[StyleRegistry::AttributeCount] = {
    "defaultTTFColor",
    "textDecoration",
    "fontStyle",
    "fontFamily",
    "fontSize",
    "fontWeight",
    "textColor",
    "backgroundColor",
    "backgroundImage",
    "backgroundGradientColor",
    "backgroundGradientType",
    "showAcceleratorInToolTip",
    "highlightCurrentCell",
    "highlightCurrentRow",
    "highlightColor",
    "highlightTextColor",
    "showGrid",
    "headerHidden",
    "resizeFillsEmptySpace",
    "headerAlignment",
    "tableStyle",
    "forceDefaultSettings",
    "actionPanelPosition",
    "actionPanelButtonSpace",
    "actionPanelButtonSize",
    "actionPanelButtonTextHidden",
    "actionPanelButtonTextAlign",
    "actionPanelInitialExpand",
    "ringMenuPosition",
    "ringMenuButtonSpace",
    "ringMenuButtonSize",
    "ringMenuButtonTextHidden",
    "ringMenuButtonTextAlign",
    "ringMenuInitialExpand",
    "actionPanelHAlign",
    "ringMenuHAlign",
    "border",
    "defaultStatusBar",
    "statusBarType",
    "position",
    "sizable",
    "startMenuPosition",
    "startMenuShortcut",
    "startMenuSize",
    "startMenuExecShortcut",
    "startMenuExecShortcut2",
    "summaryLineAlwaysAtBottom",
    "toolBarPosition",
    "toolBarDocking",
    "toolBarTextPosition",
    "windowType",
    "windowState",
    "ignoreMinimizeSetting",
    "windowOptionClose",
    "windowOptionMinimize",
    "windowOptionMaximize",
    "windowSheet",
    "windowSystemMenu",
    "windowMenu",
    "tabbedContainer",
    "tabbedContainerCloseMethod",
    "ringMenuScroll",
    "actionPanelScroll",
    "ringMenuScrollStep",
    "actionPanelScrollStep",
    "ringMenuDecoration",
    "actionPanelDecoration",
    "menuPopupPosition",
    "hideTopMenu",
    "textDirection",
    "firstDayOfWeek",
    "daysOff",
    "showWeekNumber",
    "showCurrentMonthOnly",
    "autoSelectionStart",
    "completionTimeout",
    "comboboxCompleter",
    "qtStyle",
    "lineWidth",
    "midLineWidth",
    "formScroll",
    "resetFormSize",
    "textFormat",
    "localAccelerators",
    "wrapPolicy",
    "textSyntaxHighlight",
    "integratedSearch",
    "showEditToolBox",
    "ignoreCursor",
    "percentageVisible",
    "updateTaskBar",
    "buttonIcon",
    "scaleIcon",
    "contentBackgroundColor",
    "commentPosition",
    "messagePosition",
    "errorMessagePosition",
    "layoutSpacing",
    "enhanceGridding",
    "spellCheck",
    "tableType",
    "leftFrozenColumns",
    "rightFrozenColumns",
    "buttonType",
    "buttonTextAlignment",
    "alignment",
    "imageContainerType",
    "layoutType",
    "enableCalendar",
    "shadow",
    "animation",
    "QStyleSheet",
    "blurBackground",
    "opacity",
    "thinScrollbarDisplayTime",
    "rowActionTrigger",
};

} // namespace

const char *StyleAttribute::name(int id)
{
    return id >= 0 && id < StyleRegistry::AttributeCount ? attributeNames[id] : nullptr;
}

StyleRegistry::StyleRegistry() = default;

int StyleRegistry::definitionCount(int attribute) const
{
    if (attribute < 0 || attribute >= AttributeCount)
        return 0;
    return m_definitionCounts[size_t(attribute)];
}

// Styles are filed by the style nodes; until they are, no style defines
// anything.
QString StyleRegistry::lookup(int, const char *, const char *, int, int *) const
{
    return QString();
}

QString StyleRegistry::lookupUniversal(int, int, int *) const
{
    return QString();
}
