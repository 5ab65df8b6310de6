/*
 * Maps an element tag to a small creator function and calls it to allocate the matching node. The
 * creators sit in a static array that runs parallel to the vocabulary's tag array; registration
 * pairs the two by index into a hash, which the first createNode call fills before its lookup.
 * Most creators just construct, while others also notify the parent, the view, the controller or
 * the image cache before the node is returned. After creation, createNode handles front calls
 * itself, since the connection holds one pending call at a time.
 */
#include "view/core/nodefactory.h"

#include "common/filecachemanager.h"
#include "controller/auiconnection.h"
#include "controller/controllerui.h"
#include "view/actions/localactionmanager.h"
#include "view/actions/naction.h"
#include "view/actions/nactiondefaultlist.h"
#include "view/actions/ndialog.h"
#include "view/actions/nidleaction.h"
#include "view/actions/nlocalaction.h"
#include "view/actions/nmenu.h"
#include "view/actions/nmenuaction.h"
#include "view/actions/nstartmenu.h"
#include "view/actions/nstartmenucommand.h"
#include "view/actions/nstartmenugroup.h"
#include "view/actions/ntoolbar.h"
#include "view/actions/ntoolbaritem.h"
#include "view/actions/ntoolbarseparator.h"
#include "view/actions/ntopmenu.h"
#include "view/actions/ntopmenucommand.h"
#include "view/actions/ntopmenugroup.h"
#include "view/actions/ntopmenuseparator.h"
#include "view/aui/auiactiondefault.h"
#include "view/aui/auiconfig.h"
#include "view/aui/auidefaultactions.h"
#include "view/aui/auifunctioncall.h"
#include "view/aui/auifunctioncallparameter.h"
#include "view/aui/auiimagefonts.h"
#include "view/aui/auistartmenuseparator.h"
#include "view/aui/auistylelist.h"
#include "view/aui/auitableaction.h"
#include "view/aui/auitableactions.h"
#include "view/aui/auitoolbarautoitems.h"
#include "view/aui/auitopmenuautocommands.h"
#include "view/aui/auixedit.h"
#include "view/core/auivocabulary.h"
#include "view/core/nodeunknown.h"
#include "view/core/view.h"
#include "view/fields/nbuttonedit.h"
#include "view/fields/ncheckbox.h"
#include "view/fields/ncombobox.h"
#include "view/fields/ncompleter.h"
#include "view/fields/ndateedit.h"
#include "view/fields/ndatetimeedit.h"
#include "view/fields/nedit.h"
#include "view/fields/nformfield.h"
#include "view/fields/nimage.h"
#include "view/fields/nitem.h"
#include "view/fields/nlabel.h"
#include "view/fields/nprogressbar.h"
#include "view/fields/nradiogroup.h"
#include "view/fields/nripbmp.h"
#include "view/fields/nripbutton.h"
#include "view/fields/nripcheck.h"
#include "view/fields/nripcombo.h"
#include "view/fields/nripfield_bmp.h"
#include "view/fields/nriplabel.h"
#include "view/fields/nripradio.h"
#include "view/fields/nslider.h"
#include "view/fields/nspinedit.h"
#include "view/fields/ntextedit.h"
#include "view/fields/ntimeedit.h"
#include "view/fields/nvalue.h"
#include "view/fields/nwebcomponent.h"
#include "view/nodes/nbutton.h"
#include "view/nodes/ncanvas.h"
#include "view/nodes/ncanvasarc.h"
#include "view/nodes/ncanvascircle.h"
#include "view/nodes/ncanvasline.h"
#include "view/nodes/ncanvasoval.h"
#include "view/nodes/ncanvaspolygon.h"
#include "view/nodes/ncanvasrectangle.h"
#include "view/nodes/ncanvastext.h"
#include "view/nodes/nfolder.h"
#include "view/nodes/nform.h"
#include "view/nodes/ngroup.h"
#include "view/nodes/nhbox.h"
#include "view/nodes/nhline.h"
#include "view/nodes/nmessage.h"
#include "view/nodes/npage.h"
#include "view/nodes/nproperty.h"
#include "view/nodes/npropertyarray.h"
#include "view/nodes/npropertydict.h"
#include "view/nodes/nrectangle.h"
#include "view/nodes/nripgraphic.h"
#include "view/nodes/nscreen.h"
#include "view/nodes/nscrollarea.h"
#include "view/nodes/nspaceritem.h"
#include "view/nodes/nstack.h"
#include "view/nodes/nuserinterface.h"
#include "view/nodes/nvbox.h"
#include "view/nodes/nwindow.h"
#include "view/styles/nimagefont.h"
#include "view/styles/nstyle.h"
#include "view/styles/nstyleattribute.h"
#include "view/tables/ndragdropinfo.h"
#include "view/tables/nmatrix.h"
#include "view/tables/nrowinfo.h"
#include "view/tables/nrowinfolist.h"
#include "view/tables/nscrollgrid.h"
#include "view/tables/ntable.h"
#include "view/tables/ntablecolumn.h"
#include "view/tables/ntreeinfo.h"
#include "view/tables/ntreeitem.h"
#include "view/tables/nvaluelist.h"

#include <QHash>

#include <iterator>

namespace {

// Gives a node class the plain function signature that NodeCreator needs, because a constructor
// has no address to store in the table. It suits classes that need no further step at creation; T
// must have a constructor taking view, parent and id.
template<class T>
Node *make(View *view, const NodePointer &parent, int id)
{
    return new T(view, parent, id);
}

// The parent learns of the new child at once, so that a field or a column
// can adopt it. A node sent without a parent has no one to tell.
template<class T>
Node *makeAndTellParent(View *view, const NodePointer &parent, int id)
{
    // The parent is told after the constructor has finished, so childCreated meets a complete T.
    // That call runs inside createNode, before createNode's caller has received the node.
    Node *node = new T(view, parent, id);
    if (parent)
        parent->childCreated(NodePointer(node));
    return node;
}

// Separators take their place in the parent's bar or menu at once.
template<class T>
Node *makeAndInsert(View *view, const NodePointer &parent, int id)
{
    Node *node = new T(view, parent, id);
    if (parent)
        parent->insertChildWidget(NodePointer(node), 0);
    return node;
}

// Builds on makeAndTellParent, so the parent has handled childCreated before its active attribute
// is set. The attribute goes to the parent, not to the button, and a button without a parent skips
// both steps.
Node *makeRipButton(View *view, const NodePointer &parent, int id)
{
    Node *node = makeAndTellParent<NRipBUTTON>(view, parent, id);
    // A rip button makes its field active, whatever the runtime said before.
    if (parent)
        parent->setAttributeWithoutCheck(aui::attr::active, QStringLiteral("1"), true);
    return node;
}

// The node is built and returned in every case, so the tree keeps its shape even when the destroy
// event is sent. The event needs a controller; it is held back just for an Omnivue connection, so
// a view with a controller but no connection sends it too.
Node *makeStack(View *view, const NodePointer &parent, int id)
{
    Node *node = new NStack(view, parent, id);
    const AUIConnection *connection = view ? view->connection() : nullptr;
    if (view && view->controllerUI() && !(connection && connection->isOmnivue()))
        view->controllerUI()->sendDestroyEvent(
            -3, QStringLiteral("Stack-based layout is not implemented yet"));
    return node;
}

// The default local actions are attached to the finished dialog node, which is why they are
// created here after construction. Without a view or an action manager the dialog is returned
// without them.
Node *makeDialog(View *view, const NodePointer &parent, int id)
{
    Node *node = new NDialog(view, parent, id);
    if (view && view->localActionManager())
        view->localActionManager()->createDefaultLocalActions(NodePointer(node));
    return node;
}

// The view keeps a direct link to this node besides its place in the tree. Each further node of
// this kind calls the setter again.
Node *makeDragDropInfo(View *view, const NodePointer &parent, int id)
{
    Node *node = new NDragDropInfo(view, parent, id);
    if (view)
        view->setDragDropInfoNode(NodePointer(node));
    return node;
}

// Registers a lookup under the connection's number and ties its removal to the node's
// lookupHasEnded signal. Both steps happen or neither does: without a connection nothing is
// registered, so there is nothing to take back.
Node *makeImageFont(View *view, const NodePointer &parent, int id)
{
    auto *node = new NImageFont(view, parent, id);
    const AUIConnection *connection = view ? view->connection() : nullptr;
    if (connection) {
        // Images of this connection that use image fonts wait until every
        // lookup has ended.
        FileCacheManager *cache = FileCacheManager::instance();
        cache->registerImageFontLookup(connection->connectionNumber());
        // Connected before the node is returned, so a lookup that ends later finds its receiver in
        // place. A signal sent from within the constructor would not reach the cache.
        QObject::connect(node, &NImageFont::lookupHasEnded, cache,
                         &FileCacheManager::unregisterImageFontLookup);
    }
    return node;
}

// In the order of the vocabulary's tags, which is the order of registration.
const NodeCreator s_creators[] = {
    make<NUserInterface>,
    make<NStartMenu>,
    make<NStartMenuGroup>,
    make<NStartMenuCommand>,
    make<AuiStartMenuSeparator>,
    make<NToolBar>,
    make<NToolBarItem>,
    make<AuiToolBarAutoItems>,
    makeAndInsert<NToolBarSeparator>,
    make<NTopMenu>,
    make<NTopMenuGroup>,
    make<NTopMenuCommand>,
    make<AuiTopMenuAutoCommands>,
    makeAndInsert<NTopMenuSeparator>,
    make<AuiStyleList>,
    make<NStyle>,
    make<NStyleAttribute>,
    make<NActionDefaultList>,
    make<AuiActionDefault>,
    make<NMessage>,
    make<AuiFunctionCall>,
    make<AuiFunctionCallParameter>,
    make<NWindow>,
    make<NForm>,
    make<NScreen>,
    make<NHBox>,
    make<NVBox>,
    make<NGrid>,
    make<NGroup>,
    make<NFolder>,
    make<NPage>,
    make<NScrollGrid>,
    make<NLabel>,
    make<NImage>,
    make<NButton>,
    make<NHLine>,
    make<NCanvas>,
    make<NCanvasArc>,
    make<NCanvasCircle>,
    make<NCanvasLine>,
    make<NCanvasOval>,
    make<NCanvasPolygon>,
    make<NCanvasRectangle>,
    make<NCanvasText>,
    make<NMatrix>,
    make<NEdit>,
    makeAndTellParent<NCompleter>,
    make<NItem>,
    make<AuiXEdit>,
    makeAndTellParent<NButtonEdit>,
    make<NTextEdit>,
    makeAndTellParent<NDateEdit>,
    make<NCheckBox>,
    make<NComboBox>,
    make<NRadioGroup>,
    make<NProgressBar>,
    makeAndTellParent<NRipBMP>,
    makeRipButton,
    makeAndTellParent<NRipCHECK>,
    makeAndTellParent<NRipCOMBO>,
    makeAndTellParent<NRipFIELD_BMP>,
    makeAndTellParent<NRipLABEL>,
    makeAndTellParent<NRipRADIO>,
    make<NSlider>,
    makeAndTellParent<NSpinEdit>,
    make<NTimeEdit>,
    makeAndTellParent<NDateTimeEdit>,
    make<NWebComponent>,
    make<NPropertyDict>,
    make<NProperty>,
    make<NPropertyArray>,
    makeAndTellParent<NValueList>,
    make<NValue>,
    make<NAction>,
    make<NFormField>,
    make<NTable>,
    make<NTableColumn>,
    makeAndTellParent<NRowInfoList>,
    make<NRowInfo>,
    make<NTreeInfo>,
    make<NTreeItem>,
    make<AuiTableActions>,
    make<AuiTableAction>,
    make<NScrollArea>,
    make<NSpacerItem>,
    make<NRectangle>,
    makeAndTellParent<NRipGraphic>,
    makeStack,
    make<NMenu>,
    make<NIdleAction>,
    make<NMenuAction>,
    makeDialog,
    makeDragDropInfo,
    make<AuiImageFonts>,
    makeImageFont,
    make<NLocalAction>,
    make<AuiDefaultActions>,
    make<AuiConfig>,
};
// This checks the length, not the order. A tag added without a creator stops the build, but two
// swapped entries of the array still compile and give each tag the other's class.
static_assert(std::size(s_creators) == aui::TagCount, "one creator per tag");

// Keys are views of the vocabulary's tag texts: nothing is copied to fill or
// to probe the table.
QHash<QStringView, NodeCreator> &creatorTable()
{
    // Built at the first call and shared by registration, lookup and count. The keys own no
    // characters, so the vocabulary's strings must outlive the table and stay unchanged.
    static QHash<QStringView, NodeCreator> table;
    return table;
}

// Set by createNode alone; a direct call of registerNodeCreators fills the table but leaves this
// false.
bool s_registered = false;

// Answers a front call that a newer one replaces: the runtime would wait for
// its answer for good.
void answerReplacedFunctionCall(View *view)
{
    AUIConnection *connection = view->connection();
    // Nothing is sent when no earlier call is pending. The view itself is not tested here: the
    // caller must pass one that is not null.
    if (!connection || !connection->pendingFunctionCall() || !view->controllerUI())
        return;
    view->controllerUI()->addFunctionCallReturn(
        QStringLiteral("{ FunctionCallEvent 0 { { result \"-4\"} { errorMessage \"%1\"} } }")
            .arg(QStringLiteral("Front call replaced by a newer one before it ran")));
}

} // namespace

// Running it again is harmless to the count, because inserting an existing key replaces its value.
void registerNodeCreators()
{
    QHash<QStringView, NodeCreator> &table = creatorTable();
    table.reserve(aui::TagCount);
    const QString *tags = aui::tagStrings();
    // The index is the sole link between tag and class: tags[0] gets s_creators[0], which makes an
    // NUserInterface. Any change to the vocabulary's order must be made in the array too.
    for (int i = 0; i < aui::TagCount; ++i)
        table.insert(QStringView(tags[i]), s_creators[i]);
}

bool nodeCreatorsRegistered()
{
    return s_registered;
}

// Gives 0 before registration, then the number of distinct tags, since equal tags would share one
// entry.
int nodeCreatorCount()
{
    return int(creatorTable().size());
}

Node *createNode(View *view, const NodePointer &parent, int id, QStringView tag)
{
    if (!s_registered) {
        // Set before the table is filled, so registration is attempted once from here.
        s_registered = true;
        registerNodeCreators();
    }
    const QHash<QStringView, NodeCreator> &table = creatorTable();
    auto it = table.constFind(tag);
    // The alias is tried after a miss, so an entry of its own for that tag would win over the
    // folder's creator.
    if (it == table.constEnd() && tag == aui::pageControlView())
        it = table.constFind(aui::folderView());
    // The unknown node gets its own copy of the tag text, because the view's characters belong to
    // the caller.
    Node *node = it != table.constEnd() ? (*it)(view, parent, id)
                                        : new NodeUnknown(view, parent, id, tag.toString());
    if (node->tag() == aui::tag::FunctionCall && view && view->connection()) {
        // Must come before the new node is stored. With calls A and then B, A finds no pending
        // call and is just stored; B finds A, has it answered, and takes its place. In the reverse
        // order even a lone A would find itself pending and be answered as replaced.
        answerReplacedFunctionCall(view);
        view->connection()->setPendingFunctionCall(NodePointer(node));
    }
    return node;
}
