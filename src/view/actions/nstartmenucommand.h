// View class of the "StartMenuCommand" element: a command of the start menu,
// an item in the pop-up tree, an entry in each menu host and an item in each
// dock tree; choosing it sends an ActionEvent for the node itself.
#pragma once

#include "view/aui/auistartmenucommand.h"

#include <QPixmap>
#include <QPointer>
#include <QVarLengthArray>

class QAction;
class QTreeWidgetItem;

// A value per host window. A command lives in one or two hosts: a short
// list in place costs a thousand commands far less than a hash each, which
// allocates its table with the first entry.
template<typename T>
class StartMenuHostMap
{
    using Entry = std::pair<NodePointer, T>;

public:
    class const_iterator
    {
    public:
        explicit const_iterator(const Entry *entry)
            : m_entry(entry)
        {}
        const T &operator*() const { return m_entry->second; }
        const_iterator &operator++()
        {
            ++m_entry;
            return *this;
        }
        bool operator!=(const const_iterator &other) const { return m_entry != other.m_entry; }

    private:
        const Entry *m_entry;
    };

    T value(const NodePointer &window) const
    {
        const qsizetype i = find(window);
        return i < 0 ? T() : m_entries.at(i).second;
    }
    bool contains(const NodePointer &window) const { return find(window) >= 0; }
    void insert(const NodePointer &window, const T &value)
    {
        const qsizetype i = find(window);
        if (i < 0)
            m_entries.append(Entry(window, value));
        else
            m_entries[i].second = value;
    }
    T take(const NodePointer &window)
    {
        const qsizetype i = find(window);
        if (i < 0)
            return T();
        const T value = m_entries.at(i).second;
        m_entries.remove(i);
        return value;
    }
    void clear() { m_entries.clear(); }
    const_iterator begin() const { return const_iterator(m_entries.cbegin()); }
    const_iterator end() const { return const_iterator(m_entries.cend()); }

private:
    qsizetype find(const NodePointer &window) const
    {
        for (qsizetype i = 0; i < m_entries.size(); ++i)
            if (m_entries.at(i).first == window)
                return i;
        return -1;
    }

    QVarLengthArray<Entry, 2> m_entries;
};

class NStartMenuCommand : public AuiStartMenuCommand
{
    Q_OBJECT

public:
    NStartMenuCommand(View *view, const NodePointer &parent, int id);
    ~NStartMenuCommand() override;

    void removing() override;
    void attributeChanged(const char *name, const QString &value) override;
    bool setPixmap(const QPixmap &pixmap, const QString &name, bool apply,
                   Node::pixmapType type) override;
    void setSVG(const QByteArray &data, const QString &name, bool apply,
                Node::pixmapType type) override;
    void setSVGByFile(const QString &file, const QString &name, bool apply,
                      Node::pixmapType type) override;
    void createView() override;

    void createAction(const NodePointer &window, QAction *groupAction);
    void createTreeItem(const NodePointer &window, QTreeWidgetItem *groupItem);
    void releaseWindowMenu(const NodePointer &window);
    // Drops the window's menu entry and tree item without deleting them: they
    // go with the menu or the parent item that holds them.
    void forgetWindowMenu(const NodePointer &window);
    void forgetTreeItem(const NodePointer &window);
    QString qaAttributeValue(const NodePointer &window, const QString &name) const;

    QTreeWidgetItem *popupItem() const { return m_PopupItem; }
    QAction *actionOf(const NodePointer &window) const;
    QTreeWidgetItem *treeItemOf(const NodePointer &window) const
    {
        return m_TreeItemByWindow.value(window);
    }
    bool hasActionIn(const NodePointer &window) const { return m_ActionByWindow.contains(window); }

public slots:
    void actionPerformed();
    void hovered();

private:
    void reapply();

    QTreeWidgetItem *m_PopupItem = nullptr;
    StartMenuHostMap<QPointer<QAction>> m_ActionByWindow;
    StartMenuHostMap<QTreeWidgetItem *> m_TreeItemByWindow;
    QPixmap m_Pixmap;
};
