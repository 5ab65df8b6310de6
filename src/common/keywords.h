// Keyword texts of presentation attributes and protocol words, defined once so
// that every comparison in the view layers uses the same text.
#pragma once

#include <QString>
#include <QUrlQuery>

namespace Keyword {

// Boolean and number texts of attributes.
extern const QString yes;
extern const QString no;
extern const QString one;
extern const QString zero;
extern const QString two;

// Alignment values.
extern const QString alignDefault;
extern const QString alignBottom;
extern const QString alignTop;
extern const QString alignLeft;
extern const QString alignRight;
extern const QString alignCenter;
extern const QString alignVerticalCenter;
extern const QString alignHorizontalCenter;

// View-building modes.
extern const QString buildChild;
extern const QString buildContainer;

// Sort order of a table column.
extern const QString sortAsc;
extern const QString sortDesc;

// Stretch values.
extern const QString stretchX;
extern const QString stretchY;
extern const QString stretchBoth;
extern const QString stretchNone;

// Scroll-bar and growth directions.
extern const QString directionVertical;
extern const QString directionHorizontal;
extern const QString directionBoth;

// Size keywords of buttons and widths.
extern const QString sizeShrink;
extern const QString sizeTiny;
extern const QString sizeSmall;
extern const QString sizeMedium;
extern const QString sizeLarge;
extern const QString sizeHuge;
extern const QString sizeNormal;

// Spacing keywords.
extern const QString spacingMinimal;
extern const QString spacingCompact;
extern const QString spacingSystem;

// Window types.
extern const QString windowTypeNormal;
extern const QString windowTypeModal;
extern const QString windowTypePopup;

// Window states.
extern const QString windowStateMaximized;
extern const QString windowStateMinimized;
extern const QString windowStateFullscreen;
extern const QString windowStateForceMaximized;
extern const QString windowStateForceMinimized;
extern const QString windowStateForceFullscreen;

// Window decorations.
extern const QString windowDecorationTool;
extern const QString windowDecorationFrame;

// Window style attributes.
extern const QString styleActionPanelPosition;
extern const QString styleRingMenuPosition;
extern const QString styleState;

// Tool-bar and action-panel positions.
extern const QString positionNone;
extern const QString positionAuto;
extern const QString positionTop;
extern const QString positionBottom;
extern const QString positionLeft;
extern const QString positionRight;

// Action-panel scrolling and docking.
extern const QString panelPage;
extern const QString panelDockable;

// Where error messages are shown.
extern const QString errorPopup;
extern const QString errorStatusTip;
extern const QString errorBoth;

// Further attribute keywords of windows, menus, radio groups, combo and check boxes, tables.
extern const QString center2;
extern const QString field;
extern const QString previous;
extern const QString first;
extern const QString key;
extern const QString accept;

// Object-name suffixes of composed widgets.
extern const QString suffixButton;
extern const QString suffixField;
extern const QString suffixGridLayout;

// Progress-bar text position and style.
extern const QString progressCenter;
extern const QString progressSystem;

// Text formats of text fields.
extern const QString formatPlain;
extern const QString formatHtml;

// Width and height units.
extern const QString unitPixels;
extern const QString unitCharacters;
extern const QString unitLines;
extern const QString unitEm;

// Button text alignment style sheets.
extern const QString buttonAlignLeftSheet;
extern const QString buttonAlignRightSheet;
extern const QString buttonAlignCenterSheet;

// HTTP.
extern const QString http;
extern const QString https;
extern const QString httpGet;
extern const QString httpPost;

// Handshake and errors.
extern const QString host;
extern const QString error;

// Front-call module names.
extern const QString moduleStandard;
extern const QString moduleMonitor;
extern const QString moduleDebugger;
extern const QString moduleQa;
extern const QString moduleWci;
extern const QString moduleWebComponent;
extern const QString moduleLocalStorage;

// Query that starts an application in the Omnivue rendering mode.
extern const QUrlQuery omnivueStartQuery;

} // namespace Keyword

// Built-in icons and the default terminal configurations. The program registers
// them once at start; tests and tools that link moxcore call the same function.
void registerBuiltInResources();
void unregisterBuiltInResources();
