/*
 * Shows pipelines as top rows with their fields beneath, and turns a dragged field into the data
 * the canvas takes. The tree is a copy, filled anew by refresh() when another template is loaded
 * or the design page is shown.
 */
#include "platform/reportdesigner/omFieldPicker.h"

#include "platform/reportdesigner/omDesignCanvas.h"
#include "platform/reportdesigner/omDesignFields.h"

#include <QMimeData>

namespace omreport {

FieldPicker::FieldPicker(DesignDocument &document, DesignFields &fields, QWidget *parent)
    : QTreeWidget(parent), m_document(document), m_fields(fields)
{
    setObjectName(QStringLiteral("fieldPicker"));
    setHeaderLabel(QStringLiteral("Fields"));
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(&document.report(), &Report::definitionChanged, this, &FieldPicker::refresh);
    refresh();
}

void FieldPicker::refresh()
{
    clear();
    const ReportTemplate &t = m_document.definition();
    for (const QString &pipeline : m_fields.pipelines(t)) {
        auto *top = new QTreeWidgetItem(this, {pipeline});
        // A pipeline row can't be selected or dragged; only its fields can.
        top->setFlags(Qt::ItemIsEnabled);
        const QStringList fields = m_fields.fields(t, pipeline);
        // lastError() has to be read before the next fields() call clears it.
        if (fields.isEmpty() && !m_fields.lastError().isEmpty())
            top->setToolTip(0, m_fields.lastError());
        for (const QString &field : fields) {
            auto *item = new QTreeWidgetItem(top, {field});
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
        }
        top->setExpanded(true);
    }
}

QStringList FieldPicker::mimeTypes() const
{
    return {DesignCanvas::fieldMimeType()};
}

QMimeData *FieldPicker::mimeData(const QList<QTreeWidgetItem *> &items) const
{
    // Only a single field row has drag data. Qt starts no drag when it gets nullptr.
    if (items.size() != 1 || !items.first()->parent())
        return nullptr;
    auto *mime = new QMimeData;
    const QTreeWidgetItem *field = items.first();
    // Field "Total" of pipeline "Orders" travels as "Orders", a line feed and "Total", in UTF-8.
    mime->setData(DesignCanvas::fieldMimeType(),
                  (field->parent()->text(0) + QLatin1Char('\n') + field->text(0)).toUtf8());
    return mime;
}

}  // namespace omreport
