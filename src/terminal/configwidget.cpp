#include "terminal/configwidget.h"

#include "common/dialogrunner.h"
#include "connection/connectionhost.h"
#include "terminal/configlistwidget.h"
#include "terminal/settingsbox.h"
#include "terminal/settingsmemory.h"
#include "terminal/settingspanels.h"
#include "terminal/settingsstore.h"
#include "terminal/trlttygridlayout.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalMapper>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

namespace {

QString local(const char *text)
{
    return text ? QString::fromLocal8Bit(text) : QString();
}

char *newLocalText(const QString &text)
{
    return duplicate_text(text.toLocal8Bit().constData());
}

} // namespace

ConfigWidget::ConfigWidget(bool withButtons, QWidget *parent)
    : QWidget(parent)
{
    m_Tree = new QTreeWidget(this);
    m_Tree->setColumnCount(1);
    m_Tree->setHeaderLabel(tr("Category"));
    m_Stack = new QStackedWidget(this);
    m_ButtonBox = new QDialogButtonBox(this);

    auto *outer = new QVBoxLayout(this);
    auto *sideBySide = new QHBoxLayout;
    sideBySide->setContentsMargins(0, 0, 0, 0);
    sideBySide->addWidget(m_Tree);
    sideBySide->addWidget(m_Stack, 1);
    outer->addLayout(sideBySide);
    outer->addStretch();
    if (withButtons) {
        auto *line = new QFrame(this);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        outer->addWidget(line);
        outer->addWidget(m_ButtonBox);
    } else {
        m_ButtonBox->hide();
    }

    connect(m_Tree, &QTreeWidget::currentItemChanged, this, &ConfigWidget::changePage);
    m_FileMapper = new QSignalMapper(this);
    m_FontMapper = new QSignalMapper(this);
    connect(m_FileMapper, &QSignalMapper::mappedObject, this, &ConfigWidget::selectFile);
    connect(m_FontMapper, &QSignalMapper::mappedObject, this, &ConfigWidget::selectFont);

    // What the client's own window handles, and the bell actions it cannot
    // offer.
    for (const char *path :
         {"Window/Behaviour//Window closes on ALT-F4",
          "Window/Behaviour//System menu appears on ALT-Space",
          "Window/Behaviour//System menu appears on ALT alone",
          "Terminal/Bell/Set the style of bell/Action to happen when a bell occurs:->Beep using "
          "the PC speaker",
          "Terminal/Bell/Set the style of bell/Action to happen when a bell occurs:->Play a "
          "custom sound file",
          "Terminal/Bell/Set the style of bell/Custom sound file to play as a bell:",
          "Terminal/Bell/Set the style of bell/Taskbar/caption indication on bell:"})
        m_Hidden.insert(QString::fromLatin1(path));
}

ConfigWidget::~ConfigWidget()
{
    // The widgets go after this destructor: none of their last signals may
    // reach this half-destroyed object or a control of the freed box.
    const QList<QObject *> descendants = findChildren<QObject *>();
    for (QObject *object : descendants)
        QObject::disconnect(object, nullptr, this, nullptr);
    qDeleteAll(m_LooseItems);
    free_settings_box(m_Box);
}

void ConfigWidget::setup(settings_store *configuration, QObject *owner, bool midSession,
                         int protocolInfo)
{
    m_Configuration = configuration;
    if (!configuration)
        return;
    settings_box *box = new_settings_box();
    const int protocol = store_get_int(configuration, Protocol);
    build_settings_panels(box, midSession, protocol, protocolInfo);
    // The window this widget lives in, without making it a native one.
    add_platform_panels(box, static_cast<quintptr>(effectiveWinId()), false, midSession, protocol);
    renderBox(box, configuration, owner);
}

void ConfigWidget::renderBox(settings_box *box, settings_store *configuration, QObject *owner)
{
    if (m_Box) {
        // The widgets refer to the first box's controls.
        qWarning("ConfigWidget: a second settings box is not rendered");
        free_settings_box(box);
        return;
    }
    m_Box = box;
    m_Configuration = configuration;
    m_Owner = owner;

    // Building shows the stored values; none of that is an edit.
    ++m_HandlerDepth;
    std::size_t first = 0;
    if (box->ngroups > 0 && box->groups[0]->path[0] == '\0') {
        if (owner)
            addActionButtons(box->groups[0]);
        first = 1;
    }
    int longest = 0;
    for (std::size_t g = first; g < box->ngroups; ++g) {
        control_group *group = box->groups[g];
        const QString path = local(group->path);
        if (!m_ItemByPath.contains(path)) {
            createPage(path);
            longest = std::max(longest, int(path.size()));
        }
        buildGroup(group);
    }
    for (int i = 0; i < m_Stack->count(); ++i) {
        auto *layout = static_cast<QGridLayout *>(m_Stack->widget(i)->layout());
        layout->addItem(new QSpacerItem(0, -1, QSizePolicy::Minimum, QSizePolicy::Expanding),
                        layout->rowCount(), 0);
    }
    --m_HandlerDepth;

    m_Tree->expandAll();
    const int width = m_Tree->fontMetrics().averageCharWidth() * longest;
    m_Tree->setMinimumWidth(width);
    m_Tree->setMaximumWidth(width);
}

void ConfigWidget::addActionButtons(control_group *group)
{
    for (std::size_t c = 0; c < group->ncontrols; ++c) {
        panel_control *ctrl = group->ctrls[c];
        if (ctrl->kind != CTRL_BUTTON)
            continue;
        const QString label = local(ctrl->label);
        const QString text = withMnemonic(label, ctrl->button.shortcut);
        QPushButton *button;
        if (ctrl->button.iscancel) {
            button = m_ButtonBox->addButton(text, QDialogButtonBox::RejectRole);
            connect(m_ButtonBox, &QDialogButtonBox::rejected, this, &ConfigWidget::reject,
                    Qt::UniqueConnection);
        } else if (label == QLatin1String("About")) {
            button = m_ButtonBox->addButton(text, QDialogButtonBox::HelpRole);
            connect(m_ButtonBox, &QDialogButtonBox::clicked, this,
                    qOverload<QAbstractButton *>(&ConfigWidget::buttonClicked),
                    Qt::UniqueConnection);
        } else {
            button = m_ButtonBox->addButton(text, QDialogButtonBox::AcceptRole);
            connect(m_ButtonBox, &QDialogButtonBox::accepted, this, &ConfigWidget::accept,
                    Qt::UniqueConnection);
        }
        if (ctrl->button.isdefault)
            button->setDefault(true);
        record(ctrl, button);
    }
}

void ConfigWidget::createPage(const QString &path)
{
    if (m_Hidden.contains(path))
        return;
    const QStringList parts = path.split(QLatin1Char('/'));
    QTreeWidgetItem *item;
    if (parts.size() == 1) {
        item = new QTreeWidgetItem(m_Tree, QStringList(path));
    } else {
        const QString parentPath = parts.mid(0, parts.size() - 1).join(QLatin1Char('/'));
        if (!m_ItemByPath.contains(parentPath))
            createPage(parentPath);
        if (QTreeWidgetItem *parentItem = m_ItemByPath.value(parentPath)) {
            item = new QTreeWidgetItem(parentItem, QStringList(parts.last()));
        } else {
            // Below a hidden panel: in no tree, so it cannot be reached.
            item = new QTreeWidgetItem(QStringList(parts.last()));
            m_LooseItems.append(item);
        }
    }
    m_ItemByPath.insert(path, item);
    auto *page = new QWidget;
    new TrlttyGridLayout(1, page);
    m_PageByItem.insert(item, page);
    m_ItemByPage.insert(page, item);
    m_Stack->addWidget(page);
}

QWidget *ConfigWidget::pageForPath(const QString &path) const
{
    return m_PageByItem.value(m_ItemByPath.value(path));
}

void ConfigWidget::buildGroup(control_group *group)
{
    const QString panelPath = local(group->path);
    const QString groupPath = panelPath + QLatin1Char('/') + local(group->title);
    if (m_Hidden.contains(panelPath) || m_Hidden.contains(groupPath))
        return;
    QWidget *page = pageForPath(panelPath);
    if (!page)
        return;
    auto *pageLayout = static_cast<TrlttyGridLayout *>(page->layout());

    TrlttyGridLayout *layout;
    if (!group->name && group->title) {
        // A panel's heading, on the page itself.
        pageLayout->addAt(0, new QLabel(local(group->title)));
        layout = pageLayout;
    } else {
        auto *box = new QGroupBox;
        if (group->name && group->title)
            box->setTitle(local(group->title));
        layout = new TrlttyGridLayout(1, box);
        pageLayout->addAt(0, box);
    }

    QList<TrlttyGridLayout *> layouts{layout};
    for (std::size_t c = 0; c < group->ncontrols; ++c)
        createControl(group->ctrls[c], layouts, groupPath);
    for (std::size_t c = 0; c < group->ncontrols; ++c) {
        panel_control *ctrl = group->ctrls[c];
        if (!m_Hidden.contains(groupPath + QLatin1Char('/') + local(ctrl->label)))
            callHandler(ctrl, EVENT_REFRESH);
    }
}

void ConfigWidget::createControl(panel_control *ctrl, QList<TrlttyGridLayout *> &layouts,
                                 const QString &groupPath)
{
    const QString controlPath = groupPath + QLatin1Char('/') + local(ctrl->label);
    if (m_Hidden.contains(controlPath))
        return;
    TrlttyGridLayout *top = layouts.last();
    const QString label = local(ctrl->label);

    switch (ctrl->kind) {
    case CTRL_TEXT: {
        auto *text = new QLabel(label);
        text->setWordWrap(true);
        record(ctrl, text);
        top->addAt(ctrl->column, text);
        break;
    }
    case CTRL_EDITBOX: {
        QWidget *widget;
        if (ctrl->editbox.has_list) {
            auto *combo = new QComboBox;
            combo->setEditable(true);
            connect(combo, &QComboBox::textActivated, this, &ConfigWidget::textChanged);
            widget = combo;
        } else {
            auto *edit = new QLineEdit;
            if (ctrl->editbox.password)
                edit->setEchoMode(QLineEdit::Password);
            connect(edit, &QLineEdit::textChanged, this, &ConfigWidget::textChanged);
            widget = edit;
        }
        placeLabelled(ctrl, top, widget, ctrl->editbox.percentwidth);
        break;
    }
    case CTRL_RADIO:
        addRadioButtons(ctrl, top, controlPath);
        break;
    case CTRL_CHECKBOX: {
        auto *check = new QCheckBox(withMnemonic(label, ctrl->checkbox.shortcut));
        connect(check, &QCheckBox::toggled, this, &ConfigWidget::buttonToggle);
        record(ctrl, check);
        top->addAt(ctrl->column, check);
        break;
    }
    case CTRL_BUTTON: {
        auto *button = new QPushButton(withMnemonic(label, ctrl->button.shortcut));
        if (ctrl->button.isdefault)
            button->setDefault(true);
        connect(button, &QPushButton::clicked, this, qOverload<>(&ConfigWidget::buttonClicked));
        record(ctrl, button);
        top->addAt(ctrl->column, button);
        break;
    }
    case CTRL_LISTBOX:
        addListBox(ctrl, top);
        break;
    case CTRL_COLUMNS:
        if (ctrl->columns.ncols <= 1) {
            // The group's own layout stays at the bottom.
            if (layouts.size() > 1)
                layouts.removeLast();
        } else {
            auto *grid = new TrlttyGridLayout(ctrl->columns.ncols);
            for (int i = 0; i < ctrl->columns.ncols; ++i)
                grid->setColumnStretch(i, std::max(0, ctrl->columns.percentages[i]));
            top->addAt(0, grid);
            layouts.append(grid);
        }
        break;
    case CTRL_FILESELECT:
        addSelectorRow(ctrl, top, false);
        break;
    case CTRL_FONTSELECT:
        addSelectorRow(ctrl, top, true);
        break;
    default:
        break;
    }
}

void ConfigWidget::addRadioButtons(panel_control *ctrl, TrlttyGridLayout *layout,
                                   const QString &controlPath)
{
    radio_fields &radio = ctrl->radio;
    auto *column = new QVBoxLayout;
    QLabel *label = nullptr;
    if (ctrl->label) {
        label = new QLabel(withMnemonic(local(ctrl->label), radio.shortcut));
        column->addWidget(label);
    }
    if (radio.ncolumns > radio.nbuttons)
        radio.ncolumns = radio.nbuttons;
    const int perRow = std::max(1, radio.ncolumns);

    auto *group = new QButtonGroup(this);
    QHBoxLayout *row = nullptr;
    bool first = true;
    for (int i = 0; i < radio.nbuttons; ++i) {
        // Hidden buttons still count for the rows, but a row of nothing but
        // hidden ones is not made: an empty row would narrow the whole radio.
        if (i % perRow == 0)
            row = nullptr;
        const QString text = local(radio.buttons[i]);
        if (m_Hidden.contains(controlPath + QLatin1String("->") + text))
            continue;
        if (!row) {
            row = new QHBoxLayout;
            column->addLayout(row);
        }
        auto *button =
            new QRadioButton(radio.shortcut ? text : withMnemonic(text, radio.shortcuts[i]));
        row->addWidget(button);
        record(ctrl, button);
        group->addButton(button, i);
        connect(button, &QRadioButton::toggled, this, &ConfigWidget::buttonToggle);
        if (first && label && radio.shortcut)
            label->setBuddy(button);
        first = false;
    }
    layout->addAt(ctrl->column, column);
}

void ConfigWidget::addListBox(panel_control *ctrl, TrlttyGridLayout *layout)
{
    QWidget *widget;
    if (ctrl->listbox.height > 0) {
        auto *list = new ConfigListWidget;
        if (ctrl->listbox.ncols > 0) {
            // Tab-separated columns are shown as they are, and only read.
            list->setSelectionMode(QAbstractItemView::MultiSelection);
        } else {
            connect(list, &QListWidget::itemSelectionChanged, this, &ConfigWidget::selectionChange);
            connect(list, &QListWidget::itemDoubleClicked, this, &ConfigWidget::doubleClicked);
            connect(list->model(), &QAbstractItemModel::rowsMoved, list,
                    &ConfigListWidget::rowsMoved);
            connect(list, &ConfigListWidget::configRowsMoved, this, &ConfigWidget::rowsMoved);
        }
        if (ctrl->listbox.draglist)
            list->setDragDropMode(QAbstractItemView::InternalMove);
        widget = list;
    } else {
        auto *combo = new QComboBox;
        connect(combo, &QComboBox::activated, this, &ConfigWidget::selectionChange);
        widget = combo;
    }
    placeLabelled(ctrl, layout, widget, ctrl->listbox.percentwidth);
}

void ConfigWidget::addSelectorRow(panel_control *ctrl, TrlttyGridLayout *layout, bool font)
{
    auto *edit = new QLineEdit;
    connect(edit, &QLineEdit::textChanged, this, &ConfigWidget::textChanged);
    record(ctrl, edit);
    auto *button = new QPushButton(font ? tr("Change...") : tr("Browse..."));
    QSignalMapper *mapper = font ? m_FontMapper : m_FileMapper;
    connect(button, &QPushButton::clicked, mapper, qOverload<>(&QSignalMapper::map));
    mapper->setMapping(button, edit);
    auto *row = new QHBoxLayout;
    row->addWidget(edit);
    row->addWidget(button);
    if (ctrl->label) {
        auto *label = new QLabel(withMnemonic(local(ctrl->label), control_shortcut(ctrl)));
        label->setBuddy(edit);
        m_LabelByWidget.insert(edit, label);
        layout->addAt(ctrl->column, labelAndControl(label, row, 100));
    } else {
        layout->addAt(ctrl->column, row);
    }
}

void ConfigWidget::placeLabelled(panel_control *ctrl, TrlttyGridLayout *layout, QWidget *widget,
                                 int percent)
{
    record(ctrl, widget);
    if (ctrl->label) {
        auto *label = new QLabel(withMnemonic(local(ctrl->label), control_shortcut(ctrl)));
        label->setBuddy(widget);
        m_LabelByWidget.insert(widget, label);
        layout->addAt(ctrl->column, labelAndControl(label, widget, percent));
    } else {
        layout->addAt(ctrl->column, widget);
    }
}

void ConfigWidget::record(panel_control *ctrl, QWidget *widget)
{
    m_ControlByWidget.insert(widget, ctrl);
    QList<QWidget *> &widgets = m_WidgetsByControl[ctrl];
    if (widgets.isEmpty())
        m_Controls.append(ctrl);
    widgets.append(widget);
}

QWidget *ConfigWidget::widgetOf(panel_control *ctrl) const
{
    const auto found = m_WidgetsByControl.constFind(ctrl);
    return found == m_WidgetsByControl.cend() || found->isEmpty() ? nullptr : found->last();
}

void ConfigWidget::callHandler(panel_control *ctrl, int event)
{
    if (!ctrl || !ctrl->handler || !m_Configuration)
        return;
    ++m_HandlerDepth;
    ctrl->handler(ctrl, this, m_Configuration, event);
    --m_HandlerDepth;
}

void ConfigWidget::dispatch(QObject *sender, int event)
{
    // Set by the widget itself or by a handler: no edit of the user's.
    if (m_HandlerDepth > 0)
        return;
    callHandler(m_ControlByWidget.value(sender), event);
}

void ConfigWidget::accept()
{
    endOwner(true);
}

void ConfigWidget::reject()
{
    endOwner(false);
}

void ConfigWidget::endOwner(bool accepted)
{
    auto *dialog = qobject_cast<QDialog *>(m_Owner.data());
    // A handler may have ended it already in the same click.
    if (!dialog || !dialog->isVisible())
        return;
    if (accepted)
        dialog->accept();
    else
        dialog->reject();
}

void ConfigWidget::changePage(QTreeWidgetItem *item, QTreeWidgetItem *last)
{
    if (item == last)
        return;
    if (QWidget *page = m_PageByItem.value(item))
        m_Stack->setCurrentWidget(page);
}

void ConfigWidget::buttonToggle(bool)
{
    dispatch(sender(), EVENT_VALCHANGE);
}

void ConfigWidget::textChanged(const QString &)
{
    dispatch(sender(), EVENT_VALCHANGE);
}

void ConfigWidget::rowsMoved(const QModelIndex &, int, int, const QModelIndex &, int)
{
    dispatch(sender(), EVENT_VALCHANGE);
}

void ConfigWidget::buttonClicked()
{
    dispatch(sender(), EVENT_ACTION);
}

void ConfigWidget::buttonClicked(QAbstractButton *button)
{
    dispatch(button, EVENT_ACTION);
}

void ConfigWidget::doubleClicked()
{
    dispatch(sender(), EVENT_ACTION);
}

void ConfigWidget::selectionChange()
{
    dispatch(sender(), EVENT_SELCHANGE);
}

void ConfigWidget::selectFile(QObject *edit)
{
    auto *line = qobject_cast<QLineEdit *>(edit);
    if (!line)
        return;
    DialogRunner::FileRequest request;
    request.kind = DialogRunner::FileKind::AnyFile;
    request.parent = this;
    const QStringList files = DialogRunner::runFileDialog(request);
    // The user's choice: the line edit tells the handler.
    if (!files.isEmpty())
        line->setText(files.first());
}

void ConfigWidget::selectFont(QObject *edit)
{
    auto *line = qobject_cast<QLineEdit *>(edit);
    if (!line)
        return;
    QFont font = fixedFontFor(line->text());
    if (!DialogRunner::runFontDialog(&font, this))
        return;
    line->setText(font.toString());
    if (!QFontDatabase::isFixedPitch(font.family(), font.styleName())) {
        warn(tr("Font Selection"),
             tr("The selected font isn't a fixed font.\nWill switch to poormode."));
        return;
    }
    const QFontMetrics metrics(font);
    if (metrics.horizontalAdvance(QChar(0x2500)) != metrics.averageCharWidth())
        warn(tr("Unicode Box Drawing"), tr("The selected font can't draw unicode line draw "
                                           "characters correct.\nWill switch to poormode."));
}

void ConfigWidget::warn(const QString &title, const QString &text)
{
    ConnectionHost::instance()->execMessageBox(title, text, this, QMessageBox::Warning,
                                               QMessageBox::Ok, QMessageBox::NoButton);
}

QFont ConfigWidget::parseFontDescription(const QString &description)
{
    const QStringList parts = description.split(QLatin1Char(','));
    QFont font;
    const QString family = parts.value(0);
    font.setFamily(family.isEmpty() ? QStringLiteral("Courier New") : family);
    int points = 8;
    if (parts.size() > 1) {
        bool ok = false;
        const double value = parts.at(1).trimmed().toDouble(&ok);
        if (ok && value > 5 && value < 10000)
            points = int(value);
    }
    font.setPointSize(points);
    int weight = 400;
    if (parts.size() > 4) {
        bool ok = false;
        const int value = parts.at(4).trimmed().toInt(&ok);
        if (ok && value >= 100)
            weight = std::min(value, 1000);
    }
    font.setWeight(QFont::Weight(weight));
    return font;
}

QFont ConfigWidget::fixedFontFor(const QString &description)
{
    const QStringList families = QFontDatabase::families();
    auto installed = [&](const QString &family) {
        return families.contains(family, Qt::CaseInsensitive);
    };
    if (!description.isEmpty()) {
        const QFont font = parseFontDescription(description);
        if (QFontDatabase::isFixedPitch(font.family()) && installed(font.family()))
            return font;
    }
    for (const char *name : {"Monospace", "Courier New", "Andale Mono", "Monaco"}) {
        QFont font;
        font.fromString(QString::fromLatin1(name));
        if (installed(font.family()))
            return font;
    }
    return QFont();
}

QString ConfigWidget::withMnemonic(const QString &label, char shortcut)
{
    if (!shortcut)
        return label;
    const qsizetype position = label.indexOf(QChar::fromLatin1(shortcut), 0, Qt::CaseInsensitive);
    // A shortcut missing from the label marks nothing.
    if (position < 0)
        return label;
    QString marked = label;
    marked.insert(position, QLatin1Char('&'));
    return marked;
}

// --- Control operations ---

void ConfigWidget::setRadioIndex(panel_control *ctrl, int index)
{
    QButtonGroup *group = nullptr;
    for (QWidget *widget : m_WidgetsByControl.value(ctrl)) {
        auto *button = qobject_cast<QRadioButton *>(widget);
        if (!button || !button->group())
            continue;
        group = button->group();
        if (group->id(button) == index) {
            button->setChecked(true);
            return;
        }
    }
    // No button of that index (hidden, or past the last): none is checked.
    if (group && group->checkedButton()) {
        group->setExclusive(false);
        group->checkedButton()->setChecked(false);
        group->setExclusive(true);
    }
}

int ConfigWidget::radioIndex(panel_control *ctrl) const
{
    for (QWidget *widget : m_WidgetsByControl.value(ctrl)) {
        auto *button = qobject_cast<QRadioButton *>(widget);
        if (button && button->isChecked() && button->group())
            return button->group()->id(button);
    }
    return 0;
}

void ConfigWidget::setChecked(panel_control *ctrl, bool checked)
{
    if (auto *button = qobject_cast<QAbstractButton *>(widgetOf(ctrl)))
        button->setChecked(checked);
}

bool ConfigWidget::isChecked(panel_control *ctrl) const
{
    auto *button = qobject_cast<QAbstractButton *>(widgetOf(ctrl));
    return button && button->isChecked();
}

void ConfigWidget::setEditText(panel_control *ctrl, const char *text)
{
    QWidget *widget = widgetOf(ctrl);
    if (auto *combo = qobject_cast<QComboBox *>(widget))
        combo->setCurrentIndex(combo->findText(local(text), Qt::MatchFixedString));
    else if (auto *edit = qobject_cast<QLineEdit *>(widget))
        edit->setText(local(text));
}

char *ConfigWidget::editText(panel_control *ctrl) const
{
    QWidget *widget = widgetOf(ctrl);
    if (auto *combo = qobject_cast<QComboBox *>(widget))
        return newLocalText(combo->currentText());
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        return newLocalText(edit->text());
    return duplicate_text("");
}

void ConfigWidget::setSelectorText(panel_control *ctrl, const char *text)
{
    if (auto *edit = qobject_cast<QLineEdit *>(widgetOf(ctrl)))
        edit->setText(local(text));
}

char *ConfigWidget::selectorText(panel_control *ctrl) const
{
    auto *edit = qobject_cast<QLineEdit *>(widgetOf(ctrl));
    return newLocalText(edit ? edit->text() : QString());
}

void ConfigWidget::clearList(panel_control *ctrl)
{
    QWidget *widget = widgetOf(ctrl);
    if (auto *list = qobject_cast<QListWidget *>(widget))
        list->clear();
    else if (auto *combo = qobject_cast<QComboBox *>(widget))
        combo->clear();
}

void ConfigWidget::addListItem(panel_control *ctrl, const char *text)
{
    QWidget *widget = widgetOf(ctrl);
    if (auto *list = qobject_cast<QListWidget *>(widget))
        list->addItem(local(text));
    else if (auto *combo = qobject_cast<QComboBox *>(widget))
        combo->addItem(local(text));
}

void ConfigWidget::addListItemWithId(panel_control *ctrl, const char *text, int id)
{
    QWidget *widget = widgetOf(ctrl);
    if (auto *list = qobject_cast<QListWidget *>(widget)) {
        auto *item = new QListWidgetItem(local(text));
        item->setData(Qt::UserRole, id);
        list->addItem(item);
    } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        combo->addItem(local(text), id);
    }
}

int ConfigWidget::listItemId(panel_control *ctrl, int index) const
{
    QWidget *widget = widgetOf(ctrl);
    if (auto *list = qobject_cast<QListWidget *>(widget)) {
        const QListWidgetItem *item = list->item(index);
        return item ? item->data(Qt::UserRole).toInt() : 0;
    }
    if (auto *combo = qobject_cast<QComboBox *>(widget))
        return combo->itemData(index).toInt();
    return 0;
}

int ConfigWidget::listIndex(panel_control *ctrl) const
{
    QWidget *widget = widgetOf(ctrl);
    if (auto *list = qobject_cast<QListWidget *>(widget))
        return list->currentRow();
    if (auto *combo = qobject_cast<QComboBox *>(widget))
        return combo->currentIndex();
    return -1;
}

void ConfigWidget::setListIndex(panel_control *ctrl, int index)
{
    QWidget *widget = widgetOf(ctrl);
    if (auto *list = qobject_cast<QListWidget *>(widget))
        list->setCurrentRow(index);
    else if (auto *combo = qobject_cast<QComboBox *>(widget))
        combo->setCurrentIndex(index);
}

void ConfigWidget::setControlLabel(panel_control *ctrl, const char *text)
{
    if (QLabel *label = m_LabelByWidget.value(widgetOf(ctrl)))
        label->setText(withMnemonic(local(text), control_shortcut(ctrl)));
}

void ConfigWidget::showError(const char *text)
{
    ConnectionHost::instance()->execMessageBox(tr("Error"), local(text), this,
                                               QMessageBox::Critical, QMessageBox::Ok,
                                               QMessageBox::NoButton);
}

void ConfigWidget::refreshControls(panel_control *ctrl)
{
    if (ctrl) {
        callHandler(ctrl, EVENT_REFRESH);
        return;
    }
    // A copy: nothing a handler does may change the list walked.
    const QList<panel_control *> controls = m_Controls;
    for (panel_control *control : controls)
        callHandler(control, EVENT_REFRESH);
}
