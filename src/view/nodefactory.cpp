#include "view/nodefactory.h"

#include "common/filecachemanager.h"
#include "controller/auiconnection.h"
#include "controller/controllerui.h"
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
#include "view/auivocabulary.h"
#include "view/localactionmanager.h"
#include "view/naction.h"
#include "view/nactiondefaultlist.h"
#include "view/nbutton.h"
#include "view/nbuttonedit.h"
#include "view/ncanvas.h"
#include "view/ncanvasarc.h"
#include "view/ncanvascircle.h"
#include "view/ncanvasline.h"
#include "view/ncanvasoval.h"
#include "view/ncanvaspolygon.h"
#include "view/ncanvasrectangle.h"
#include "view/ncanvastext.h"
#include "view/ncheckbox.h"
#include "view/ncombobox.h"
#include "view/ncompleter.h"
#include "view/ndateedit.h"
#include "view/ndatetimeedit.h"
#include "view/ndialog.h"
#include "view/ndragdropinfo.h"
#include "view/nedit.h"
#include "view/nfolder.h"
#include "view/nform.h"
#include "view/nformfield.h"
#include "view/ngroup.h"
#include "view/nhbox.h"
#include "view/nhline.h"
#include "view/nidleaction.h"
#include "view/nimage.h"
#include "view/nimagefont.h"
#include "view/nitem.h"
#include "view/nlabel.h"
#include "view/nlocalaction.h"
#include "view/nmatrix.h"
#include "view/nmenu.h"
#include "view/nmenuaction.h"
#include "view/nmessage.h"
#include "view/nodeunknown.h"
#include "view/npage.h"
#include "view/nprogressbar.h"
#include "view/nproperty.h"
#include "view/npropertyarray.h"
#include "view/npropertydict.h"
#include "view/nradiogroup.h"
#include "view/nrectangle.h"
#include "view/nripbmp.h"
#include "view/nripbutton.h"
#include "view/nripcheck.h"
#include "view/nripcombo.h"
#include "view/nripfield_bmp.h"
#include "view/nripgraphic.h"
#include "view/nriplabel.h"
#include "view/nripradio.h"
#include "view/nrowinfo.h"
#include "view/nrowinfolist.h"
#include "view/nscreen.h"
#include "view/nscrollarea.h"
#include "view/nscrollgrid.h"
#include "view/nslider.h"
#include "view/nspaceritem.h"
#include "view/nspinedit.h"
#include "view/nstack.h"
#include "view/nstartmenu.h"
#include "view/nstartmenucommand.h"
#include "view/nstartmenugroup.h"
#include "view/nstyle.h"
#include "view/nstyleattribute.h"
#include "view/ntable.h"
#include "view/ntablecolumn.h"
#include "view/ntextedit.h"
#include "view/ntimeedit.h"
#include "view/ntoolbar.h"
#include "view/ntoolbaritem.h"
#include "view/ntoolbarseparator.h"
#include "view/ntopmenu.h"
#include "view/ntopmenucommand.h"
#include "view/ntopmenugroup.h"
#include "view/ntopmenuseparator.h"
#include "view/ntreeinfo.h"
#include "view/ntreeitem.h"
#include "view/nuserinterface.h"
#include "view/nvalue.h"
#include "view/nvaluelist.h"
#include "view/nvbox.h"
#include "view/nwebcomponent.h"
#include "view/nwindow.h"
#include "view/view.h"

#include <QHash>

#include <iterator>

namespace {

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

Node *makeRipButton(View *view, const NodePointer &parent, int id)
{
    Node *node = makeAndTellParent<NRipBUTTON>(view, parent, id);
    // A rip button makes its field active, whatever the runtime said before.
    if (parent)
        parent->setAttributeWithoutCheck(aui::attr::active, QStringLiteral("1"), true);
    return node;
}

Node *makeStack(View *view, const NodePointer &parent, int id)
{
    Node *node = new NStack(view, parent, id);
    const AUIConnection *connection = view ? view->connection() : nullptr;
    if (view && view->controllerUI() && !(connection && connection->isOmnivue()))
        view->controllerUI()->sendDestroyEvent(
            -3, QStringLiteral("Stack-based layout is not implemented yet"));
    return node;
}

Node *makeDialog(View *view, const NodePointer &parent, int id)
{
    Node *node = new NDialog(view, parent, id);
    if (view && view->localActionManager())
        view->localActionManager()->createDefaultLocalActions(NodePointer(node));
    return node;
}

Node *makeDragDropInfo(View *view, const NodePointer &parent, int id)
{
    Node *node = new NDragDropInfo(view, parent, id);
    if (view)
        view->setDragDropInfoNode(NodePointer(node));
    return node;
}

Node *makeImageFont(View *view, const NodePointer &parent, int id)
{
    auto *node = new NImageFont(view, parent, id);
    const AUIConnection *connection = view ? view->connection() : nullptr;
    if (connection) {
        // Images of this connection that use image fonts wait until every
        // lookup has ended.
        FileCacheManager *cache = FileCacheManager::instance();
        cache->registerImageFontLookup(connection->connectionNumber());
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
static_assert(std::size(s_creators) == aui::TagCount, "one creator per tag");

// Keys are views of the vocabulary's tag texts: nothing is copied to fill or
// to probe the table.
QHash<QStringView, NodeCreator> &creatorTable()
{
    static QHash<QStringView, NodeCreator> table;
    return table;
}

bool s_registered = false;

// Answers a front call that a newer one replaces: the runtime would wait for
// its answer for good.
void answerReplacedFunctionCall(View *view)
{
    AUIConnection *connection = view->connection();
    if (!connection || !connection->pendingFunctionCall() || !view->controllerUI())
        return;
    view->controllerUI()->addFunctionCallReturn(
        QStringLiteral("{ FunctionCallEvent 0 { { result \"-4\"} { errorMessage \"%1\"} } }")
            .arg(QStringLiteral("Front call replaced by a newer one before it ran")));
}

} // namespace

void registerNodeCreators()
{
    QHash<QStringView, NodeCreator> &table = creatorTable();
    table.reserve(aui::TagCount);
    const QString *tags = aui::tagStrings();
    for (int i = 0; i < aui::TagCount; ++i)
        table.insert(QStringView(tags[i]), s_creators[i]);
}

bool nodeCreatorsRegistered()
{
    return s_registered;
}

int nodeCreatorCount()
{
    return int(creatorTable().size());
}

Node *createNode(View *view, const NodePointer &parent, int id, QStringView tag)
{
    if (!s_registered) {
        s_registered = true;
        registerNodeCreators();
    }
    const QHash<QStringView, NodeCreator> &table = creatorTable();
    auto it = table.constFind(tag);
    if (it == table.constEnd() && tag == aui::pageControlView())
        it = table.constFind(aui::folderView());
    Node *node = it != table.constEnd() ? (*it)(view, parent, id)
                                        : new NodeUnknown(view, parent, id, tag.toString());
    if (node->tag() == aui::tag::FunctionCall && view && view->connection()) {
        answerReplacedFunctionCall(view);
        view->connection()->setPendingFunctionCall(NodePointer(node));
    }
    return node;
}
