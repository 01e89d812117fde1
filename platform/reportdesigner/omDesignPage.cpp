/*
 * Puts the design page together around one DesignDocument and passes the user's actions on to it.
 * A tool arms the canvas with an object kind, and the canvas reports back when the object is
 * added, which returns the page to the Select tool. The band list shows the template's bands,
 * selects them and switches them on or off; it is rebuilt from the template when bands or the
 * whole definition change. While it is being rebuilt m_filling is set, so that the list's own
 * signals are not taken for the user's.
 */
#include "platform/reportdesigner/omDesignPage.h"

#include "platform/reportdesigner/omDesignCanvas.h"
#include "platform/reportdesigner/omFieldPicker.h"
#include "platform/reportdesigner/omPageSetupDialog.h"
#include "platform/reportdesigner/omPropertyInspector.h"

#include <QAction>
#include <QActionGroup>
#include <QHBoxLayout>
#include <QListWidget>
#include <QScrollArea>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

namespace omreport {

namespace {

// One button of the tool bar: the kind it arms, the action's object name and the text shown.
struct Tool {
    ObjectKind kind;
    const char *name;
    const char *caption;
};

constexpr Tool kTools[] = {
    {ObjectKind::Label, "toolLabel", "Label"}, {ObjectKind::DataText, "toolDataText", "DB Text"},
    {ObjectKind::Memo, "toolMemo", "Memo"},    {ObjectKind::RichText, "toolRichText", "Rich Text"},
    {ObjectKind::Line, "toolLine", "Line"},    {ObjectKind::Shape, "toolShape", "Shape"},
    {ObjectKind::Image, "toolImage", "Image"}, {ObjectKind::SystemVariable, "toolSystemVariable", "System Variable"},
    {ObjectKind::Calc, "toolCalc", "DB Calc"}};

// The band list: the report's own bands (checked when the template has
// them) and the group bands, in print order.
constexpr BandKind kOwnBands[] = {BandKind::Title, BandKind::PageHeader, BandKind::Detail, BandKind::Summary,
                                  BandKind::PageFooter};
// Together the two roles hold the BandRef of a list row, with group -1 for the report's own bands.
constexpr int kKindRole = Qt::UserRole;
constexpr int kGroupRole = Qt::UserRole + 1;

}  // namespace

DesignPage::DesignPage(DesignDocument &document, DesignFields &fields, QWidget *parent)
    : QWidget(parent), m_document(document)
{
    setObjectName(QStringLiteral("designPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("designTools"));
    // An action group is exclusive by default, so checking one tool releases the other.
    auto *group = new QActionGroup(this);
    QAction *select = m_toolBar->addAction(QStringLiteral("Select"));
    select->setObjectName(QStringLiteral("toolSelect"));
    select->setCheckable(true);
    select->setChecked(true);
    group->addAction(select);
    // The canvas is created further down; the lambda reads m_canvas only when the tool is
    // triggered. An empty kind disarms the canvas.
    connect(select, &QAction::triggered, this, [this] { m_canvas->setAddKind(std::nullopt); });
    for (const Tool &t : kTools) {
        QAction *a = m_toolBar->addAction(QLatin1String(t.caption));
        a->setObjectName(QLatin1String(t.name));
        a->setCheckable(true);
        a->setToolTip(QStringLiteral("Click on a band to add a ") + a->text());
        group->addAction(a);
        const ObjectKind kind = t.kind;
        connect(a, &QAction::triggered, this, [this, kind] { m_canvas->setAddKind(kind); });
        // Kept in the order of kTools, because tool() uses one index for both.
        m_tools << a;
    }
    m_toolBar->addSeparator();
    QAction *remove = m_toolBar->addAction(QStringLiteral("Delete"), this, [this] { m_document.deleteSelected(); });
    remove->setObjectName(QStringLiteral("toolDelete"));
    QAction *setup = m_toolBar->addAction(QStringLiteral("Page Setup..."), this, &DesignPage::pageSetup);
    setup->setObjectName(QStringLiteral("toolPageSetup"));
    layout->addWidget(m_toolBar);

    auto *splitter = new QSplitter(this);
    m_bands = new QListWidget(splitter);
    m_bands->setObjectName(QStringLiteral("lstBands"));
    m_scroll = new QScrollArea(splitter);
    m_scroll->setObjectName(QStringLiteral("canvasScroll"));
    m_canvas = new DesignCanvas(document, m_scroll);
    m_scroll->setWidget(m_canvas);
    auto *side = new QSplitter(Qt::Vertical, splitter);
    m_fields = new FieldPicker(document, fields, side);
    m_inspector = new PropertyInspector(document, fields, side);
    // Extra width goes to the canvas, the splitter's second part.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({140, 600, 260});
    layout->addWidget(splitter, 1);

    // Each arming adds one object: triggering Select checks that tool again and disarms the
    // canvas.
    connect(m_canvas, &DesignCanvas::objectAdded, select, &QAction::trigger);
    connect(m_bands, &QListWidget::itemChanged, this, &DesignPage::bandItemChanged);
    connect(m_bands, &QListWidget::currentRowChanged, this, [this](int row) {
        // The row is -1 when the list has no current row, and item() then gives nullptr.
        const QListWidgetItem *item = m_bands->item(row);
        if (m_filling || !item)
            return;
        const BandRef ref{BandKind(item->data(kKindRole).toInt()), item->data(kGroupRole).toInt()};
        // The list also shows bands the template lacks. Choosing one of those leaves the selection
        // as it was.
        if (m_document.band(ref)) {
            m_document.select(ref);
            // Scrolls up or down until the band's top is in view, with 40 pixels to spare.
            m_scroll->ensureVisible(0, m_canvas->bandArea(ref).top(), 0, 40);
        }
    });
    // Queued: the list is filled again after the check that changed it.
    connect(&document, &DesignDocument::bandsChanged, this, &DesignPage::fillBandList, Qt::QueuedConnection);
    // Another template can have other groups, and the rows hold group indexes that would no longer
    // fit.
    connect(&document.report(), &Report::definitionChanged, this, &DesignPage::fillBandList);
    fillBandList();
}

// Gives nullptr for a kind that has no tool.
QAction *DesignPage::tool(ObjectKind kind) const
{
    for (int i = 0; i < int(std::size(kTools)); ++i)
        if (kTools[i].kind == kind)
            return m_tools.value(i);
    return nullptr;
}

void DesignPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_fields->refresh();  // the data page may have changed the views
}

// Rebuilds the list from the template. With two groups the rows are Title, Page Header, headers 0
// and 1, Detail, footers 1 and 0, Summary, Page Footer. The list loses its current row, but the
// document's selection stays, since m_filling holds the signals off.
void DesignPage::fillBandList()
{
    m_filling = true;
    m_bands->clear();
    const ReportTemplate &t = m_document.definition();
    const auto add = [this](const BandRef &ref, const QString &title) {
        auto *item = new QListWidgetItem(title, m_bands);
        // Replaces the default flags, which include a user check box; only the rows below that may
        // be switched get it back.
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        item->setData(kKindRole, int(ref.kind));
        item->setData(kGroupRole, ref.group);
        return item;
    };
    // Goes through all five kinds whether present or not, unlike DesignDocument::bands(), so that
    // a missing band has a row to check.
    for (const BandKind kind : kOwnBands) {
        if (kind == BandKind::Detail)
            for (int g = 0; g < int(t.groups.size()); ++g)
                add({BandKind::GroupHeader, g}, DesignDocument::bandTitle(t, {BandKind::GroupHeader, g}));
        QListWidgetItem *item = add({kind, -1}, DesignDocument::bandTitle(t, {kind, -1}));
        if (kind != BandKind::Detail) {  // every report has its detail band
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(t.band(kind) ? Qt::Checked : Qt::Unchecked);
        }
        if (kind == BandKind::Detail)
            for (int g = int(t.groups.size()) - 1; g >= 0; --g)
                add({BandKind::GroupFooter, g}, DesignDocument::bandTitle(t, {BandKind::GroupFooter, g}));
    }
    m_filling = false;
}

// itemChanged comes for any change to a row, so rows without a check box are passed over.
// Unchecking a band removes its objects with it.
void DesignPage::bandItemChanged(QListWidgetItem *item)
{
    if (m_filling || !(item->flags() & Qt::ItemIsUserCheckable))
        return;
    const BandKind kind = BandKind(item->data(kKindRole).toInt());
    const bool present = item->checkState() == Qt::Checked;
    m_document.setBandPresent(kind, present);
}

// The dialog only reads the template until it is accepted, so cancelling changes nothing.
// applyTo() writes to the template directly, which is why touch() must follow.
void DesignPage::pageSetup()
{
    PageSetupDialog dialog(m_document.definition(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    dialog.applyTo(m_document.definition());
    m_document.touch();
}

}  // namespace omreport
