/*
 * Lets the user choose, order, caption and size the columns of a lookup list, then saves the
 * result as text lines. OpenGridProperties sets the list name and dataset before show(), because
 * showing runs FormShow, which fills GridPropsTable from the dataset and lays the stored column
 * definitions over it. List items carry only a field name and a check mark; captions and widths
 * live in GridPropsTable, and GetFieldRecord links the two by name. The edit boxes write to the
 * table when editing ends, and Save takes order and checks from the list, captions and widths from
 * the table.
 */
#include "request/prefs/LookupListPropertiesDialog.h"

#include "request/prefs/LookupColumns.h"
#include "request/prefs/StoredLayouts.h"

#include "common/forms/TextRoutines.h"
#include "common/omSysUtils.h"

#include "platform/data/omField.h"
#include "platform/data/omQuery.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

// One table serves the whole process: each filling overwrites it from entry 0 up, and
// GetFieldRecord searches all 151 entries, older ones included.
std::array<TGridProps, GridPropsCapacity> GridPropsTable;
int DragItemIndex = -1;
QPointer<TfrmGridProperties> frmGridProperties;

namespace {

// A check list whose items are moved by dragging them onto another item of
// the column list; the move itself is the dialog's.
class CheckList : public QListWidget {
public:
    explicit CheckList(QWidget *parent) : QListWidget(parent)
    {
        setDragDropMode(QAbstractItemView::DragDrop);
        // With a move action Qt would remove the dragged rows from the source after the drop, on
        // top of the move the dialog makes itself.
        setDefaultDropAction(Qt::CopyAction);
    }
    std::function<void(int row)> onDrop;

protected:
    void dragEnterEvent(QDragEnterEvent *event) override { acceptCheckLists(event); }
    void dragMoveEvent(QDragMoveEvent *event) override { acceptCheckLists(event); }
    void dropEvent(QDropEvent *event) override
    {
        // A drag from another program has no source object and one from another kind of widget
        // fails the cast, so both are refused.
        if (!qobject_cast<QListWidget *>(event->source())) {
            event->ignore();
            return;
        }
        event->setDropAction(Qt::CopyAction);
        event->accept();
        // The base class is not called, since it would insert its own copy of the dragged item.
        // The handler gets just the target row, or -1 for a drop on empty space.
        const QListWidgetItem *target = itemAt(event->position().toPoint());
        if (onDrop)
            onDrop(target ? row(target) : -1);
    }

private:
    void acceptCheckLists(QDragMoveEvent *event)
    {
        if (qobject_cast<QListWidget *>(event->source())) {
            event->setDropAction(Qt::CopyAction);
            event->accept();
        } else {
            event->ignore();
        }
    }
};

// Returns the same pointer with its own type, so a widget can be created, named and assigned in
// one expression.
template <class T>
T *named(T *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The item belongs to no list yet; the list it is added to takes ownership. Its text is the key
// into GridPropsTable, so the flags leave out editing in place.
QListWidgetItem *checkItem(const QString &text, bool checked)
{
    auto *item = new QListWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    return item;
}

// Moves an item of the list to another row; it stays selected and keeps its
// check mark.
void moveItem(QListWidget *list, int from, int to)
{
    // Both rows must exist, as takeItem returns null for a bad one. The target row counts after
    // the removal, so the item ends exactly at it: in A, B, C, D a move from 0 to 2 gives B, C, A,
    // D, and from 3 to 1 gives A, D, B, C.
    QListWidgetItem *item = list->takeItem(from);
    const Qt::CheckState state = item->checkState();
    list->insertItem(to, item);
    item->setCheckState(state);
    // Taking the item out may have made a neighbour current. Selecting it again also fires
    // currentRowChanged, which brings the edit boxes and DragItemIndex back to the moved item.
    list->setCurrentRow(to);
}

// One rule for the lookup lists that share it: the first field must be one of the fields,
// otherwise the message is shown.
struct FirstFieldRule {
    QStringList lists;
    QStringList fields;
    const char *message;
};

// The message when the first listed field breaks the rule of the lookup
// list; empty when it keeps it or the list has no rule.
QString firstFieldError(const QString &listName, const QString &first)
{
    static const QList<FirstFieldRule> rules{
        {{QStringLiteral("SelectUnits"), QStringLiteral("SelectUnitsR")},
         {QStringLiteral("Name"), QStringLiteral("Unit")},
         "The first displayed field must be \"Name\" or \"Unit\" in the Units lookup list."},
        {{QStringLiteral("SelectParts"), QStringLiteral("SelectPartsP")},
         {QStringLiteral("Description"), QStringLiteral("Numbered")},
         "The first displayed field must be \"Description\" or \"Numbered\" in the Parts lookup list."},
        {{QStringLiteral("SelectCustomers")},
         {QStringLiteral("FullName")},
         "The \"FullName\" field must be the first field listed for Customers lookup list."},
        {{QStringLiteral("SelectVendors")},
         {QStringLiteral("FullName")},
         "The \"FullName\" field must be the first field listed for Vendors lookup list."},
    };
    // The first rule naming the list decides, and names are compared with case: "SelectPartsP"
    // with "Numbered" gives no message, with "numbered" it gives the Parts message.
    for (const FirstFieldRule &rule : rules)
        if (rule.lists.contains(listName))
            return rule.fields.contains(first) ? QString() : QString::fromUtf8(rule.message);
    return {};
}

}  // namespace

// The order of the steps matters: the widget pointers have no initial values, so they must be
// created before buildLayout places them and connectHandlers connects them.
TfrmGridProperties::TfrmGridProperties(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmGridProperties"));
    setWindowTitle(QStringLiteral(" Set Grid Properties"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    createLists();
    createFieldEdits();
    createButtons();
    buildLayout();
    resize(520, 400);
    connectHandlers();
}

// The hint, the grid's name, and the list of columns with its hidden
// sorted twin.
void TfrmGridProperties::createLists()
{
    Memo1 = named(new QPlainTextEdit(this), "Memo1");
    Memo1->setReadOnly(true);
    Memo1->setFocusPolicy(Qt::NoFocus);
    Memo1->setPlainText(QStringLiteral("Check columns to be displayed.  Arrange columns in the desired \n"
                                       "order and set display caption and width."));
    Memo1->setMaximumHeight(Memo1->fontMetrics().lineSpacing() * 3 + 12);
    lbGridName = named(new QLabel(QStringLiteral("Grid:"), this), "lbGridName");

    // Held as CheckList here because onDrop cannot be reached through the QListWidget pointers of
    // the dialog.
    auto *columns = named(new CheckList(this), "listColumns");
    auto *temp = named(new CheckList(this), "listTemp");
    listColumns = columns;
    listTemp = temp;
    // Sorting is the purpose of this list: names added in any order come out alphabetically when
    // PopulateGridProperties copies them to the visible list.
    listTemp->setSortingEnabled(true);
    listTemp->hide();
    listTemp->setEnabled(false);
    columns->onDrop = [this](int row) { listColumnsDragDrop(row); };
    temp->onDrop = columns->onDrop;
}

// The caption and width of the selected column, and its field's width.
void TfrmGridProperties::createFieldEdits()
{
    editDisplayName = named(new QLineEdit(this), "editDisplayName");
    // A stored caption ends at the first ";", so it cannot hold one.
    editDisplayName->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^;]*")), editDisplayName));
    editDisplayLength = named(new QSpinBox(this), "editDisplayLength");
    editDisplayLength->setRange(0, 9999);
    editFieldLength = named(new QLineEdit(this), "editFieldLength");
    editFieldLength->setReadOnly(true);
    editFieldLength->setFocusPolicy(Qt::NoFocus);
}

void TfrmGridProperties::createButtons()
{
    btnUp = named(new QPushButton(style()->standardIcon(QStyle::SP_ArrowUp), QString(), this), "btnUp");
    btnUp->setToolTip(QStringLiteral("Move item up"));
    btnDown = named(new QPushButton(style()->standardIcon(QStyle::SP_ArrowDown), QString(), this), "btnDown");
    btnDown->setToolTip(QStringLiteral("Move item down"));
    btnSave = named(new QPushButton(QStringLiteral("Save"), this), "btnSave");
    btnRefresh = named(new QPushButton(QStringLiteral("Refresh"), this), "btnRefresh");
    SpeedButton7 = named(new QPushButton(QStringLiteral("?"), this), "SpeedButton7");
    SpeedButton7->setToolTip(QStringLiteral("Context Help"));
    btnLoad = named(new QPushButton(QStringLiteral("Load"), this), "btnLoad");
    btnLoad->setToolTip(QStringLiteral("Load From Ini File"));
    btnLoad->hide();
    btnClose = named(new QPushButton(QStringLiteral("Close"), this), "btnClose");
    // Without this, Enter in an edit box would press one of these buttons instead of just ending
    // the edit.
    for (QPushButton *b : {btnUp, btnDown, btnSave, btnRefresh, SpeedButton7, btnClose})
        b->setAutoDefault(false);
}

// The list on the left; the column's properties and the buttons beside it.
void TfrmGridProperties::buildLayout()
{
    auto *props = new QGridLayout;
    props->addWidget(new QLabel(QStringLiteral("Display Caption"), this), 0, 0, 1, 2);
    props->addWidget(editDisplayName, 1, 0, 1, 2);
    props->addWidget(new QLabel(QStringLiteral("Display Width"), this), 2, 0);
    props->addWidget(editDisplayLength, 2, 1);
    props->addWidget(new QLabel(QStringLiteral("Field Width"), this), 3, 0);
    props->addWidget(editFieldLength, 3, 1);
    auto *moves = new QHBoxLayout;
    moves->addWidget(btnUp);
    moves->addWidget(btnDown);
    moves->addStretch();
    props->addLayout(moves, 4, 0, 1, 2);
    // The empty last row takes the spare height, which keeps the edit boxes together at the top.
    // The button column spans all six rows, 0 to 5.
    props->setRowStretch(5, 1);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {btnSave, btnRefresh, btnLoad, btnClose})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(SpeedButton7);
    props->addLayout(buttons, 0, 2, 6, 1);

    auto *body = new QHBoxLayout;
    body->addWidget(listColumns, 1);
    body->addWidget(listTemp);
    body->addLayout(props);
    auto *top = new QVBoxLayout(this);
    top->addWidget(Memo1);
    top->addWidget(lbGridName);
    top->addLayout(body, 1);
}

void TfrmGridProperties::connectHandlers()
{
    // Both signals are needed: currentRowChanged covers the keyboard and moves made by code,
    // itemClicked a click on the row that is already current.
    connect(listColumns, &QListWidget::itemClicked, this, &TfrmGridProperties::listColumnsClick);
    connect(listColumns, &QListWidget::currentRowChanged, this, &TfrmGridProperties::listColumnsClick);
    connect(listTemp, &QListWidget::itemClicked, this, &TfrmGridProperties::listColumnsClick);
    connect(editDisplayName, &QLineEdit::editingFinished, this, &TfrmGridProperties::editDisplayNameExit);
    connect(editDisplayLength, &QSpinBox::editingFinished, this, &TfrmGridProperties::editDisplayLengthExit);
    connect(btnUp, &QPushButton::clicked, this, &TfrmGridProperties::btnUpClick);
    connect(btnDown, &QPushButton::clicked, this, &TfrmGridProperties::btnDownClick);
    connect(btnSave, &QPushButton::clicked, this, &TfrmGridProperties::btnSaveClick);
    connect(btnRefresh, &QPushButton::clicked, this, &TfrmGridProperties::btnRefreshClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrmGridProperties::btnCloseClick);
    connect(SpeedButton7, &QPushButton::clicked, this, &TfrmGridProperties::SpeedButton7Click);
    // An older dialog may close after a newer one has opened, so the pointer is cleared only if it
    // still means this one. Deletion comes later than closing, so QPointer alone would not clear
    // it at once.
    connect(this, &QDialog::finished, this, [this] {
        if (frmGridProperties == this)
            frmGridProperties = nullptr;
    });
}

void TfrmGridProperties::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored. Refilling then would throw away unsaved changes.
    if (!event->spontaneous())
        FormShow();
}

void TfrmGridProperties::FormShow()
{
    setWindowTitle(QStringLiteral("Set Lookup List Properties"));
    lbGridName->setText(LookupListLabel(vSelectList));
    PopulateGridProperties();
    listColumns->setFocus();
}

// Rebuilds table and list in three steps: field defaults from the dataset, then the stored
// definitions as checked items in their stored order, then the remaining fields unchecked and
// sorted. With fields C, A, B, D and stored lines for D and B, the list reads D, B checked, then
// A, C unchecked.
void TfrmGridProperties::PopulateGridProperties()
{
    btnSave->setEnabled(true);
    listColumns->setSortingEnabled(false);
    listColumns->clear();
    listTemp->clear();
    // Fields past the capacity are not offered: of 160 fields the first 151 are taken. Without a
    // dataset the count is 0, the list stays empty and Save stops with its message.
    const int fields = vDataSet ? std::min(vDataSet->fieldCount(), GridPropsCapacity) : 0;
    QStringList fieldNames;
    for (int i = 0; i < fields; ++i) {
        const omdata::Field &f = vDataSet->field(i);
        TGridProps &entry = GridPropsTable[size_t(i)];
        entry.FieldName = f.fieldName();
        entry.FieldLength = f.displayWidth();
        entry.DisplayName = f.displayLabel();
        // Both widths start equal, but a stored definition replaces just this one. A field 30 wide
        // with a stored width of 12 shows 30 as field width and 12 as display width.
        entry.DisplayLength = f.displayWidth();
        entry.ReadOnly = f.readOnly();
        entry.Visible = f.visible();
        fieldNames << f.fieldName();
    }
    QStringList listed;
    for (const QString &line : DefinitionLines(GetLookupColumnDefinitions(vSelectList))) {
        const QString name = FieldNameOf(line);
        const int entry = GetFieldRecord(name);
        // Also skips stored names the dataset no longer has, and the second line of a field stored
        // twice, so its first caption and width stay.
        if (entry < 0 || entry >= fields || listed.contains(name))  // entries past the fields are stale
            continue;
        GridPropsTable[size_t(entry)].DisplayName = DisplayNameOf(line);
        GridPropsTable[size_t(entry)].DisplayLength = DisplayWidthOf(line);
        listColumns->addItem(checkItem(name, true));
        listed << name;
    }
    for (const QString &name : fieldNames)
        if (!listed.contains(name))
            listTemp->addItem(checkItem(name, false));
    for (int i = 0; i < listTemp->count(); ++i)
        listColumns->addItem(checkItem(listTemp->item(i)->text(), false));
    // Selecting the first row normally fires listColumnsClick, which sets DragItemIndex to 0; on
    // an empty list nothing is selected.
    listColumns->setCurrentRow(0);
    ShowFieldProperties();
    btnSave->setEnabled(true);
}

int TfrmGridProperties::GetFieldRecord(const QString &fieldName)
{
    for (int i = 0; i < GridPropsCapacity; ++i)
        if (GridPropsTable[size_t(i)].FieldName == fieldName)
            return i;
    return -1;
}

int TfrmGridProperties::selectedEntry() const
{
    const QListWidgetItem *item = listColumns->currentItem();
    return item ? GetFieldRecord(item->text()) : -1;
}

// Without a selected entry the boxes keep their last contents. Filling them does not emit
// editingFinished, so showing an entry never writes back to the table.
void TfrmGridProperties::ShowFieldProperties()
{
    const int entry = selectedEntry();
    if (entry < 0)
        return;
    const TGridProps &props = GridPropsTable[size_t(entry)];
    editDisplayName->setText(props.DisplayName);
    // The spin box limits what it shows to 0 to 9999: a stored 12000 appears as 9999, while the
    // table keeps 12000 until the box finishes an edit.
    editDisplayLength->setValue(props.DisplayLength);
    editFieldLength->setText(QString::number(props.FieldLength));
}

// Runs on Enter or when the box loses focus. A click on another row moves the focus first, so the
// text still goes to the entry it was typed for.
void TfrmGridProperties::editDisplayNameExit()
{
    if (const int entry = selectedEntry(); entry >= 0)
        GridPropsTable[size_t(entry)].DisplayName = editDisplayName->text();
}

void TfrmGridProperties::editDisplayLengthExit()
{
    if (const int entry = selectedEntry(); entry >= 0)
        GridPropsTable[size_t(entry)].DisplayLength = editDisplayLength->value();
}

// Pressing the mouse on an item makes it current before a drag can start, so DragItemIndex already
// holds the dragged row when the drop arrives.
void TfrmGridProperties::listColumnsClick()
{
    ShowFieldProperties();
    DragItemIndex = listColumns->currentRow();
}

void TfrmGridProperties::listColumnsDragDrop(int dropRow)
{
    // The index is -1 while no row is current, and it is checked against the present count because
    // the list may have been refilled since it was set.
    if (DragItemIndex < 0 || DragItemIndex >= listColumns->count() || dropRow < 0 || dropRow >= listColumns->count())
        return;
    moveItem(listColumns, DragItemIndex, dropRow);
    DragItemIndex = dropRow;
}

void TfrmGridProperties::moveSelected(int step)
{
    const int row = listColumns->currentRow();
    const int to = row + step;
    // With no selection the row is -1 and a step of 1 would give the valid row 0, so the row needs
    // its own check. At either end the move does nothing: with 5 rows, row 4 plus 1 is 5.
    if (row < 0 || to < 0 || to >= listColumns->count())
        return;
    moveItem(listColumns, row, to);
}

void TfrmGridProperties::btnUpClick()
{
    moveSelected(-1);
}

void TfrmGridProperties::btnDownClick()
{
    moveSelected(1);
}

// Each early return leaves the dialog open with the choices intact, so the user can correct them
// and save again.
void TfrmGridProperties::btnSaveClick()
{
    QStringList checked;
    for (int i = 0; i < listColumns->count(); ++i)
        if (listColumns->item(i)->checkState() == Qt::Checked)
            checked << listColumns->item(i)->text();
    if (checked.isEmpty()) {
        StopMsg(QStringLiteral("You must have at least one field selected for display."));
        return;
    }
    if (const QString error = firstFieldError(vSelectList, listColumns->item(0)->text()); !error.isEmpty()) {
        StopMsg(error);
        return;
    }
    QString lines;
    for (const QString &name : checked) {
        const int entry = GetFieldRecord(name);
        if (entry < 0)
            continue;
        TGridProps &props = GridPropsTable[size_t(entry)];
        // An empty caption falls back to the field name, so a saved line has a caption as long as
        // the field has a name.
        if (props.DisplayName.isEmpty())
            props.DisplayName = props.FieldName;
        // One line per checked field, in list order. Field Unit with caption Unit name and width
        // 12 gives FieldName=Unit;DisplayName=Unit name;DisplayWidth=12; and a line end.
        lines += QStringLiteral("FieldName=") + props.FieldName + QStringLiteral(";DisplayName=") + props.DisplayName +
                 QStringLiteral(";DisplayWidth=") + QString::number(props.DisplayLength) + QStringLiteral(";\r\n");
    }
    SaveUserDefinition(QStringLiteral("frmOpen"), vSelectList, lines);
    close();
}

// Unsaved checks, order, captions and widths are lost here, since table and list are built again
// from the dataset and the stored definitions.
void TfrmGridProperties::btnRefreshClick()
{
    PopulateGridProperties();
}

void TfrmGridProperties::btnCloseClick()
{
    close();
}

void TfrmGridProperties::SpeedButton7Click()
{
    if (RunHelp)
        RunHelp(QStringLiteral("set-lookup-lists"));
}

TfrmGridProperties *OpenGridProperties(QWidget *window, const TAppInfo &info, const QString &listName,
                                       omdata::Query *dataSet, const std::function<void(const QString &)> &runHelp)
{
    // The dialog deletes itself on closing, so callers must not delete it or keep a plain pointer
    // past that. The dataset is not owned and must outlive the dialog, as Refresh reads it again.
    auto *dialog = new TfrmGridProperties(window);
    dialog->vSelectList = listName;
    dialog->vAppInfo = info;
    dialog->vDataSet = dataSet;
    dialog->RunHelp = runHelp;
    frmGridProperties = dialog;
    dialog->show();
    return dialog;
}
