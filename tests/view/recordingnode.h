// A node class for the tree tests: declares a few attributes the way element
// classes do and records the hooks it sees, in order.
#pragma once

#include "view/core/auivocabulary.h"
#include "view/core/node.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <iterator>

class RecordingNode : public Node
{
public:
    RecordingNode(View *view, const NodePointer &parent, int id, const char *tag,
                  QStringList *log = nullptr)
        : Node(view, parent, id, tag)
        , m_log(log)
    {
        ++s_live;
    }
    ~RecordingNode() override
    {
        --s_live;
        if (m_log)
            m_log->append(QStringLiteral("deleted %1").arg(id()));
    }

    static inline int s_live = 0;

    static const char *const *declared()
    {
        using namespace aui::attr;
        static const char *const names[] = {
            text,  name,       hidden, style, cursor, cursor2, actionActive, action,
            focus, dialogType, active, value, stepX,  stepY,   width,        gridWidth};
        return names;
    }
    static int declaredCount() { return 16; }
    static bool isDeclared(const char *name)
    {
        return std::find(declared(), declared() + declaredCount(), name) !=
               declared() + declaredCount();
    }

    void getAttribute(QString &value, const char *name) const override
    {
        if (isDeclared(name))
            value = m_values.value(name);
        else
            getDynamicAttribute(value, name);
    }
    void storeAttribute(const char *name, const QString &value) override
    {
        record(QStringLiteral("store %1=%2").arg(QLatin1String(name), value));
        if (isDeclared(name)) {
            m_values.insert(name, value);
            m_set.insert(name);
        } else {
            setDynamicAttribute(name, value);
        }
    }
    bool isAttributeSet(const char *name) const override
    {
        return isDeclared(name) ? m_set.contains(name)
                                : isDynamicAttributeSet(QString::fromLatin1(name));
    }
    const char *const *attributeNames() const override { return declared(); }
    const char *attributeName(int index) const override
    {
        return index >= 0 && index < declaredCount() ? declared()[index] : nullptr;
    }
    int attributeCount() const override { return declaredCount(); }
    bool acceptsChild(const char *) const override { return true; }

    void attributeChanged(const char *name, const QString &value) override
    {
        QString old;
        getAttribute(old, name);
        record(
            QStringLiteral("attributeChanged %1=%2 (was %3)").arg(QLatin1String(name), value, old));
        Node::attributeChanged(name, value);
    }
    void applyStyle(int *) override
    {
        record(QStringLiteral("applyStyle %1").arg(QLatin1String(styleName())));
    }
    void removing() override { record(QStringLiteral("removing %1").arg(id())); }
    void releaseView() override
    {
        record(QStringLiteral("releaseView %1").arg(id()));
        Node::releaseView();
    }
    void show() override
    {
        record(QStringLiteral("show %1").arg(id()));
        Node::show();
    }
    void hide() override
    {
        record(QStringLiteral("hide %1").arg(id()));
        Node::hide();
    }

    const QString &getText() const override { return stored(aui::attr::text); }
    bool isSetText() const override { return m_set.contains(aui::attr::text); }
    bool hasText() const override { return true; }
    const QString &getName() const override { return stored(aui::attr::name); }
    bool isSetName() const override { return m_set.contains(aui::attr::name); }
    bool hasName() const override { return true; }
    int getHidden() const override { return stored(aui::attr::hidden).toInt(); }
    bool isSetHidden() const override { return m_set.contains(aui::attr::hidden); }
    bool hasHidden() const override { return true; }
    const QString &getAction() const override { return stored(aui::attr::action); }
    bool isSetAction() const override { return m_set.contains(aui::attr::action); }
    bool hasAction() const override { return true; }
    const QString &getDialogType() const override { return stored(aui::attr::dialogType); }
    bool isSetDialogType() const override { return m_set.contains(aui::attr::dialogType); }
    bool hasDialogType() const override { return true; }
    bool getActive() const override { return stored(aui::attr::active).toInt() != 0; }
    bool isSetActive() const override { return m_set.contains(aui::attr::active); }
    bool hasActive() const override { return true; }
    const QString &getWidth() const override { return stored(aui::attr::width); }
    bool isSetWidth() const override { return m_set.contains(aui::attr::width); }
    bool hasWidth() const override { return true; }
    int getGridWidth() const override { return stored(aui::attr::gridWidth).toInt(); }
    bool isSetGridWidth() const override { return m_set.contains(aui::attr::gridWidth); }
    bool hasGridWidth() const override { return true; }

private:
    const QString &stored(const char *name) const
    {
        const auto it = m_values.constFind(name);
        static const QString none;
        return it == m_values.constEnd() ? none : it.value();
    }
    void record(const QString &entry)
    {
        if (m_log)
            m_log->append(entry);
    }

    QStringList *m_log = nullptr;
    QHash<const char *, QString> m_values;
    QSet<const char *> m_set;
};
