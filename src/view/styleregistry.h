// Presentation styles of one application and the lookup of a style attribute
// for a node.
#pragma once

#include <QString>

#include <array>

// The style attributes by their process-wide ids, 0 to 115.
namespace StyleAttribute {
enum Id {
    defaultTTFColor = 0,
    textDecoration = 1,
    fontStyle = 2,
    fontFamily = 3,
    fontSize = 4,
    fontWeight = 5,
    textColor = 6,
    backgroundColor = 7,
    backgroundImage = 8,
    backgroundGradientColor = 9,
    backgroundGradientType = 10,
    showAcceleratorInToolTip = 11,
    highlightCurrentCell = 12,
    highlightCurrentRow = 13,
    highlightColor = 14,
    highlightTextColor = 15,
    showGrid = 16,
    headerHidden = 17,
    resizeFillsEmptySpace = 18,
    headerAlignment = 19,
    tableStyle = 20,
    forceDefaultSettings = 21,
    actionPanelPosition = 22,
    actionPanelButtonSpace = 23,
    actionPanelButtonSize = 24,
    actionPanelButtonTextHidden = 25,
    actionPanelButtonTextAlign = 26,
    actionPanelInitialExpand = 27,
    ringMenuPosition = 28,
    ringMenuButtonSpace = 29,
    ringMenuButtonSize = 30,
    ringMenuButtonTextHidden = 31,
    ringMenuButtonTextAlign = 32,
    ringMenuInitialExpand = 33,
    actionPanelHAlign = 34,
    ringMenuHAlign = 35,
    border = 36,
    defaultStatusBar = 37,
    statusBarType = 38,
    position = 39,
    sizable = 40,
    startMenuPosition = 41,
    startMenuShortcut = 42,
    startMenuSize = 43,
    startMenuExecShortcut = 44,
    startMenuExecShortcut2 = 45,
    summaryLineAlwaysAtBottom = 46,
    toolBarPosition = 47,
    toolBarDocking = 48,
    toolBarTextPosition = 49,
    windowType = 50,
    windowState = 51,
    ignoreMinimizeSetting = 52,
    windowOptionClose = 53,
    windowOptionMinimize = 54,
    windowOptionMaximize = 55,
    windowSheet = 56,
    windowSystemMenu = 57,
    windowMenu = 58,
    tabbedContainer = 59,
    tabbedContainerCloseMethod = 60,
    ringMenuScroll = 61,
    actionPanelScroll = 62,
    ringMenuScrollStep = 63,
    actionPanelScrollStep = 64,
    ringMenuDecoration = 65,
    actionPanelDecoration = 66,
    menuPopupPosition = 67,
    hideTopMenu = 68,
    textDirection = 69,
    firstDayOfWeek = 70,
    daysOff = 71,
    showWeekNumber = 72,
    showCurrentMonthOnly = 73,
    autoSelectionStart = 74,
    completionTimeout = 75,
    comboboxCompleter = 76,
    qtStyle = 77,
    lineWidth = 78,
    midLineWidth = 79,
    formScroll = 80,
    resetFormSize = 81,
    textFormat = 82,
    localAccelerators = 83,
    wrapPolicy = 84,
    textSyntaxHighlight = 85,
    integratedSearch = 86,
    showEditToolBox = 87,
    ignoreCursor = 88,
    percentageVisible = 89,
    updateTaskBar = 90,
    buttonIcon = 91,
    scaleIcon = 92,
    contentBackgroundColor = 93,
    commentPosition = 94,
    messagePosition = 95,
    errorMessagePosition = 96,
    layoutSpacing = 97,
    enhanceGridding = 98,
    spellCheck = 99,
    tableType = 100,
    leftFrozenColumns = 101,
    rightFrozenColumns = 102,
    buttonType = 103,
    buttonTextAlignment = 104,
    alignment = 105,
    imageContainerType = 106,
    layoutType = 107,
    enableCalendar = 108,
    shadow = 109,
    animation = 110,
    QStyleSheet = 111,
    blurBackground = 112,
    opacity = 113,
    thinScrollbarDisplayTime = 114,
    rowActionTrigger = 115,
};
// The attribute's name by its id; null outside 0 to 115.
const char *name(int id);
} // namespace StyleAttribute

class StyleRegistry
{
public:
    static constexpr int AttributeCount = 116;

    StyleRegistry();

    // How many styles define the attribute; 0 lets a node skip the lookup.
    int definitionCount(int attribute) const;
    // The value for a node of the tag with the style names and pseudo-state;
    // null when no style gives it.
    QString lookup(int attribute, const char *tag, const char *styleNames, int state,
                   int *matchedState = nullptr) const;
    // The value of the universal ("*") styles.
    QString lookupUniversal(int attribute, int state, int *matchedState = nullptr) const;

private:
    std::array<int, AttributeCount> m_definitionCounts{};
};
