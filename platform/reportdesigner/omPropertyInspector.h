#pragma once
// The design page's property list: the selected object's place and size (in
// mm), its text, data field, font and the settings of its kind; the selected
// band's height and visibility; the report's main pipeline when nothing is
// selected. A value edited here reaches the template at once. Each value's
// editor is named "prop" followed by the property name.
#include "platform/reportdesigner/omDesignDocument.h"

#include <QTableWidget>

#include <functional>

namespace omreport {

class DesignFields;

class PropertyInspector : public QTableWidget {
    Q_OBJECT
public:
    PropertyInspector(DesignDocument &document, DesignFields &fields, QWidget *parent = nullptr);

    // The editor of a property; nullptr when the selection has no such property.
    QWidget *editor(const QString &property) const;
    QStringList propertyNames() const;

    // Shows the selection's properties again.
    void rebuild();

private:
    void addRow(const QString &name, QWidget *editor);
    void addLength(const QString &name, int microns, std::function<void(int)> apply, int minimum = 0);
    void addText(const QString &name, const QString &value, std::function<void(const QString &)> apply);
    void addCheck(const QString &name, bool value, std::function<void(bool)> apply);
    void addChoice(const QString &name, const QStringList &choices, int current, std::function<void(int)> apply);
    void addOpenChoice(const QString &name, const QStringList &choices, const QString &current,
                       std::function<void(const QString &)> apply);
    void addFontSize(const QString &name, double points, std::function<void(double)> apply);
    // Runs an edit of the template without rebuilding the list under the editor.
    void apply(const std::function<void()> &edit);

    void objectRows(ReportObject &o);
    void bandRows(Band &b);
    void reportRows();

    DesignDocument &m_document;
    DesignFields &m_fields;
    bool m_applying = false;
};

}  // namespace omreport
