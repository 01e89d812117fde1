/*
 * Prepares the main window from the Defaults row and the shared AppInfo record. SetDefaultValues
 * turns the row into window flags and AppInfo values, and SetupTables builds the unit lookup from
 * one of those flags, so it has to run second. The theme travels through AppInfo.AppStyle: SetSkin
 * applies a name and writes it there, while BuildThemeMenu reads it for the check mark and sends
 * later choices back to SetSkin. Failures while restoring child layouts or applying a theme are
 * logged and do not stop the caller.
 */
#include "request/mainwindow/RequestDefaults.h"

#include "request/data/RequestDataModule.h"
#include "request/data/SiteList.h"
#include "request/mainwindow/MainWindow.h"
#include "request/mainwindow/MainWindowLog.h"
#include "request/prefs/RequestThemes.h"
#include "request/prefs/StoredLayouts.h"

#include "common/forms/AppInfo.h"
#include "common/omIgnoredError.h"

#include "platform/data/omQuery.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

namespace {

// Selects the whole text of a box's editor whenever the box gets the focus.
class SelectAllOnFocus final : public QObject {
public:
    // Found again by its name (the class has no meta-object of its own).
    static inline const QString kName = QStringLiteral("SelectAllOnFocus");
    explicit SelectAllOnFocus(QObject *parent) : QObject(parent) { setObjectName(kName); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The selection waits for the next turn of the event loop, because a mouse press that gave
        // the focus would otherwise place the cursor afterwards and clear it. Returning false
        // below lets the editor handle the event as usual.
        if (event->type() == QEvent::FocusIn)
            if (auto *edit = qobject_cast<QLineEdit *>(watched))
                QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
        return false;
    }
};

void selectAllOnFocus(QComboBox *box)
{
    // A box that is not editable has no line edit and is skipped. The search by name keeps a
    // second call from installing another filter; the line edit owns the filter and frees it.
    if (box->lineEdit() && !box->lineEdit()->findChild<QObject *>(SelectAllOnFocus::kName, Qt::FindDirectChildrenOnly))
        box->lineEdit()->installEventFilter(new SelectAllOnFocus(box->lineEdit()));
}

bool isYes(omdata::Query &q, const char *column)
{
    // Only an exact "Y" is a yes; an empty text or a small "y" is a no.
    return q.fieldByName(QLatin1String(column)).asString() == QLatin1String("Y");
}

}  // namespace

bool SetDefaultValues(TfrmOpen &window)
{
    // Cleared before the query runs, so if it throws, the flags are off rather than left from an
    // earlier call.
    window.vRequireUnit = false;
    window.vRequireService = false;
    window.vIncludeInactive = false;
    window.vAllowViewAll = false;
    window.vViewingAll = false;

    omdata::Query &q = *DataModule1->sql1;
    q.close();
    q.clearSql();
    q.addSql(
        QStringLiteral("select RequestsRequireUnit, RequestsRequireService, ReqIncludeInactive, ReqAllowViewAll,"));
    q.addSql(QStringLiteral("AllowThemes, MemoFontName, MemoFontSize, MgmtOfChangeReq"));
    q.addSql(QStringLiteral("from Defaults"));
    q.open();

    const QString memoFont = q.fieldByName(QStringLiteral("MemoFontName")).asString();
    // An empty font name gives Tahoma, and a size of 0 or less gives 9, so AppInfo holds a usable
    // font even when the row names none.
    AppInfo.MemoFont = memoFont.isEmpty() ? QStringLiteral("Tahoma") : memoFont;
    const int memoSize = q.fieldByName(QStringLiteral("MemoFontSize")).asInteger();
    AppInfo.MemoFontSize = memoSize > 0 ? memoSize : 9;

    window.vIncludeInactive = isYes(q, "ReqIncludeInactive");
    window.vAllowViewAll = isYes(q, "ReqAllowViewAll");
    window.vRequireUnit = isYes(q, "RequestsRequireUnit");
    window.vRequireService = isYes(q, "RequestsRequireService");
    if (q.fieldByName(QStringLiteral("AllowThemes")).asString() == QLatin1String("N"))
        AppInfo.AppStyle = QStringLiteral("Windows");
    if (window.vRequireUnit)
        selectAllOnFocus(window.editUnit);
    if (window.vRequireService)
        selectAllOnFocus(window.editService);
    AppInfo.MgmtOfChangeReqEnabled = isYes(q, "MgmtOfChangeReq") ? QStringLiteral("Y") : QStringLiteral("N");
    q.close();

    window.btnViewAll->setVisible(window.vAllowViewAll);
    return true;
}

bool SetupTables(TfrmOpen &window)
{
    TDataModule1 &dm = *DataModule1;
    omdata::Query &units = *dm.sqlUnits;
    units.close();
    units.clearSql();
    units.addSql(QStringLiteral(
        "select RecordNumber, Name, Type, Unit, Make, CategoryID, Site, Location, Model, SerialNumber, CostCenter"));
    units.addSql(QStringLiteral("from Units"));
    units.addSql(window.vIncludeInactive ? QStringLiteral("where Status<>'Z'") : QStringLiteral("where Status<>'I'"));
    units.addSql(QStringLiteral("and RequestAvailable<>'N'"));
    // Declared outside the branch because its values are bound further down, after the statement
    // is complete. For an empty site or "<All>" it keeps no values and the units are not limited
    // by site.
    SiteFilter sites;
    if (!window.vSite.isEmpty() && window.vSite != QLatin1String("<All>")) {
        sites = BuildSiteFilter(window.vSite, QLatin1Char('~'));
        if (!sites.isEmpty())
            units.addSql(QStringLiteral(" and (") + sites.condition + QStringLiteral(" ) "));
    }
    units.addSql(QStringLiteral("order by Name"));
    // Binds one parameter for each site value: with two values, the names for 0 and 1. The order
    // by line is already in place, so the text no longer changes after binding.
    for (int i = 0; i < sites.values.size(); ++i)
        units.paramByName(SiteFilterParam(i)).setAsString(sites.values.at(i));
    units.open();

    omdata::Query &services = *dm.sqlServices;
    services.close();
    services.clearSql();
    services.addSql(QStringLiteral("select Service, CostCenter, WorkGroup, SiteLimitService"));
    services.addSql(QStringLiteral("from Services"));
    services.addSql(QStringLiteral("where RequestsAvailable='Y' and Service<>'<Manage Codes>'"));
    services.addSql(QStringLiteral("order by Service"));
    services.open();

    dm.sqlRequesters->open();
    dm.sqlCostCenters->open();
    return true;
}

void ApplySettings(TfrmOpen &window)
{
    window.setUpdatesEnabled(false);
    try {
        for (QMdiArea *area : window.findChildren<QMdiArea *>()) {
            const QList<QMdiSubWindow *> children = area->subWindowList();
            // Goes through the windows from the end of the list to its start. A throw ends the
            // whole pass, so windows not yet reached keep their present layout.
            for (auto it = children.crbegin(); it != children.crend(); ++it) {
                QString searchPanels;
                if (QWidget *child = (*it)->widget())
                    RestoreFormLayout(child, AppInfo, searchPanels);
            }
        }
    } catch (...) {
        LogIgnoredError(lcMainWindow, "Restoring the layouts of the open windows");
    }
    window.setUpdatesEnabled(true);
}

void SetSkin(TfrmOpen &window, const QString &skinName)
{
    const QString name = skinName.isEmpty() ? AppInfo.AppStyle : skinName;
    omdata::Query *defaults = DataModule1 ? DataModule1->sqlDefaults : nullptr;
    // Only an open Defaults row with "N" refuses themes; without a data module, or with the query
    // closed, they are allowed.
    const bool themesAllowed = !(defaults && defaults->active() &&
                                 defaults->fieldByName(QStringLiteral("AllowThemes")).asString() == QLatin1String("N"));
    try {
        if (themesAllowed && name != QLatin1String("Windows"))
            ApplyTheme(name);
        else
            ApplyStandardLook();
    } catch (...) {
        LogIgnoredError(lcMainWindow, "Applying the theme");
    }
    AppInfo.AppStyle = name;
    window.StatusPanels[4]->setText(QStringLiteral("Theme: ") + name);
    // "Choose Theme" marks the theme in use, whoever chose it.
    if (auto *menu = window.findChild<QMenu *>(QStringLiteral("dxSkinChooserGalleryItem1")))
        for (QAction *action : menu->actions())
            action->setChecked(action->text() == name);
}

void BuildThemeMenu(TfrmOpen &window)
{
    QMenu *menu = window.menuBar()->addMenu(QStringLiteral("Choose Theme"));
    menu->setObjectName(QStringLiteral("dxSkinChooserGalleryItem1"));
    // An action group is exclusive by default, so checking one theme clears the mark on the one
    // before.
    auto *group = new QActionGroup(menu);
    const QStringList names = AvailableThemes() << QStringLiteral("Windows");
    for (const QString &name : names) {
        QAction *action = menu->addAction(name);
        action->setCheckable(true);
        action->setChecked(name == AppInfo.AppStyle);
        group->addAction(action);
        // The name is captured by value, as the loop variable is gone by the time the user
        // chooses.
        QObject::connect(action, &QAction::triggered, &window, [&window, name] { SetSkin(window, name); });
    }
}
