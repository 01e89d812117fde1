#pragma once
// The design page's list of pipelines and their fields. A field dragged from
// here onto a band becomes a data text showing it.
#include <QTreeWidget>

namespace omreport {

class DesignDocument;
class DesignFields;

class FieldPicker : public QTreeWidget {
    Q_OBJECT
public:
    FieldPicker(DesignDocument &document, DesignFields &fields, QWidget *parent = nullptr);

    // Reads the pipelines and their fields again.
    void refresh();
    // The drag data of a field item: pipeline and field name on two lines.
    QMimeData *mimeData(const QList<QTreeWidgetItem *> &items) const override;
    QStringList mimeTypes() const override;

private:
    DesignDocument &m_document;
    DesignFields &m_fields;
};

}  // namespace omreport
