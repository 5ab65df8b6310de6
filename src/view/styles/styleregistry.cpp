#include "view/styles/styleregistry.h"

#include "controller/auiconnection.h"
#include "view/styles/nstyle.h"

#include <QStringView>
#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <cstring>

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

int StyleAttribute::idOf(const QString &name)
{
    // GUI thread only: built by the first style attribute of any View.
    static const QHash<QString, int> ids = [] {
        QHash<QString, int> table;
        table.reserve(StyleRegistry::AttributeCount);
        for (int id = 0; id < StyleRegistry::AttributeCount; ++id)
            table.insert(QLatin1String(attributeNames[id]), id);
        return table;
    }();
    return ids.value(name, unknownId);
}

int StyleState::bitOf(QStringView name)
{
    static const struct
    {
        const char *name;
        int bit;
    } bits[] = {
        {"active", active},
        {"inactive", inactive},
        {"odd", odd},
        {"even", even},
        {"input", input},
        {"display", display},
        {"query", query},
        {"focus", focus},
        {"message", message},
        {"error", error},
        {"summaryLine", summaryLine},
    };
    for (const auto &entry : bits) {
        if (name == QLatin1String(entry.name))
            return entry.bit;
    }
    return 0;
}

namespace {

const QByteArray nullKey = QByteArrayLiteral("__NULL__");

bool contains(int mask, int state)
{
    return (mask & state) == mask;
}

} // namespace

StyleRegistry::StyleRegistry(AUIConnection *connection)
    : m_connection(connection)
    , m_lastCacheDrop(QDateTime::currentDateTime())
{
    bumpGeneration();
}

StyleRegistry::~StyleRegistry()
{
    m_stylesByElement.clear();
    m_stylesByClass.clear();
    m_stylesByElementClass.clear();
    dropCache();
    m_wildcardStyles.clear();
}

void StyleRegistry::setClock(Clock clock)
{
    m_clock = std::move(clock);
    m_lastCacheDrop = now();
}

QDateTime StyleRegistry::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

QByteArray StyleRegistry::encode(const QString &text) const
{
    return m_connection ? m_connection->fromUnicode(text) : text.toUtf8();
}

QByteArray StyleRegistry::tableKey(const QString &text) const
{
    if (text.isEmpty())
        return nullKey;
    QByteArray key = encode(text);
    return key.isEmpty() ? nullKey : key;
}

StyleRegistry::StyleList &StyleRegistry::listFor(QHash<QByteArray, StyleList> &table,
                                                 const QString &key)
{
    // Lists stay, possibly empty, until the registry goes.
    return table[tableKey(key)];
}

// Descending by state mask; a style goes before its equals, so that the
// newest of equal masks comes first.
void StyleRegistry::insertSorted(StyleList &list, const Shared<NStyle> &style)
{
    const int mask = style->stateMask();
    auto it = list.begin();
    while (it != list.end() && (*it)->stateMask() > mask)
        ++it;
    list.insert(it, style);
}

void StyleRegistry::addStyle(const Shared<NStyle> &style)
{
    if (!style)
        return;
    dropCache();
    bumpGeneration();
    const QString &element = style->element();
    const QString &className = style->className();
    if (element == QLatin1String("*")) {
        m_wildcardStyles.append(style);
    } else if (element.isEmpty()) {
        if (className.isEmpty())
            m_wildcardStyles.append(style);
        else
            insertSorted(listFor(m_stylesByClass, className), style);
    } else if (className.isEmpty()) {
        insertSorted(listFor(m_stylesByElement, element), style);
    } else {
        insertSorted(listFor(m_stylesByElementClass, element + QLatin1Char('.') + className),
                     style);
    }
}

void StyleRegistry::removeStyle(const Shared<NStyle> &style)
{
    if (!style)
        return;
    m_wildcardStyles.removeAll(style);
    listFor(m_stylesByElement, style->element()).removeAll(style);
    listFor(m_stylesByClass, style->className()).removeAll(style);
    listFor(m_stylesByElementClass, style->element() + QLatin1Char('.') + style->className())
        .removeAll(style);
    dropCache();
    bumpGeneration();
}

void StyleRegistry::countAttribute(int id)
{
    if (id >= 0 && id < AttributeCount)
        ++m_definitionCounts[size_t(id)];
    bumpGeneration();
}

void StyleRegistry::styleAttributesChanged()
{
    dropCache();
    bumpGeneration();
}

int StyleRegistry::definitionCount(int attribute) const
{
    if (attribute < 0 || attribute >= AttributeCount)
        return 0;
    return m_definitionCounts[size_t(attribute)];
}

void StyleRegistry::bumpGeneration()
{
    static quint64 last = 0;
    m_generation = ++last;
}

void StyleRegistry::dropCache() const
{
    m_cache.reset();
    m_universalCache.reset();
    m_searchOrders.reset();
}

QString StyleRegistry::lookup(int attribute, const char *tag, const char *styleNames, int state,
                              int *matchedState) const
{
    int matched = -1;
    if (!matchedState)
        matchedState = &matched;
    if (definitionCount(attribute) < 1) {
        *matchedState = -1;
        return QString();
    }
    if (m_cachingEnabled && m_cache && m_cache->size() > CacheLimit) {
        dropCache();
        // Three drops in a row, each within two seconds of the one before:
        // the cache thrashes and stays off.
        const QDateTime current = now();
        if (m_lastCacheDrop.secsTo(current) > 1) {
            m_quickDropCount = 0;
        } else if (m_quickDropCount++ == 2) {
            m_cachingEnabled = false;
        }
        m_lastCacheDrop = current;
    }
    if (!m_cachingEnabled)
        return lookupUncached(attribute, tag, styleNames, state, matchedState);
    if (!m_cache)
        m_cache = std::make_unique<QHash<QByteArray, CacheEntry>>();

    // "attribute|tag|names|state": made on the stack when it fits, else in
    // the reused buffer; only a new entry copies it.
    const char *tagText = tag ? tag : "NULL";
    const char *namesText = styleNames ? styleNames : "NULL";
    const size_t tagLength = std::strlen(tagText);
    const size_t namesLength = std::strlen(namesText);
    char stack[128];
    char *buffer = stack;
    const size_t needed = tagLength + namesLength + 3 + 2 * 12;
    if (needed > sizeof stack) {
        m_keyBuffer.resize(qsizetype(needed));
        buffer = m_keyBuffer.data();
    }
    char *out = std::to_chars(buffer, buffer + 12, attribute).ptr;
    *out++ = '|';
    out = std::copy_n(tagText, tagLength, out);
    *out++ = '|';
    out = std::copy_n(namesText, namesLength, out);
    *out++ = '|';
    out = std::to_chars(out, out + 12, state).ptr;
    const QByteArray key = QByteArray::fromRawData(buffer, qsizetype(out - buffer));

    auto it = m_cache->constFind(key);
    if (it == m_cache->constEnd()) {
        CacheEntry entry;
        entry.value = lookupUncached(attribute, tag, styleNames, state, &entry.matchedState);
        // A deep copy: the bytes are reused for the next key.
        it = m_cache->insert(QByteArray(key.constData(), key.size()), entry);
    }
    *matchedState = it->matchedState;
    return it->value;
}

QString StyleRegistry::lookupUncached(int attribute, const char *tag, const char *styleNames,
                                      int state, int *matchedState) const
{
    int matched = -1;
    if (!matchedState)
        matchedState = &matched;
    *matchedState = -1;
    if (definitionCount(attribute) < 1)
        return QString();
    // The classes in their order of writing, each as lookupByClass walks
    // it, then the element's own styles.
    const SearchOrder &order = searchOrder(tag, styleNames);
    for (const auto &[elementClass, classList] : order.classes) {
        int best = -1;
        const NStyle *candidate = nullptr;
        bool exact = false;
        QString value =
            walkClassList(elementClass, attribute, state, best, candidate, matchedState, exact);
        if (exact)
            return value;
        value = walkClassList(classList, attribute, state, best, candidate, matchedState, exact);
        if (exact)
            return value;
        if (candidate) {
            *matchedState = best;
            return *candidate->value(attribute);
        }
    }
    if (order.element) {
        for (const Shared<NStyle> &style : *order.element) {
            if (!contains(style->stateMask(), state))
                continue;
            if (const QString *value = style->value(attribute)) {
                *matchedState = style->stateMask();
                return *value;
            }
        }
    }
    *matchedState = -1;
    return QString();
}

const StyleRegistry::StyleList *StyleRegistry::elementClassList(const char *tag,
                                                                const QByteArray &className) const
{
    if (!tag || !*tag)
        return nullptr;
    // "tag.class" on the stack: a look-up must not allocate.
    const qsizetype tagLength = qsizetype(qstrlen(tag));
    QVarLengthArray<char, 128> text(tagLength + 1 + className.size());
    std::copy_n(tag, tagLength, text.data());
    text[tagLength] = '.';
    std::copy_n(className.constData(), className.size(), text.data() + tagLength + 1);
    const auto found =
        m_stylesByElementClass.constFind(QByteArray::fromRawData(text.constData(), text.size()));
    return found != m_stylesByElementClass.constEnd() ? &*found : nullptr;
}

const StyleRegistry::SearchOrder &StyleRegistry::searchOrder(const char *tag,
                                                             const char *styleNames) const
{
    if (!m_searchOrders || m_searchOrders->size() > CacheLimit)
        m_searchOrders = std::make_unique<QHash<QByteArray, SearchOrder>>();
    // "tag\0names": a null tag finds what an empty one does (no table key
    // is empty), and null names what empty ones do.
    const qsizetype tagLength = tag ? qsizetype(qstrlen(tag)) : 0;
    const qsizetype namesLength = styleNames ? qsizetype(qstrlen(styleNames)) : 0;
    QVarLengthArray<char, 128> text(tagLength + 1 + namesLength);
    std::copy_n(tag ? tag : "", tagLength, text.data());
    text[tagLength] = '\0';
    std::copy_n(styleNames ? styleNames : "", namesLength, text.data() + tagLength + 1);
    const QByteArray key = QByteArray::fromRawData(text.constData(), text.size());
    if (const auto it = m_searchOrders->constFind(key); it != m_searchOrders->constEnd())
        return *it;

    SearchOrder order;
    if (styleNames) {
        // The names stay in the runtime's character set, as the table keys
        // are: a blank never occurs inside a multi-byte character of it.
        const char *part = styleNames;
        for (const char *p = styleNames;; ++p) {
            if (*p != ' ' && *p != '\0')
                continue;
            if (p > part) {
                const QByteArray className = QByteArray::fromRawData(part, p - part);
                const auto byClass = m_stylesByClass.constFind(className);
                const StyleList *classList =
                    byClass != m_stylesByClass.constEnd() ? &*byClass : nullptr;
                const StyleList *elementClass = elementClassList(tag, className);
                if (elementClass || classList)
                    order.classes.append({elementClass, classList});
            }
            if (*p == '\0')
                break;
            part = p + 1;
        }
    }
    if (tag) {
        const auto found = m_stylesByElement.constFind(QByteArray::fromRawData(tag, tagLength));
        if (found != m_stylesByElement.constEnd())
            order.element = &*found;
    }
    return *m_searchOrders->insert(QByteArray(key.constData(), key.size()), order);
}

// One list of the class lookup: an exact state returns at once; otherwise the
// largest contained mask below 256 beyond best becomes the candidate.
QString StyleRegistry::walkClassList(const StyleList *list, int attribute, int state, int &best,
                                     const NStyle *&candidate, int *matchedState, bool &exact)
{
    if (!list)
        return QString();
    for (const Shared<NStyle> &style : *list) {
        // The mask first: a style that could not win needs no value.
        const int mask = style->stateMask();
        const bool equal = mask == state;
        if (!equal && !(mask < 256 && mask > best && contains(mask, state)))
            continue;
        const QString *value = style->value(attribute);
        if (!value)
            continue;
        if (equal) {
            *matchedState = mask;
            exact = true;
            return *value;
        }
        candidate = style.get();
        best = mask;
    }
    return QString();
}

QString StyleRegistry::lookupByClass(int attribute, const char *tag, const QByteArray &className,
                                     int state, int *matchedState) const
{
    int matched = -1;
    if (!matchedState)
        matchedState = &matched;
    *matchedState = -1;
    int best = -1;
    const NStyle *candidate = nullptr;
    bool exact = false;
    if (className.isEmpty())
        return QString();
    if (const StyleList *elementClass = elementClassList(tag, className)) {
        const QString value =
            walkClassList(elementClass, attribute, state, best, candidate, matchedState, exact);
        if (exact)
            return value;
    }
    const auto found = m_stylesByClass.constFind(className);
    const QString value = walkClassList(found != m_stylesByClass.constEnd() ? &*found : nullptr,
                                        attribute, state, best, candidate, matchedState, exact);
    if (exact)
        return value;
    if (candidate) {
        *matchedState = best;
        return *candidate->value(attribute);
    }
    *matchedState = -1;
    return QString();
}

QString StyleRegistry::lookupUniversal(int attribute, int state, int *matchedState) const
{
    int matched = -1;
    if (!matchedState)
        matchedState = &matched;
    if (state == -1)
        state = 0;
    if (definitionCount(attribute) < 1) {
        *matchedState = -1;
        return QString();
    }
    if (!m_cachingEnabled)
        return lookupUniversalUncached(attribute, state, matchedState);
    if (!m_universalCache || m_universalCache->size() > CacheLimit)
        m_universalCache = std::make_unique<QHash<quint64, CacheEntry>>();
    const quint64 key = quint64(quint32(attribute)) << 32 | quint32(state);
    auto it = m_universalCache->constFind(key);
    if (it == m_universalCache->constEnd()) {
        CacheEntry entry;
        entry.value = lookupUniversalUncached(attribute, state, &entry.matchedState);
        it = m_universalCache->insert(key, entry);
    }
    *matchedState = it->matchedState;
    return it->value;
}

QString StyleRegistry::lookupUniversalUncached(int attribute, int state, int *matchedState) const
{
    int best = -1;
    const QString *candidate = nullptr;
    for (const Shared<NStyle> &style : m_wildcardStyles) {
        const QString *value = style->value(attribute);
        if (!value)
            continue;
        const int mask = style->stateMask();
        if (mask == state) {
            *matchedState = mask;
            return *value;
        }
        if (mask < 256 && contains(mask, state) && mask > best) {
            best = mask;
            candidate = value;
        }
    }
    if (candidate) {
        *matchedState = best;
        return *candidate;
    }
    *matchedState = -1;
    return QString();
}
