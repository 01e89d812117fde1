/*
 * Turns a window's state and its grids' layouts into text rows and back, all through the one query
 * that userDefs() hands out. Saving and restoring narrow that query to the window's name, go to a
 * row with locateRow() and then read or write its Definition text; the window row is handled as
 * key lines, a grid row by the grid layout text routines. Filter and current row are shared state,
 * so a function has to set them again before it relies on them. Errors are caught here and do not
 * reach the windows.
 */
#include "request/prefs/StoredLayouts.h"

#include "request/data/RequestDataModule.h"
#include "request/prefs/ControlTuning.h"
#include "request/prefs/GridLayoutText.h"
#include "request/prefs/PreferenceFont.h"
#include "request/prefs/PreferencesLog.h"

#include "common/forms/AppInfo.h"
#include "common/forms/TextRoutines.h"
#include "common/forms/WindowLayouts.h"
#include "common/omIgnoredError.h"

#include "platform/data/omGridModel.h"
#include "platform/data/omQuery.h"
#include "platform/grid/omGridView.h"
#include "platform/ui/omMessages.h"

#include <QAbstractItemView>
#include <QBuffer>
#include <QWidget>

#include <stdexcept>

namespace {

const QString kFormRow = QStringLiteral("Form");
constexpr int kUntunedTag = 99;

// Pairs a grid model with the row name its layout is stored under. The model is borrowed from the
// window, so a list of these is good only while the window lives.
struct LayoutView {
    QString name;
    omdata::GridModel *model;
};

// The window's grid views that take part in layouts, in creation order.
QList<LayoutView> layoutViews(QWidget *form)
{
    QList<LayoutView> views;
    for (omgrid::GridTableView *view : form->findChildren<omgrid::GridTableView *>())
        if (view->tag() != kUntunedTag && view->gridModel())
            views.append({view->objectName(), view->gridModel()});
    // The second pass adds models that stand alone. A model whose parent is a grid table view was
    // already considered in the first pass and would otherwise be listed twice. The cast reaches
    // QObject::parent(), the owner, and not the item model's parent(index).
    for (omdata::GridModel *model : form->findChildren<omdata::GridModel *>())
        if (!qobject_cast<omgrid::GridTableView *>(static_cast<QObject *>(model)->parent()) &&
            model->property("Tag").toInt() != kUntunedTag)
            views.append({model->objectName(), model});
    return views;
}

// Finds the views by comparing view->model() itself, so a model may have several views or none,
// and a view that shows it through a proxy model is not found.
QList<QAbstractItemView *> viewsShowing(QWidget *form, const omdata::GridModel *model)
{
    QList<QAbstractItemView *> shown;
    for (QAbstractItemView *view : form->findChildren<QAbstractItemView *>())
        if (view->model() == model)
            shown << view;
    return shown;
}

// Null until the data module exists; the callers take that as nothing to do.
omdata::Query *userDefs()
{
    return DataModule1 ? DataModule1->sqlUserDefs : nullptr;
}

// The filter stays on the shared set afterwards. The next call replaces it, and ResetGridLayout()
// switches it off.
void filterToForm(omdata::Query &defs, const QString &formName)
{
    defs.setFilterText(QStringLiteral("Form='") + formName + QLatin1Char('\''));
    defs.setFiltered(true);
}

// Puts the set on the row called name among the rows of the filter; false
// when it has none.
bool locateRow(omdata::Query &defs, const QString &formName, const QString &name)
{
    // Form and name are compared again after the search, so a row that differs from them, if only
    // in case, does not count as found.
    return !defs.isEmpty() && defs.locate(QStringLiteral("Name"), name) &&
           omdata::fieldText(defs, "Form") == formName && omdata::fieldText(defs, "Name") == name;
}

// Tells restoreWindow() to leave the size alone: equal minimum and maximum sizes count as a fixed
// border too.
bool fixedBorder(const QWidget *form)
{
    return form->windowFlags().testAnyFlags(Qt::FramelessWindowHint | Qt::MSWindowsFixedSizeDialogHint) ||
           form->minimumSize() == form->maximumSize();
}

// An empty value is no integer either. The exception passes through ParseFormInfo() and ends the
// whole restore in RestoreFormLayout(), grids included.
int number(const QString &line)
{
    bool ok = false;
    const int value = ValueAfterEquals(line).trimmed().toInt(&ok);
    if (!ok)
        throw std::invalid_argument("not an integer: " + line.toStdString());
    return value;
}

void restoreWindow(QWidget *form, const TAppInfo &info, omdata::Query &defs, QString &searchPanels)
{
    // The row is parsed completely before the window is touched, so a bad number leaves the window
    // as it was.
    TFormInfo stored;
    ParseFormInfo(omdata::fieldText(defs, "Definition"), stored);
    if (!stored.SearchPanels.isEmpty())
        searchPanels = stored.SearchPanels;
    if (stored.Maximized == 1) {
        form->setWindowState(form->windowState() | Qt::WindowMaximized);
    } else if (!fixedBorder(form)) {
        // The maximized and minimized states go first, so that the size is given to a normal
        // window.
        form->setWindowState(form->windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
        // Zero is what TFormInfo holds when the row has no such line; the size is used only when
        // both numbers are there.
        if (stored.Width > 0 && stored.Height > 0)
            form->resize(stored.Width, stored.Height);
    }
    // The font comes from the preferences, not from the row, yet this step runs only for a window
    // that has a stored row.
    if (!info.FormFont.isEmpty())
        form->setFont(PreferenceFont(info.FormFont, info.FormFontSize));
}

}  // namespace

void ParseFormInfo(const QString &text, TFormInfo &info)
{
    // The position of a word here is its case number below, and the 6 in the loop is their count;
    // change all three together. "Width=1000" passes over the first four words, stops at key 4 and
    // sets Width to 1000. A line with none of the words ends at 6 and is skipped, and a field
    // without a line keeps the caller's value.
    static const char *const keys[] = {"Maximized", "Top", "Left", "Height", "Width", "SearchPanels"};
    for (const QString &line : DefinitionLines(text)) {
        int key = 0;
        while (key < 6 && !line.contains(QLatin1String(keys[key])))
            ++key;
        switch (key) {
        case 0: info.Maximized = number(line); break;
        case 1: info.Top = number(line); break;
        case 2: info.Left = number(line); break;
        case 3: info.Height = number(line); break;
        case 4: info.Width = number(line); break;
        case 5: info.SearchPanels = ValueAfterEquals(line); break;
        default: break;
        }
    }
}

// A window of 1000 by 760 at x 40, y 30 gives "Maximized=0", "Top=30", "Left=40", "Height=760",
// "Width=1000", with CR LF after the last line as well. SaveUserDefinition() compares this text
// whole, so a change in order or line ends rewrites stored rows.
QString FormInfoText(const QWidget *form, const QString &searchPanels)
{
    QStringList lines{QStringLiteral("Maximized=%1").arg(form->isMaximized() ? 1 : 0),
                      QStringLiteral("Top=%1").arg(form->y()), QStringLiteral("Left=%1").arg(form->x()),
                      QStringLiteral("Height=%1").arg(form->height()), QStringLiteral("Width=%1").arg(form->width())};
    if (!searchPanels.isEmpty())
        lines << QStringLiteral("SearchPanels=") + searchPanels;
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

void SaveUserDefinition(const QString &formName, const QString &name, const QString &definition)
{
    omdata::Query *defs = userDefs();
    if (!defs)
        return;
    try {
        filterToForm(*defs, formName);
        if (locateRow(*defs, formName, name)) {
            if (omdata::fieldText(*defs, "Definition") == definition)
                return;
            defs->edit();
        } else {
            // A new row needs all four identifying fields, or later searches by form and name
            // would miss it.
            defs->append();
            defs->fieldByName(QStringLiteral("Application")).setValue(ApplicationTitle);
            defs->fieldByName(QStringLiteral("EmployeeRecord")).setValue(qint64(AppInfo.Employee));
            defs->fieldByName(QStringLiteral("Form")).setValue(formName);
            defs->fieldByName(QStringLiteral("Name")).setValue(name);
        }
        defs->fieldByName(QStringLiteral("Definition")).setValue(definition);
        defs->post();
    } catch (...) {
        // Takes the shared set out of its edit state, so that the next row can be handled after a
        // failure.
        if (defs->isEditing())
            defs->cancel();
    }
}

void RestoreFormLayout(QWidget *form, const TAppInfo &info, QString &searchPanels)
{
    omdata::Query *defs = userDefs();
    if (!form || !defs || !defs->active())
        return;
    searchPanels.clear();
    // The caller's record is held by reference; the copy keeps the same values for the whole
    // restore even if that record changes meanwhile.
    const TAppInfo copy = info;
    const QString formName = form->objectName();
    try {
        filterToForm(*defs, formName);
        if (locateRow(*defs, formName, kFormRow))
            restoreWindow(form, copy, *defs, searchPanels);
        // Tuning and grid style come before the stored layout, so the layout is applied last. A
        // grid without a row still gets both.
        TuneControls(form, copy);
        for (const LayoutView &view : layoutViews(form)) {
            for (QAbstractItemView *shown : viewsShowing(form, view.model))
                ApplyGridViewStyle(shown, copy.AppStyle);
            if (!locateRow(*defs, formName, view.name))
                continue;
            // QBuffer works on this array without owning it, so the array must outlive the stream.
            QByteArray lines = omdata::fieldText(*defs, "Definition").toUtf8();
            QBuffer stream(&lines);
            stream.open(QIODevice::ReadOnly);
            RestoreLayoutFromText(*view.model, stream);
        }
    } catch (...) {
        LogIgnoredError(lcPreferences, "Restoring a window's stored layout");
    }
}

void SaveFormLayout(QWidget *form, const TAppInfo &, const QString &searchPanels)
{
    omdata::Query *defs = userDefs();
    if (!form || !defs)
        return;
    const QString formName = form->objectName();
    try {
        SaveUserDefinition(formName, kFormRow, FormInfoText(form, searchPanels));
        for (const LayoutView &view : layoutViews(form)) {
            // Storing the previous grid may have moved the shared set to another row, so filter
            // and search are done anew for each grid.
            filterToForm(*defs, formName);
            if (locateRow(*defs, formName, view.name) && !IsGridLayoutText(omdata::fieldText(*defs, "Definition")))
                continue;
            QBuffer stream;
            stream.open(QIODevice::WriteOnly);
            if (StoreLayoutToText(*view.model, stream))
                SaveUserDefinition(formName, view.name, QString::fromUtf8(stream.data()));
        }
    } catch (...) {
        LogIgnoredError(lcPreferences, "Storing a window's layout");
    }
}

bool ResetGridLayout(QWidget *form, const QObject *view, bool confirm)
{
    omdata::Query *defs = userDefs();
    if (!form || !view || !defs || !defs->active())
        return false;
    if (confirm &&
        omui::showMessage(QStringLiteral("Confirm"),
                          QStringLiteral("Reset Grid Layout requires closing this form.\r\nDo you want to proceed?"),
                          omui::Icon::Question,
                          {omui::Button::Yes, omui::Button::No, omui::Button::Cancel}) != omui::Button::Yes)
        return false;
    // Both names are copied before close(), which may lead to the window and its view being
    // deleted.
    const QString formName = form->objectName();
    const QString viewName = view->objectName();
    try {
        // Closing comes before deleting, because a window may store its layouts as it closes, as
        // TfrmWo does, and would write the row back.
        form->close();
        defs->setFiltered(false);
        if (defs->locate(QStringLiteral("Form;Name"), {formName, viewName}) &&
            omdata::fieldText(*defs, "Form") == formName && omdata::fieldText(*defs, "Name") == viewName)
            defs->deleteRecord();
        // Also true when there was no row to delete.
        return true;
    } catch (...) {
        LogIgnoredError(lcPreferences, "Resetting a grid's layout");
    }
    return false;
}

WindowLayouts &StoredWindowLayouts()
{
    // Forwards the general interface to the functions above. The one instance holds no state and
    // is created on the first call.
    class Stored : public WindowLayouts {
    public:
        void restore(QWidget *form, const TAppInfo &info, QString &searchPanels) override
        {
            RestoreFormLayout(form, info, searchPanels);
        }
        void save(QWidget *form, const TAppInfo &info, const QString &searchPanels) override
        {
            SaveFormLayout(form, info, searchPanels);
        }
        bool reset(QWidget *form, const QObject *view, bool confirm) override
        {
            return ResetGridLayout(form, view, confirm);
        }
    };
    static Stored stored;
    return stored;
}
