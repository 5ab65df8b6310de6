// Texts of the view layer, one constant per use, built once at start-up:
// values received from the runtime are compared with them, fixed texts are
// built from them. Comparisons are case-sensitive. The built-in front-call
// module names and the Omnivue start query are the client's keywords
// (common/keywords.h).
#pragma once

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class QWidget;

namespace ViewText {

// Table view kinds named by a Table's style value.
extern const QString tableNormal;
extern const QString tableChart;
extern const QString tablePictureFlow;
extern const QString tableFrozen;

// Generic font families.
extern const QString familyMonospace;
extern const QString familySerif;
extern const QString familySansSerif;
extern const QString familyCursive;
extern const QString familyFantasy;

// Action names that action buttons look up in their window.
extern const QString actionEnter;
extern const QString actionReturn;

// One space: the default accessible description and an empty button text.
extern const QString oneSpace;

// Button kinds named by a presentation-style value.
extern const QString buttonLink;
extern const QString buttonCommandLink;

// Test-automation actions looked for in dialogs and menus.
extern const QString qaDialogReady;
extern const QString qaMenuReady;

// Settings key part of per-form state.
extern const QString settingsVersion;

// Local (editor) action names, in their fixed order.
extern const QStringList localActionNames;

// Menu styles and the help entry's action name.
extern const QString menuDefault;
extern const QString menuDialog;
extern const QString menuPopup;
extern const QString menuWinmsg;
extern const QString menuHelp;

// Text decoration, font style and form spacing values.
extern const QString decorationOverline;
extern const QString decorationLineThrough;
extern const QString decorationNone;
extern const QString fontStyleItalic;
extern const QString spacingNormal;

// Font weight values.
extern const QString weightLight;
extern const QString weightNormal;
extern const QString weightBold;
extern const QString weightDemiBold;
extern const QString weightBlack;

// Start menu styles and the settings keys of its size.
extern const QString startMenuMenu;
extern const QString startMenuTree;
extern const QString startMenuPopTree;
extern const QString startMenuPopTreeWidthKey;
extern const QString startMenuPopTreeHeightKey;
extern const QString startMenuTreeWidthKey;
extern const QString startMenuTreeHeightKey;

// Settings group of window state.
extern const QString windowsGroup;

// Presentation-style pseudo-state names.
extern const QString stateInactive;
extern const QString stateInput;
extern const QString stateDisplay;
extern const QString stateFocus;
extern const QString stateOdd;
extern const QString stateEven;
extern const QString stateQuery;
extern const QString stateMessage;
extern const QString stateError;
extern const QString stateSummaryLine;

// Connection kinds of the UserInterface.
extern const QString connectionHttp;
extern const QString connectionDirect;

// Image-font name prefix and the image file extensions, each in lower and
// upper case.
extern const QString imageFontPrefix;
extern const QStringList imageExtensions;

// Cookie and session-identifier placeholder.
extern const QByteArray sessionPlaceholder;

extern const QString empty;

// The last widget asked to take the focus (process-wide).
QPointer<QWidget> &lastFocusRequest();

} // namespace ViewText
