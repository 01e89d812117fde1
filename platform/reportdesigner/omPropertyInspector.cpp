/*
 * Fills a two-column table with an editor for each setting of whatever is selected in the design
 * document, and writes edits back into the template. A new selection, or a document change that
 * did not start here, clears the table and builds it again for an object, a band or the report.
 * The helpers that create editors set the start value before they connect the signal, so filling
 * the table writes nothing. Edits run through one function whose flag holds back the rebuild that
 * their own change would set off.
 */
#include "platform/reportdesigner/omPropertyInspector.h"

#include "platform/reportdesigner/omDesignFields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QHeaderView>
#include <QLineEdit>

#include <cmath>

namespace omreport {

namespace {

// Decides which kinds get the font, alignment and word wrap rows. The set overlaps with readsData
// but differs from it: a Label has text and no data field, an Image a data field and no text, a
// Calc both.
bool showsText(ObjectKind k)
{
    return k == ObjectKind::Label || k == ObjectKind::DataText || k == ObjectKind::Memo || k == ObjectKind::RichText ||
           k == ObjectKind::SystemVariable || k == ObjectKind::Calc;
}

bool readsData(ObjectKind k)
{
    return k == ObjectKind::DataText || k == ObjectKind::Memo || k == ObjectKind::RichText || k == ObjectKind::Image ||
           k == ObjectKind::Calc;
}

// Gives the names in the order listed. The callers cast the position chosen in the combo box
// straight to the enum, so each list has to follow the enumerators' values from 0 without a gap; a
// new enumerator must be added at its own place.
template <typename E>
QStringList enumNames(std::initializer_list<E> values)
{
    QStringList out;
    for (E v : values)
        out << nameOf(v);
    return out;
}

}  // namespace

PropertyInspector::PropertyInspector(DesignDocument &document, DesignFields &fields, QWidget *parent)
    : QTableWidget(0, 2, parent), m_document(document), m_fields(fields)
{
    setObjectName(QStringLiteral("inspector"));
    setHorizontalHeaderLabels({QStringLiteral("Property"), QStringLiteral("Value")});
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
    setSelectionMode(QAbstractItemView::NoSelection);
    // A new selection rebuilds whatever m_applying says, because the rows then belong to something
    // else.
    connect(&document, &DesignDocument::selectionChanged, this, &PropertyInspector::rebuild);
    connect(&document, &DesignDocument::changed, this, [this] {
        if (!m_applying)
            rebuild();
    });
    // The signals report later changes only, so the first fill is done by hand.
    rebuild();
}

// Finds the widget by the object name addRow gave it, for example "propWidth" for the property
// "Width".
QWidget *PropertyInspector::editor(const QString &property) const
{
    return findChild<QWidget *>(QStringLiteral("prop") + property);
}

QStringList PropertyInspector::propertyNames() const
{
    QStringList out;
    for (int r = 0; r < rowCount(); ++r)
        out << item(r, 0)->text();
    return out;
}

// An object is looked for first; a selection without an object is taken to be a band. The
// references passed on here supply start values, while the editors' callbacks look their target up
// again at each edit.
void PropertyInspector::rebuild()
{
    // Old editors go at once, so that a search by name finds only the new ones.
    for (int r = 0; r < rowCount(); ++r)
        if (QWidget *w = cellWidget(r, 1))
            w->setObjectName(QString());
    setRowCount(0);
    if (ReportObject *o = m_document.selectedObject())
        objectRows(*o);
    else if (m_document.hasSelection())
        bandRows(*m_document.band(m_document.selectedBand()));
    else
        reportRows();
}

// The flag stays up until touch() has returned, so that a changed signal sent by the edit or by
// touch() finds it set. A rebuild at that moment would remove the very editor whose signal is
// still being handled, and the user would lose the cursor in the middle of typing.
void PropertyInspector::apply(const std::function<void()> &edit)
{
    m_applying = true;
    edit();
    m_document.touch();
    m_applying = false;
}

// The caption and the editor's object name come from the same text, which is what lets a name from
// propertyNames() be passed to editor(). setCellWidget makes the table the owner, so callers
// create the editor without a parent and do not delete it.
void PropertyInspector::addRow(const QString &name, QWidget *editor)
{
    const int row = rowCount();
    insertRow(row);
    auto *caption = new QTableWidgetItem(name);
    // Enabled without the editable flag keeps the user from typing over a property name.
    caption->setFlags(Qt::ItemIsEnabled);
    setItem(row, 0, caption);
    editor->setObjectName(QStringLiteral("prop") + name);
    setCellWidget(row, 1, editor);
}

// The template holds whole microns and the box shows millimetres with one decimal: 12700 appears
// as 12.7 mm, and typing 12.8 stores 12800. A finer value such as 12345 appears rounded but stays
// as it is in the template until the user changes the box.
void PropertyInspector::addLength(const QString &name, int microns, std::function<void(int)> applyValue, int minimum)
{
    auto *box = new QDoubleSpinBox;
    box->setDecimals(1);
    box->setSingleStep(1.0);
    // The minimum arrives in microns like the value. A stored value outside the range is shown at
    // the nearest limit, and since the signal is not connected yet, the template is not altered by
    // that.
    box->setRange(minimum / 1000.0, 2000.0);
    box->setSuffix(QStringLiteral(" mm"));
    box->setValue(microns / 1000.0);
    // The product may land just under a whole number of microns, so it is rounded; a plain cast to
    // int would then lose one micron.
    connect(box, &QDoubleSpinBox::valueChanged, this,
            [this, applyValue](double mm) { apply([&] { applyValue(int(std::lround(mm * 1000))); }); });
    addRow(name, box);
}

// Commits on Return or when the focus leaves, not at each key, so a callback that checks the text,
// as the one for Name does, sees a finished entry.
void PropertyInspector::addText(const QString &name, const QString &value,
                                std::function<void(const QString &)> applyValue)
{
    auto *edit = new QLineEdit(value);
    connect(edit, &QLineEdit::editingFinished, this,
            [this, edit, applyValue] { apply([&] { applyValue(edit->text()); }); });
    addRow(name, edit);
}

void PropertyInspector::addCheck(const QString &name, bool value, std::function<void(bool)> applyValue)
{
    auto *box = new QCheckBox;
    box->setChecked(value);
    connect(box, &QCheckBox::toggled, this, [this, applyValue](bool on) { apply([&] { applyValue(on); }); });
    addRow(name, box);
}

// The callback receives the position in choices, not the text. An index of -1 means that nothing
// is chosen and is not passed on.
void PropertyInspector::addChoice(const QString &name, const QStringList &choices, int current,
                                  std::function<void(int)> applyValue)
{
    auto *box = new QComboBox;
    box->addItems(choices);
    box->setCurrentIndex(current);
    connect(box, &QComboBox::currentIndexChanged, this, [this, applyValue](int i) {
        if (i >= 0)
            apply([&] { applyValue(i); });
    });
    addRow(name, box);
}

// The list is only a suggestion, and text outside it is accepted, so a template can name a
// pipeline or field that is not on offer. Unlike addText, this writes at each change of the text,
// including each key typed.
void PropertyInspector::addOpenChoice(const QString &name, const QStringList &choices, const QString &current,
                                      std::function<void(const QString &)> applyValue)
{
    auto *box = new QComboBox;
    box->setEditable(true);
    box->addItems(choices);
    // Has to follow addItems, which makes the first entry current. In an editable box this puts
    // the text in even if the list lacks it.
    box->setCurrentText(current);
    connect(box, &QComboBox::currentTextChanged, this,
            [this, applyValue](const QString &text) { apply([&] { applyValue(text); }); });
    addRow(name, box);
}

void PropertyInspector::addFontSize(const QString &name, double points, std::function<void(double)> applyValue)
{
    auto *box = new QDoubleSpinBox;
    box->setDecimals(1);
    box->setRange(1, 200);
    box->setValue(points);
    connect(box, &QDoubleSpinBox::valueChanged, this, [this, applyValue](double v) { apply([&] { applyValue(v); }); });
    addRow(name, box);
}

// Builds the rows common to all kinds first, then those that the object's kind calls for. The
// callbacks hold no reference to o: they ask the document for the selected object at each edit, so
// an object has to be selected whenever one of them runs.
void PropertyInspector::objectRows(ReportObject &o)
{
    DesignDocument &d = m_document;
    const auto selected = [&d]() -> ReportObject & { return *d.selectedObject(); };
    addText(QStringLiteral("Name"), o.name, [this, selected](const QString &name) {
        // A name stays unique and never empty; an unusable one is taken back.
        const QString trimmed = name.trimmed();
        bool taken = false;
        // The object itself is left out by address, so changing "total" to "Total" is allowed,
        // while " TOTAL " is refused if another object is called "Total".
        m_document.definition().forEachObject([&](const ReportObject &other) {
            taken = taken || (&other != &selected() && other.name.compare(trimmed, Qt::CaseInsensitive) == 0);
        });
        if (!trimmed.isEmpty() && !taken)
            selected().name = trimmed;
        else if (auto *edit = qobject_cast<QLineEdit *>(editor(QStringLiteral("Name"))))
            edit->setText(selected().name);
    });
    addLength(QStringLiteral("Left"), o.left, [selected](int v) { selected().left = v; });
    // The new top has to be stored before the band is asked to grow, since the growth is for the
    // object as it now stands. Height does the same; Left and Width do not touch the band.
    addLength(QStringLiteral("Top"), o.top, [&d, selected](int v) {
        selected().top = v;
        d.growBandToSelected();
    });
    addLength(
        QStringLiteral("Width"), o.width, [selected](int v) { selected().width = v; }, DesignDocument::kGrid / 10);
    addLength(
        QStringLiteral("Height"), o.height,
        [&d, selected](int v) {
            selected().height = v;
            d.growBandToSelected();
        },
        DesignDocument::kGrid / 10);
    addCheck(QStringLiteral("Visible"), o.visible, [selected](bool on) { selected().visible = on; });

    if (o.hasCaption())
        addText(QStringLiteral("Caption"), o.caption, [selected](const QString &v) { selected().caption = v; });
    if (readsData(o.kind)) {
        const ReportTemplate &t = m_document.definition();
        addOpenChoice(QStringLiteral("DataPipeline"), m_fields.pipelines(t), o.dataPipeline,
                      [selected](const QString &v) { selected().dataPipeline = v; });
        // An object without a pipeline of its own is offered the fields of the report's main
        // pipeline.
        const QString pipeline = o.dataPipeline.isEmpty() ? t.mainPipeline : o.dataPipeline;
        addOpenChoice(QStringLiteral("DataField"), m_fields.fields(t, pipeline), o.dataField,
                      [selected](const QString &v) { selected().dataField = v; });
    }
    if (o.kind == ObjectKind::DataText || o.kind == ObjectKind::Calc || o.kind == ObjectKind::SystemVariable)
        addText(QStringLiteral("DisplayFormat"), o.displayFormat,
                [selected](const QString &v) { selected().displayFormat = v; });
    if (o.kind == ObjectKind::SystemVariable)
        addChoice(QStringLiteral("Variable"),
                  enumNames({SystemVariable::PageNumber, SystemVariable::PageCount, SystemVariable::PageNofM,
                             SystemVariable::PrintDate, SystemVariable::PrintTime, SystemVariable::PrintDateTime}),
                  int(o.variable), [selected](int i) { selected().variable = SystemVariable(i); });
    if (o.kind == ObjectKind::Calc) {
        addChoice(QStringLiteral("Function"),
                  enumNames({CalcFunction::Sum, CalcFunction::Count, CalcFunction::Min, CalcFunction::Max,
                             CalcFunction::Average}),
                  int(o.function), [selected](int i) { selected().function = CalcFunction(i); });
        // The list starts with an empty entry, so a group once chosen can be cleared again.
        QStringList groups{QString()};
        for (const Group &g : m_document.definition().groups)
            groups << g.breakField;
        addOpenChoice(QStringLiteral("ResetGroup"), groups, o.resetGroup,
                      [selected](const QString &v) { selected().resetGroup = v; });
    }
    if (showsText(o.kind)) {
        auto *font = new QFontComboBox;
        font->setCurrentFont(QFont(o.font.name));
        // Only the family is taken from the chosen font; size and style have rows of their own
        // below.
        connect(font, &QFontComboBox::currentFontChanged, this,
                [this, selected](const QFont &f) { apply([&] { selected().font.name = f.family(); }); });
        addRow(QStringLiteral("FontName"), font);
        addFontSize(QStringLiteral("FontSize"), o.font.size, [selected](double v) { selected().font.size = v; });
        addCheck(QStringLiteral("FontBold"), o.font.bold, [selected](bool on) { selected().font.bold = on; });
        addCheck(QStringLiteral("FontItalic"), o.font.italic, [selected](bool on) { selected().font.italic = on; });
        addCheck(QStringLiteral("FontUnderline"), o.font.underline,
                 [selected](bool on) { selected().font.underline = on; });
        addChoice(QStringLiteral("Alignment"), enumNames({Alignment::Left, Alignment::Center, Alignment::Right}),
                  int(o.alignment), [selected](int i) { selected().alignment = Alignment(i); });
        addCheck(QStringLiteral("WordWrap"), o.wordWrap, [selected](bool on) { selected().wordWrap = on; });
    }
    if (o.kind == ObjectKind::DataText || o.kind == ObjectKind::Memo || o.kind == ObjectKind::RichText)
        addCheck(QStringLiteral("Stretch"), o.stretch, [selected](bool on) { selected().stretch = on; });
    if (o.kind == ObjectKind::Line)
        addChoice(QStringLiteral("Position"),
                  enumNames({LinePosition::Top, LinePosition::Bottom, LinePosition::Left, LinePosition::Right}),
                  int(o.linePosition), [selected](int i) { selected().linePosition = LinePosition(i); });
    if (o.kind == ObjectKind::Shape)
        addChoice(QStringLiteral("Shape"), enumNames({ShapeKind::Rectangle, ShapeKind::RoundRect, ShapeKind::Ellipse}),
                  int(o.shape), [selected](int i) { selected().shape = ShapeKind(i); });
    if (o.kind == ObjectKind::Line || o.kind == ObjectKind::Shape)
        addLength(QStringLiteral("PenWidth"), o.penWidth, [selected](int v) { selected().penWidth = v; });
    if (o.kind == ObjectKind::Image)
        addCheck(QStringLiteral("KeepAspect"), o.keepAspect, [selected](bool on) { selected().keepAspect = on; });
}

// The callbacks keep a copy of the band's reference value and look the band up at each edit, so
// they stay with this band and do not hold the address of b.
void PropertyInspector::bandRows(Band &b)
{
    const BandRef ref = m_document.selectedBand();
    DesignDocument &d = m_document;
    addLength(QStringLiteral("Height"), b.height, [&d, ref](int v) { d.band(ref)->height = v; });
    addCheck(QStringLiteral("Visible"), b.visible, [&d, ref](bool on) { d.band(ref)->visible = on; });
    if (b.kind == BandKind::Detail) {
        auto *columns = new QDoubleSpinBox;
        // Without decimals the box yields whole numbers from 1 to 20, so the cast to int below
        // drops nothing.
        columns->setDecimals(0);
        columns->setRange(1, 20);
        columns->setValue(b.columns);
        connect(columns, &QDoubleSpinBox::valueChanged, this,
                [this, ref](double v) { apply([&] { m_document.band(ref)->columns = int(v); }); });
        addRow(QStringLiteral("Columns"), columns);
    }
}

// These edits also fetch the template from the document each time. The pipelines offered are the
// names of the template's data views.
void PropertyInspector::reportRows()
{
    ReportTemplate &t = m_document.definition();
    addText(QStringLiteral("ReportName"), t.name, [this](const QString &v) { m_document.definition().name = v; });
    QStringList views;
    for (const DataView &v : t.dataViews)
        views << v.name;
    addOpenChoice(QStringLiteral("MainPipeline"), views, t.mainPipeline,
                  [this](const QString &v) { m_document.definition().mainPipeline = v; });
}

}  // namespace omreport
