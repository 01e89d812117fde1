#pragma once
// The designer's design page: the band list, the tools that add objects of
// every kind, the canvas, the field list and the property list, and page
// setup.
#include "platform/reportdesigner/omDesignDocument.h"

#include <QWidget>

class QAction;
class QListWidget;
class QListWidgetItem;
class QScrollArea;
class QToolBar;

namespace omreport {

class DesignCanvas;
class DesignFields;
class FieldPicker;
class PropertyInspector;

class DesignPage : public QWidget {
    Q_OBJECT
public:
    DesignPage(DesignDocument &document, DesignFields &fields, QWidget *parent = nullptr);

    DesignCanvas *canvas() const { return m_canvas; }
    PropertyInspector *inspector() const { return m_inspector; }
    FieldPicker *fieldPicker() const { return m_fields; }
    QListWidget *bandList() const { return m_bands; }
    QToolBar *toolBar() const { return m_toolBar; }
    // The tool that arms an object kind ("toolLabel", "toolDataText", ...).
    QAction *tool(ObjectKind kind) const;

    // Shows the page setup dialog and applies it when accepted.
    void pageSetup();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fillBandList();
    void bandItemChanged(QListWidgetItem *item);

    DesignDocument &m_document;
    QToolBar *m_toolBar;
    QListWidget *m_bands;
    QScrollArea *m_scroll;
    DesignCanvas *m_canvas;
    FieldPicker *m_fields;
    PropertyInspector *m_inspector;
    QList<QAction *> m_tools;
    bool m_filling = false;
};

}  // namespace omreport
