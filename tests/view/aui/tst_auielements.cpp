// Every element class: one table of what each element declares, checked
// through the generic interface of Node.
#include "../../common/isolatedhome.h"
#include "view/aui/auielements.h"
#include "view/core/attributenametable.h"
#include "view/core/auivocabulary.h"

#include <QTest>

#include <cstring>
#include <functional>
#include <map>

namespace {

// What a node heard through its view hook.
struct CallLog
{
    // Calls in the order they arrived. The name is kept as a pointer, so comparing two such pairs
    // compares the address of the name and not its text.
    QList<QPair<const char *, QString>> calls;
};

// Any element class, recording attributeChanged instead of reacting.
template<class T>
class Recorder : public T, public CallLog
{
public:
    // The node gets no view, no parent and the id 1, so it stands alone and its attributes can be
    // tested without a tree around it.
    Recorder()
        : T(nullptr, NodePointer(), 1)
    {}
    // Replaces the reaction of the element class completely; T's own version is not called, so a
    // notification leaves nothing behind but the log entry.
    void attributeChanged(const char *name, const QString &value) override
    {
        calls.append({name, value});
    }
};

// Finds the shared pointer for a tag by comparing text. Tags are matched by address elsewhere, so
// a string literal from the table below cannot be used in its place.
const char *tagAtom(const char *text)
{
    for (const char *atom : aui::tagAtoms) {
        if (std::strcmp(atom, text) == 0)
            return atom;
    }
    // Ends the program: a tag missing from aui::tagAtoms is a mistake in the table and not a test
    // result. qFatal does not return, so no value follows.
    qFatal("no tag %s", text);
}

// The counterpart for attribute names. Interning gives null for a name that no element declares,
// and a misspelt name in the table stops the run here.
const char *attrAtom(const char *text)
{
    const char *atom = internAttributeName(QString::fromLatin1(text));
    if (!atom)
        qFatal("no attribute %s", text);
    return atom;
}

// How stored text is converted. For "-7", String and Integer read back "-7" and Boolean reads back
// "1"; for "true", String keeps the text and the other two read back "0".
enum Kind { String, Integer, Boolean };

// Storage kind of every attribute these elements declare; a name has one
// kind wherever it is declared.
const std::map<QString, Kind> &kinds()
{
    // Filled on the first call and kept until the program ends, so the returned reference stays
    // valid. The tests read it with at(), which throws for a name that is not listed;
    // attributeList() checks that each declared name is.
    static const std::map<QString, Kind> table = [] {
        std::map<QString, Kind> t;
        // Text is kept exactly as stored. Several names that sound numeric belong here, such as
        // width, height and value: a width of "12px" survives, while the same text in posX becomes
        // 0.
        for (const char *n : {"text",
                              "dbDate",
                              "dbCentury",
                              "decimalSeparator",
                              "thousandsSeparator",
                              "height",
                              "type",
                              "container",
                              "runtimeStatus",
                              "image",
                              "procId",
                              "procIdParent",
                              "procIdWaiting",
                              "uiMode",
                              "width",
                              "media",
                              "name",
                              "tag",
                              "mediaAttribute",
                              "color",
                              "style",
                              "fileName",
                              "_Text",
                              "comment",
                              "content",
                              "value",
                              "acceleratorName",
                              "acceleratorName2",
                              "acceleratorName3",
                              "acceleratorName4",
                              "defaultView",
                              "contextMenu",
                              "moduleName",
                              "dataType",
                              "windowType",
                              "delimiters",
                              "windowStyle",
                              "version",
                              "spacing",
                              "stretch",
                              "fontPitch",
                              "sample",
                              "action",
                              "orientation",
                              "doubleClick",
                              "filter",
                              "acceleratorKey1",
                              "acceleratorKey3",
                              "fillColor",
                              "xyList",
                              "format",
                              "justify",
                              "sizePolicy",
                              "colName",
                              "include",
                              "varType",
                              "dialogType",
                              "screenRecord",
                              "picture",
                              "shift",
                              "program",
                              "century",
                              "keyboardHint",
                              "placeholder",
                              "actionImage",
                              "actionText",
                              "scrollBars",
                              "_TargetType",
                              "valueChecked",
                              "valueUnchecked",
                              "config",
                              "className",
                              "componentType",
                              "componentFile",
                              "tabName",
                              "sortType",
                              "aggregateText",
                              "aggregateType",
                              "aggregateValue",
                              "accessoryType",
                              "selection",
                              "dndFeedback",
                              "dndOperation",
                              "dndBuffer",
                              "dndMimeTypes",
                              "dndRequiredMimeType",
                              "href",
                              "anchor"})
            t[QString::fromLatin1(n)] = String;
        // Some names that sound like flags are integers, among them hidden, actionActive and
        // isNull. A hidden value of "2" therefore reads back as 2 and is not reduced to 1.
        for (const char *n : {"commentLine",
                              "commentLineHidden",
                              "currentWindow",
                              "errorLine",
                              "formLine",
                              "messageLine",
                              "menuLine",
                              "promptLine",
                              "focus",
                              "fieldSelection",
                              "posX",
                              "posY",
                              "gridWidth",
                              "gridHeight",
                              "count",
                              "hidden",
                              "actionActive",
                              "actionIdRef",
                              "paramCount",
                              "returnCount",
                              "isNull",
                              "parent",
                              "minWidth",
                              "minHeight",
                              "visibleId",
                              "bufferSize",
                              "pageSize",
                              "offset",
                              "currentRow",
                              "size",
                              "startDegrees",
                              "extentDegrees",
                              "diameter",
                              "startX",
                              "startY",
                              "endX",
                              "stretchMin",
                              "stretchMax",
                              "pixelHeight",
                              "pixelWidth",
                              "tabIndex",
                              "tabIndexRt",
                              "cursor",
                              "cursor2",
                              "fieldId",
                              "columnCount",
                              "stepX",
                              "stepY",
                              "maxLength",
                              "valueMin",
                              "valueMax",
                              "step",
                              "helpNum",
                              "sortColumn",
                              "currentColumn",
                              "ordinal",
                              "currentParentRow",
                              "row",
                              "detailAction",
                              "timeout",
                              "isHotKey",
                              "dndIdRef",
                              "endY"})
            t[QString::fromLatin1(n)] = Integer;
        // Flags read back as "0" or "1". A name entered in two of these lists would silently take
        // the kind of the later one, so keep the lists disjoint.
        for (const char *n : {"fieldOrder",
                              "inputWrap",
                              "charLengthSemantics",
                              "reverse",
                              "underline",
                              "blink",
                              "bold",
                              "dim",
                              "isPassword",
                              "disabled",
                              "buttonTextHidden",
                              "autohide",
                              "isSystem",
                              "border",
                              "noswipe",
                              "splitter",
                              "split",
                              "gridChildrenInParent",
                              "active",
                              "wantFixedPageSize",
                              "autoScale",
                              "disclosureIndicator",
                              "_Active",
                              "notNull",
                              "noEntry",
                              "numAlign",
                              "required",
                              "unmovable",
                              "unsortable",
                              "unsizable",
                              "unhidable",
                              "scroll",
                              "verify",
                              "autoNext",
                              "notEditable",
                              "uneditable",
                              "compress",
                              "wantTabs",
                              "wantReturns",
                              "queryEditable",
                              "editable",
                              "_Checked",
                              "multiRowSelection",
                              "unmovableColumns",
                              "unsortableColumns",
                              "unsizableColumns",
                              "unhidableColumns",
                              "focusOnField",
                              "canDrag",
                              "canDrop",
                              "stretchColumns",
                              "flipped",
                              "selected",
                              "hasChildren",
                              "expanded",
                              "rowBound",
                              "isTimer",
                              "dndAccepted",
                              "dndCanMove",
                              "dndCanCopy",
                              "_Dummy",
                              "noFilter"})
            t[QString::fromLatin1(n)] = Boolean;
        return t;
    }();
    return table;
}

// What one element class is expected to declare. The tests hold a fresh node against these values
// and take nothing in them from the node itself.
struct Element
{
    // Creates a new node on each call, so no test sees attributes that another one has stored.
    std::function<Node *()> make;
    // Written out by hand although it follows from names. attributeList() compares the two, so a
    // slip in a composed name string shows up as a wrong count.
    int count;
    QString names; // declared attributes, in order
    // The order has no meaning here, in contrast to names. An entry listed twice would make the
    // count in acceptedChildren() fail.
    QStringList children;
    std::map<QString, QString> defaults; // creation values, never set
};

// Binds the element class to a plain function object, which lets the table hold classes of
// different types in one column. The caller takes over the node; in these tests that is Made.
template<class T>
std::function<Node *()> maker()
{
    return [] {
        return new Recorder<T>();
    };
}

// Shared by the elements that hold a free layout, such as Page, Grid and Group. HBox adds
// SpacerItem to it and ScrollGrid adds TableActions, so a tag added here changes the expectation
// for all of its users.
const QStringList layoutTags = {"HBox",       "VBox",   "Grid",      "Group",  "Folder",
                                "ScrollGrid", "Label",  "Image",     "Button", "HLine",
                                "Canvas",     "Matrix", "FormField", "Table",  "ScrollArea"};

// The name fragments from here on are joined into longer lists. Most begin with a blank so that
// they can follow another one; the blank in front does no harm when a fragment stands alone,
// because empty parts are skipped on splitting. The order of definition counts, since a fragment
// must be initialised before another one uses it.
const QString tail = QStringLiteral(" name tag mediaAttribute");
// Six flags that follow the tail in text-like elements. The position is checked too, not just the
// presence.
const QString display = QStringLiteral(" reverse underline blink bold dim isPassword");
// Twelve names plus the three of tail make fifteen, which is the whole list of Grid, HLine, Canvas
// and Stack.
const QString container =
    QStringLiteral(" posX posY width height gridWidth gridHeight hidden fontPitch sample style"
                   " text comment") +
    tail;
// Six names and the tail give nine; CanvasCircle puts diameter in front and so has ten.
const QString canvas =
    QStringLiteral(" comment acceleratorKey1 acceleratorKey3 startX startY fillColor") + tail;
// Starts without a blank, because it serves as a complete list for ToolBarAutoItems and
// TopMenuAutoCommands.
const QString toolBarAuto = QStringLiteral("style hidden content") + tail;
const QString separator = QStringLiteral("style hidden") + tail;
const QString list = QStringLiteral("fileName") + tail;
// One name in front, the fifteen of container and three flags behind give the 19 of HBox and VBox.
const QString box = QStringLiteral("orientation") + container + " splitter noswipe split";
const QString oval = QStringLiteral("endX endY") + canvas;
// The field widgets' layout and text run and what text entries share.
const QString layoutText =
    QStringLiteral(" color justify sizePolicy stretch stretchMin stretchMax") + container;
// Eight names that come before the layout run in text entries. ComboBox shares some of them but in
// another order, so it spells them out.
const QString editText =
    QStringLiteral(" format picture shift maxLength program century keyboardHint placeholder");
const QString entryFlags = QStringLiteral(" scroll verify autoNext");
// Adds up to 8 + 21 + 3 + 6 = 38, the count of Edit and TimeEdit. Elements with extra names in
// front build on it: SpinEdit has three more and so 41.
const QString edit = editText + layoutText + entryFlags + display;
// The same list with _TargetType between the layout run and the entry flags. It cannot be made by
// appending to edit, as the place in the order would be wrong.
const QString dateEdit = editText + layoutText + " _TargetType" + entryFlags + display;
const QString rip = "config className" + edit;
// Twelve names, the tail and three flags make 18, for Action and LocalAction alike. MenuAction
// begins with isHotKey and ends differently, so it has a list of its own.
const QString action =
    QStringLiteral("hidden helpNum tabIndexRt image text acceleratorName acceleratorName2 "
                   "acceleratorName3 acceleratorName4 comment defaultView contextMenu") +
    tail + " active _Active _Checked";
// Eleven names that open the lists of Matrix, FormField and TableColumn. What is special to each
// of them follows, then the tail and fieldFlags: for FormField that is 11 + 2 + 3 + 9 = 25.
const QString fieldHead = QStringLiteral(
    "colName cursor cursor2 hidden fieldId tabIndex tabIndexRt text include varType dialogType");
const QString fieldFlags =
    QStringLiteral(" notNull noEntry numAlign required unmovable unsortable unsizable unhidable"
                   " active");
// The widgets that FormField, Matrix and TableColumn accept as children. The last two take a
// ValueList as well, which is added where they are listed.
const QStringList fieldWidgets = {
    "Label",     "Image",    "Edit",     "XEdit",        "ButtonEdit",  "TextEdit",
    "DateEdit",  "CheckBox", "ComboBox", "RadioGroup",   "ProgressBar", "RipBMP",
    "RipBUTTON", "RipCHECK", "RipCOMBO", "RipFIELD_BMP", "RipLABEL",    "RipRADIO",
    "Slider",    "SpinEdit", "TimeEdit", "DateTimeEdit", "WebComponent"};
using Defaults = std::map<QString, QString>;
// Lists just the values that differ from the plain ones. An attribute that is not named is
// expected to start as empty text or as "0", depending on its kind.
const Defaults layoutDefaults = {{"color", "black"},
                                 {"justify", "left"},
                                 {"sizePolicy", "initial"},
                                 {"stretch", "none"},
                                 {"fontPitch", "default"}};
// Takes the base by value and returns the changed copy, so the shared defaults stay as they are.
// An entry in more replaces one of the same name: RadioGroup gets "vertical" for orientation on
// top of the layout defaults.
Defaults with(Defaults d, const Defaults &more)
{
    for (const auto &[k, v] : more)
        d[k] = v;
    return d;
}
const Defaults editDefaults =
    with(layoutDefaults, {{"shift", "none"}, {"keyboardHint", "default"}});
const Defaults actionDefaults = {{"defaultView", "auto"}, {"contextMenu", "yes"}};

// The table behind the tests that run once per element. Its key has to be the tag of the class
// made in that row, because attributeList() compares the node's tag with it.
const std::map<QString, Element> &elements()
{
    // Each row gives the maker, the count, the names in declared order, the accepted children and
    // the creation values that are not plain. A new attribute of a class needs its place in names,
    // a higher count and an entry in kinds(). The map sorts by tag, so the tests run in that order
    // and not in the order written here.
    static const std::map<QString, Element> table = {
        {"UserInterface",
         {maker<AuiUserInterface>(),
          32,
          "text dbDate dbCentury decimalSeparator thousandsSeparator commentLine "
          "commentLineHidden currentWindow errorLine formLine height messageLine menuLine "
          "promptLine focus fieldSelection type container runtimeStatus image procId "
          "procIdParent procIdWaiting uiMode width media" +
              tail + " fieldOrder inputWrap charLengthSemantics",
          {"StartMenu", "ToolBar", "TopMenu", "StyleList", "ActionDefaultList", "Message",
           "FunctionCall", "Window", "DragDropInfo", "ImageFonts"},
          {{"runtimeStatus", "interactive"}, {"uiMode", "default"}, {"media", "large"}}}},
        {"Message",
         {maker<AuiMessage>(),
          20,
          "posX posY width height gridWidth gridHeight color text type count style" + tail +
              display,
          {},
          {{"color", "black"}}}},
        {"StartMenu", {maker<AuiStartMenu>(), 5, "text " + list, {"StartMenuGroup"}, {}}},
        {"StartMenuGroup",
         {maker<AuiStartMenuGroup>(),
          8,
          "hidden image text" + tail + " _Text disabled",
          {"StartMenuCommand", "StartMenuSeparator", "StartMenuGroup"},
          {}}},
        {"StartMenuCommand",
         {maker<AuiStartMenuCommand>(),
          9,
          "comment hidden image text" + tail + " _Text disabled",
          {},
          {}}},
        {"StartMenuSeparator", {maker<AuiStartMenuSeparator>(), 3, tail, {}, {}}},
        {"ToolBar",
         {maker<AuiToolBar>(),
          6,
          "style fileName" + tail + " buttonTextHidden",
          {"ToolBarItem", "ToolBarAutoItems", "ToolBarSeparator"},
          {}}},
        {"ToolBarItem",
         {maker<AuiToolBarItem>(),
          11,
          "style hidden image comment text actionActive actionIdRef" + tail + " autohide",
          {},
          {}}},
        {"ToolBarAutoItems",
         {maker<AuiToolBarAutoItems>(), 6, toolBarAuto, {}, {{"content", "actions"}}}},
        {"ToolBarSeparator", {maker<AuiToolBarSeparator>(), 5, separator, {}, {}}},
        {"TopMenu", {maker<AuiTopMenu>(), 5, "style " + list, {"TopMenuGroup"}, {}}},
        {"TopMenuGroup",
         {maker<AuiTopMenuGroup>(),
          9,
          "style hidden text comment image" + tail + " _Text",
          {"TopMenuCommand", "TopMenuAutoCommands", "TopMenuGroup", "TopMenuSeparator"},
          {}}},
        {"TopMenuCommand",
         {maker<AuiTopMenuCommand>(),
          13,
          "style acceleratorName hidden image comment text actionActive actionIdRef" + tail +
              " _Text autohide",
          {},
          {}}},
        {"TopMenuAutoCommands",
         {maker<AuiTopMenuAutoCommands>(), 6, toolBarAuto, {}, {{"content", "actions"}}}},
        {"TopMenuSeparator", {maker<AuiTopMenuSeparator>(), 5, separator, {}, {}}},
        {"StyleList", {maker<AuiStyleList>(), 4, list, {"Style"}, {}}},
        {"Style", {maker<AuiStyle>(), 3, tail, {"StyleAttribute"}, {}}},
        {"StyleAttribute", {maker<AuiStyleAttribute>(), 4, "value" + tail, {}, {}}},
        {"ActionDefaultList", {maker<AuiActionDefaultList>(), 4, list, {"ActionDefault"}, {}}},
        {"ActionDefault",
         {maker<AuiActionDefault>(),
          12,
          "image text acceleratorName acceleratorName2 acceleratorName3 acceleratorName4 "
          "comment defaultView contextMenu" +
              tail,
          {},
          {{"defaultView", "auto"}, {"contextMenu", "yes"}}}},
        {"FunctionCall",
         {maker<AuiFunctionCall>(),
          7,
          "moduleName paramCount returnCount" + tail + " isSystem",
          {"FunctionCallParameter"},
          {}}},
        {"FunctionCallParameter",
         {maker<AuiFunctionCallParameter>(), 6, "dataType isNull value" + tail, {}, {}}},
        {"Window",
         {maker<AuiWindow>(),
          29,
          "color posX posY width height gridWidth gridHeight commentLine commentLineHidden "
          "messageLine menuLine promptLine style text image errorLine formLine parent "
          "windowType" +
              tail + display + " border",
          {"Form", "Menu", "Dialog", "Message"},
          {{"color", "black"}, {"windowType", "right"}}}},
        {"Form",
         {maker<AuiForm>(),
          25,
          "color delimiters style windowStyle text image hidden version width height formLine "
          "spacing minWidth minHeight visibleId stretch" +
              tail + display,
          {"ActionDefaultList", "TopMenu", "ToolBar", "Screen", "Stack", "HBox", "VBox", "Grid",
           "Group", "Folder", "ScrollGrid"},
          {{"color", "black"}, {"spacing", "compact"}, {"stretch", "none"}}}},
        {"Folder",
         {maker<AuiFolder>(), 16, container + " noswipe", {"Page"}, {{"fontPitch", "default"}}}},
        {"Page",
         {maker<AuiPage>(),
          11,
          "action actionActive actionIdRef comment hidden image style text" + tail,
          layoutTags,
          {}}},
        {"HBox",
         {maker<AuiHBox>(),
          19,
          box,
          layoutTags + QStringList{"SpacerItem"},
          {{"orientation", "vertical"}, {"fontPitch", "default"}}}},
        {"VBox",
         {maker<AuiVBox>(),
          19,
          box,
          layoutTags,
          {{"orientation", "vertical"}, {"fontPitch", "default"}}}},
        {"Grid", {maker<AuiGrid>(), 15, container, layoutTags, {{"fontPitch", "default"}}}},
        {"Group",
         {maker<AuiGroup>(),
          16,
          container + " gridChildrenInParent",
          layoutTags,
          {{"fontPitch", "default"}}}},
        {"ScrollGrid",
         {maker<AuiScrollGrid>(),
          28,
          "doubleClick filter bufferSize pageSize offset currentRow size actionActive "
          "actionIdRef" +
              container + " gridChildrenInParent active wantFixedPageSize noFilter",
          layoutTags + QStringList{"TableActions"},
          {{"fontPitch", "default"}}}},
        {"CanvasArc",
         {maker<AuiCanvasArc>(), 12, "startDegrees extentDegrees diameter" + canvas, {}, {}}},
        {"CanvasCircle", {maker<AuiCanvasCircle>(), 10, "diameter" + canvas, {}, {}}},
        {"CanvasLine", {maker<AuiCanvasLine>(), 13, "diameter endX endY width" + canvas, {}, {}}},
        {"CanvasOval", {maker<AuiCanvasOval>(), 11, oval, {}, {}}},
        {"CanvasPolygon", {maker<AuiCanvasPolygon>(), 10, "xyList" + canvas, {}, {}}},
        {"CanvasRectangle", {maker<AuiCanvasRectangle>(), 11, oval, {}, {}}},
        {"CanvasText", {maker<AuiCanvasText>(), 11, "text anchor" + canvas, {}, {}}},
        {"Label", {maker<AuiLabel>(), 28, "format" + layoutText + display, {}, layoutDefaults}},
        {"Image",
         {maker<AuiImage>(),
          34,
          "image action actionActive actionIdRef" + layoutText +
              " pixelHeight pixelWidth autoScale" + display,
          {},
          layoutDefaults}},
        {"Button",
         {maker<AuiButton>(),
          25,
          "image acceleratorName sizePolicy tabIndex tabIndexRt actionActive actionIdRef "
          "stretch" +
              container + " disclosureIndicator _Active",
          {},
          {{"sizePolicy", "initial"}, {"stretch", "none"}, {"fontPitch", "default"}}}},
        {"HLine", {maker<AuiHLine>(), 15, container, {}, {{"fontPitch", "default"}}}},
        {"Canvas",
         {maker<AuiCanvas>(),
          15,
          container,
          {"CanvasArc", "CanvasCircle", "CanvasLine", "CanvasOval", "CanvasPolygon",
           "CanvasRectangle", "CanvasText"},
          {{"fontPitch", "default"}}}},
        {"Stack",
         {maker<AuiStack>(),
          15,
          container,
          {"Group", "Folder", "Table", "FormField", "Image"},
          {{"fontPitch", "default"}}}},
        {"Matrix",
         {maker<AuiMatrix>(),
          32,
          fieldHead +
              " screenRecord bufferSize pageSize offset currentRow size columnCount stepX stepY" +
              tail + fieldFlags,
          fieldWidgets + QStringList{"ValueList"},
          {{"dialogType", "Input"}}}},
        {"Edit", {maker<AuiEdit>(), 38, edit, {"Completer"}, editDefaults}},
        {"TimeEdit", {maker<AuiTimeEdit>(), 38, edit, {}, editDefaults}},
        {"Completer", {maker<AuiCompleter>(), 4, "size" + tail, {"Item"}, {}}},
        {"Item", {maker<AuiItem>(), 4, "text" + tail, {}, {}}},
        {"XEdit",
         {maker<AuiXEdit>(),
          43,
          "action actionActive actionIdRef actionImage actionText" + edit,
          {},
          editDefaults}},
        {"ButtonEdit",
         {maker<AuiButtonEdit>(),
          45,
          "action actionActive actionIdRef image" + editText + layoutText + " notEditable" +
              entryFlags + display + " _Active uneditable",
          {"Completer"},
          editDefaults}},
        {"TextEdit",
         {maker<AuiTextEdit>(),
          44,
          "scrollBars" + editText + layoutText + " compress wantTabs wantReturns notEditable" +
              entryFlags + display + " uneditable",
          {},
          with(editDefaults, {{"scrollBars", "none"}})}},
        {"DateEdit", {maker<AuiDateEdit>(), 39, dateEdit, {}, editDefaults}},
        {"DateTimeEdit", {maker<AuiDateTimeEdit>(), 39, dateEdit, {}, editDefaults}},
        {"CheckBox",
         {maker<AuiCheckBox>(),
          29,
          "valueChecked valueUnchecked" + layoutText + display,
          {},
          layoutDefaults}},
        {"ComboBox",
         {maker<AuiComboBox>(),
          36,
          "shift placeholder" + layoutText +
              " maxLength format picture autoNext scroll queryEditable" + display + " editable",
          {"Item"},
          with(layoutDefaults, {{"shift", "none"}})}},
        {"RadioGroup",
         {maker<AuiRadioGroup>(),
          29,
          "orientation" + layoutText + display + " _Active",
          {"Item"},
          with(layoutDefaults, {{"orientation", "vertical"}})}},
        {"ProgressBar",
         {maker<AuiProgressBar>(),
          29,
          "valueMin valueMax" + layoutText + display,
          {},
          layoutDefaults}},
        {"RipBMP", {maker<AuiRipBMP>(), 40, rip, {}, editDefaults}},
        {"RipBUTTON", {maker<AuiRipBUTTON>(), 40, rip, {}, editDefaults}},
        {"RipCHECK", {maker<AuiRipCHECK>(), 40, rip, {}, editDefaults}},
        {"RipCOMBO", {maker<AuiRipCOMBO>(), 40, rip, {}, editDefaults}},
        {"RipFIELD_BMP", {maker<AuiRipFIELD_BMP>(), 40, rip, {}, editDefaults}},
        {"RipLABEL", {maker<AuiRipLABEL>(), 40, rip, {}, editDefaults}},
        {"RipRADIO", {maker<AuiRipRADIO>(), 40, rip, {}, editDefaults}},
        {"Slider",
         {maker<AuiSlider>(),
          31,
          "valueMin valueMax step orientation" + layoutText + display,
          {},
          with(layoutDefaults, {{"orientation", "vertical"}})}},
        {"SpinEdit", {maker<AuiSpinEdit>(), 41, "step valueMin valueMax" + edit, {}, editDefaults}},
        {"WebComponent",
         {maker<AuiWebComponent>(),
          30,
          "scrollBars componentType componentFile" + layoutText + display,
          {"PropertyDict"},
          with(layoutDefaults, {{"scrollBars", "none"}})}},
        {"PropertyDict",
         {maker<AuiPropertyDict>(), 1, "name", {"Property", "PropertyDict", "PropertyArray"}, {}}},
        {"Property", {maker<AuiProperty>(), 2, "name value", {}, {}}},
        {"PropertyArray", {maker<AuiPropertyArray>(), 1, "name", {"PropertyDict", "Property"}, {}}},
        {"ValueList", {maker<AuiValueList>(), 3, tail, {"Value"}, {}}},
        {"Value",
         {maker<AuiValue>(),
          13,
          "color value image" + tail + display + " _Active",
          {},
          {{"color", "black"}}}},
        {"Action", {maker<AuiAction>(), 18, action, {}, actionDefaults}},
        {"LocalAction", {maker<AuiLocalAction>(), 18, action, {}, actionDefaults}},
        {"FormField",
         {maker<AuiFormField>(),
          25,
          fieldHead + " screenRecord value" + tail + fieldFlags,
          fieldWidgets,
          {{"dialogType", "Input"}}}},
        {"Table",
         {maker<AuiTable>(),
          44,
          "bufferSize pageSize offset currentRow size dialogType tabName doubleClick "
          "actionActive actionIdRef sortType sortColumn currentColumn aggregateText filter "
          "stretch" +
              container +
              " active multiRowSelection wantFixedPageSize unmovableColumns unsortableColumns "
              "unsizableColumns unhidableColumns noFilter focusOnField canDrag canDrop "
              "stretchColumns flipped",
          {"TableColumn", "RowInfoList", "TreeInfo", "TableActions"},
          {{"dialogType", "Input"}, {"stretch", "none"}, {"fontPitch", "default"}}}},
        {"TableColumn",
         {maker<AuiTableColumn>(),
          27,
          fieldHead + " aggregateType aggregateValue aggregateText" + tail + " ordinal" +
              fieldFlags,
          fieldWidgets + QStringList{"ValueList"},
          {{"dialogType", "Input"}, {"aggregateType", "sum"}}}},
        {"RowInfoList", {maker<AuiRowInfoList>(), 3, tail, {"RowInfo"}, {}}},
        {"RowInfo", {maker<AuiRowInfo>(), 1, "selected", {}, {}}},
        {"TreeInfo", {maker<AuiTreeInfo>(), 2, "currentParentRow hasChildren", {"TreeItem"}, {}}},
        {"TreeItem", {maker<AuiTreeItem>(), 3, "row hasChildren expanded", {"TreeItem"}, {}}},
        {"TableActions",
         {maker<AuiTableActions>(),
          3,
          "detailAction accessoryType active",
          {"TableAction"},
          {{"accessoryType", "checkmark"}}}},
        {"TableAction",
         {maker<AuiTableAction>(),
          7,
          "name actionIdRef hidden image text active rowBound",
          {},
          {}}},
        {"ScrollArea",
         {maker<AuiScrollArea>(),
          13,
          "posX posY gridWidth gridHeight bufferSize pageSize offset currentRow size" + tail +
              " active",
          {},
          {}}},
        {"SpacerItem", {maker<AuiSpacerItem>(), 3, tail, {}, {}}},
        {"Rectangle",
         {maker<AuiRectangle>(),
          16,
          "color" + container,
          {},
          {{"color", "black"}, {"fontPitch", "default"}}}},
        {"RipGraphic",
         {maker<AuiRipGraphic>(), 16, "type" + container, {}, {{"fontPitch", "default"}}}},
        {"Menu",
         {maker<AuiMenu>(),
          12,
          "text posY hidden selection parent comment style image" + tail + " active",
          {"IdleAction", "MenuAction"},
          {}}},
        {"MenuAction",
         {maker<AuiMenuAction>(),
          18,
          "isHotKey hidden helpNum tabIndexRt image text acceleratorName acceleratorName2 "
          "acceleratorName3 acceleratorName4 comment defaultView contextMenu" +
              tail + " disclosureIndicator active",
          {},
          actionDefaults}},
        {"IdleAction", {maker<AuiIdleAction>(), 6, "timeout hidden" + tail + " isTimer", {}, {}}},
        {"Dialog", {maker<AuiDialog>(), 4, tail + " active", {"IdleAction", "Action"}, {}}},
        {"DefaultActions", {maker<AuiDefaultActions>(), 3, tail, {"Action"}, {}}},
        {"DragDropInfo",
         {maker<AuiDragDropInfo>(),
          12,
          "dndIdRef dndFeedback dndOperation dndBuffer dndMimeTypes dndRequiredMimeType" + tail +
              " dndAccepted dndCanMove dndCanCopy",
          {},
          {{"dndFeedback", "insert"}, {"dndOperation", "copy"}}}},
        {"ImageFonts", {maker<AuiImageFonts>(), 1, "_Dummy", {"ImageFont"}, {}}},
        {"ImageFont", {maker<AuiImageFont>(), 2, "name href", {}, {}}},
        {"Config", {maker<AuiConfig>(), 3, tail, {"Action"}, {}}},
    };
    return table;
}

// Owns a node made outside any tree and view; removal drops the node's own
// reference, and the pointer's release then deletes it.
class Made
{
public:
    // Looks the tag up with at(), so a tag without a row throws instead of yielding an empty node.
    explicit Made(const QString &tag)
        : m_node(elements().at(tag).make())
    {}
    // The body runs before the member is destroyed, so the node is still held while it is being
    // removed.
    ~Made() { m_node->removeFromTree(); }
    // Returns a plain Node pointer even from a const Made; the holder is constant, the node can be
    // changed through it.
    Node *operator->() const { return m_node.get(); }
    Node *get() const { return m_node.get(); }
    // Crosses from the Node side of the recorder to its CallLog side, which needs a dynamic_cast
    // because the two bases are unrelated. It can be dereferenced at once, as each maker in the
    // table creates a Recorder.
    CallLog &log() const { return *dynamic_cast<CallLog *>(m_node.get()); }

private:
    // Counts as a reference to the node and keeps it alive for as long as the Made exists.
    NodePointer m_node;
};

// Reads an attribute through the generic interface. The value starts out null, and an attribute
// that the node does not have is expected to leave an empty string.
QString text(Node *node, const char *name)
{
    QString value;
    node->getAttribute(value, name);
    return value;
}

} // namespace

// Checks the element classes in two ways. Five tests run once for every row of elements() and
// compare names, creation values, conversions, children and dynamic attributes. The others take
// single elements such as Window or Page and look at conversions, notifications and typed
// accessors in detail. The nodes are held by Made and live no longer than one test function call.
class TestAuiElements : public QObject
{
    Q_OBJECT

private slots:
    // Supplies the rows and is not run as a test, since Qt Test leaves out slots whose names end
    // in _data.
    void everyElement_data();
    void attributeList();
    // Qt Test finds the data of a test by the name of the test plus _data, so each test over the
    // elements needs a forwarding slot of its own.
    void attributeList_data() { everyElement_data(); }
    void creationValuesAreNotSet();
    void creationValuesAreNotSet_data() { everyElement_data(); }
    void conversions();
    void conversions_data() { everyElement_data(); }
    void acceptedChildren();
    void acceptedChildren_data() { everyElement_data(); }
    void undeclaredNamesAreDynamic();
    void undeclaredNamesAreDynamic_data() { everyElement_data(); }

    void textToValue_data();
    void textToValue();
    void notifyReplaysOnlySetAttributes();
    void typedAccessorsThroughNode();
    void childrenTestedByIdentity();
};

void TestAuiElements::everyElement_data()
{
    // The tag is the whole row. Each test looks up its Element by it, so the struct with its maker
    // function need not be known to Qt's type system.
    QTest::addColumn<QString>("tag");
    for (const auto &[tag, element] : elements())
        QTest::newRow(qPrintable(tag)) << tag;
}

// Compares the declared names with the table, position by position, and then checks that the index
// lookup, the raw name list and the interned names agree with each other.
void TestAuiElements::attributeList()
{
    QFETCH(QString, tag);
    const Element &expected = elements().at(tag);
    Made node(tag);

    QCOMPARE(QString::fromLatin1(node->tag()), tag);
    // Fetching the expected value through tagAtom() also makes sure that the tag is in the
    // vocabulary.
    QCOMPARE(node->tag(), tagAtom(qPrintable(tag)));
    QCOMPARE(node->attributeCount(), expected.count);
    // The total includes dynamic attributes. A fresh node has none, so both counts must be equal.
    QCOMPARE(node->totalAttributeCount(), expected.count);
    const QStringList names = expected.names.split(u' ', Qt::SkipEmptyParts);
    // Has to come before the loop: on a mismatch QCOMPARE leaves the function, so names[i] below
    // cannot run past the end of the list.
    QCOMPARE(names.size(), expected.count);
    for (int i = 0; i < expected.count; ++i)
        QCOMPARE(node->attributeName(i), attrAtom(qPrintable(names[i])));
    // An index outside the range gives null instead of reading beyond the list. One past the end,
    // a negative one and a far one are tried.
    QCOMPARE(node->attributeName(expected.count), nullptr);
    QCOMPARE(node->attributeName(-1), nullptr);
    QCOMPARE(node->attributeName(1000), nullptr);

    // Holds addresses, so a name counts as repeated when the same atom turns up twice.
    QSet<const char *> seen;
    const char *const *list = node->attributeNames();
    for (int i = 0; i < expected.count; ++i) {
        const char *name = node->attributeName(i);
        QCOMPARE(list[i], name);
        // Every name is the interned atom, declared once.
        QCOMPARE(internAttributeName(QString::fromLatin1(name)), name);
        QVERIFY2(!seen.contains(name), name);
        seen.insert(name);
        // The other tests rely on this entry, because they read the kind with at().
        QVERIFY2(kinds().count(QString::fromLatin1(name)), name);
    }
}

// Separates having a value from being set. A new Window reads "right" for windowType, yet
// isAttributeSet() has to say no until something is stored.
void TestAuiElements::creationValuesAreNotSet()
{
    QFETCH(QString, tag);
    const Element &expected = elements().at(tag);
    Made node(tag);

    for (int i = 0; i < node->attributeCount(); ++i) {
        const char *name = node->attributeName(i);
        const QString key = QString::fromLatin1(name);
        const auto def = expected.defaults.find(key);
        // The plain expectation by kind comes first, and a value from the table then replaces it.
        // For the color of a Window this starts as empty text and ends as "black".
        QString want = kinds().at(key) == String ? QString() : QStringLiteral("0");
        if (def != expected.defaults.end())
            want = def->second;
        QCOMPARE(text(node.get(), name), want);
        QVERIFY2(!node->isAttributeSet(name), name);
    }
    // Each creation value belongs to a declared attribute.
    for (const auto &[name, value] : expected.defaults) {
        const char *atom = attrAtom(qPrintable(name));
        // The loop above walks the node's attributes and would pass over a default for a name the
        // node lacks. This second pass goes from the table to the node and catches such an entry.
        bool declared = false;
        for (int i = 0; i < node->attributeCount(); ++i)
            declared = declared || node->attributeName(i) == atom;
        QVERIFY2(declared, qPrintable(name));
    }
}

// The input itself is what a String attribute must return, so there is no column for that. An
// Integer accepts the text only if the whole of it is a decimal int, and falls back to 0
// otherwise. A Boolean is true exactly when that integer is not 0.
void TestAuiElements::textToValue_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("asInteger");
    QTest::addColumn<QString>("asBoolean");
    QTest::newRow("digit") << "7"
                           << "7"
                           << "1";
    // A flag does not keep the number: 2 is stored as true and reads back as "1".
    QTest::newRow("two") << "2"
                         << "2"
                         << "1";
    QTest::newRow("zero") << "0"
                          << "0"
                          << "0";
    // Negative numbers count as true as well, since the test is for being other than 0.
    QTest::newRow("negative") << "-3"
                              << "-3"
                              << "1";
    QTest::newRow("empty") << ""
                           << "0"
                           << "0";
    // The word is no number, so even a Boolean turns it into "0". Flags have to be given as
    // digits.
    QTest::newRow("true") << "true"
                          << "0"
                          << "0";
    QTest::newRow("yes") << "yes"
                         << "0"
                         << "0";
    // The leading digits are not used on their own: a unit behind them makes the whole text
    // invalid.
    QTest::newRow("unit") << "12px"
                          << "0"
                          << "0";
    // One more than the largest 32-bit int. It becomes 0 and is neither clamped to the maximum nor
    // wrapped to a negative number.
    QTest::newRow("beyond int") << "2147483648"
                                << "0"
                                << "0";
    QTest::newRow("int max") << "2147483647"
                             << "2147483647"
                             << "1";
    QTest::newRow("fraction") << "1.5"
                              << "0"
                              << "0";
    // Read as decimal, with the zeros lost on the way back. String attributes keep them.
    QTest::newRow("leading zeros") << "007"
                                   << "7"
                                   << "1";
    // Nine digits fit an int whatever they are. Ten may or may not, so this row and the next stand
    // on both sides of that border.
    QTest::newRow("nine digits") << "999999999"
                                 << "999999999"
                                 << "1";
    QTest::newRow("ten digits") << "1000000000"
                                << "1000000000"
                                << "1";
    // The sign is accepted but not kept, so the value reads back as "5".
    QTest::newRow("plus sign") << "+5"
                               << "5"
                               << "1";
    // Blanks around the number are ignored for both numeric kinds, while the String attribute
    // keeps them.
    QTest::newRow("spaces around") << " 8 "
                                   << "8"
                                   << "1";
    // Not taken as a hexadecimal number, and not cut down to the 8 either.
    QTest::newRow("digit then letter") << "8a"
                                       << "0"
                                       << "0";
    // U+FF18 is a digit in Unicode terms but not an ASCII one, and it has to be refused like a
    // letter.
    QTest::newRow("full-width digit") << "\uff18"
                                      << "0"
                                      << "0";
}

// Every kind of conversion, on one attribute of each kind.
void TestAuiElements::textToValue()
{
    QFETCH(QString, input);
    QFETCH(QString, asInteger);
    QFETCH(QString, asBoolean);
    Made window(QStringLiteral("Window"));
    // The same input goes into one attribute of each kind: width is a String, posX an Integer and
    // border a Boolean.
    window->storeAttribute(aui::attr::width, input);
    window->storeAttribute(aui::attr::posX, input);
    window->storeAttribute(aui::attr::border, input);
    QCOMPARE(text(window.get(), aui::attr::width), input);
    QCOMPARE(text(window.get(), aui::attr::posX), asInteger);
    QCOMPARE(text(window.get(), aui::attr::border), asBoolean);
    // The typed getters must agree with the text read above. getWidth() returns text, since width
    // is a String.
    QCOMPARE(window->getWidth(), input);
    QCOMPARE(QString::number(window->getPosX()), asInteger);
    // The cast to AuiWindow gives access to getBorder(). It holds because the table makes the
    // Window row from that class.
    QCOMPARE(static_cast<AuiWindow *>(window.get())->getBorder(), asBoolean == "1");
    // An attribute becomes set through the store alone, even if the input was no number and the
    // value is the fallback 0.
    QVERIFY(window->isAttributeSet(aui::attr::width));
    QVERIFY(window->isAttributeSet(aui::attr::posX));
    QVERIFY(window->isAttributeSet(aui::attr::border));
}

// Every attribute of every element stores by its kind and becomes set; a
// later store overwrites and the attribute stays set.
void TestAuiElements::conversions()
{
    QFETCH(QString, tag);
    Made node(tag);
    // Goes through the attributes in order, so those behind the current one are still untouched
    // and can show whether a store has spilled over.
    for (int i = 0; i < node->attributeCount(); ++i) {
        const char *name = node->attributeName(i);
        const Kind kind = kinds().at(QString::fromLatin1(name));
        // Two inputs are needed to tell the kinds apart. "true" separates String from the rest,
        // since both others give "0"; "-7" then separates Boolean, which gives "1".
        node->storeAttribute(name, QStringLiteral("true"));
        QVERIFY2(node->isAttributeSet(name), name);
        QCOMPARE(text(node.get(), name), kind == String ? QStringLiteral("true") : "0");
        node->storeAttribute(name, QStringLiteral("-7"));
        QVERIFY2(node->isAttributeSet(name), name);
        QCOMPARE(text(node.get(), name), kind == Boolean ? QStringLiteral("1") : "-7");
        // Only the one attribute changed.
        for (int j = i + 1; j < node->attributeCount(); ++j)
            QVERIFY2(!node->isAttributeSet(node->attributeName(j)), node->attributeName(j));
    }
}

// Tries the whole tag vocabulary against the element, so a child that is accepted without being in
// the table fails just like one that is missing.
void TestAuiElements::acceptedChildren()
{
    QFETCH(QString, tag);
    const Element &expected = elements().at(tag);
    Made node(tag);
    int accepted = 0;
    for (const char *child : aui::tagAtoms) {
        const bool want = expected.children.contains(QString::fromLatin1(child));
        QVERIFY2(node->acceptsChild(child) == want, child);
        accepted += want;
    }
    // The loop cannot notice a table entry that matches no tag. With two children listed and one
    // of them misspelt, accepted is 1 against a size of 2.
    QCOMPARE(accepted, expected.children.size());
    // The Unknown tag and a null pointer are refused by every element, so callers can pass either
    // without a check of their own.
    QVERIFY(!node->acceptsChild(aui::tag::Unknown));
    QVERIFY(!node->acceptsChild(nullptr));
}

// An attribute that the class does not declare can still be stored. It is kept beside the declared
// ones and shows in totalAttributeCount(), while attributeCount() stays the same.
void TestAuiElements::undeclaredNamesAreDynamic()
{
    QFETCH(QString, tag);
    Made node(tag);
    // The first declared name that this element does not declare.
    const char *foreign = nullptr;
    // Compares addresses, which works because both sides come from the same set of atoms.
    for (const char *atom : aui::attributeAtoms) {
        bool declared = false;
        for (int i = 0; i < node->attributeCount(); ++i)
            declared = declared || node->attributeName(i) == atom;
        if (!declared) {
            foreign = atom;
            break;
        }
    }
    // The rest of the test needs such a name, so it stops here if the element should declare the
    // entire vocabulary.
    QVERIFY(foreign);
    QVERIFY(!node->isAttributeSet(foreign));
    QCOMPARE(text(node.get(), foreign), QString());

    node->storeAttribute(foreign, QStringLiteral("abc"));
    QVERIFY(node->isAttributeSet(foreign));
    QCOMPARE(text(node.get(), foreign), QStringLiteral("abc"));
    // One dynamic attribute has been added. The loop that follows makes sure that it did not land
    // in a declared one.
    QCOMPARE(node->totalAttributeCount(), node->attributeCount() + 1);
    for (int i = 0; i < node->attributeCount(); ++i)
        QVERIFY(!node->isAttributeSet(node->attributeName(i)));

    // The same text at another address is no atom: it is undeclared too.
    const char *declared = node->attributeName(0);
    // Makes a buffer with the text of a declared name at another address. The variable has to stay
    // unchanged until the last lookup, because its address is what identifies the attribute.
    QByteArray copy(declared);
    node->storeAttribute(copy.constData(), QStringLiteral("x"));
    QVERIFY(!node->isAttributeSet(declared));
    QVERIFY(node->isAttributeSet(copy.constData()));
    // The copied name counts as a second dynamic attribute, next to foreign.
    QCOMPARE(node->totalAttributeCount(), node->attributeCount() + 2);

    // A name no element declares (no atom at all) is never stored or found.
    node->storeAttribute(nullptr, QStringLiteral("y"));
    QVERIFY(!node->isAttributeSet(nullptr));
    QCOMPARE(text(node.get(), nullptr), QString());
    QCOMPARE(node->totalAttributeCount(), node->attributeCount() + 2);
}

// The notify functions hand stored values to the view hook, one attribute per call. The log is not
// cleared in between, so its final content also proves that the calls before had no effect.
void TestAuiElements::notifyReplaysOnlySetAttributes()
{
    Made made(QStringLiteral("Window"));
    auto *window = static_cast<AuiWindow *>(made.get());
    // Nothing has been stored yet. windowType and color do have creation values, "right" and
    // "black", but those are not replayed.
    window->notifyWindowType();
    window->notifyColor();
    window->notifyPosX();
    window->notifyBorder();
    QVERIFY(made.log().calls.isEmpty());

    // Three stores and no color. Storing does not call the hook itself, or the log would hold more
    // entries than expected below.
    window->storeAttribute(aui::attr::windowType, QStringLiteral("popup"));
    window->storeAttribute(aui::attr::posX, QStringLiteral("12"));
    window->storeAttribute(aui::attr::border, QStringLiteral("5"));
    window->notifyWindowType();
    window->notifyColor();
    window->notifyPosX();
    window->notifyBorder();
    // The order is that of the notify calls, and color is missing because it was not set. The
    // border was stored as "5" and arrives as "1", so the hook sees the converted value and not
    // the original text.
    const QList<QPair<const char *, QString>> want = {
        {aui::attr::windowType, "popup"}, {aui::attr::posX, "12"}, {aui::attr::border, "1"}};
    QCOMPARE(made.log().calls, want);

    // Node declares notifyComment; a Page answers it, a Window (which
    // declares no comment) keeps Node's empty operation.
    Made page(QStringLiteral("Page"));
    page->storeAttribute(aui::attr::comment, QStringLiteral("c"));
    // On the Window the comment becomes a dynamic attribute. It is stored and set, yet there is no
    // notification for it.
    window->storeAttribute(aui::attr::comment, QStringLiteral("c"));
    page->notifyComment();
    // Called through Node, where the function is declared for all elements. The comparison with
    // want further down shows that the window's log did not grow.
    static_cast<Node *>(window)->notifyComment();
    QCOMPARE(page.log().calls.size(), 1);
    QCOMPARE(page.log().calls[0].second, QStringLiteral("c"));
    QCOMPARE(made.log().calls, want);

    // Canvas items replay fillColor through their base.
    Made rect(QStringLiteral("CanvasRectangle"));
    // Uses the common base of the canvas items instead of AuiCanvasRectangle, as code that handles
    // different shapes alike would do.
    auto *item = static_cast<CanvasItem *>(rect.get());
    item->notifyFillColor();
    QVERIFY(rect.log().calls.isEmpty());
    rect->storeAttribute(aui::attr::fillColor, QStringLiteral("red"));
    item->notifyFillColor();
    QCOMPARE(rect.log().calls.size(), 1);
    QCOMPARE(rect.log().calls[0].first, aui::attr::fillColor);
    QCOMPARE(rect.log().calls[0].second, QStringLiteral("red"));
}

// Generic readers see a declared attribute through Node's accessors, and
// Node's defaults for one the class does not declare.
void TestAuiElements::typedAccessorsThroughNode()
{
    Made made(QStringLiteral("UserInterface"));
    auto *ui = static_cast<AuiUserInterface *>(made.get());
    // Three questions with different answers: the getter gives the creation value, isSet tells
    // whether something was stored, and has tells whether the class declares the attribute.
    QCOMPARE(ui->getRuntimeStatus(), QStringLiteral("interactive"));
    QVERIFY(!ui->isSetRuntimeStatus());
    QVERIFY(ui->hasRuntimeStatus());
    QCOMPARE(ui->getCurrentWindow(), 0);
    // "yes" is no number, so the flag stays false. It counts as set all the same, which is how a
    // stored false differs from an untouched one.
    ui->storeAttribute(aui::attr::charLengthSemantics, QStringLiteral("yes"));
    QVERIFY(!ui->getCharLengthSemantics());
    QVERIFY(ui->isSetCharLengthSemantics());

    Made window(QStringLiteral("Window"));
    // From here on the Window is seen through a plain Node pointer, so the answers have to come
    // from virtual functions.
    Node *node = window.get();
    QVERIFY(node->hasText() && !node->isSetText());
    node->storeAttribute(aui::attr::text, QStringLiteral("Title"));
    node->storeAttribute(aui::attr::commentLine, QStringLiteral("-1"));
    QCOMPARE(node->getText(), QStringLiteral("Title"));
    QVERIFY(node->isSetText());
    // Negative line numbers pass through unchanged; the conversion does not cut them off at 0.
    QCOMPARE(node->getCommentLine(), -1);
    // A Window declares no hidden: it becomes dynamic and the getter keeps
    // Node's answer.
    node->storeAttribute(aui::attr::hidden, QStringLiteral("2"));
    // The stored "2" is found by the generic lookup alone. Code that uses getHidden() on a Window
    // gets 0, so has must be asked first when the difference matters.
    QVERIFY(!node->hasHidden());
    QCOMPARE(node->getHidden(), 0);
    QCOMPARE(text(node, aui::attr::hidden), QStringLiteral("2"));

    Made page(QStringLiteral("Page"));
    page->storeAttribute(aui::attr::hidden, QStringLiteral("2"));
    page->storeAttribute(aui::attr::actionActive, QStringLiteral("2"));
    // The same store on a Page, which declares hidden, reaches the typed getter.
    QVERIFY(page->hasHidden() && page->isSetHidden());
    // The 2 is kept, as hidden is an Integer; a flag would have turned it into 1.
    QCOMPARE(page->getHidden(), 2);
    QCOMPARE(static_cast<AuiPage *>(page.get())->getActionActive(), 2);

    Made grid(QStringLiteral("ScrollGrid"));
    grid->storeAttribute(aui::attr::currentRow, QStringLiteral("-1"));
    // A current row of -1 must survive both ways of reading, as a number and as text.
    QCOMPARE(grid->getCurrentRow(), -1);
    QCOMPARE(text(grid.get(), aui::attr::currentRow), QStringLiteral("-1"));
    QCOMPARE(static_cast<AuiScrollGrid *>(grid.get())->isSetCurrentRow(), true);

    Made param(QStringLiteral("FunctionCallParameter"));
    // A String with leading zeros comes back unchanged, where an Integer would have made 42 of it.
    param->storeAttribute(aui::attr::value, QStringLiteral("0042"));
    QVERIFY(param->hasValue() && param->isSetValue());
    QCOMPARE(param->getValue(), QStringLiteral("0042"));
}

// Tags are compared by address. Text read from elsewhere has to be turned into its atom first, or
// no parent accepts the child.
void TestAuiElements::childrenTestedByIdentity()
{
    Made menu(QStringLiteral("TopMenu"));
    // Spelled like an accepted child but stored in a buffer of its own, so it is no atom.
    QByteArray copy("TopMenuGroup");
    QVERIFY(menu->acceptsChild(aui::tag::TopMenuGroup));
    QVERIFY(!menu->acceptsChild(copy.constData()));
}

MOX_TEST_MAIN(TestAuiElements)
#include "tst_auielements.moc"
