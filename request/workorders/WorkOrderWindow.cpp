/*
 * Shows one work order, with its service and part lines, in a read-only modal window.
 * ShowWorkOrderInfo() is the way in: it checks the number, builds the window if there is none,
 * looks the order up and opens the two line queries only when exactly one order was found. Header
 * controls follow the order query through bindings, while each grid sits on its own line query.
 * Notes are first bound to a text box, hidden for the grids and visible for the order, and the
 * shared notes editor is then set on that box. The layout is restored at the end of construction
 * and stored on closing.
 */
#include "request/workorders/WorkOrderWindow.h"

#include "request/base/NoteLinks.h"
#include "request/data/RequestDataModule.h"
#include "request/prefs/StoredLayouts.h"
#include "request/workorders/EllipsisButtonDelegate.h"
#include "request/workorders/WorkOrderNotesEditor.h"

#include "common/forms/AppInfo.h"
#include "common/forms/DetailBindings.h"
#include "common/forms/NullableDateEdit.h"
#include "common/forms/WindowLayouts.h"

#include "platform/data/omQuery.h"
#include "platform/grid/omGridView.h"
#include "platform/ui/omMessages.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <algorithm>

// Set by the constructor and cleared by QPointer when the window is destroyed, so a null here
// means that a new window has to be built.
QPointer<TfrmWo> frmWo;

namespace {

// The HTML notes field behind each plain-text notes column.
const std::pair<const char *, const char *> kNotesColumns[] = {
    {"Notes_General_Text", "Notes_General"},
    {"Notes_Safety_Text", "Notes_Safety"},
    {"Notes_Unit_Text", "Notes_UnitSpecific"},
};

// An empty result means that the column has no notes button. "Notes_Unit_Text" gives
// "Notes_UnitSpecific": the names follow no common rule, hence the table.
QString notesFieldOfColumn(const omgrid::GridTableView *view, int column)
{
    const omdata::GridModel *model = view->gridModel();
    if (!model || column < 0 || column >= model->columns().size())
        return {};
    for (const auto &[text, html] : kNotesColumns)
        if (model->column(column).fieldName == QLatin1String(text))
            return QLatin1String(html);
    return {};
}

omdata::GridColumn gridColumn(const QString &view, const char *field, const char *caption, bool visible,
                              omdata::ColumnKind kind = omdata::ColumnKind::Text)
{
    omdata::GridColumn c;
    // Only the description gets a width of its own; other columns keep the default until
    // fitCaptions() widens them.
    if (qstrcmp(field, "Description") == 0)
        c.width = 200;
    // The view's name in front keeps the names of the two grids apart, as in
    // "ViewServicesQuantity" and "ViewPartsQuantity".
    c.name = view + QLatin1String(field);
    c.fieldName = QLatin1String(field);
    c.caption = QLatin1String(caption);
    c.visible = visible;
    c.readOnly = true;
    c.kind = kind;
    return c;
}

// Every column is at least as wide as its caption (with room for the sort
// mark), so no caption is cut.
void fitCaptions(omgrid::GridTableView *view)
{
    omdata::GridModel &model = *view->gridModel();
    const QHeaderView *header = view->header();
    const QStyle *style = header->style();
    // With a header margin of 4 and a sort mark of 16 this is 3 * 4 + 16 = 28, so a caption 90
    // pixels wide asks for 118.
    const int room = 3 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) +
                     style->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header);
    for (int c = 0; c < model.columnCount(); ++c) {
        const QString caption = model.headerData(c, Qt::Horizontal).toString();
        // Columns are only widened: at 118 needed, a column of 64 grows to 118 and the description
        // stays at 200.
        model.setColumnWidth(c,
                             std::max(model.column(c).width, header->fontMetrics().horizontalAdvance(caption) + room));
    }
}

// A header box as wide as its text (up to forty characters), so a long
// company or unit name is not cut.
void fitText(QLineEdit *edit)
{
    const QFontMetrics metrics = edit->fontMetrics();
    // With a frame width of 2 the margins are 4 * 2 + 8 = 16. A text of 120 pixels gives a minimum
    // width of 136; at an average character width of 7 a very long one stops at 40 * 7 + 16 = 296.
    const int margins = 4 * edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit) + 8;
    edit->setMinimumWidth(std::min(metrics.horizontalAdvance(edit->text()), 40 * metrics.averageCharWidth()) + margins);
}

// Both grids end with these columns. Their field names must also stand in kNotesColumns, or the
// cells get no ellipsis button.
void addNotesColumns(omdata::GridModel &model, const QString &view)
{
    model.addColumn(gridColumn(view, "Notes_General_Text", "General Notes", true));
    model.addColumn(gridColumn(view, "Notes_Safety_Text", "Safety Notes", true));
    model.addColumn(gridColumn(view, "Notes_Unit_Text", "Unit Specific Notes", true));
}

QString numberText(const QVariant &value)
{
    // Fifteen digits keep a long number whole: 1234567 stays "1234567", where the default
    // precision of six would give "1.23457e+06".
    return QString::number(value.toDouble(), 'g', 15);
}

}  // namespace

TfrmWo::TfrmWo(QWidget *owner) : QDialog(owner)
{
    // Layout rows are stored under this name; renaming the window would lose the layouts that
    // users have stored.
    setObjectName(QStringLiteral("frmWo"));
    setWindowTitle(QStringLiteral("Work Order Info"));
    // The window is used for one showing and built anew for the next.
    setAttribute(Qt::WA_DeleteOnClose);
    frmWo = this;

    // Starts without SQL; ShowWorkOrderInfo() writes the statement before it opens the query.
    sqlWkOrders = makeQuery("sqlWkOrders", QString());
    // Services and parts come from the same table and differ only in the record type, 1 or 2. The
    // work order parameter is filled in once the order has been found.
    const auto lines = [](int type) {
        return QStringLiteral("select * from WoDetail\nwhere WorkOrder = :pWorkOrder\nand RecordTypeNumber=%1\n"
                              "order by ItemSeq, RecordNumber")
            .arg(type);
    };
    sqlWkServices = makeQuery("sqlWkServices", lines(1));
    sqlWkParts = makeQuery("sqlWkParts", lines(2));

    // The grids show the plain-text columns, while the notes editor needs a text box as its
    // source. These two are never shown; ViewNotes() fills them with the HTML notes of the current
    // line.
    DBHtmlSNotes = new QTextEdit(this);
    DBHtmlSNotes->setObjectName(QStringLiteral("DBHtmlSNotes"));
    DBHtmlPNotes = new QTextEdit(this);
    DBHtmlPNotes->setObjectName(QStringLiteral("DBHtmlPNotes"));
    for (QTextEdit *hidden : {DBHtmlSNotes, DBHtmlPNotes}) {
        hidden->setReadOnly(true);
        hidden->hide();
    }

    auto *services = new QGroupBox(QStringLiteral("Services"), this);
    auto *servicesLayout = new QVBoxLayout(services);
    // buildLines() also creates the menu and stores it in the member passed last.
    ViewServices = buildLines(QStringLiteral("ViewServices"), sqlWkServices, DBHtmlSNotes, menuServices);
    servicesLayout->addWidget(ViewServices);
    auto *parts = new QGroupBox(QStringLiteral("Parts"), this);
    auto *partsLayout = new QVBoxLayout(parts);
    ViewParts = buildLines(QStringLiteral("ViewParts"), sqlWkParts, DBHtmlPNotes, menuParts);
    partsLayout->addWidget(ViewParts);
    // The columns must exist before their captions can be measured.
    buildServiceColumns();
    buildPartColumns();
    fitCaptions(ViewServices);
    fitCaptions(ViewParts);

    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(buildHeader());
    splitter->addWidget(services);
    splitter->addWidget(parts);
    splitter->setChildrenCollapsible(false);

    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    connect(btnClose, &QPushButton::clicked, this, &TfrmWo::btnCloseClick);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnClose);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addLayout(buttons);
    // The size for a window without a stored one; FormCreate() may replace it.
    resize(1000, 760);

    // Must stay last: restoring searches the finished window for its grids and applies stored
    // layouts to their columns, so stored values follow the fitted widths.
    FormCreate();
}

TfrmWo::~TfrmWo() = default;

// The query belongs to the window and is deleted with it. Without a data module it is created with
// no connection.
omdata::Query *TfrmWo::makeQuery(const char *name, const QString &sql)
{
    auto *q = new omdata::Query(DataModule1 ? DataModule1->ADO1 : nullptr, this);
    q->setObjectName(QLatin1String(name));
    q->setSql(sql);
    // Nothing here may change a work order or its lines; an attempt is
    // cancelled without a word.
    q->beforeInsert = q->beforeEdit = q->beforeDelete = [](omdata::Query &) { omdata::abortAction(); };
    return q;
}

QWidget *TfrmWo::buildHeader()
{
    auto *header = new QWidget(this);
    auto *grid = new QGridLayout(header);
    FHeader = new DetailBindings(sqlWkOrders, this);
    // Counts the header fields placed so far, three to a row, each taking a label column and a
    // control column. Slot 4 lies in row 1 with its label in column 2 and its control in column 3.
    int slot = 0;
    const auto place = [&](const char *caption, QWidget *control) {
        auto *label = new QLabel(QLatin1String(caption), header);
        label->setBuddy(control);
        grid->addWidget(label, slot / 3, (slot % 3) * 2);
        grid->addWidget(control, slot / 3, (slot % 3) * 2 + 1);
        ++slot;
    };
    // The signal is connected before the field is bound, so a text set by the binding is fitted as
    // well.
    const auto text = [&](const char *caption, const char *field) {
        auto *edit = new QLineEdit(header);
        edit->setObjectName(QStringLiteral("edit") + QLatin1String(field));
        edit->setReadOnly(true);
        // Long values show whole, or from their start.
        connect(edit, &QLineEdit::textChanged, edit, [edit] {
            fitText(edit);
            edit->setCursorPosition(0);
        });
        FHeader->bind(edit, QLatin1String(field));
        place(caption, edit);
        return edit;
    };
    const auto date = [&](const char *caption, const char *field) {
        auto *edit = new NullableDateEdit(header);
        edit->setObjectName(QStringLiteral("edit") + QLatin1String(field));
        edit->setCalendarPopup(false);  // the calendar never opens here
        edit->setReadOnly(true);
        FHeader->bind(edit, QLatin1String(field));
        place(caption, edit);
        return edit;
    };
    // The order of these calls is the order on screen, from left to right and then down.
    editNumbered = text("Number", "Numbered");
    editUnitName = text("Unit", "UnitName");
    editSite = text("Site", "Site");
    editCompany = text("Company", "Company");
    editScheduledDate = date("Scheduled", "ScheduledDate");
    editCompletedDate = date("Completed", "CompletedDate");
    editReference = text("Reference", "Reference");
    editHubReading = text("Period Count", "HubReading");
    editDowntime = text("Downtime", "Downtime");
    editWOCategoryID = text("Category", "WOCategoryID");
    editRequester = text("Requester", "Requester");
    editWOGroup = text("Work Group", "WOGroup");
    editEmployee = text("Employee", "Employee");

    cbMgmtOfChange = new QCheckBox(QStringLiteral("Management of Change"), header);
    cbMgmtOfChange->setObjectName(QStringLiteral("cbMgmtOfChange"));
    // Not disabled, which would grey it out: it ignores mouse and keyboard focus instead, so the
    // user cannot toggle it.
    cbMgmtOfChange->setAttribute(Qt::WA_TransparentForMouseEvents);
    cbMgmtOfChange->setFocusPolicy(Qt::NoFocus);
    FHeader->bind(cbMgmtOfChange, QStringLiteral("MgmtOfChange"));
    // The check box carries its own caption, so it takes only the control column of the next slot.
    // After thirteen fields that is slot 13, row 4 and column 3, which makes five rows.
    grid->addWidget(cbMgmtOfChange, slot / 3, (slot % 3) * 2 + 1);
    const int rows = slot / 3 + 1;

    DBHtmlWONotes = new QTextBrowser(header);
    DBHtmlWONotes->setObjectName(QStringLiteral("DBHtmlWONotes"));
    // The browser must not follow links itself; a click is passed to OpenNoteLink() instead.
    DBHtmlWONotes->setOpenLinks(false);
    DBHtmlWONotes->setContextMenuPolicy(Qt::CustomContextMenu);
    FHeader->bind(DBHtmlWONotes, QStringLiteral("Notes"));
    connect(DBHtmlWONotes, &QTextBrowser::anchorClicked, this, [](const QUrl &url) { OpenNoteLink(url.toString()); });
    connect(DBHtmlWONotes, &QWidget::customContextMenuRequested, this, &TfrmWo::DBHtmlWONotesContextMenu);
    grid->addWidget(new QLabel(QStringLiteral("Notes"), header), 0, 6);
    // Fills the height below its label: with five header rows it spans rows 1 to 4.
    grid->addWidget(DBHtmlWONotes, 1, 6, rows - 1, 1);
    // The notes get two shares of spare width and the three control columns one each, so two
    // fifths go to the notes.
    grid->setColumnStretch(6, 2);
    for (int c : {1, 3, 5})
        grid->setColumnStretch(c, 1);
    return header;
}

// Builds a read-only grid on one of the line queries, with two ways to its notes: the ellipsis
// button in a notes cell and the context menu. Both end in ViewNotes() with the query and hidden
// box given here. The columns are added later by the caller.
omgrid::GridTableView *TfrmWo::buildLines(const QString &name, omdata::Query *dataSet, QTextEdit *hiddenEditor,
                                          QMenu *&menu)
{
    auto *view = new omgrid::GridTableView(this);
    view->setObjectName(name);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setFindPrompt(QStringLiteral("Enter text to find..."));
    // The filter box sits at the top, its button always at hand for the
    // filter builder: these grids have no filter row.
    view->setFilterBoxPosition(omgrid::FilterBoxPosition::Top);
    view->setFilterBoxMode(omgrid::FilterBoxMode::Always);
    view->setDataSet(dataSet);
    view->gridModel()->setFilterCaseInsensitive(true);

    // The test looks the column up at every call, so it also covers columns added after this
    // point. The view is made the parent because setItemDelegate() does not take ownership.
    auto *buttons = new EllipsisButtonDelegate(
        [view](const QModelIndex &index) { return !notesFieldOfColumn(view, index.column()).isEmpty(); }, view);
    view->setItemDelegate(buttons);
    connect(buttons, &EllipsisButtonDelegate::buttonClicked, this,
            [this, view, dataSet, hiddenEditor](const QModelIndex &index) {
                // ViewNotes() reads the current row of the query, so the clicked row has to become
                // current first; if that fails, nothing is opened.
                if (!view->gridModel()->makeCurrent(index))
                    return;
                ViewNotes(dataSet, hiddenEditor, notesFieldOfColumn(view, index.column()));
            });

    // Must come before the context menu connection below, which copies the pointer as it is at
    // that moment.
    menu = new QMenu(view);
    menu->setObjectName(name == QLatin1String("ViewServices") ? QStringLiteral("menuServices")
                                                              : QStringLiteral("menuParts"));
    const std::pair<const char *, const char *> items[] = {
        {"View General Notes", "Notes_General"},
        {"View Safety Notes", "Notes_Safety"},
        {"View Unit Specific Notes", "Notes_UnitSpecific"},
    };
    for (const auto &[caption, field] : items) {
        const QString notes = QLatin1String(field);
        // Unlike the button, a menu item does not choose a row: it shows the notes of whichever
        // row is current in the query.
        menu->addAction(QLatin1String(caption), this,
                        [this, dataSet, hiddenEditor, notes] { ViewNotes(dataSet, hiddenEditor, notes); });
    }
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area this position is relative to the viewport, so it is mapped from there;
    // mapping from the view would be off by the header.
    connect(view, &QWidget::customContextMenuRequested, this,
            [view, menu](const QPoint &pos) { menu->popup(view->viewport()->mapToGlobal(pos)); });
    return view;
}

// The calls give the designed column order. Columns added with false start hidden, here mainly
// costs, estimates and cancellation data.
void TfrmWo::buildServiceColumns()
{
    using omdata::ColumnKind;
    omdata::GridModel &m = *ViewServices->gridModel();
    const QString v = ViewServices->objectName();
    m.addColumn(gridColumn(v, "Description", "Description", true));
    m.addColumn(gridColumn(v, "Completed", "Completed", true, ColumnKind::CheckBox));
    m.addColumn(gridColumn(v, "CompletedDate", "Completed Date", true));
    m.addColumn(gridColumn(v, "Employee", "Employee", true));
    m.addColumn(gridColumn(v, "Quantity", "Quantity", true));
    m.addColumn(gridColumn(v, "CostCenter", "Cost Center", true));
    m.addColumn(gridColumn(v, "ItemNumber", "Item Number", false));
    m.addColumn(gridColumn(v, "UnitCost", "Unit Cost", false));
    m.addColumn(gridColumn(v, "SubTotal", "Sub Total", false));
    m.addColumn(gridColumn(v, "LaborEstimate", "Labor Estimate", false));
    m.addColumn(gridColumn(v, "CostEstimate", "Cost Estimate", false));
    m.addColumn(gridColumn(v, "Performed", "Performed", true));
    m.addColumn(gridColumn(v, "ItemSeq", "Item Seq", false));
    m.addColumn(gridColumn(v, "ServiceRef", "Service Ref", false));
    m.addColumn(gridColumn(v, "Canceled", "Canceled", false, ColumnKind::CheckBox));
    m.addColumn(gridColumn(v, "CanceledUser", "Canceled User", false));
    m.addColumn(gridColumn(v, "CanceledStamp", "Canceled Stamp", false));
    m.addColumn(gridColumn(v, "AffectsCalibration", "Affects Calibration", false, ColumnKind::CheckBox));
    m.addColumn(gridColumn(v, "ServiceReference", "Service Reference", false));
    m.addColumn(gridColumn(v, "WorkOrderRecord", "WO Record", false));
    addNotesColumns(m, v);
}

// Unlike in the services grid, item number, unit cost and subtotal are visible from the start.
// "ServiceReference" is captioned plain "Reference" here.
void TfrmWo::buildPartColumns()
{
    using omdata::ColumnKind;
    omdata::GridModel &m = *ViewParts->gridModel();
    const QString v = ViewParts->objectName();
    m.addColumn(gridColumn(v, "ItemNumber", "Item Number", true));
    m.addColumn(gridColumn(v, "Description", "Description", true));
    m.addColumn(gridColumn(v, "Quantity", "Quantity", true));
    m.addColumn(gridColumn(v, "UnitCost", "Unit Cost", true));
    m.addColumn(gridColumn(v, "SubTotal", "Sub Total", true));
    m.addColumn(gridColumn(v, "Employee", "Employee", true));
    m.addColumn(gridColumn(v, "CostCenter", "Cost Center", true));
    m.addColumn(gridColumn(v, "Performed", "Performed", true));
    m.addColumn(gridColumn(v, "Completed", "Completed", true, ColumnKind::CheckBox));
    m.addColumn(gridColumn(v, "CompletedDate", "Completed Date", true));
    m.addColumn(gridColumn(v, "LaborEstimate", "Labor Estimate", false));
    m.addColumn(gridColumn(v, "CostEstimate", "Cost Estimate", false));
    m.addColumn(gridColumn(v, "Taxable", "Taxable", false));
    m.addColumn(gridColumn(v, "ItemSeq", "Item Seq", false));
    m.addColumn(gridColumn(v, "Canceled", "Canceled", false, ColumnKind::CheckBox));
    m.addColumn(gridColumn(v, "CanceledUser", "Canceled User", false));
    m.addColumn(gridColumn(v, "CanceledStamp", "Canceled Stamp", false));
    m.addColumn(gridColumn(v, "AffectsCalibration", "Affects Calibration", false, ColumnKind::CheckBox));
    m.addColumn(gridColumn(v, "ServiceReference", "Reference", false));
    addNotesColumns(m, v);
}

void TfrmWo::FormCreate()
{
    StoredWindowLayouts().restoreDialog(this, AppInfo);
}

void TfrmWo::FormClose()
{
    // One closing can come through here more than once, since reject() and closeEvent() can lead
    // to each other; only the first pass stores the layout.
    if (FClosed)
        return;
    FClosed = true;
    StoredWindowLayouts().saveDialog(this, AppInfo);
}

void TfrmWo::closeEvent(QCloseEvent *event)
{
    // Stored before the base class acts, because QDialog::closeEvent() rejects a visible dialog
    // and so hides it.
    FormClose();
    QDialog::closeEvent(event);
}

// Escape arrives here and not as a request to close the window. The added close() brings it to
// closeEvent() as well, so the layout is stored on this way out too.
void TfrmWo::reject()
{
    QDialog::reject();
    close();
}

void TfrmWo::btnCloseClick()
{
    close();
}

void TfrmWo::ViewNotes(omdata::Query *dataSet, QTextEdit *hiddenEditor, const QString &field)
{
    // Services and parts share one binding, which is tied to a query and a field, so it is
    // replaced for every viewing.
    delete FNotesBinding;
    FNotesBinding = new DetailBindings(dataSet, this);
    FNotesBinding->bind(hiddenEditor, field);
    // The box must hold the current row's notes before the editor is set on it and loads them.
    FNotesBinding->refresh();
    WoNotesEditor &editor = woNotesEditor();
    // The second argument keeps the notes read-only in the editor.
    editor.SetupHTMLEditor(hiddenEditor, false);
    editor.LoadEditor();
}

void TfrmWo::DBHtmlWONotesContextMenu(const QPoint &pos)
{
    WoNotesEditor &editor = woNotesEditor();
    // No separate binding is needed: this box already shows the order's notes through the header
    // bindings. The editor is set on it first, so that its menu acts on these notes.
    editor.SetupHTMLEditor(DBHtmlWONotes, false);
    editor.PopupNotesMenu(DBHtmlWONotes->viewport()->mapToGlobal(pos));
}

void ShowWorkOrderInfo(const QVariant &workOrder, QWidget *mainWindow)
{
    const QString caption = QStringLiteral("Information");
    if (workOrder.isNull() || workOrder.toString().trimmed().isEmpty() || workOrder.toDouble() == 0) {
        omui::showMessage(caption, QStringLiteral("This request has not been assigned to a work order."),
                          omui::Icon::Information);
        return;
    }
    // The constructor stores the new window in frmWo, and the main window owns it, so the pointer
    // from new is not kept.
    if (!frmWo)
        new TfrmWo(mainWindow);
    TfrmWo *window = frmWo;
    omdata::Query &orders = *window->sqlWkOrders;
    orders.close();
    // The statement is cleared first because addSql() adds lines, and the window may have been
    // used for an earlier lookup.
    orders.clearSql();
    orders.addSql(QStringLiteral("select * from WoMaster"));
    orders.addSql(QStringLiteral("where Numbered=:pWo"));
    orders.paramByName(QStringLiteral("pWo")).setValue(workOrder);
    orders.open();
    if (orders.recordCount() == 1) {
        // The lines are looked up with the number as the found order holds it, not as the caller
        // passed it.
        const QVariant numbered = orders.fieldByName(QStringLiteral("Numbered")).value();
        for (omdata::Query *lines : {window->sqlWkServices, window->sqlWkParts}) {
            // Each line query is closed before its parameter changes, so that open() fetches the
            // lines of this order.
            lines->close();
            lines->paramByName(QStringLiteral("pWorkOrder")).setValue(numbered);
            lines->open();
        }
        // Waits until the window is closed. QDialog::exec() deletes a dialog with WA_DeleteOnClose
        // before it returns, so neither window nor orders may be used after this line.
        window->exec();
        return;
    }
    // Reached with no order or with several; the second message names the number, for example 1042
    // as "1042".
    const QString text = orders.isEmpty()
                             ? QStringLiteral("This requested work order was not found.")
                             : QStringLiteral("More than one Work Order exist for Number ") + numberText(workOrder) +
                                   QStringLiteral(".\nPlease check with maintenance or system administrator.");
    omui::showMessage(caption, text, omui::Icon::Information);
    // The window was needed only for the lookup; closing it lets WA_DeleteOnClose remove it.
    window->close();
}
