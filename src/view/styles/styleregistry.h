// Presentation styles of one application and the lookup of a style attribute
// for a node.
#pragma once

#include "view/core/shared.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QVarLengthArray>

#include <array>
#include <functional>
#include <memory>
#include <utility>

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
// The id of a name (exact, case-sensitive); unknownId when not a style
// attribute. The table is built on first use and never changes.
constexpr int unknownId = 116;
int idOf(const QString &name);
} // namespace StyleAttribute

// Pseudo-state bits of presentation styles. A style applies to a node's state
// when its bits are contained in it; 256 has no name and no style carries it.
namespace StyleState {
enum Bit {
    active = 1,
    inactive = 2,
    odd = 4,
    even = 8,
    input = 16,
    display = 32,
    query = 64,
    focus = 128,
    message = 512,
    error = 1024,
    summaryLine = 2048,
};
// The bit of a pseudo-state name (exact); 0 for any other text.
int bitOf(QStringView name);
} // namespace StyleState

class AUIConnection;
class NStyle;

class StyleRegistry
{
public:
    static constexpr int AttributeCount = 116;
    // The cache is dropped whole once it holds more entries than this.
    static constexpr int CacheLimit = 1024;
    using Clock = std::function<QDateTime()>;

    // The connection converts the table keys to the runtime's character set,
    // the one the nodes keep their style names in; none means UTF-8.
    explicit StyleRegistry(AUIConnection *connection = nullptr);
    ~StyleRegistry();
    StyleRegistry(const StyleRegistry &) = delete;
    StyleRegistry &operator=(const StyleRegistry &) = delete;

    // Files a style under its element and class (the style nodes call it once
    // their name is known); removeStyle takes it out of every list. Both drop
    // the cache.
    void addStyle(const Shared<NStyle> &style);
    void removeStyle(const Shared<NStyle> &style);
    // One more style defines the attribute.
    void countAttribute(int id);
    // A filed style took a new attribute value: answers cached before are
    // stale.
    void styleAttributesChanged();

    // How many styles define the attribute; 0 lets a node skip the lookup.
    int definitionCount(int attribute) const;
    bool isAttributeUsed(int attribute) const { return definitionCount(attribute) > 0; }
    // The value for a node of the tag with the style names (blank-separated,
    // in the runtime's character set) and pseudo-state; null when no style
    // gives it, with matchedState -1. Cached.
    QString lookup(int attribute, const char *tag, const char *styleNames, int state,
                   int *matchedState = nullptr) const;
    QString lookupUncached(int attribute, const char *tag, const char *styleNames, int state,
                           int *matchedState = nullptr) const;
    // One class of the node: its element-and-class styles, then the class's.
    QString lookupByClass(int attribute, const char *tag, const QByteArray &className, int state,
                          int *matchedState = nullptr) const;
    // The value of the universal ("*") styles; a state of -1 counts as 0.
    // Cached apart from lookup()'s answers.
    QString lookupUniversal(int attribute, int state, int *matchedState = nullptr) const;
    int universalCacheSize() const { return m_universalCache ? int(m_universalCache->size()) : 0; }
    // How many (tag, style names) pairs have their lists looked up in
    // advance; dropped with the cache.
    int searchOrderCount() const { return m_searchOrders ? int(m_searchOrders->size()) : 0; }

    void dropCache() const;
    // Changes whenever what a lookup can answer may have changed; unique
    // across registries, so a value seen once never comes back.
    quint64 generation() const { return m_generation; }
    // Text in the character set of the keys (and of the nodes' style names).
    QByteArray encode(const QString &text) const;

    int cacheSize() const { return m_cache ? int(m_cache->size()) : 0; }
    bool isCachingEnabled() const { return m_cachingEnabled; }
    // Tests replace the clock that times cache drops.
    void setClock(Clock clock);

private:
    using StyleList = QList<Shared<NStyle>>;
    struct CacheEntry
    {
        QString value;
        int matchedState = -1;
    };
    // The lists a (tag, style names) question walks, in order: per class
    // its element-and-class list and its class list, then the element's
    // list; null where no list exists. Pointers into the tables, which only
    // addStyle and removeStyle change, and both drop these.
    struct SearchOrder
    {
        QVarLengthArray<std::pair<const StyleList *, const StyleList *>, 2> classes;
        const StyleList *element = nullptr;
    };

    void bumpGeneration();
    QByteArray tableKey(const QString &text) const;
    StyleList &listFor(QHash<QByteArray, StyleList> &table, const QString &key);
    static void insertSorted(StyleList &list, const Shared<NStyle> &style);
    QString lookupUniversalUncached(int attribute, int state, int *matchedState) const;
    const SearchOrder &searchOrder(const char *tag, const char *styleNames) const;
    const StyleList *elementClassList(const char *tag, const QByteArray &className) const;
    static QString walkClassList(const StyleList *list, int attribute, int state, int &best,
                                 const NStyle *&candidate, int *matchedState, bool &exact);
    QDateTime now() const;

    StyleList m_wildcardStyles;
    AUIConnection *m_connection = nullptr;
    QHash<QByteArray, StyleList> m_stylesByElement;
    QHash<QByteArray, StyleList> m_stylesByClass;
    QHash<QByteArray, StyleList> m_stylesByElementClass;
    mutable std::unique_ptr<QHash<QByteArray, CacheEntry>> m_cache;
    // The universal styles' answers by attribute and state; dropped with
    // the cache, not counted in cacheSize().
    mutable std::unique_ptr<QHash<quint64, CacheEntry>> m_universalCache;
    mutable std::unique_ptr<QHash<QByteArray, SearchOrder>> m_searchOrders;
    mutable QDateTime m_lastCacheDrop;
    mutable int m_quickDropCount = 0;
    mutable bool m_cachingEnabled = true;
    std::array<int, AttributeCount> m_definitionCounts{};
    // Reused for the cache keys too long for the stack, so that building one
    // allocates nothing once it has grown.
    mutable QByteArray m_keyBuffer;
    Clock m_clock;
    quint64 m_generation = 0;
};
