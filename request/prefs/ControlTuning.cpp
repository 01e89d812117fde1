/*
 * Adjusts the boxes and grids of a finished window. TuneControls searches the form at all depths,
 * so it has to run after the controls exist; ones added later are not reached. ApplyGridViewStyle
 * is separate and works on one view, replacing or resetting its palette.
 */
#include "request/prefs/ControlTuning.h"

#include "request/prefs/PreferenceFont.h"

#include "common/forms/AppInfo.h"

#include "platform/data/omGridModel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDateTimeEdit>
#include <QEvent>
#include <QPalette>

namespace {

// Keeps the mouse wheel from changing a box's value.
class WheelBlocker final : public QObject {
public:
    using QObject::QObject;
    // Returning true ends the event here, before the box sees it; other events pass on.
    bool eventFilter(QObject *, QEvent *event) override { return event->type() == QEvent::Wheel; }
};

WheelBlocker *wheelBlocker()
{
    // One filter serves all boxes. It is created at first use and belongs to the application
    // object, which must exist by then.
    static auto *blocker = new WheelBlocker(QCoreApplication::instance());
    return blocker;
}

void tuneComboBox(QComboBox *box)
{
    box->setMaxVisibleItems(16);
    box->installEventFilter(wheelBlocker());
    // A box that is not editable has no completer. With MatchContains, typing "filt" also finds
    // "Oil Filter".
    if (box->isEditable() && box->completer()) {
        box->completer()->setCaseSensitivity(Qt::CaseInsensitive);
        box->completer()->setFilterMode(Qt::MatchContains);
        box->completer()->setCompletionMode(QCompleter::PopupCompletion);
    }
}

void tuneDateEdit(QDateTimeEdit *edit)
{
    edit->setCalendarPopup(true);
    edit->installEventFilter(wheelBlocker());
}

}  // namespace

void TuneControls(QWidget *form, const TAppInfo &info)
{
    for (QComboBox *box : form->findChildren<QComboBox *>())
        tuneComboBox(box);
    for (QDateTimeEdit *edit : form->findChildren<QDateTimeEdit *>())
        tuneDateEdit(edit);
    // Without a preferred font or size the grids keep the font they have.
    if (info.GridFont.isEmpty() && info.GridFontSize <= 0)
        return;
    for (QAbstractItemView *view : form->findChildren<QAbstractItemView *>()) {
        // Leaves out lists and tables that are no data grids, such as the drop-down lists of the
        // combo boxes.
        if (!qobject_cast<omdata::GridModel *>(view->model()))
            continue;
        view->setFont(PreferenceFont(info.GridFont, info.GridFontSize));
    }
}

void ApplyGridViewStyle(QAbstractItemView *view, const QString &appStyle)
{
    if (appStyle != QLatin1String("Windows")) {
        // An empty palette sets no colours of its own, so the view takes the inherited ones again
        // and an earlier "Windows" look is undone.
        view->setPalette(QPalette());
        view->setAlternatingRowColors(false);
        return;
    }
    const QPalette system = QApplication::palette();
    // Starting from the view's palette keeps the colour roles not set below.
    QPalette palette = view->palette();
    palette.setColor(QPalette::Base, system.color(QPalette::Window));
    palette.setColor(QPalette::AlternateBase, system.color(QPalette::Light));
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Highlight, system.color(QPalette::Highlight));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    view->setPalette(palette);
    view->setAlternatingRowColors(true);
}
